/*
 * Checks how the game picks its language and looks words up, from the system locale down to the
 * text shown in labels. Two plain tests cover the locale parsing. The others write a words.xml
 * into a private folder, attach a LocalizationManager that loads it, then ask the manager or a
 * LocaleString for words. The file must be written before a manager is attached, because the
 * tables are expected to be filled by the time the attach returns, without a frame being run.
 * Failures are checked through the log and through what stayed loaded.
 */
#include "presentation/localization_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/ui/text_label.h"
#include "presentation/locale_string.h"
#include "presentation/system_language.h"
#include "support/test_scene.h"
#include "run/pref_keys.h"

namespace wl::test {
namespace {

namespace fs = std::filesystem;

// Each odd entry serves a check: "nested" sits two elements deep, "Case" and "case" differ only in
// case, "empty" has a word of no length, "lines" uses XML escapes, and DE is a language the
// default tags leave out.
const char* kWords = R"(<?xml version="1.0" encoding="utf-8"?>
<Data>
  <EN Key="play" Word="Play"/>
  <RU Key="play" Word="Играть"/>
  <Menu>
    <Deeper>
      <EN Key="nested" Word="Two levels down"/>
      <RU Key="nested" Word="Два уровня вниз"/>
    </Deeper>
  </Menu>
  <EN Key="onlyEnglish" Word="English only"/>
  <EN Key="Case" Word="upper"/>
  <EN Key="case" Word="lower"/>
  <EN Key="empty" Word=""/>
  <EN Key="lines" Word="one&#10;two &amp; three"/>
  <DE Key="play" Word="Spielen"/>
</Data>
)";

class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep apart tests that run at the same time in separate
        // processes, since each one deletes its folder when it ends.
        dir = fs::temp_directory_path() / ("wl_words_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        ts.services.dataDir = dir.string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // The stream is a temporary, so it is flushed and closed when the statement ends, and a
    // manager created next reads the whole text. Opening it also truncates the file, so a test may
    // call this again to replace the words. Binary mode keeps the line ends as written.
    void write(const std::string& text) { std::ofstream(dir / "words.xml", std::ios::binary) << text; }

    // A manager created as a scene creates it, on a system speaking `system`.
    LocalizationManager* create(const std::string& system, std::vector<std::string> tags = {"EN", "RU"}) {
        // The object stays detached until the system language and the tags are set, because
        // attaching is what makes the manager load; values set later would miss it.
        SceneObject* o = ts.scene->createDetached("Localization");
        auto* m = o->add<LocalizationManager>();
        m->systemLanguage = system;
        m->tags = std::move(tags);
        ts.scene->attach(o);
        return m;
    }
    bool logged(const std::string& s) { return ts.services.log.contains(s); }

    TestScene ts;
    fs::path dir;
};

TEST(SystemLanguage, LocaleNamesGiveTheirLanguage) {
    // The language is the lower-cased part before any region, codeset or modifier, so "en_GB@euro"
    // gives "en". "C" and "POSIX" name no language and give an empty code, and "C.UTF-8" does so
    // in spite of its suffix.
    struct Case {
        const char* locale;
        const char* code;
    } cases[] = {{"ru_RU.UTF-8", "ru"}, {"ru-RU", "ru"}, {"RU", "ru"}, {"uk_UA.UTF-8", "uk"},
                 {"en_GB@euro", "en"},  {"C", ""},       {"POSIX", ""}, {"", ""},
                 {"C.UTF-8", ""}};
    for (const Case& c : cases) EXPECT_EQ(languageOfLocale(c.locale), c.code) << c.locale;
}

TEST(SystemLanguage, TheFirstSetVariableDecides) {
    EXPECT_EQ(languageFromEnvironment(nullptr, nullptr, "ru_RU.UTF-8"), "ru");
    EXPECT_EQ(languageFromEnvironment("de_DE.UTF-8", nullptr, "ru_RU.UTF-8"), "de");
    // An empty variable counts as unset, so the second one decides here, ahead of the third.
    EXPECT_EQ(languageFromEnvironment("", "ru_RU.UTF-8", "en_US.UTF-8"), "ru");
    // LC_ALL=C means untranslated messages, whatever LANG says.
    EXPECT_EQ(languageFromEnvironment("C", nullptr, "ru_RU.UTF-8"), "");
    EXPECT_EQ(languageFromEnvironment(nullptr, nullptr, nullptr), "");
}

TEST_F(LocalizationTest, OnlyARussianSystemGetsRussianAndTheSystemOverridesTheSavedChoice) {
    write(kWords);
    struct Case {
        const char* system;
        const char* lang;
    } cases[] = {{"ru", "RU"}, {"en", "EN"}, {"uk", "EN"}, {"be", "EN"}, {"de", "EN"}};
    // The saved choice is put back to "RU" on each pass, so the four other systems must really
    // overwrite it to end up with "EN". Ukrainian and Belarusian get English too: only "ru" itself
    // selects Russian. The managers pile up in one scene, which is what tests that the newest one
    // answers.
    for (const Case& c : cases) {
        ts.services.prefs->set(keys::language, "RU");
        LocalizationManager* m = create(c.system);
        EXPECT_EQ(m->GetLang(), c.lang) << c.system;
        EXPECT_EQ(ts.services.prefs->get(keys::language), c.lang) << c.system;
        EXPECT_EQ(LocalizationManager::of(*ts.scene), m) << "the newest is the one asked";
    }
}

TEST_F(LocalizationTest, EntriesAreFoundAtAnyDepthCaseSensitivelyAndWithoutFallback) {
    write(kWords);
    LocalizationManager* m = create("en");
    EXPECT_EQ(m->GetWord("play"), "Play");
    EXPECT_EQ(m->GetWord("nested"), "Two levels down");
    EXPECT_EQ(m->GetWord("Case"), "upper");
    EXPECT_EQ(m->GetWord("case"), "lower");
    // GetWord returns an empty string both for an empty word and for a missing one. findWord tells
    // them apart: a pointer to an empty string here, null for a missing key.
    ASSERT_NE(m->findWord("empty"), nullptr);
    EXPECT_EQ(*m->findWord("empty"), "");
    EXPECT_EQ(m->GetWord("lines"), "one\ntwo & three");
    EXPECT_EQ(m->GetWord("RU", "nested"), "Два уровня вниз");
    // A tag that is not listed is not loaded, and a missing word does not fall back to English.
    EXPECT_EQ(m->languages.count("DE"), 0u);
    m->SetLang("RU");
    EXPECT_EQ(m->findWord("onlyEnglish"), nullptr);
    EXPECT_EQ(m->GetWord("onlyEnglish"), "");
    EXPECT_TRUE(logged("no word for \"onlyEnglish\" in \"RU\""));
    // Lang stores the choice in the preferences even though DE has no table. Lookups in the
    // current language then find nothing, while the form of GetWord that names its language still
    // reaches the English table.
    m->Lang("DE");
    EXPECT_EQ(ts.services.prefs->get(keys::language), "DE");
    EXPECT_EQ(m->findWord("play"), nullptr);
    EXPECT_EQ(m->GetWord("play"), "");
    EXPECT_TRUE(logged("no language \"DE\""));
    EXPECT_EQ(m->GetWord("EN", "onlyEnglish"), "English only");
}

TEST_F(LocalizationTest, ALanguageWithNoEntriesGetsAnEmptyTable) {
    write(kWords);
    LocalizationManager* m = create("en", {"EN", "RU", "FR"});
    // A listed tag gets its table even when the file has no entry for it. The assertion stops the
    // test before at() would throw on a missing tag.
    ASSERT_EQ(m->languages.count("FR"), 1u);
    EXPECT_TRUE(m->languages.at("FR").empty());
}

// Each fault stops loading where it is met; what was read before it stays.
TEST_F(LocalizationTest, BrokenFilesStopLoadingWhereTheFaultIsAndSayWhere) {
    // The table counts show how far loading got. Malformed XML leaves 0 tables, so even the good
    // entry "a" before the fault is lost. With a wrong root, the EN table already exists but stays
    // empty. In the "no word" case "a" is kept, "b" is refused, and neither "c" nor the RU table
    // is reached, which gives 1. With EN listed twice, the second EN ends loading before RU.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> tags;
        std::string logLine;
        std::vector<std::string> present, absent;  // EN keys
        size_t tables;
    } cases[] = {
        {"malformed", "<Data>\n<EN Key=\"a\" Word=\"A\"/>\n<EN Key=\"b\" Word=\"B\">\n</Data>\n", {"EN", "RU"},
         "words.xml:4: ", {}, {"a"}, 0},
        {"no root", "<Words>\n<EN Key=\"a\" Word=\"A\"/>\n</Words>\n", {"EN", "RU"}, "the root element must be", {}, {"a"}, 1},
        {"no word", "<Data>\n<EN Key=\"a\" Word=\"A\"/>\n<EN Key=\"b\"/>\n<EN Key=\"c\" Word=\"C\"/>\n</Data>\n",
         {"EN", "RU"}, "words.xml:3: an entry of \"EN\" has no \"Word\"", {"a"}, {"b", "c"}, 1},
        {"repeated key", "<Data>\n<EN Key=\"a\" Word=\"A\"/>\n<EN Key=\"a\" Word=\"again\"/>\n<EN Key=\"c\" Word=\"C\"/>\n</Data>\n",
         {"EN", "RU"}, "words.xml:3: the key \"a\" is in \"EN\" twice", {"a"}, {"c"}, 1},
        {"tag twice", "<Data>\n<EN Key=\"a\" Word=\"A\"/>\n<RU Key=\"a\" Word=\"Б\"/>\n</Data>\n", {"EN", "EN", "RU"},
         "\"EN\" is listed twice", {"a"}, {}, 1},
    };
    for (Case& c : cases) {
        // All cases share one log, and logged() searches whatever it holds, so the capture is
        // restarted before each case.
        ts.services.log.capture(false);
        ts.services.log.capture(true);
        write(c.text);
        LocalizationManager* m = create("en", c.tags);
        EXPECT_TRUE(logged(c.logLine)) << c.name;
        EXPECT_EQ(m->languages.size(), c.tables) << c.name;
        for (auto& k : c.present) EXPECT_NE(m->findWord("EN", k), nullptr) << c.name << " " << k;
        for (auto& k : c.absent) EXPECT_EQ(m->findWord("EN", k), nullptr) << c.name << " " << k;
    }
}

