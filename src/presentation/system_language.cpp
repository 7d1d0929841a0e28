#include "presentation/system_language.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace wl {

std::string languageOfLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C" and "POSIX" name no language; a real code has two or three letters.
    if (code.size() < 2 || code.size() > 3) return {};
    return code;
}

std::string languageFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* v : {lcAll, lcMessages, lang}) {
        if (!v || !*v) continue;
        // A set variable decides even when it names no language ("C"): later ones are not consulted.
        return languageOfLocale(v);
    }
    return {};
}

std::string systemLanguage() {
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        std::string code;
        for (SDL_Locale* l = list; l->language; ++l) {
            code = languageOfLocale(l->language);
            if (!code.empty()) break;
        }
        SDL_free(list);
        if (!code.empty()) return code;
    }
    return languageFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace wl
