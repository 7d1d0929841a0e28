#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/json.h"

namespace {

// Runs the real executable and returns what it printed (stdout) and its exit code.
struct RunResult {
    std::string out;
    int code = -1;
};

RunResult wreckline(const std::string& args) {
    std::string cmd = std::string(WRECKLINE_GAME_EXE) + " " + args + " 2>/dev/null";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string tempDir(const char* name) {
    // The process id keeps two test runs at once (two build folders) out of each other's folders.
    auto d = std::filesystem::temp_directory_path() /
             (std::string("wl-play-") + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

}  // namespace

TEST(Headless, ReportHasExactlyTheRunStateNames) {
    std::string prefs = tempDir("report");
    RunResult r = wreckline("--headless --scene 2 --seconds 1 --fps 50 --prefs " + prefs + " --report json");
    ASSERT_EQ(r.code, 0) << r.out;
    wl::JsonError e;
    auto v = wl::parseJson(r.out, e);
    ASSERT_TRUE(v && v->isObject()) << r.out;
    const char* names[] = {"scene",          "frames",       "seconds",     "curLevel",   "curTransport",
                           "play",           "finish",       "curentScore", "scoreUdary", "scorePerelomy",
                           "scoreBodyParts", "scoreInFly",   "flyTime",     "totalScore", "levels",
                           "vehicles",       "vehicleParts", "figureParts", "shots"};
    size_t found = 0;
    for (const char* n : names) {
        EXPECT_TRUE(v->find(n)) << n;
        found += v->find(n) != nullptr;
    }
    EXPECT_EQ(v->find("scene")->number, 2);
    EXPECT_EQ(v->find("frames")->number, 50);
    EXPECT_EQ(v->find("seconds")->number, 1);
    EXPECT_TRUE(v->find("play")->isBool());
    EXPECT_EQ(v->object.size(), found) << "exactly these names";
    EXPECT_GE(v->find("levels")->number, 3);
    EXPECT_GE(v->find("vehicles")->number, 3);
    EXPECT_EQ(v->find("figureParts")->number, 13) << "the rider is whole before anything happens";
    EXPECT_GT(v->find("vehicleParts")->number, 0);
    std::filesystem::remove_all(prefs);
}

TEST(Headless, ABrokenDataFolderExitsNonZeroWithFileLineAndColumn) {
    std::string data = tempDir("data");
    std::filesystem::create_directories(data + "/scenes");
    {
        FILE* f = fopen((data + "/scenes/level.json").c_str(), "w");
        fputs("{\"objects\": [\n  {\"name\": \"X\", \"components\": [{\"type\": \"NoSuchThing\"}]}\n]}", f);
        fclose(f);
    }
    std::string cmd = std::string(WRECKLINE_GAME_EXE) + " --headless --scene 2 --seconds 1 --prefs " + data +
                      "/p --data " + data + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(out.find("level.json:2:41: unknown component type \"NoSuchThing\""), std::string::npos) << out;
    std::filesystem::remove_all(data);
}

TEST(Headless, BadOptionsAreRefusedWithTheReason) {
    RunResult r = wreckline("--headless --seconds lots");
    EXPECT_EQ(r.code, 2);
    r = wreckline("--hold @3");
    EXPECT_EQ(r.code, 2);
}

TEST(Headless, TwoRunsWithTheSameArgumentsGiveTheSameReport) {
    std::string a = tempDir("same-a"), b = tempDir("same-b");
    RunResult r1 =
        wreckline("--headless --scene 2 --seconds 3 --seed 7 --hold Jump --prefs " + a + " --report json");
    RunResult r2 =
        wreckline("--headless --scene 2 --seconds 3 --seed 7 --hold Jump --prefs " + b + " --report json");
    ASSERT_EQ(r1.code, 0);
    EXPECT_EQ(r1.out, r2.out);
    std::filesystem::remove_all(a);
    std::filesystem::remove_all(b);
}

TEST(Headless, AReplayGivesTheRecordedReport) {
    std::string d = tempDir("replay");
    RunResult rec = wreckline("--headless --scene 2 --seconds 2 --hold Jump@0.5-1.5 --press Boom@1 --prefs " +
                              d + " --record " + d + "/run.rec --report json");
    ASSERT_EQ(rec.code, 0);
    RunResult rep = wreckline("--replay " + d + "/run.rec --report json");
    ASSERT_EQ(rep.code, 0);
    EXPECT_EQ(rec.out, rep.out);
    // A cut recording is refused, naming the file.
    std::string cut = d + "/cut.rec";
    std::filesystem::copy_file(d + "/run.rec", cut);
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    EXPECT_EQ(wreckline("--replay " + cut).code, 1);
    std::filesystem::remove_all(d);
}
