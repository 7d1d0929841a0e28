/*
 * Checks how a sound manager plays a cry on an audio source handed to it: it takes a clip from its
 * list, makes it the source's clip and starts playback. The fixture puts the manager and the
 * source on separate objects, so each call must name its source. The tests cover the spread of the
 * picks, a second cry on a busy source, and calls that must change nothing.
 */
#include "run/sound_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio_source.h"
#include "support/test_scene.h"

namespace wl::test {
namespace {

class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneObject* o = ts.scene->createObject("SoundManager");
        sm = o->add<SoundManager>();
        sm->_audioCry = {ClipRef{"cry0"}, ClipRef{"cry1"}, ClipRef{"cry2"}};
        source = ts.scene->createObject("Head")->add<AudioSource>();
    }
    TestScene ts;
    SoundManager* sm = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(SoundManagerTest, PicksEveryCryAndNothingBeyondTheList) {
    std::set<std::string> heard;
    // With even, independent picks, the chance that 300 draws miss one of three clips is about 3 *
    // (2/3)^300, far too small to fail by bad luck.
    for (int i = 0; i < 300; ++i) {
        sm->PlayCry(source);
        ASSERT_TRUE(source->clip.name == "cry0" || source->clip.name == "cry1" || source->clip.name == "cry2")
            << "picked '" << source->clip.name << "'";
        heard.insert(source->clip.name);
    }
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(source->playRequests(), 300u);
}

TEST_F(SoundManagerTest, SecondCryReplacesTheClipAndRestartsPlayback) {
    sm->_audioCry = {ClipRef{"first"}};
    sm->PlayCry(source);
    sm->_audioCry = {ClipRef{"second"}};
    sm->PlayCry(source);
    EXPECT_EQ(source->clip.name, "second");
    EXPECT_EQ(source->lastPlayed().name, "second");
    EXPECT_EQ(source->playRequests(), 2u);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundManagerTest, NoCriesOrNoSourceIsHarmless) {
    // The null source is tried while the list still holds three clips, and the empty list with a
    // real source, so each case is met on its own.
    sm->PlayCry(nullptr);
    sm->_audioCry.clear();
    // The marker clip shows that an empty list leaves the source as it was, with neither a cleared
    // clip nor a play request.
    source->clip = ClipRef{"engine"};
    sm->PlayCry(source);
    EXPECT_EQ(source->clip.name, "engine");
    EXPECT_EQ(source->playRequests(), 0u);
}

}  // namespace
}  // namespace wl::test
