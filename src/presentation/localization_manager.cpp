/*
 * Reads word tables from an XML file and answers lookups by language and key. Creation first picks
 * the language and stores it in the preferences, then reads the file and hands its text to load,
 * which fills `languages` tag by tag. Lookups go through findWord, which is silent; GetWord adds
 * the log entry for a miss. Lookups by key alone use `lang` as it stands at that moment, so
 * changing the language does not alter words already handed out.
 */
#include "presentation/localization_manager.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/prefs.h"
#include "engine/core/services.h"
#include "presentation/system_language.h"
#include "run/pref_keys.h"

namespace wl {

LocalizationManager* LocalizationManager::of(const Scene& scene) {
    // Taking the last element as the newest relies on findAll listing managers in the order they
    // were created.
    auto newest = [](const Scene& s) -> LocalizationManager* {
        std::vector<LocalizationManager*> all = s.findAll<LocalizationManager>();
        return all.empty() ? nullptr : all.back();
    };
    if (LocalizationManager* m = newest(scene)) return m;
    SceneManager* game = scene.services().scenes;
    if (!game) return nullptr;
    // `scene` has been searched already, so it is skipped here and again in the test for the
    // persistent scene.
    if (Scene* active = game->active(); active && active != &scene)
        if (LocalizationManager* m = newest(*active)) return m;
    if (&game->persistent() != &scene) return newest(game->persistent());
    return nullptr;
}

void LocalizationManager::describe(Describer<LocalizationManager>& d) {
    d.field("tags", &LocalizationManager::tags)
        .field("languageFile", &LocalizationManager::languageFile)
        .field("lang", &LocalizationManager::lang);
    d.method("SetLang", &LocalizationManager::SetLang);
}

// The comparison is exact, so the code must be lower-case and without a region: "ru" gives "RU",
// while "ru_RU" gives "EN".
std::string_view LocalizationManager::languageFor(std::string_view systemCode) {
    return systemCode == "ru" ? kRussian : kEnglish;
}

void LocalizationManager::fail(const std::string& what) const {
    log().error("LocalizationManager: " + what);
}

void LocalizationManager::Lang(std::string value) {
    // Stored before the move, since `value` must not be read after it.
    prefs().set(keys::language, value);
    lang = std::move(value);
}

void LocalizationManager::SetLang(std::string lan) {
    prefs().set(keys::language, lan);
    lang = prefs().get(keys::language);
}

// The result points into `languages`; it must not be kept across a load, which clears the tables.
const std::string* LocalizationManager::findWord(std::string_view lan, std::string_view key) const {
    auto l = languages.find(lan);
    if (l == languages.end()) return nullptr;
    auto w = l->second.find(key);
    return w == l->second.end() ? nullptr : &w->second;
}

std::string LocalizationManager::GetWord(std::string_view key) const { return GetWord(lang, key); }

std::string LocalizationManager::GetWord(std::string_view lan, std::string_view key) const {
    if (const std::string* w = findWord(lan, key)) return *w;
    // findWord returns null for both kinds of miss, so the language is looked up again to choose
    // the message.
    if (languages.find(lan) == languages.end())
        fail("no language \"" + std::string(lan) + "\" is loaded (looking up \"" + std::string(key) + "\")");
    else
        fail("no word for \"" + std::string(key) + "\" in \"" + std::string(lan) + "\"");
    return {};
}

namespace {

// 1-based line of a byte offset.
int lineOf(std::string_view text, ptrdiff_t offset) {
    offset = std::clamp<ptrdiff_t>(offset, 0, ptrdiff_t(text.size()));
    return 1 + int(std::count(text.begin(), text.begin() + offset, '\n'));
}

}  // namespace

// The old tables go first, so a text that does not parse leaves none. A fault in a later entry
// keeps the languages already read and the part of the current one before the fault.
bool LocalizationManager::load(std::string_view text, const std::string& file) {
    languages.clear();
    xmlDoc.reset();
    // Offsets are kept so that an entry's fault can name its line.
    pugi::xml_parse_result r = xmlDoc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        fail(file + ":" + std::to_string(lineOf(text, r.offset)) + ": " + r.description() +
             "; no words are loaded");
        return false;
    }
    const std::string_view base(text.data(), text.size());
    auto where = [&](const pugi::xml_node& n) {
        return file + ":" + std::to_string(lineOf(base, n.offset_debug()));
    };
    for (const std::string& tag : tags) {
        // A repeated tag would walk the same entries into the same table and be reported as a
        // repeated key, so it is caught here with its own message.
        if (languages.find(tag) != languages.end()) {
            fail(file + ": the language \"" + tag + "\" is listed twice; languages after it are not loaded");
            return false;
        }
        // The table is created before any entry is seen, so a tag without entries counts as a
        // loaded, empty language and its lookups report a missing word.
        WordTable& table = languages[tag];
        pugi::xml_node data = xmlDoc.child("Data");
        if (!data) {
            fail(file + ": the root element must be \"Data\"; no words are loaded");
            return false;
        }
        struct Walker : pugi::xml_tree_walker {
            const std::string* tag;
            WordTable* table;
            std::function<void(const pugi::xml_node&, const std::string&)> error;
            bool failed = false;
            bool for_each(pugi::xml_node& n) override {
                // Returning true continues the walk, so elements with other names are passed over
                // but their children are still visited.
                if (n.type() != pugi::node_element || tag->compare(n.name()) != 0) return true;
                pugi::xml_attribute key = n.attribute("Key"), word = n.attribute("Word");
                if (!key || !word) {
                    error(n, std::string("an entry of \"") + *tag + "\" has no " + (!key ? "\"Key\"" : "\"Word\"") +
                                 " attribute");
                    // Sets the flag and returns false in one step: false ends the traversal, and
                    // the flag tells load why it ended.
                    return !(failed = true);
                }
                // emplace does not overwrite, so the first word for a key stays and the repeat is
                // reported.
                if (!table->emplace(key.value(), word.value()).second) {
                    error(n, std::string("the key \"") + key.value() + "\" is in \"" + *tag + "\" twice");
                    return !(failed = true);
                }
                return true;
            }
        };
        Walker w;
        w.tag = &tag;
        w.table = &table;
        w.error = [&](const pugi::xml_node& n, const std::string& what) {
            fail(where(n) + ": " + what + "; the words after it are not loaded");
        };
        data.traverse(w);
        if (w.failed) return false;
    }
    return true;
}

void LocalizationManager::onCreate() {
    if (systemLanguage.empty()) systemLanguage = wl::systemLanguage();
    SetLang(std::string(languageFor(systemLanguage)));

    const std::string path = services().dataDir.empty() ? languageFile : services().dataDir + "/" + languageFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Without this, tables already held would still answer after a failed read.
        languages.clear();
        fail("cannot read " + path + "; no words are loaded");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The result is not needed: load has logged any fault, and whatever it read before that
    // remains in use.
    load(text.str(), path);
}

}  // namespace wl
