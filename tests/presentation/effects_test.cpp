/*
 * Runs the small visual components in bare scenes: backdrops that shift or scroll with the camera,
 * a running arrow light, a button's press, timed ticks, an object held to a spot of the view and a
 * debug overlay. Trees made with createDetached get their children and fields first and enter the
 * scene with attach, so a component starts with its set-up complete. The tests then move the
 * camera, change the shared time scale or hide an object, step frames by hand, and compare
 * positions, texture offsets, colours or counts. As time advances only through those steps, the
 * expected numbers can be worked out from the frame lengths.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/text_label.h"
#include "presentation/arrow_anim.h"
#include "presentation/basic_gui.h"
#include "presentation/button_effect.h"
#include "presentation/car_gui.h"
#include "presentation/interval_actions.h"
#include "presentation/new_parallax.h"
#include "presentation/paralax.h"
#include "presentation/parallax.h"
#include "presentation/view_anchor.h"
#include "support/test_scene.h"

namespace wl::test {
namespace {

// Compares each axis within 1e-4, as the positions come from float products; `what` names the
// check in the failure.
void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(Paralax, LayersStandAgainstTheCameraTravelByGrowingFactors) {
    const float factors[] = {0.025f, 0.075f, 0.275f, 0.775f, 1.725f, 3.275f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(Paralax::factor(i), factors[i]) << i;

    TestScene ts;
    SceneObject* cam = ts.object("Camera");
    cam->setPosition({5, 2, -10});
    SceneObject* root = ts.scene->createDetached("Backdrop");
    auto* p = root->add<Paralax>();
    // The camera starts away from the origin, at 5, 2, so the test can tell travel since the start
    // from plain camera position.
    p->_cam = cam;
    for (int i = 0; i < 3; ++i) {
        SceneObject* l = ts.object("Layer");
        l->setPosition({100, 100, 100});
        p->layers.push_back(l);
    }
    ts.scene->attach(root);
    ts.frame();
    // At the start every layer stands at the origin, wherever it was placed.
    for (auto& l : p->layers) expectNear(l->position(), {0, 0, 0}, "at start");
    cam->setPosition({15, 0, -10});
    ts.frame();
    // The camera went from 5, 2 to 15, 0, a travel of 10, -2. Each layer moves against it by its
    // factor: for layer 0, -10 * 0.025 = -0.25 and 2 * 0.025 = 0.05. Depth stays at 0.
    expectNear(p->layers[0]->position(), {-0.25f, 0.05f, 0}, "layer 0");
    expectNear(p->layers[1]->position(), {-0.75f, 0.15f, 0}, "layer 1");
    expectNear(p->layers[2]->position(), {-2.75f, 0.55f, 0}, "layer 2");
}

TEST(NewParallax, EveryLayerScrollsByTheCameraAndTheObjectFollowsIt) {
    TestScene ts;
    SceneObject* cam = ts.object("Camera");
    SceneObject* root = ts.scene->createDetached("Sky");
    auto* np = root->add<NewParallax>();
    np->_cam = cam;
    for (int i = 0; i < 2; ++i) {
        SceneObject* l = ts.scene->createDetached("Layer");
        l->setParent(root, false);
        np->_layers.push_back(l->add<MeshRenderer>());
    }
    ts.scene->attach(root);
    cam->setPosition({40, 8, -10});
    ts.frame();
    for (auto& l : np->_layers) {
        // Nothing here sets the order, so -50 comes from the component.
        EXPECT_EQ(l->sortingOrder, -50);
        // Each unit of camera position scrolls the pattern by -0.025 on both axes: 40 gives -1 and
        // 8 gives -0.2.
        EXPECT_NEAR(l->textureOffset.x, -1.0f, 1e-5f);
        EXPECT_NEAR(l->textureOffset.y, -0.2f, 1e-5f);
    }
    // Only x and y follow; the camera's z of -10 is not taken over.
    expectNear(root->position(), {40, 8, 0}, "follows the camera");
}

TEST(Parallax, OnlyTheSidewaysTravelScrollsThePattern) {
    TestScene ts;
    SceneObject* cam = ts.object("Camera");
    SceneObject* layer = ts.scene->createDetached("Layer");
    layer->setParent(cam, false);
    auto* mr = layer->add<MeshRenderer>();
    // An order other than -50, to show that the component overrides what was set.
    mr->sortingOrder = 3;
    layer->add<Parallax>()->speed = 0.1f;
    ts.scene->attach(layer, cam);
    // Placed before the first frame, this is where the travel counts from: -4 to 16 is 20 units,
    // times the speed 0.1 and turned round gives -2. Counted from 0 it would be -1.6.
    cam->setPosition({-4, 1, 0});
    ts.frame();
    cam->setPosition({16, 30, 0});
    ts.frame();
    EXPECT_EQ(mr->sortingOrder, -50);
    EXPECT_NEAR(mr->textureOffset.x, -2.0f, 1e-5f);
    EXPECT_EQ(mr->textureOffset.y, 0.0f);
}

// A row of three arrows in two clearly different colours, so that the lit one can be told by its
// colour alone.
class ArrowAnimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = ts.scene->createDetached("Arrows");
        anim = root->add<ArrowAnim>();
        anim->_color1 = {0.2f, 0.2f, 0.2f, 1};
        anim->_color2 = {1, 0.8f, 0, 1};
        for (int i = 0; i < 3; ++i) {
            SceneObject* a = ts.scene->createDetached("Arrow");
            a->setParent(root, false);
            sprites.push_back(a->add<Sprite>());
            anim->arrows.push_back(a);
        }
        ts.scene->attach(root);
    }
    // Gives the index of the arrow in _color2, or -1 if none is lit. On the way it also checks
    // that no second arrow is lit and that the others have exactly _color1.
    int lit() {
        int n = -1;
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (sprites[i]->color == anim->_color2) {
                EXPECT_EQ(n, -1) << "two arrows lit";
                n = int(i);
            } else {
                EXPECT_EQ(sprites[i]->color, anim->_color1);
            }
        }
        return n;
    }
    TestScene ts;
    SceneObject* root = nullptr;
    ArrowAnim* anim = nullptr;
    std::vector<Sprite*> sprites;
};

TEST_F(ArrowAnimTest, TheLightRunsAlongAndJumpsBackEveryQuarterSecondOfGameTime) {
    const float dt = 0.05f;
    std::vector<int> seen;
    // Five frames of 0.05 s make one quarter-second step. Sampling frames 0, 5 and so on to 30
    // gives seven readings, enough to see the light wrap round twice.
    for (int f = 0; f < 5 * 7; ++f) {
        ts.frame(dt);
        if (f % 5 == 0) seen.push_back(lit());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));

    // Standing time holds the light; slow motion slows it. A twentieth of a second after a step:
    ts.frame(dt);
    int before = lit();
    ts.services.time.timeScale = 0;
    // A full second of frames: were time running, that would be four steps, which in a row of
    // three ends one arrow further on and would show.
    ts.frames(20, dt);
    EXPECT_EQ(lit(), before);
    ts.services.time.timeScale = 0.5f;
    ts.frames(5, dt);  // an eighth of a second of game time
    EXPECT_EQ(lit(), before);
    // The second eighth of a second completes the quarter, so the light steps once; the remainder
    // by 3 takes the last arrow back to the first.
    ts.frames(5, dt);
    EXPECT_EQ(lit(), (before + 1) % 3);
}

TEST_F(ArrowAnimTest, AHiddenRowLightsAgainWhenShownAndAnEmptyRowDoesNothing) {
    ts.frames(3);
    root->setActive(false);
    ts.frames(30);
    root->setActive(true);
    ts.frames(1);
    // Shown again, the row starts over from the first arrow rather than from where it was hidden.
    EXPECT_EQ(lit(), 0);
    ts.frames(20);  // a single routine runs: a quarter second moves the light one step
    EXPECT_EQ(lit(), 1);

    SceneObject* empty = ts.scene->createDetached("None");
    empty->add<ArrowAnim>();
    ts.scene->attach(empty);
    ts.frames(30);
    // The one routine left belongs to the first row; the row without arrows keeps none running.
    EXPECT_EQ(ts.scene->routineCount(), 1u);
}

TEST(ButtonEffect, PressAndReleaseLeaveTheScaleAtExactlyOne) {
    TestScene ts;
    SceneObject* b = ts.object("Button");
    auto* e = b->add<ButtonEffect>();
    ts.frame();
    // Uneven and zero scales show that pressing sets 0.95 outright instead of multiplying, and
    // that release sets 1 rather than bringing back the earlier scale. The release is compared
    // exactly, without a tolerance.
    for (Vec3 before : {Vec3{1, 1, 1}, Vec3{1.3f, 0.7f, 2}, Vec3{0, 0, 0}}) {
        b->setLocalScale(before);
        e->onPointerDown();
        expectNear(b->localScale(), {0.95f, 0.95f, 0.95f}, "pressed");
        e->onPointerUp();
        EXPECT_EQ(b->localScale(), (Vec3{1, 1, 1}));
    }
}

TEST(IntervalActions, RunEveryIntervalOfGameTimeWhileActive) {
    TestScene ts;
    SceneObject* o = ts.object("Hand");
    auto* ia = o->add<IntervalActions>();
    ia->interval = 1;
    ia->firstDelay = 0.5f;
    int ticks = 0;
    ia->onTick.add([&] { ++ticks; });
    // Ticks fall at 0.5, 1.5 and 2.5 s. The runs end at 0.45, 0.55 and 2.55 s, just beside those
    // moments, so the counts are 0, 1 and 3.
    ts.run(0.45f);
    EXPECT_EQ(ticks, 0);
    ts.run(0.1f);
    EXPECT_EQ(ticks, 1);
    ts.run(2);
    EXPECT_EQ(ticks, 3);
    ts.services.time.timeScale = 0;
    ts.run(5);
    EXPECT_EQ(ticks, 3);
    ts.services.time.timeScale = 1;
    o->setActive(false);
    ts.run(3);
    EXPECT_EQ(ticks, 3);
    o->setActive(true);  // starts over with the first delay
    ts.run(0.4f);
    EXPECT_EQ(ticks, 3);
    ts.run(0.2f);
    EXPECT_EQ(ticks, 4);
    // The limit is changed while the routine runs and still counts. Without it, the five seconds
    // would bring five more ticks.
    ia->repeats = 2;
    ts.run(5);
    EXPECT_EQ(ticks, 5);  // one more after the restart: two since it was shown
}

TEST(ViewAnchor, StaysInItsPlaceUntilDueThenKeepsToItsSpotOfTheView) {
    TestScene ts;
    SceneObject* cam = ts.object("Camera");
    // The anchor is handed no camera; the tag marks this one as the main camera.
    cam->setTag("MainCamera");
    auto* c = cam->add<Camera>();
    c->orthographicSize = 10;  // 20 high, 35.6 wide at 1280 x 720
    cam->setPosition({0, 0, -10});
    SceneObject* hand = ts.object("Hand");
    hand->setPosition({-4, 1, 0});
    auto* a = hand->add<ViewAnchor>();
    // A quarter of the view's width right of the middle and at half its height: 0.25 * 35.56 is
    // about 8.89 to the right of the camera, and 0 above it.
    a->viewport = {0.75f, 0.5f};
    a->after = 1;
    ts.run(0.9f);
    expectNear(hand->position(), {-4, 1, 0}, "waits where it was placed");
    ts.run(0.2f);
    // In sight when due: it glides, so it has left its place but not yet reached the spot.
    const float spotX = 0.5f * 10 * 1280.0f / 720.0f;
    // Only about a tenth of a second has passed since the anchor fell due, so the hand must be
    // strictly between its old place and the spot.
    EXPECT_GT(hand->position().x, -4.0f);
    EXPECT_LT(hand->position().x, spotX - 0.5f);
    ts.run(2);
    expectNear(hand->position(), {spotX, 0, 0}, "at its spot of the view");
    cam->setPosition({50, 40, -10});  // the camera ran far off: out of sight, it is there at once
    // A single frame is enough here, which tells the jump from the glide above.
    ts.frame();
    expectNear(hand->position(), {50 + spotX, 40, 0}, "kept in view");
    ts.services.time.timeScale = 0.1f;  // slow motion does not leave it behind
    cam->setPosition({52, 40, -10});
    // At a tenth of the speed these two seconds are only 0.2 s of game time, too little if the
    // following were slowed with the game.
    ts.run(2);
    expectNear(hand->position(), {52 + spotX, 40, 0}, "follows in slow motion");
    hand->setActive(false);
    hand->setActive(true);
    // Moved after being shown again; half a second is less than `after`, so it must stay just
    // here.
    hand->setPosition({52, 41, 0});
    ts.services.time.timeScale = 1;
    ts.run(0.5f);
    expectNear(hand->position(), {52, 41, 0}, "shown again, it waits again");
}

TEST(DebugOverlay, HiddenUntilAskedThenTheFrameRateOverHalfSecondWindows) {
    TestScene ts;
    SceneObject* root = ts.scene->createDetached("Debug");
    SceneObject* panel = ts.scene->createDetached("Panel");
    panel->setParent(root, false);
    // The help label is outside the overlay's own tree, so hiding the panel would not hide it;
    // both are checked each time.
    SceneObject* helpObj = ts.object("Help");
    auto* help = helpObj->add<TextLabel>();
    auto* fps = panel->add<TextLabel>();
    auto* gui = root->add<CarGUI>();
    gui->_fps = fps;
    gui->_panel = panel;
    gui->_help = help;
    ts.scene->attach(root);
    ts.frame(0.02f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(helpObj->activeSelf());

    // One frame with the button held. The frames run between the two presses have it released, so
    // the second counts as a new press.
    auto press = [&] { ts.frame(FrameInput{.dt = 0.02f, .held = {"Debug"}}); };
    // 50 frames a second in real time, nothing held.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) ts.frame(FrameInput{.dt = 0.02f});
    };
    press();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(helpObj->activeSelf());
    frames(30);  // whatever the time scale
    // Each batch is 30 * 0.02 = 0.6 s, longer than one half-second window. Measured in slowed game
    // time the rate would come out near 167 instead of 50.
    ts.services.time.timeScale = 0.3f;
    frames(30);
    EXPECT_EQ(fps->text, "FPS: 50.0");
    press();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(helpObj->activeSelf());
}

}  // namespace
}  // namespace wl::test
