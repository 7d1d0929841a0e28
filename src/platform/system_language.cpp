#include "platform/system_language.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace wl {

std::string languageOfLocale(std::string_view locale) {
    size_t end = locale.find_first_of("_-.@");
    std::string_view code = locale.substr(0, end);
    if (code.size() < 2 || code.size() > 3) return {};
    std::string out;
    for (char c : code) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return {};
        out += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

std::vector<std::string> systemLanguages() {
    std::vector<std::string> out;
    auto add = [&](std::string_view locale) {
        std::string code = languageOfLocale(locale);
        if (!code.empty() && std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
    };
    // LC_ALL and LC_MESSAGES override LANG, as the C library has it; SDL reads only LANG and
    // LANGUAGE on Linux, so they are asked first.
    for (const char* var : {"LC_ALL", "LC_MESSAGES"}) {
        if (const char* v = std::getenv(var); v && *v) {
            add(v);
            break;
        }
    }
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        for (SDL_Locale* l = list; l->language; ++l) add(l->language);
        SDL_free(list);
    }
    if (const char* v = std::getenv("LANG"); v && *v) add(v);
    // LANGUAGE is a colon-separated list of further choices.
    if (const char* v = std::getenv("LANGUAGE"); v && *v) {
        std::string_view rest = v;
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            add(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    return out;
}

std::string systemLanguage() {
    auto all = systemLanguages();
    return all.empty() ? std::string() : all.front();
}

}  // namespace wl
