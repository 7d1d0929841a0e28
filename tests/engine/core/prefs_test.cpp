#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

using namespace wl;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("wl-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(Prefs, ValuesKeepTheirTypeAndSurviveARestart) {
    TempDir d;
    {
        Prefs p(d.path.string());
        EXPECT_FALSE(p.hasKey("totalScore"));
        EXPECT_EQ(p.getInt("totalScore"), 0) << "the store's own default";
        EXPECT_EQ(p.getFloat("sliderCam"), 0.0f);
        EXPECT_EQ(p.getString("SLanguageL"), "");
        p.setInt("totalScore", -2147483647 - 1);
        p.setFloat("sliderSlowMo", 1.7f);
        p.setString("SLanguageL", "RU \"квот\"\n");
    }
    Prefs p(d.path.string());
    EXPECT_EQ(p.getInt("totalScore"), -2147483647 - 1);
    EXPECT_EQ(p.getFloat("sliderSlowMo"), 1.7f) << "a float comes back bit for bit";
    EXPECT_EQ(p.getString("SLanguageL"), "RU \"квот\"\n");
    EXPECT_EQ(p.getInt("sliderSlowMo", 5), 5) << "a float key is not read as an int";
    p.deleteAll();
    EXPECT_FALSE(p.hasKey("totalScore"));
    Prefs after(d.path.string());
    EXPECT_FALSE(after.hasKey("sliderSlowMo")) << "delete-all reaches the disk";
}

TEST(Prefs, ACrashBeforeTheRenameKeepsTheOldValues) {
    TempDir d;
    {
        Prefs p(d.path.string());
        p.setInt("totalScore", 1000);
        p.beforeRename = [] { throw std::runtime_error("power cut"); };
        EXPECT_THROW(p.setInt("totalScore", 5), std::runtime_error);
    }
    Prefs p(d.path.string());
    EXPECT_EQ(p.getInt("totalScore"), 1000);
}

TEST(Prefs, ACorruptFileIsKeptAsABackupAndTheGameStartsOnDefaults) {
    TempDir d;
    {
        std::ofstream(d.path / "prefs.json") << "{\"values\": {\"totalScore\": {\"int\": 12";
    }
    Log log;
    log.capture(true);
    Prefs p(d.path.string(), &log);
    EXPECT_FALSE(p.hasKey("totalScore"));
    EXPECT_TRUE(log.contains("prefs.json")) << "the log names the file";
    EXPECT_TRUE(log.contains("line 1")) << "and where it is broken";
    int backups = 0;
    for (auto& e : fs::directory_iterator(d.path))
        if (e.path().filename().string().find("prefs.json.corrupt-") == 0) {
            ++backups;
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_NE(text.find("totalScore"), std::string::npos) << "the backup holds the old bytes";
        }
    EXPECT_EQ(backups, 1);
    p.setInt("totalScore", 3);
    EXPECT_EQ(Prefs(d.path.string()).getInt("totalScore"), 3);
}

TEST(Prefs, AValueOfTheWrongKindIsReportedNotUsed) {
    TempDir d;
    std::ofstream(d.path / "prefs.json") << "{\"values\": {\"a\": {\"int\": 1.5}}}";
    Log log;
    log.capture(true);
    Prefs p(d.path.string(), &log);
    EXPECT_FALSE(p.hasKey("a"));
    EXPECT_TRUE(log.contains("\"a\""));
}

TEST(Prefs, AnUnwritableFolderLosesNothingInMemoryAndSaysSo) {
    Log log;
    log.capture(true);
    Prefs p("/proc/wreckline-cannot-be-here", &log);
    p.setInt("totalScore", 7);
    EXPECT_EQ(p.getInt("totalScore"), 7);
    EXPECT_FALSE(p.lastError().empty());
    EXPECT_TRUE(log.contains("not written"));
}
