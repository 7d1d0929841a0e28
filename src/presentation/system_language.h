#pragma once
// The language the player's system is set to, as a lower-case ISO 639 code ("ru", "en", "uk"), or
// empty when the system does not say. SDL's preferred locales come first (the desktop's own list),
// then the POSIX variables LC_ALL, LC_MESSAGES and LANG in their order of precedence.
#include <string>
#include <string_view>

namespace wl {

std::string systemLanguage();

// "ru_RU.UTF-8", "ru-RU", "RU" -> "ru"; "C", "POSIX" and empty -> "".
std::string languageOfLocale(std::string_view locale);

// The first language the POSIX variables give, with the values passed in (null: unset).
std::string languageFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang);

}  // namespace wl