TEST_F(LocalizationTest, AMissingFileLoadsNothingAndSaysSo) {
    LocalizationManager* m = create("en");
    EXPECT_TRUE(m->languages.empty());
    EXPECT_TRUE(logged("cannot read"));
    // The language is chosen from the system even when there are no tables to go with it.
    EXPECT_EQ(m->GetLang(), "EN");
}

TEST_F(LocalizationTest, TextItemsTakeTheirWordOnceAndKeepTheSceneTextWhenTheLookupFails) {
    write(kWords);
    create("ru");
    // Builds an item whose label is on the same object as the LocaleString or on a child of it.
    // The child is parented and the key set before the attach, so the item enters the scene
    // complete.
    auto item = [&](const char* key, bool onChild) {
        SceneObject* o = ts.scene->createDetached(key);
        TextLabel* label = (onChild ? ts.scene->createDetached("Label") : o)->add<TextLabel>();
        if (onChild) label->object().setParent(o, false);
        label->setText("scene text");
        o->add<LocaleString>()->Key = key;
        ts.scene->attach(o);
        return label;
    };
    TextLabel* own = item("play", false);
    TextLabel* child = item("nested", true);
    // The current language is Russian and this key has only an English entry, so its lookup fails
    // and the label must keep its text.
    TextLabel* missing = item("onlyEnglish", false);
    ts.frame();
    EXPECT_EQ(own->text, "Играть");
    EXPECT_EQ(child->text, "Два уровня вниз");
    EXPECT_EQ(missing->text, "scene text");

    // A language change shows only where a text refreshes.
    LocalizationManager::of(*ts.scene)->SetLang("EN");
    ts.frame();
    EXPECT_EQ(own->text, "Играть");
    own->object().get<LocaleString>()->RefreshString();
    EXPECT_EQ(own->text, "Play");
}

