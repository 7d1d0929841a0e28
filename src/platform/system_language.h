#pragma once
// The language the player's system is set to, for picking the interface language.
#include <string>
#include <string_view>
#include <vector>

namespace wl {

// The system's preferred languages, most preferred first, as lower-case ISO 639 codes ("ru", "en",
// "zh"): LC_ALL or LC_MESSAGES when set (they override everything), then SDL's preferred locales
// (the system's list), then LANG and LANGUAGE. Empty when nothing is set (or only "C"/"POSIX").
std::vector<std::string> systemLanguages();
// The first of them, or "" when there is none.
std::string systemLanguage();

// The language code of one locale name: "ru_RU.UTF-8" -> "ru", "en-GB" -> "en", "C" -> "".
std::string languageOfLocale(std::string_view locale);

}  // namespace wl
