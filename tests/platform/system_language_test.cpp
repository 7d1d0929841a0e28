/*
 * Checks how a locale name is cut down to a lower-case language code, and which environment
 * variables decide the system language when several are set.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system_language.h"

namespace wl {
namespace {

TEST(SystemLanguage, TakesTheLanguageCodeOfALocaleName) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // The code ends at the first '_', '-', '.' or '@' and is lowered, so "EN_us" gives "en". C and
    // POSIX name no language, and neither does a code with a digit in it.
    for (const Case& c : {Case{"ru_RU.UTF-8", "ru"}, Case{"en-GB", "en"}, Case{"EN_us", "en"}, Case{"zh", "zh"},
                          Case{"fil_PH", "fil"}, Case{"de@euro", "de"}, Case{"C", ""}, Case{"POSIX", ""},
                          Case{"C.UTF-8", ""}, Case{"", ""}, Case{"r1_RU", ""}})
        EXPECT_EQ(languageOfLocale(c.locale), c.code) << c.locale;
}

TEST(SystemLanguage, FollowsTheEnvironmentWhenNothingElseSaysOtherwise) {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* v : vars) {
        if (const char* old = std::getenv(v)) saved.emplace_back(v, old);
        ::unsetenv(v);
    }
    ::setenv("LANG", "en_US.UTF-8", 1);
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    EXPECT_EQ(systemLanguage(), "ru") << "LC_ALL wins over LANG";
    ::unsetenv("LC_ALL");
    EXPECT_EQ(systemLanguage(), "en");
    ::setenv("LANG", "C", 1);
    ::setenv("LANGUAGE", "de:fr", 1);
    // LANG names no language here, so the colon-separated LANGUAGE list supplies both codes in
    // order.
    auto all = systemLanguages();
    EXPECT_EQ(all, (std::vector<std::string>{"de", "fr"}));
    // Clears everything first, so variables that were unset before the test end up unset again.
    for (const char* v : vars) ::unsetenv(v);
    for (auto& [k, v] : saved) ::setenv(k.c_str(), v.c_str(), 1);
}

}  // namespace
}  // namespace wl
