#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/json.h"

namespace {

// Runs the real executable and returns what it printed (stdout, and stderr apart) and its exit code.
struct RunResult {
    std::string out, err;
    int code = -1;
};

RunResult wreckline(const std::string& args) {
    const std::string errFile = (std::filesystem::temp_directory_path() /
                                 ("wl-play-stderr-" + std::to_string(getpid()))).string();
    std::string cmd = std::string(WRECKLINE_GAME_EXE) + " " + args + " 2>" + errFile;
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    std::filesystem::remove(errFile);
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
    const char* names[] = {"scene", "frames", "seconds", "curLevel", "curTransport", "play", "finish",
                           "curentScore", "scoreUdary", "scorePerelomy", "scoreBodyParts", "scoreInFly",
                           "flyTime", "totalScore", "levels", "vehicles", "vehicleParts", "figureParts",
                           "explosions", "enemiesKnocked", "shots"};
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

struct BadOption {
    const char* what;
    const char* args;
    const char* said;  // the start of the message after "wreckline: "
};

class Refused : public ::testing::TestWithParam<BadOption> {};

// A mistyped option would otherwise run something else than was asked (a button that holds nothing,
// a time that never comes, a seed or size read from part of the text) and report success.
TEST_P(Refused, WithExitTwoAndTheReason) {
    RunResult r = wreckline(std::string("--headless --seconds 0.1 ") + GetParam().args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.err.rfind(std::string("wreckline: ") + GetParam().said, 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Options, Refused,
    ::testing::Values(
        BadOption{"SecondsNotANumber", "--seconds lots", "--seconds needs a number of seconds"},
        BadOption{"HoldWithoutName", "--hold @3", "--hold takes NAME"},
        BadOption{"HoldLowerCase", "--hold jump", "--hold: there is no button \"jump\" (the buttons are Jump, Brake, Boom, Turn, Create)"},
        BadOption{"PressUnknown", "--press Foo@1", "--press: there is no button \"Foo\""},
        BadOption{"HoldFromInfinity", "--hold Jump@inf", "--hold takes NAME"},
        BadOption{"HoldToNaN", "--hold Jump@1-nan", "--hold takes NAME"},
        BadOption{"PressAtNaN", "--press Boom@nan", "--press takes NAME@T"},
        BadOption{"ScreenshotAtInfinity", "--screenshot a.png@inf", "--screenshot takes FILE.png@SECONDS"},
        BadOption{"SeedEmpty", "--seed ''", "--seed needs a whole number from 0 to 18446744073709551615"},
        BadOption{"SeedNegative", "--seed -1", "--seed needs a whole number"},
        BadOption{"SeedTooLarge", "--seed 18446744073709551616", "--seed needs a whole number"},
        BadOption{"SizeWithJunk", "--size 100x100junk", "--size takes WIDTHxHEIGHT"},
        BadOption{"SizeSigned", "--size +100x100", "--size takes WIDTHxHEIGHT"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Headless, TheLargestSeedAndAPlainSizeAreTaken) {
    EXPECT_EQ(wreckline("--headless --seconds 0.1 --seed 18446744073709551615 --size 100x100").code, 0);
}

struct Unwritable {
    const char* what;
    const char* option;  // followed by the path
    const char* path;    // "@" stands for a fresh folder
    const char* suffix;  // after the path in the option
    const char* said;    // in the message, after the path
};

class UnwritableOutput : public ::testing::TestWithParam<Unwritable> {};

// A screenshot or a recording that was asked for and not written is a failed run, said with the path.
TEST_P(UnwritableOutput, FailsTheRunNamingThePath) {
    const std::string d = tempDir("unwritable");
    std::string path = GetParam().path;
    if (path[0] == '@') path = d + path.substr(1);
    RunResult r = wreckline("--headless --scene 2 --seconds 0.5 --prefs " + d + " " + GetParam().option + " " + path +
                            GetParam().suffix);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find(path + GetParam().said), std::string::npos) << r.err;
    std::filesystem::remove_all(d);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, UnwritableOutput,
    ::testing::Values(
        Unwritable{"ScreenshotOnAFullDisk", "--screenshot", "/dev/full", "@0.2", ": cannot write /dev/full: No space left on device"},
        Unwritable{"ScreenshotInAMissingFolder", "--screenshot", "@/missing/shot.png", "@0.2", ": cannot write"},
        Unwritable{"ScreenshotAfterTheEnd", "--screenshot", "@/late.png", "@5", " at 5 s was not taken: the run ended at 0.5 s"},
        Unwritable{"RecordingOnAFullDisk", "--record", "/dev/full", "", ": No space left on device"},
        Unwritable{"RecordingInAMissingFolder", "--record", "@/missing/run.rec", "", ": No such file or directory"}),
    [](const auto& info) { return std::string(info.param.what); });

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

// The same line, "seconds" too: 20 s of 60 fps steps (each 0.016666668 s as the game takes it) are
// long enough for their sum to differ from frames times the step in the report's digits.
TEST(Headless, AReplayGivesTheRecordedReport) {
    std::string d = tempDir("replay");
    const std::string script = "--headless --scene 2 --hold Jump@0.5-1.5 --press Boom@1 --prefs " + d;
    RunResult rec = wreckline(script + " --seconds 20 --record " + d + "/run.rec --report json");
    ASSERT_EQ(rec.code, 0);
    RunResult rep = wreckline("--replay " + d + "/run.rec --report json");
    ASSERT_EQ(rep.code, 0);
    EXPECT_EQ(rec.out, rep.out);
    EXPECT_EQ(rep.err.find("wreckline:"), std::string::npos) << "nothing to warn about: " << rep.err;
    // Options a replay does not use are named, and change nothing.
    RunResult other = wreckline("--replay " + d + "/run.rec --seconds 3 --seed 4 --hold Brake --prefs " + d +
                                "/other --report json");
    EXPECT_EQ(other.code, 0);
    EXPECT_EQ(other.out, rec.out);
    EXPECT_NE(other.err.find("--replay plays the recording as it was made; ignoring --seconds, --seed, --hold, --prefs"),
              std::string::npos)
        << other.err;
    std::filesystem::remove_all(d);
}

// A recording cut short (the run was killed, the disk filled up) has no "end" line and may end in
// the middle of one: its complete frames replay to the same state the run had at that frame, and
// the replay says where the recording stopped.
TEST(Headless, ARecordingCutShortReplaysItsCompleteFrames) {
    std::string d = tempDir("replay-cut");
    const std::string script = "--headless --scene 2 --hold Jump@0.5-1.5 --press Boom@1";
    ASSERT_EQ(wreckline(script + " --prefs " + d + "/a --seconds 2 --record " + d + "/run.rec").code, 0);
    const std::string cut = d + "/cut.rec";
    std::ifstream in(d + "/run.rec");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Cut four bytes into a line, a little past the middle.
    text.resize(text.find('\n', text.size() * 6 / 10) + 5);
    std::ofstream(cut) << text;
    int frames = 0, lines = 0;
    for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) {
        ++lines;
        frames += text.compare(at, 2, "f ") == 0;
    }
    ASSERT_GT(frames, 30);

    RunResult rep = wreckline("--replay " + cut + " --report json");
    EXPECT_EQ(rep.code, 0) << rep.err;
    EXPECT_NE(rep.err.find(cut + ":" + std::to_string(lines) + ": the recording stops without \"end\""),
              std::string::npos)
        << rep.err;
    EXPECT_NE(rep.err.find(std::to_string(frames) + " complete frames"), std::string::npos) << rep.err;
    // The same run stopped after those frames.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.9f", frames / 60.0);
    RunResult shorter = wreckline(script + " --prefs " + d + "/b --seconds " + seconds + " --report json");
    ASSERT_EQ(shorter.code, 0);
    EXPECT_EQ(rep.out, shorter.out);
    std::filesystem::remove_all(d);
}

// A shipped data file that is broken in one value stops the game like any other data file, rather
// than running on with other physics; a level without a finish line is named at load.
TEST(Headless, OneBadValueInThePhysicsFileStopsTheGameNamingWhere) {
    namespace fs = std::filesystem;
    std::string data = tempDir("physics");
    fs::copy(WRECKLINE_SOURCE_DATA, data, fs::copy_options::recursive);
    std::string text;
    {
        std::ifstream in(data + "/physics.json");
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string good = "\"velocityIterations\": 8";
    const size_t at = text.find(good);
    ASSERT_NE(at, std::string::npos) << "the fixture edits this value";
    std::string broken = text;
    broken.replace(at, good.size(), "\"velocityIterations\": \"eight\"");
    std::ofstream(data + "/physics.json", std::ios::trunc) << broken;
    RunResult r = wreckline("--headless --scene 2 --seconds 1 --prefs " + data + "/p --data " + data);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("physics.json:3:"), std::string::npos) << r.err;

    // Restored, but the level lost its finish line: it runs, and says so.
    std::ofstream(data + "/physics.json", std::ios::trunc) << text;
    bool renamed = false;
    for (auto& f : fs::recursive_directory_iterator(data + "/templates/levels")) {
        std::string level;
        {
            std::ifstream in(f.path());
            level.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        for (size_t p; (p = level.find("\"tag\": \"Finish\"")) != std::string::npos; renamed = true)
            level.replace(p, 15, "\"tag\": \"Untagged\"");
        std::ofstream(f.path(), std::ios::trunc) << level;
    }
    ASSERT_TRUE(renamed) << "the shipped levels tag their finish line \"Finish\"";
    r = wreckline("--headless --scene 2 --level 0 --seconds 1 --prefs " + data + "/p --data " + data);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("has no trigger tagged \"Finish\""), std::string::npos) << r.err;
    std::filesystem::remove_all(data);
}
