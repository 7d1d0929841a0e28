// Recorded runs: a run fed the way the window feeds it (its own screen size, touches on the
// on-screen controls, an uneven frame time) is replayed by the executable to the same report; the
// recording format refuses what it cannot replay.
#include "game/replay.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/virtual_button.h"
#include "game/game_app.h"
#include "game/run_report.h"
#include "play/play_support.h"
#include "run/pref_keys.h"

namespace wl::play {
namespace {

// The game in-process, each frame fed as the window loop feeds it: the screen size first, then the
// held buttons and touches, the on-screen buttons under the touches, and the recorder.
class WindowLikeRun {
  public:
    WindowLikeRun(const std::string& file, int width, int height) : width_(width), height_(height) {
        GameOptions o;
        o.memoryPrefs = true;
        app_ = std::make_unique<GameApp>(o);
        prefs().set(keys::curLevel, 0);
        prefs().set(keys::curPlayer, 0);
        prefs().set(keys::bought("vehicle3"), 1);  // the rocket cart, chosen below
        std::string err;
        rec_ = std::make_unique<ReplayRecorder>(file, o.seed, 2, prefs(), err);
        EXPECT_TRUE(rec_->ok()) << err;
        app_->setRecorder(rec_.get());
        err = app_->start(2);
        EXPECT_EQ(err, "");
    }

    Prefs& prefs() { return *app_->services().prefs; }
    GameApp& app() { return *app_; }
    Scene& scene() { return *app_->scene(); }

    void frame(std::vector<std::string_view> held = {}, std::vector<Touch> touches = {}) {
        // Frame times as a window gets them: near 60 per second, never quite even.
        const float dt = (app_->framesRun() % 3 == 0) ? 0.0171f : 0.0163f;
        app_->frame(FrameInput{.dt = dt, .held = std::move(held), .touches = std::move(touches),
                               .screenWidth = width_, .screenHeight = height_});
    }

    // Where the object is drawn on this run's screen, as a touch position (origin bottom-left).
    bool touchPoint(const std::string& path, Vec2& out) {
        SceneObject* o = scene().findPath(path);
        if (!o) return false;
        for (Canvas* c : scene().findAll<Canvas>()) {
            UiBox box;
            if (c->screenRect(*o, width_, height_, box)) {
                out = {(box.x0 + box.x1) * 0.5f, float(height_) - (box.y0 + box.y1) * 0.5f};
                return true;
            }
        }
        return false;
    }

    // Ends the recording and returns the report the run would print.
    std::string finish() {
        app_->setRecorder(nullptr);
        EXPECT_EQ(rec_->finish(), "");
        return runReportJson(*app_);
    }

