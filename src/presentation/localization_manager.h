#pragma once
// Turns the lookup keys of interface texts into words of the current language. The word tables of
// every language come from one XML file (root "Data"; entries named by language tag, each with the
// attributes "Key" and "Word", at any depth below the root). The language follows the system at every
// creation: Russian systems get "RU", every other "EN".
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace wl {

class Scene;

class LocalizationManager : public Component {
    WL_COMPONENT(LocalizationManager)
  public:
    LocalizationManager() {
        wantHooks(0);
        wantEvents(0);
    }

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using WordTable = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;
    using Languages = std::unordered_map<std::string, WordTable, StringHash, std::equal_to<>>;

    // The manager the texts of `scene` ask: the scene's own (the newest, should there be more),
    // else that of its game's active scene (for the objects kept across loads), else one kept
    // across loads. Each game has its own: two games in one process (a replay's beside the
    // player's) never share one. Null when there is none.
    static LocalizationManager* of(const Scene& scene);

    std::vector<std::string> tags{"EN", "RU"};
    std::string languageFile = "words.xml";  // below the data folder
    std::string lang;
    Languages languages;
    pugi::xml_document xmlDoc;
    // The system's language code ("ru", "en"); asked from the system at creation when empty.
    std::string systemLanguage;

    static constexpr std::string_view kRussian = "RU";
    static constexpr std::string_view kEnglish = "EN";
    // The interface language for a system language code: only Russian gets "RU".
    static std::string_view languageFor(std::string_view systemCode);

    std::string Lang() const { return lang; }
    // Stores the language under "SLanguageL" and makes it current.
    void Lang(std::string value);
    std::string GetLang() const { return lang; }
    // Stores `lan` under "SLanguageL", then makes what the store gives back the current language.
    void SetLang(std::string lan);
    // The word for `key` in the current language, or in `lan`. A failed lookup is logged and gives
    // an empty text; findWord tells the two apart.
    std::string GetWord(std::string_view key) const;
    std::string GetWord(std::string_view lan, std::string_view key) const;
    const std::string* findWord(std::string_view lan, std::string_view key) const;
    const std::string* findWord(std::string_view key) const { return findWord(lang, key); }

    // Fills `languages` from XML text; `file` names it in errors. False when loading stopped early
    // (the error is in the log; what was read before it stays usable).
    bool load(std::string_view text, const std::string& file);

    void onCreate() override;

    static void describe(Describer<LocalizationManager>& d);

  private:
    void fail(const std::string& what) const;
};

}  // namespace wl
