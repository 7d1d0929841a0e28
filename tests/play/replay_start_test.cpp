// What a recording that begins mid-session carries (the data hash, the random numbers, the clock,
// the buttons held before, a load in the first frame) and the crash's moments come back from the
// file as they went in; a broken line of them is refused with its line and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/game_app.h"
#include "game/replay.h"
#include "play/play_support.h"

namespace wl::play {
namespace {

// The inner block destroys the recorder before the load, so the file is all that links `st` to
// what is compared. The game is never started; the recorder is handed its frames directly.
TEST(ReplayStart, ComesBackFromTheFileAsItWentIn) {
    const std::string dir = tempDir("replay-start"), file = dir + "/start.replay";
    GameOptions o;
    o.memoryPrefs = true;
    GameApp app(o);
    ReplayStart st;
    st.dataHash = "00ff00ff00ff00ff";
    // The first word has both its top and its lowest bit set: it does not fit a signed 64-bit
    // integer, and a double would round the low 1 away.
    st.random = Random::State{0x8000000000000001ull, 42};
    // In order: frames, seconds, time scale, fixed step. The frame count is above 32 bits, and the
    // seconds carry more digits than a stream prints by default, so a shortened number would show
    // up below.
    st.clock = ReplayStart::Clock{123456789012ull, 1234.5678901234567, 0.3f, 0.006f};
    // The second name has spaces in it, so a reader that split names at spaces would bring back
    // more than two.
    st.prior = {"Jump", "Space in name"};
    st.loadInFirstFrame = true;
    st.ads = "desktop";
    {
        std::string err;
        ReplayRecorder rec(file, 9, 2, *app.services().prefs, st, err);
        ASSERT_TRUE(rec.ok()) << err;
        rec.event({0, "hit", 1});  // before any frame: left out
        rec.frame(0.016f, app);
        rec.frame(0.017f, app);
        // Frames count from 0, so after two `frame` calls the events of frames 0 and 1 can be
        // written. The later frame goes first here, and the checks below expect the order of
        // writing, not of frames.
        rec.event({1, "fracture", 12});
        rec.event({0, "best", 40});
        rec.event({2, "hit", 3});  // a frame not written yet: left out
        rec.line("result {\"score\":7}");
    }
    std::string err;
    auto r = Replay::load(file, err);
    ASSERT_TRUE(r) << err;
    EXPECT_EQ(r->start.dataHash, st.dataHash);
    // Stops the test here if either is missing, since the lines below dereference both.
    ASSERT_TRUE(r->start.random && r->start.clock);
    EXPECT_EQ(r->start.random->a, st.random->a);
    EXPECT_EQ(r->start.random->b, st.random->b);
    EXPECT_EQ(r->start.clock->frames, st.clock->frames);
    EXPECT_EQ(r->start.clock->seconds, st.clock->seconds);  // bit for bit
    EXPECT_EQ(r->start.clock->timeScale, st.clock->timeScale);
    EXPECT_EQ(r->start.clock->fixedDeltaTime, st.clock->fixedDeltaTime);
    EXPECT_EQ(r->start.prior, st.prior);
    EXPECT_TRUE(r->start.loadInFirstFrame);
    EXPECT_EQ(r->start.ads, "desktop");
    // Four events were offered and two fell outside the written frames. The size is asserted
    // before the elements are indexed.
    ASSERT_EQ(r->events.size(), 2u);
    EXPECT_EQ(r->events[0].frame, 1u);
    EXPECT_EQ(r->events[0].kind, "fracture");
    EXPECT_EQ(r->events[0].value, 12);
    EXPECT_EQ(r->events[1].frame, 0u);
    EXPECT_EQ(r->events[1].kind, "best");
    EXPECT_EQ(r->result, "{\"score\":7}");
    EXPECT_EQ(r->frameCount(), 2u);
    std::filesystem::remove_all(dir);
}

// Uses the constructor that takes no `ReplayStart`. The header is read from the raw text, then the
// same file is loaded to see that the start fields stay unset.
TEST(ReplayStart, APlainRecordingStaysAtVersionTwo) {
    const std::string dir = tempDir("replay-plain"), file = dir + "/plain.replay";
    GameOptions o;
    o.memoryPrefs = true;
    GameApp app(o);
    {
        std::string err;
        ReplayRecorder rec(file, 1, 2, *app.services().prefs, err);
        rec.frame(0.016f, app);
    }
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "wreckline-replay 2");
    std::string err;
    auto r = Replay::load(file, err);
    ASSERT_TRUE(r) << err;
    EXPECT_FALSE(r->start.random || r->start.clock || r->start.loadInFirstFrame);
    std::filesystem::remove_all(dir);
}

// One refused recording: `what` becomes the end of the test's name, so it must be unique and hold
// only letters, digits or underscores; `text` is the whole file.
struct BadLine {
    const char* what;
    const char* text;
    const char* error;  // after "FILE:"
};

class ReplayStartLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(ReplayStartLine, IsRefusedWithTheLineAndTheReason) {
    // A recording that loads gives "" here, which matches none of the expected errors, so wrongly
    // accepting a line fails too.
    EXPECT_EQ(replayRefusal(GetParam().text, "replay-start-bad"), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayStartLine,
    ::testing::Values(
        BadLine{"RandomZero", "wreckline-replay 3\nrandom 0 0\nend\n",
                "2: random needs two 64-bit hexadecimal numbers, not both 0"},
        BadLine{"RandomNotHex", "wreckline-replay 3\nrandom 12 zz\nend\n",
                "2: random needs two 64-bit hexadecimal numbers, not both 0"},
        BadLine{"ClockNoStep", "wreckline-replay 3\nclock 1 0x0p+0 0x1p+0 0x0p+0\nend\n",
                "2: clock needs FRAMES SECONDS TIMESCALE STEP (a scale of 0 to 100, a step above 0 up to 1 s)"},
        BadLine{"ClockNegativeSeconds", "wreckline-replay 3\nclock 1 -1 1 0.02\nend\n",
                "2: clock needs FRAMES SECONDS TIMESCALE STEP (a scale of 0 to 100, a step above 0 up to 1 s)"},
        BadLine{"LoadOther", "wreckline-replay 3\nload later\nend\n", "2: load takes first-frame"},
        BadLine{"AdsOther", "wreckline-replay 3\nads tv\nend\n", "2: ads takes on, off, desktop or record"},
        BadLine{"DataTwoFields", "wreckline-replay 3\ndata a b\nend\n", "2: data needs the data folder's hash"},
        BadLine{"EventBeforeFrames", "wreckline-replay 3\nevent 0 hit 3\nf 0x1p-6 0x0p+0 0\nend\n",
                "2: an event of a frame not recorded yet"},
        BadLine{"EventAhead", "wreckline-replay 3\nf 0x1p-6 0x0p+0 0\nevent 1 hit 3\nend\n",
                "3: an event of a frame not recorded yet"},
        BadLine{"EventHugeValue", "wreckline-replay 3\nf 0x1p-6 0x0p+0 0\nevent 0 hit 99999999999\nend\n",
                "3: an event needs FRAME KIND VALUE"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace wl::play