  private:
    int width_, height_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<ReplayRecorder> rec_;
};

TEST(ReplayOfAWindowRun, TouchesOnAScreenOfAnotherSizeHitTheSameControlsInTheReplay) {
    const std::string dir = tempDir("replay-screen");
    const std::string file = dir + "/run.rec";
    std::string live;
    {
        WindowLikeRun run(file, 800, 600);
        for (int i = 0; i < 5; ++i) run.frame();
        Vec2 at;
        ASSERT_TRUE(run.touchPoint("HUD/BtnPanel/Vehicles/Vehicle2", at));
        // The same pixel on the default screen is not that button: a replay laid out for the
        // default size would miss it.
        SceneObject* button = run.scene().findPath("HUD/BtnPanel/Vehicles/Vehicle2");
        UiHit elsewhere = uiHitTest(run.scene(), {at.x, float(GameApp::kDefaultScreenHeight) - at.y},
                                    GameApp::kDefaultScreenWidth, GameApp::kDefaultScreenHeight);
        ASSERT_NE(elsewhere.handler, button);

        run.frame({}, {Touch{0, at, Touch::Phase::Began}});
        run.frame({}, {Touch{0, at, Touch::Phase::Ended}});
        for (int i = 0; i < 150; ++i) run.frame({"Jump"});
        live = run.finish();
    }
    JsonError e;
    auto report = parseJson(live, e);
    ASSERT_TRUE(report && report->find("curTransport")) << live;
    EXPECT_EQ(report->find("curTransport")->number, 2) << "the tap chose the rocket cart";
    EXPECT_TRUE(report->find("play")->boolean);

    EXPECT_EQ(runGame("--replay " + file + " --report json"), live + "\n");
    std::filesystem::remove_all(dir);
}

// A recording names the ad host its run had when a replay would not pick it by itself, and the
// replay takes it: a run with the window's desktop sheets replays with them to the same report (with
// the recording host instead, the finish's interstitial was asked of another host). A headless run
// on the recording host names none and stays a plain recording.
TEST(ReplayOfAWindowRun, TheRecordingNamesItsAdHostAndTheReplayUsesIt) {
    const std::string dir = tempDir("replay-host");
    struct Case {
        const char* ads;
        const char* named;  // the "ads" line, or none
    } cases[] = {{"desktop", "desktop"}, {"off", "off"}, {"", nullptr}, {"record", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        const std::string file = dir + "/run-" + c.ads + ".rec";
        const std::string ads = *c.ads ? std::string(" --ads ") + c.ads : std::string();
        const std::string live = runGame("--headless --prefs " + dir + "/prefs-" + c.ads + ads +
                                         " --scene 2 --level 0 --seconds 40 --hold Jump --record " + file +
                                         " --report json");
        JsonError e;
        auto report = parseJson(live, e);
        ASSERT_TRUE(report && report->find("finish")) << live;
        EXPECT_TRUE(report->find("finish")->boolean) << "the run reaches the finish and its interstitial";
        std::ifstream in(file);
        std::string line, named;
        while (std::getline(in, line))
            if (line.rfind("ads ", 0) == 0) named = line.substr(4);
        EXPECT_EQ(named, c.named ? c.named : "");
        EXPECT_EQ(runGame("--replay " + file + " --report json"), live);
    }
    std::filesystem::remove_all(dir);
}

TEST(ReplayOfAWindowRun, AResizedWindowIsReplayedAtEachFramesSize) {
    const std::string dir = tempDir("replay-resize");
    const std::string file = dir + "/run.rec";
    {
        GameOptions o;
        o.memoryPrefs = true;
        GameApp app(o);
        std::string err;
        ReplayRecorder rec(file, 1, 2, *app.services().prefs, err);
        app.setRecorder(&rec);
        ASSERT_EQ(app.start(2), "");
        const int sizes[][2] = {{800, 600}, {800, 600}, {1920, 1080}, {640, 360}};
        for (auto& s : sizes) app.frame(FrameInput{.dt = 0.016f, .screenWidth = s[0], .screenHeight = s[1]});
        app.setRecorder(nullptr);
    }
    std::string err;
    auto r = Replay::load(file, err);
    ASSERT_TRUE(r) << err;
    ASSERT_EQ(r->frameCount(), 4u);
    const int want[][2] = {{800, 600}, {800, 600}, {1920, 1080}, {640, 360}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r->input(i).screenWidth, want[i][0]) << i;
        EXPECT_EQ(r->input(i).screenHeight, want[i][1]) << i;
    }
    // Written only when it changes.
    std::ifstream in(file);
    std::string line;
    int screens = 0;
    while (std::getline(in, line)) screens += line.rfind("screen ", 0) == 0;
    EXPECT_EQ(screens, 3);

    // Fed back, each frame puts its own size on the cameras and canvases.
    GameOptions o;
    o.memoryPrefs = true;
    GameApp app(o);
    ASSERT_EQ(app.start(2), "");
    app.frame(r->input(2));
    EXPECT_EQ(app.screenWidth(), 1920);
    for (Canvas* c : app.scene()->findAll<Canvas>()) {
        EXPECT_EQ(c->screenWidth, 1920);
        EXPECT_EQ(c->screenHeight, 1080);
    }
    std::filesystem::remove_all(dir);
}

struct BadFile {
    const char* what;
    const char* text;
    const char* error;  // expected after "FILE:"
};

class ReplayFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(ReplayFile, IsRefusedWithTheLineAndTheReason) {
    EXPECT_EQ(replayRefusal(GetParam().text, "replay-bad"), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ReplayFile,
    ::testing::Values(BadFile{"NoHeight", "wreckline-replay 2\nscreen 800\nend\n",
                              "2: screen needs a width and a height in pixels, 1 to 16384"},
                      BadFile{"Zero", "wreckline-replay 2\nscreen 0 600\nend\n",
                              "2: screen needs a width and a height in pixels, 1 to 16384"},
                      BadFile{"Huge", "wreckline-replay 2\nseed 1\nscreen 800 99999\nend\n",
                              "3: screen needs a width and a height in pixels, 1 to 16384"},
                      BadFile{"Trailing", "wreckline-replay 2\nscreen 800 600 2\nend\n",
                              "2: screen needs a width and a height in pixels, 1 to 16384"},
                      BadFile{"UnknownVersion", "wreckline-replay 4\nend\n",
                              "1: recording version 4 is not known (1, 2 or 3)"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ReplayFile, AFirstVersionRecordingPlaysAtTheDefaultScreenSize) {
    const std::string dir = tempDir("replay-v1");
    const std::string file = dir + "/old.rec";
    std::ofstream(file) << "wreckline-replay 1\nseed 1\nscene 2\nf 0x1p-6 0x0p+0 0\nend\n";
    std::string err;
    auto r = Replay::load(file, err);
    ASSERT_TRUE(r) << err;
    ASSERT_EQ(r->frameCount(), 1u);
    EXPECT_EQ(r->input(0).screenWidth, GameApp::kDefaultScreenWidth);
    EXPECT_EQ(r->input(0).screenHeight, GameApp::kDefaultScreenHeight);
    std::filesystem::remove_all(dir);
}

// A run that was killed leaves no "end": the frames whose lines are whole are kept, and where the
// recording stops is said (a line cut in the middle is not read).
struct CutFile {
    const char* what;
    const char* text;
    size_t frames;
    const char* said;  // after "FILE:"
};

class CutRecording : public ::testing::TestWithParam<CutFile> {};

TEST_P(CutRecording, KeepsItsCompleteFramesAndSaysWhereItStops) {
    const std::string dir = tempDir("replay-cut");
    const std::string file = dir + "/cut.rec";
    std::ofstream(file) << GetParam().text;
    std::string err;
    auto r = Replay::load(file, err);
    ASSERT_TRUE(r) << err;
    EXPECT_EQ(r->frameCount(), GetParam().frames);
    EXPECT_EQ(r->cutShort, file + ":" + GetParam().said);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    WithoutEnd, CutRecording,
    ::testing::Values(
        CutFile{"AtALineEnd", "wreckline-replay 2\nbutton 0 Jump\nf 0x1p-6 0x0p+0 0 0\nf 0x1p-6 0x0p+0 0\n", 2,
                "4: the recording stops without \"end\"; its 2 complete frames play"},
        CutFile{"InAFrameLine", "wreckline-replay 2\nf 0x1p-6 0x0p+0 0\nf 0x1p-6 0x0p", 1,
                "2: the recording stops without \"end\" (line 3 is cut off); its 1 complete frame plays"},
        CutFile{"BeforeAnyFrame", "wreckline-replay 2\nseed 4\npref curLevel in", 0,
                "2: the recording stops without \"end\" (line 3 is cut off); its 0 complete frames play"}),
    [](const auto& info) { return std::string(info.param.what); });

// What is read is bounded: only a regular file (a device would be read for ever, a directory or a
// pipe is not a recording), no line longer than the bound (a file without line feeds is not read
// into memory whole).
TEST(ReplayFile, OnlyARegularFileWithLinesWithinTheBoundIsRead) {
    const std::string dir = tempDir("replay-bounds");
    std::string err;
    for (std::string path : {std::string("/dev/zero"), dir}) {
        EXPECT_FALSE(Replay::load(path, err)) << path;
        EXPECT_EQ(err, path + ": not a recording: not a regular file");
    }
    const std::string fifo = dir + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(Replay::load(fifo, err));  // without waiting for a writer
    EXPECT_EQ(err, fifo + ": not a recording: not a regular file");

    const std::string file = dir + "/long.rec";
    std::ofstream(file) << "wreckline-replay 2\npref k string " << std::string(Replay::kMaxLine, 'a') << "\nend\n";
    EXPECT_FALSE(Replay::load(file, err));
    EXPECT_EQ(err, file + ":2: line longer than 1048576 bytes");
    // Just within the bound it is read.
    std::ofstream(file) << "wreckline-replay 2\npref k string " << std::string(Replay::kMaxLine - 16, 'a') << "\nend\n";
    auto r = Replay::load(file, err);
    ASSERT_TRUE(r) << err;
    ASSERT_EQ(r->prefs.size(), 1u);
    EXPECT_EQ(r->prefs[0].value.size(), Replay::kMaxLine - 16);
    std::filesystem::remove_all(dir);
}

// Each frame is in the file before the next one runs: a run killed at any point leaves a recording
// of every frame it ran, which plays.
TEST(ReplayRecorder, EachFrameReachesTheFileBeforeTheNextRuns) {
    const std::string dir = tempDir("replay-flush");
    const std::string file = dir + "/run.rec";
    GameOptions o;
    o.memoryPrefs = true;
    GameApp app(o);
    std::string err;
    ReplayRecorder rec(file, 1, 2, *app.services().prefs, err);
    ASSERT_TRUE(rec.ok()) << err;
    app.setRecorder(&rec);
    ASSERT_EQ(app.start(2), "");
    for (size_t n = 1; n <= 5; ++n) {
        app.frame(FrameInput{.held = {"Jump"}, .touches = {Touch{3, {100, 100}, Touch::Phase::Began}}});
        auto r = Replay::load(file, err);
        ASSERT_TRUE(r) << err;
        EXPECT_EQ(r->frameCount(), n);
        EXPECT_NE(r->cutShort, "");
        EXPECT_EQ(r->input(n - 1).touches.size(), 1u);
    }
    app.setRecorder(nullptr);
    EXPECT_EQ(rec.finish(), "");
    auto r = Replay::load(file, err);
    ASSERT_TRUE(r) << err;
    EXPECT_EQ(r->cutShort, "") << "ended";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wl::play
