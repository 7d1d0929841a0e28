// The game's saved keys against a store written by an earlier build: every key reads back with its
// type, and writing one key leaves the file as that build wrote it, apart from that key.
#include "run/pref_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"

namespace wl {
namespace {

namespace fs = std::filesystem;

// Reads through stream buffer iterators, so spaces and line ends come back unchanged. A file that
// cannot be opened gives an empty string.
std::string readText(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Puts a copy of the fixture into a fresh folder for each test, so a test may write to the store
// without touching the source data.
struct EarlierStore : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("wl-prefkeys-" + std::to_string(::getpid()));
    std::string fixture = readText(fs::path(WRECKLINE_TEST_DATA) / "prefs/every_key.json");
    void SetUp() override {
        ASSERT_FALSE(fixture.empty());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test opens it.
        std::ofstream(dir / "prefs.json") << fixture;
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(EarlierStore, ReadsEveryKeyAsItWasWritten) {
    Log log;
    log.capture(true);
    Prefs p(dir.string(), &log, keys::table);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(p.get(keys::totalScore), 123456);
    // find gives an optional, so a key that is absent from the file fails the comparison.
    EXPECT_EQ(p.find(keys::curLevel), 2);
    EXPECT_EQ(p.find(keys::curPlayer), 1);
    EXPECT_EQ(p.find(keys::curPose), 3);
    EXPECT_EQ(p.get(keys::openIcon), 2);
    EXPECT_EQ(p.get(keys::sliderCam), 20.5f);
    EXPECT_EQ(p.get(keys::sliderSlowMo), 1.7f);
    EXPECT_EQ(p.get(keys::sound), 1);
    EXPECT_EQ(p.find(keys::blood), 1);
    EXPECT_EQ(p.find(keys::zapusk), 7);
    EXPECT_EQ(p.get(keys::style), 2);
    EXPECT_EQ(p.get(keys::skin), 4);
    EXPECT_EQ(p.get(keys::helper), 1);
    EXPECT_EQ(p.find(keys::consentValue), 1);
    EXPECT_EQ(p.get(keys::language), "RU");
    EXPECT_EQ(p.get(keys::bought("level2")), 1);
    EXPECT_EQ(p.get(keys::bought("level3")), 2) << "any value a badge may see";
    EXPECT_EQ(p.get(keys::bought("vehicle1")), 1);
    EXPECT_EQ(p.get(keys::bought("skin5")), 1);
    EXPECT_FALSE(p.has(keys::bought("vehicle2")));
}

TEST_F(EarlierStore, WritingOneKeyKeepsTheFormatAndEveryOtherLine) {
    {
        // The inner block ends this store's life before the files are compared.
        Prefs p(dir.string(), nullptr, keys::table);
        p.set(keys::totalScore, 123457);
        p.flush();
    }
    std::string expected = fixture;
    const std::string from = "\"totalScore\": {\"int\": 123456}";
    // Without this check a missing entry would make replace throw on npos.
    ASSERT_NE(expected.find(from), std::string::npos);
    expected.replace(expected.find(from), from.size(), "\"totalScore\": {\"int\": 123457}");
    // Comparing the whole text also catches reordered keys or changed spacing.
    EXPECT_EQ(readText(dir / "prefs.json"), expected);
    EXPECT_EQ(readText(dir / "prefs.json.bak"), fixture) << "the store before the write is the backup";
}

}  // namespace
}  // namespace wl
