// Clips of a recorded run: as many pictures as the range and the speed ask for, each shown as long
// as the clip's rate says, at the size asked, as an animated GIF or a PNG sequence; a range the run
// does not have is refused.
#include "game/clip_export.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/replay.h"
#include "play/play_support.h"
#include "run/pref_keys.h"

namespace wl::play {
namespace {

namespace fs = std::filesystem;

// Three seconds of the first level with the gas held, recorded.
std::shared_ptr<const Replay> recordedRun(const std::string& dir) {
    const std::string file = dir + "/run.replay";
    {
        PlayApp game;
        game.prefs().set(keys::curLevel, 0);
        std::string err;
        ReplayRecorder rec(file, 1, 2, game.prefs(), err);
        game.app->setRecorder(&rec);
        if (!game.start(2)) return nullptr;
        game.frames(180, {"Jump"});
        game.app->setRecorder(nullptr);
    }
    std::string err;
    auto r = Replay::load(file, err);
    EXPECT_TRUE(r) << err;
    return r ? std::make_shared<const Replay>(std::move(*r)) : nullptr;
}

struct GifFacts {
    int frames = 0, width = 0, height = 0, hundredths = 0;
};

GifFacts readGif(const std::string& path) {
    GifFacts f;
    int err = 0;
    GifFileType* g = DGifOpenFileName(path.c_str(), &err);
    if (!g) return f;
    if (DGifSlurp(g) == GIF_OK) {
        f.frames = g->ImageCount;
        f.width = g->SWidth;
        f.height = g->SHeight;
        for (int i = 0; i < g->ImageCount; ++i) {
            GraphicsControlBlock gcb;
            if (DGifSavedExtensionToGCB(g, i, &gcb) == GIF_OK) f.hundredths += gcb.DelayTime;
        }
    }
    DGifCloseFile(g, &err);
    return f;
}

struct ClipCase {
    const char* what;
    double from, to, speed;
    int fps;
    int pictures;  // what the range and speed ask for
};

class Clip : public ::testing::TestWithParam<ClipCase> {
  protected:
    static void SetUpTestSuite() {
        dir = new std::string(tempDir("clip"));
        run = new std::shared_ptr<const Replay>(recordedRun(*dir));
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir);
        delete run;
        delete dir;
    }
    static std::string* dir;
    static std::shared_ptr<const Replay>* run;
};
std::string* Clip::dir = nullptr;
std::shared_ptr<const Replay>* Clip::run = nullptr;

TEST_P(Clip, HasThePicturesItsRangeAndSpeedAskFor) {
    ASSERT_TRUE(*run);
    const ClipCase& c = GetParam();
    ClipRequest req;
    req.from = c.from;
    req.to = c.to;
    req.speed = c.speed;
    req.fps = c.fps;
    req.width = 160;
    req.height = 90;
    req.path = *dir + "/" + c.what + ".gif";
    ClipExport clip(*run, {}, req);
    EXPECT_EQ(int(clip.picturesTotal()), c.pictures);  // a range past the run's end stops at its end
    double last = -1;
    while (clip.work(3)) {
        EXPECT_GE(clip.progress(), last);
        last = clip.progress();
    }
    ASSERT_EQ(clip.error(), "");
    EXPECT_EQ(clip.progress(), 1.0);
    const GifFacts gif = readGif(req.path);
    EXPECT_EQ(gif.frames, c.pictures);
    EXPECT_EQ(gif.width, 160);
    EXPECT_EQ(gif.height, 90);
    // Shown for as long as the clip lasts: the range at its speed, to the hundredth the delays round to.
    EXPECT_EQ(gif.hundredths, std::llround(c.pictures * 100.0 / c.fps));
}

INSTANTIATE_TEST_SUITE_P(Ranges, Clip,
                         ::testing::Values(ClipCase{"OneSecond", 0.5, 1.5, 1, 25, 25},
                                           ClipCase{"QuarterSpeed", 1.0, 1.4, 0.25, 25, 40},
                                           ClipCase{"FourTimes", 0.0, 2.0, 4, 10, 5},
                                           ClipCase{"ThirtyAFrame", 2.0, 2.5, 1, 30, 15},
                                           ClipCase{"PastTheEnd", 2.5, 9.0, 1, 20, 10}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Clip, APngSequenceHasAFilePerPicture) {
    ASSERT_TRUE(*run);
    ClipRequest req;
    req.from = 1;
    req.to = 1.5;
    req.speed = 0.5;
    req.fps = 12;
    req.width = 96;
    req.height = 54;
    req.path = *dir + "/seq/crash.png";
    ClipExport clip(*run, {}, req);
    while (clip.work(4)) {
    }
    ASSERT_EQ(clip.error(), "");
    ASSERT_EQ(clip.files().size(), 12u);
    EXPECT_EQ(clip.files().front(), *dir + "/seq/crash-0001.png");
    EXPECT_EQ(clip.files().back(), *dir + "/seq/crash-0012.png");
    size_t n = 0;
    for (auto& e : fs::directory_iterator(*dir + "/seq")) n += e.path().extension() == ".png";
    EXPECT_EQ(n, 12u);
}

TEST_F(Clip, ARangeOrSpeedItCannotMakeIsRefused) {
    ASSERT_TRUE(*run);
    struct Bad {
        double from, to, speed;
        const char* path;
        const char* error;
    };
    const Bad bad[] = {
        {5, 6, 1, "a.gif", "the run is only"},
        {1, 1, 1, "a.gif", "the clip needs a range T0-T1 with T1 after T0"},
        {0, 1, 8, "a.gif", "the clip's speed is 1/16 to 4"},
        {0, 1, 1, "a.bmp", "a clip is a .gif, or a .png sequence"},
    };
    for (const Bad& b : bad) {
        ClipRequest req;
        req.from = b.from;
        req.to = b.to;
        req.speed = b.speed;
        req.path = *dir + "/" + b.path;
        ClipExport clip(*run, {}, req);
        EXPECT_FALSE(clip.work());
        EXPECT_NE(clip.error().find(b.error), std::string::npos) << clip.error();
        EXPECT_FALSE(fs::exists(req.path));
    }
}

}  // namespace
}  // namespace wl::play
