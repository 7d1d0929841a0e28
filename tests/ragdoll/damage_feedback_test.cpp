// What a player hears and sees when a part scores: a thud, crack or break on the figure's voice,
// louder for harder knocks and never too many at once, and a "+N" rising from the part.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"
#include "ragdoll/score_pops.h"
#include "ragdoll_fixture.h"

namespace wl::test {
namespace {

class DamageFeedbackTest : public RagdollTest {
  protected:
    // Managers with the damage sounds and the pops on a canvas, then a two-part figure.
    void SetUp() override {
        RagdollTest::SetUp();
        managers(2, 1);
        sm->_hit = ClipRef{"thud"};
        sm->_fracture = ClipRef{"crack"};
        sm->_tearOff = ClipRef{"break"};
        SceneObject* hud = ts.scene->createDetached("HUD");
        canvas = hud->add<Canvas>();
        pops = hud->add<ScorePops>();
        pops->_canvas = canvas;
        ts.scene->attach(hud);
        figure();
    }
    std::vector<AudioSource::OneShot> heard() { return arm->_enemy->_audio->takeOneShots(); }
    Canvas* canvas = nullptr;
    ScorePops* pops = nullptr;
};

// L = 2, T = 1 (hits weigh 1.75, fractures 6): 100 units/s books 3 hits and 12 fractures.
TEST_F(DamageFeedbackTest, AFlashThatScoresThudsCracksAndPopsWhatItBooked) {
    heard();
    arm->startRoutine(arm->RedAlert(10000));
    ASSERT_EQ(gm->scoreUdary, 3);
    ASSERT_EQ(gm->scorePerelomy, 12);
    auto sounds = heard();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].clip, ClipRef{"thud"});
    EXPECT_EQ(sounds[1].clip, ClipRef{"crack"});
    EXPECT_FLOAT_EQ(sounds[0].volumeScale, 1.0f);  // a knock this hard is as loud as it gets
    EXPECT_EQ(pops->live(), 2u);
    // A light knock: a quiet thud, nothing booked, no pop.
    runGame(2);
    heard();
    torso->startRoutine(torso->RedAlert(90));
    sounds = heard();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].clip, ClipRef{"thud"});
    EXPECT_GT(sounds[0].volumeScale, SoundManager::kQuietest);
    EXPECT_LT(sounds[0].volumeScale, 0.4f);
    EXPECT_EQ(pops->live(), 0u);
}

TEST_F(DamageFeedbackTest, ATornOffPartBreaksAndPopsPlusOne) {
    heard();
    arm->onContactBegin(contact(*arm, *thing(""), Vec2{0, -20}, 1));  // strength 20: torn off
    ASSERT_EQ(gm->scoreBodyParts, 1);
    auto sounds = heard();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0].clip, ClipRef{"break"});
    bool plusOne = false;
    for (SceneObject* o : canvas->object().children())
        if (auto* l = o->get<TextLabel>(); l && l->text == "+1") plusOne = true;
    EXPECT_TRUE(plusOne);
}

TEST_F(DamageFeedbackTest, APileOfPartsIsHeardOnlyAFewAtATime) {
    int played = 0;
    for (int frame = 0; frame < 12; ++frame) {
        for (int i = 0; i < 6; ++i) played += sm->PlayDamage(arm->_enemy->_audio.get(), sm->_hit, 1);
        ts.frame();
    }
    // Two a frame at most, and five within any twelve frames.
    EXPECT_EQ(played, SoundManager::kDamagePerWindow);
    runGame(0.3f);
    EXPECT_TRUE(sm->PlayDamage(arm->_enemy->_audio.get(), sm->_hit, 1));
    // Nothing to play on, or nothing to play: nothing.
    EXPECT_FALSE(sm->PlayDamage(nullptr, sm->_hit, 1));
    EXPECT_FALSE(sm->PlayDamage(arm->_enemy->_audio.get(), ClipRef{}, 1));
}

TEST_F(DamageFeedbackTest, PopsCloseTogetherAddUpRiseFadeAndGo) {
    pops->Pop({0, 0}, 2, ScorePops::Kind::Hit);
    pops->Pop({0.5f, 0}, 3, ScorePops::Kind::Hit);
    pops->Pop({0.5f, 0}, 4, ScorePops::Kind::Fracture);  // another kind: a number of its own
    pops->Pop({30, 0}, 1, ScorePops::Kind::Hit);         // far off: its own
    pops->Pop({0, 0}, 0, ScorePops::Kind::Hit);          // nothing booked: nothing shown
    ASSERT_EQ(pops->live(), 3u);
    std::vector<std::string> texts;
    SceneObject* first = nullptr;
    for (SceneObject* o : canvas->object().children()) {
        texts.push_back(o->get<TextLabel>()->text);
        if (!first) first = o;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"+5", "+4", "+1"}));
    const float y0 = first->get<UiRect>()->position.y;
    ts.frames(20);
    EXPECT_GT(first->get<UiRect>()->position.y, y0);
    EXPECT_LT(first->get<TextLabel>()->color.a, 1.0f);
    ts.run(1.0f);
    EXPECT_EQ(pops->live(), 0u);
    EXPECT_TRUE(canvas->object().children().empty());
    // Never more than maxPops at once: the oldest make room.
    pops->maxPops = 3;
    for (int i = 0; i < 5; ++i) pops->Pop({float(i) * 10, 0}, i + 1, ScorePops::Kind::Part);
    EXPECT_EQ(pops->live(), 3u);
    EXPECT_EQ(pops->latestText(), "+5");
}

}  // namespace
}  // namespace wl::test