// Two games in one process (a replay's game beside the player's) each have their own words: the
// second's manager takes nothing from the first, and what is kept across loads asks its own game's.
TEST_F(LocalizationTest, EachGameHasItsOwnManagerAndObjectsKeptAcrossLoadsAskTheirGames) {
    write(kWords);
    LocalizationManager* mine = create("ru");
    TestScene other;
    other.services.dataDir = dir.string();
    SceneObject* o = other.scene->createDetached("Localization");
    auto* theirs = o->add<LocalizationManager>();
    theirs->systemLanguage = "en";
    other.scene->attach(o);
    // The second manager is the newer one by now, so this would fail if the newest were picked
    // across the whole process.
    EXPECT_EQ(LocalizationManager::of(*ts.scene), mine);
    EXPECT_EQ(LocalizationManager::of(*other.scene), theirs);

    // The game and the scene are passed separately because the persistent scene is run by its
    // game's frame but holds no manager of its own.
    auto item = [](TestScene& t, Scene& in) {
        SceneObject* x = in.createDetached("Item");
        TextLabel* label = x->add<TextLabel>();
        x->add<LocaleString>()->Key = "play";
        in.attach(x);
        t.frame();
        return label;
    };
    EXPECT_EQ(item(ts, *ts.scene)->text, "Играть");
    EXPECT_EQ(item(other, *other.scene)->text, "Play");
    EXPECT_EQ(item(ts, ts.manager->persistent())->text, "Играть") << "kept across loads: its game's active scene";
    EXPECT_EQ(item(other, other.manager->persistent())->text, "Play");

    // A game whose scene has no manager finds none, not another game's.
    TestScene bare;
    EXPECT_EQ(LocalizationManager::of(*bare.scene), nullptr);
    EXPECT_EQ(LocalizationManager::of(bare.manager->persistent()), nullptr);
}

}  // namespace
}  // namespace wl::test
