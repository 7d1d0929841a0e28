/*
 * Drives the figure builder through its frames: holding "Create" drops a figure at the newest
 * touch once the run is on, then a two-second cooldown starts. BuilderRig wires up the manager,
 * camera, buttons and tutorial hand, and puts a recording spawner in place, so tests read each
 * drop's template, position and resulting object from its calls. Stored preferences decide which
 * kind buttons show and whether the hand appears, so they have to be written before build(). Most
 * tests then set gm->play themselves, since nothing drops without it.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ragdoll/create_stickman.h"
#include "ragdoll/hand_helper.h"
#include "ragdoll/player_settings.h"
#include "run/run_fixture.h"
#include "support/test_scene.h"
#include "run/pref_keys.h"

namespace wl::test {
namespace {

// Kept apart from the gtest fixture so that one test can create several independent rigs.
struct BuilderRig {
    BuilderRig() { ts.services.spawner = &templates; }

    // The builder with `kinds` kind buttons; `open` is the stored "open_icon" (negative: none).
    void build(int kinds = 5, int open = -1) {
        if (open >= 0) ts.services.prefs->set(keys::openIcon, open);
        SceneObject* g = ts.scene->createDetached("GameManager");
        gm = g->add<IGameManager>();
        g->add<GameController>();
        ps = g->add<PlayerSettings>();
        ts.scene->attach(g);
        SceneObject* camObj = ts.scene->createDetached("Main Camera");
        camObj->setTag("MainCamera");
        camObj->setPosition({100, 10, -10});
        camObj->add<Camera>();
        ts.scene->attach(camObj);
        SceneObject* b = ts.scene->createDetached("Builder");
        builder = b->add<CreateStickman>();
        panel = child(*ts.scene, *b, "Panel");
        hand = child(*ts.scene, *b, "Hand");
        text = child(*ts.scene, *b, "Text");
        gaz = child(*ts.scene, *b, "Gaz");
        hand->setActive(false);
        text->setActive(false);
        builder->panel = panel;
        builder->handler = hand;
        builder->textHelper = text;
        helper = hand->add<HandHelper>();
        helper->text = text;
        helper->gaz = gaz;
        for (int i = 0; i < kinds; ++i) {
            SceneObject* k = child(*ts.scene, *panel, "Kind");
            builder->_buttons.push_back(k->add<Button>());
            k->add<Image>();
            builder->_images.push_back(child(*ts.scene, *k, "Fill")->add<Image>());
            // Each kind gets an empty template under its own name, so the recorded path tells
            // which kind was dropped.
            builder->goStick.push_back(templates.add("kind" + std::to_string(i), [](Scene&, SceneObject&) {}));
        }
        // Attached only when every field and button is filled in, because the builder's start
        // works on them.
        ts.scene->attach(b);
        ts.frame();
    }
    // One frame with "Create" held (or not) and one touch at a screen point.
    void frame(bool create, Vec2 at = {640, 360}, float dt = 1.0f / 60) {
        // The older touch rests at the corner and the newer one lands at the given point, so a
        // drop placed by the first touch would miss the expected position.
        FrameInput in{.dt = dt, .touches = {Touch{1, {0, 0}, Touch::Phase::Stationary}, Touch{2, at, Touch::Phase::Began}}};
        if (create) in.held.push_back("Create");
        ts.frame(in);
    }
    // Frames with nothing held and nothing touched.
    void idle(float seconds) {
        // Adding a half rounds to the nearest frame: 0.5 s gives 30 even if the division comes out
        // just below it.
        const int n = int(seconds / (1.0f / 60.0f) + 0.5f);  // as TestScene::run counts them
        for (int i = 0; i < n; ++i) ts.frame(FrameInput{});
    }
    size_t spawns() const { return templates.calls.size(); }

    TestScene ts;
    CodeTemplates templates;
    IGameManager* gm = nullptr;
    PlayerSettings* ps = nullptr;
    CreateStickman* builder = nullptr;
    HandHelper* helper = nullptr;
    SceneObject *panel = nullptr, *hand = nullptr, *text = nullptr, *gaz = nullptr;
};

class BuilderTest : public ::testing::Test, public BuilderRig {};

TEST_F(BuilderTest, NothingIsDroppedBeforeTheRunStarts) {
    build();
    // Over three seconds, longer than the cooldown, so only the run not having started can hold
    // the drops back.
    for (int i = 0; i < 200; ++i) frame(true);
    builder->AddStick(1);
    EXPECT_EQ(spawns(), 0u);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(BuilderTest, HoldingCreateDropsOneFigureEveryTwoSecondsOfScaledTimeAtTheNewestTouch) {
    build();
    gm->play = true;
    frame(true, {960, 540});
    ASSERT_EQ(spawns(), 1u);
    // The camera shows 17 units each way up from (100, 10): three quarters across and up the screen.
    const Vec3 at = *templates.calls[0].position;
    // A touch at 960 of 1280 is halfway from the centre to the right edge: 0.5 * 17 * 1280 / 720
    // is about 15.1, so x is about 115.1.
    EXPECT_NEAR(at.x, 100 + 0.5f * 17 * 1280.0f / 720, 1e-3f);
    EXPECT_NEAR(at.y, 10 + 0.5f * 17, 1e-3f);
    EXPECT_EQ(at.z, 0);
    // 118 frames are 1.97 s, just short of the cooldown; the four after them bring it to 2.03 s.
    for (int i = 0; i < 118; ++i) frame(true);
    EXPECT_EQ(spawns(), 1u);
    for (int i = 0; i < 4; ++i) frame(true);
    EXPECT_EQ(spawns(), 2u);
    // Half speed: twice the real time between drops.
    ts.services.time.timeScale = 0.5f;
    gm->_pause = false;
    int frames = 0;
    // The cap ends the loop if no drop ever comes, and the frame count below then fails the test.
    while (spawns() == 2 && frames < 1000) {
        frame(true);
        // The game manager sets the scale each frame; keep it at half.
        ts.services.time.timeScale = 0.5f;
        ++frames;
    }
    // Each frame adds 1/120 s of scaled time, so two seconds take 240 frames.
    EXPECT_NEAR(frames, 240, 4);
}

TEST_F(BuilderTest, DroppedFiguresWearRandomSkinsAndLastSixSeconds) {
    build();
    gm->play = true;
    std::set<int> skins;
    std::vector<Ref<SceneObject>> dropped;
    for (int i = 0; i < 12; ++i) {
        // Marks the cooldown as full, so each pass drops a figure without the wait.
        builder->_timer01 = 1;
        frame(true);
        skins.insert(ps->_skin);
        dropped.push_back(templates.calls.back().result);
        EXPECT_GE(ps->_skin, 1);
        EXPECT_LE(ps->_skin, 5);
    }
    // If the five skins are equally likely, twelve equal draws in a row have a chance of one in
    // 5^11, about 49 million.
    EXPECT_GT(skins.size(), 1u);
    ts.run(5.8f);
    EXPECT_TRUE(dropped.back());
    ts.run(0.4f);
    for (auto& d : dropped) EXPECT_FALSE(d);
}

TEST_F(BuilderTest, KindButtonsShowTheCooldownAndTheChoice) {
    build();
    gm->play = true;
    builder->ChangeStick(2);
    frame(true);
    ASSERT_EQ(templates.calls.back().path, "kind2");
    std::vector<float> fills;
    // Samples at 0, 0.5, 1 and 1.5 s after the drop. The loop ends at 2 s, and the extra 0.1 s
    // below carries it past the cooldown.
    for (int i = 0; i < 4; ++i) {
        for (size_t k = 0; k < 5; ++k) EXPECT_FALSE(builder->_buttons[k]->interactable);
        fills.push_back(builder->_images[0]->fillAmount);
        idle(0.5f);
    }
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_GT(fills[i], fills[i - 1]);
    EXPECT_LT(fills.front(), 0.05f);
    idle(0.1f);
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_TRUE(builder->_buttons[k]->interactable);
        // The chosen kind is drawn opaque and the others at half alpha.
        EXPECT_EQ(builder->_buttons[k]->object().get<Image>()->color.a, k == 2 ? 1.0f : 0.5f);
    }
}

TEST_F(BuilderTest, PurchasesUnlockKindButtons) {
    struct Case {
        int stored;
        int visible;
    } cases[] = {{-1, 1}, {0, 1}, {2, 3}, {4, 5}};
    // A stored n shows n + 1 buttons, and no stored value counts as 0, so the first kind is there
    // without a purchase.
    for (const Case& c : cases) {
        BuilderRig t;
        t.build(5, c.stored);
        int shown = 0;
        for (auto& b : t.builder->_buttons) shown += b->object().activeSelf();
        EXPECT_EQ(shown, c.visible) << c.stored;
        EXPECT_TRUE(t.builder->_buttons[0]->object().activeSelf());
    }
}

TEST_F(BuilderTest, TheHandShowsOnceTheRunIsOnAndIsDismissedForGood) {
    build();
    gm->play = true;
    frame(false);
    frame(false);  // the hand's own start runs in the frame after it was shown
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(text->activeSelf());
    EXPECT_FALSE(gaz->activeSelf());
    helper->AddStick();
    ASSERT_EQ(spawns(), 1u);
    Ref<SceneObject> demo = templates.calls[0].result;
    EXPECT_EQ(builder->_timer01 >= 1, true);  // a demonstration costs no cooldown
    // A demonstration figure is gone by 5.1 s, sooner than a dropped one, which still stands at
    // 5.8 s.
    ts.run(5.1f);
    EXPECT_FALSE(demo);
    helper->HideHelper();
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(text->activeSelf());
    EXPECT_TRUE(gaz->activeSelf());
    // This stored 1 is what keeps the hand away in later runs; the next test starts from it.
    EXPECT_EQ(ts.services.prefs->find(keys::helper).value_or(0), 1);
}

TEST_F(BuilderTest, ADismissedHandHidesItselfWhenFirstShown) {
    ts.services.prefs->set(keys::helper, 1);
    build();
    gm->play = true;
    frame(false);
    // The second frame is needed here too: the hand is shown first, and its own start then reads
    // the preference and hides it.
    frame(false);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(text->activeSelf());
    EXPECT_TRUE(gaz->activeSelf());
}

}  // namespace
}  // namespace wl::test
