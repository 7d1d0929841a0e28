#include "run/camera_follow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "run/camera_focus.h"
#include "support/test_scene.h"
#include "run/pref_keys.h"

namespace wl::test {
namespace {

class CameraFollowTest : public ::testing::Test {
  protected:
    // The main camera 10 units behind and `dx` to the right of a target at the origin.
    CameraFollow* makeCamera(float dx = 0, bool menu = false, SceneObject* parent = nullptr) {
        target = ts.scene->createObject("Target");
        SceneObject* cam = ts.scene->createDetached("Main Camera");
        cam->setLocalPosition({dx, 0, -10});
        camera = cam->add<Camera>();
        auto* f = cam->add<CameraFollow>();
        f->target = target;
        f->isMainMenu = menu;
        ts.scene->attach(cam, parent);
        return f;
    }
    TestScene ts;
    SceneObject* target = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraFollowTest, SmoothingLeavesTheCriticallyDampedShareOfTheDistance) {
    struct Case {
        float fps, seconds, remaining;
    };
    // (1 + 2t) e^(-2t) with a smoothing time of 1 s, whatever the frame rate.
    const Case cases[] = {{60, 1, 0.406f}, {60, 2, 0.0916f}, {30, 1, 0.406f}, {144, 2, 0.0916f}};
    for (const Case& c : cases) {
        TestScene t;
        SceneObject* tgt = t.scene->createObject("Target");
        SceneObject* cam = t.scene->createDetached("Main Camera");
        cam->setLocalPosition({10, 0, -10});
        auto* f = cam->add<CameraFollow>();
        f->target = tgt;
        t.scene->attach(cam);
        float last = 10;
        const int n = int(c.seconds * c.fps + 0.5f);
        for (int i = 0; i < n; ++i) {
            t.frame(1.0f / c.fps);
            const float x = cam->position().x;
            ASSERT_GE(x, 0.0f) << "passed the aim point";
            ASSERT_LE(x, last) << "moved away";
            last = x;
        }
        EXPECT_NEAR(cam->position().x / 10.0f, c.remaining, 0.002f) << c.fps << " fps, " << c.seconds << " s";
        EXPECT_FLOAT_EQ(cam->position().z, -10.0f);  // the depth offset is kept
    }
}

TEST_F(CameraFollowTest, SmoothingStepNeverOvershoots) {
    // A velocity that would carry far past the goal in one long step.
    Vec3 v{100, 0, 0};
    Vec3 r = CameraFollow::SmoothDamp({0, 0, 0}, {1, 0, 0}, v, 1, 0.5f);
    EXPECT_EQ(r, (Vec3{1, 0, 0}));
    EXPECT_EQ(v, (Vec3{}));
    // A zero smoothing time is not a division by zero.
    Vec3 w{};
    r = CameraFollow::SmoothDamp({0, 0, 0}, {1, 0, 0}, w, 0, 1.0f / 60);
    EXPECT_TRUE(std::isfinite(r.x));
    EXPECT_LE(r.x, 1.0f);
}

TEST_F(CameraFollowTest, LookAheadJumpsToThreeAndReturnsAtHalfAUnitPerSecond) {
    CameraFollow* f = makeCamera();
    ts.frame();
    for (int i = 0; i < 10; ++i) {
        target->setPosition({0.2f * float(i + 1), 0, 0});  // faster than 0.1 units per frame
        ts.frame();
        EXPECT_FLOAT_EQ(f->m_LookAheadPos.x, 3.0f);
    }
    ts.run(1.0f);  // standing still
    EXPECT_NEAR(f->m_LookAheadPos.x, 2.5f, 1e-3f);
    ts.run(2.0f);
    EXPECT_NEAR(f->m_LookAheadPos.x, 1.5f, 1e-3f);
    ts.run(4.0f);
    EXPECT_FLOAT_EQ(f->m_LookAheadPos.x, 0.0f);  // stops at zero, does not swing past it

    // Slow creep (below the threshold) does not renew it; moving left looks left.
    target->setPosition(target->position() + Vec3{0.05f, 0, 0});
    ts.frame();
    EXPECT_FLOAT_EQ(f->m_LookAheadPos.x, 0.0f);
    target->setPosition(target->position() + Vec3{-0.5f, 0, 0});
    ts.frame();
    EXPECT_FLOAT_EQ(f->m_LookAheadPos.x, -3.0f);
}

TEST_F(CameraFollowTest, CameraSettlesOnTheTargetPlusLookAheadAndDepth) {
    makeCamera();
    ts.frame();
    target->setPosition({4, 2, 0});
    ts.frame();
    ts.run(10);
    EXPECT_NEAR(camera->object().position().x, 4, 1e-3f);
    EXPECT_NEAR(camera->object().position().y, 2, 1e-3f);
    EXPECT_FLOAT_EQ(camera->object().position().z, -10);
}

TEST_F(CameraFollowTest, ZoomComesFromTheSavedSlider) {
    struct Case {
        bool saved;
        float slider;
        bool menu;
        float size;
    };
    const Case cases[] = {{true, 20, false, 14}, {true, 17, false, 17}, {true, 9, false, 25},
                          {false, 0, false, 17}, {true, 20, true, 17},  {false, 0, true, 17}};
    for (const Case& c : cases) {
        TestScene t;
        if (c.saved) t.services.prefs->set(keys::sliderCam, c.slider);
        SceneObject* cam = t.scene->createDetached("Main Camera");
        auto* camera = cam->add<Camera>();
        camera->orthographicSize = 5;
        auto* f = cam->add<CameraFollow>();
        f->isMainMenu = c.menu;
        t.scene->attach(cam);
        t.frame();  // no target: the zoom is still set
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size) << c.slider << " menu " << c.menu;
    }
}

TEST_F(CameraFollowTest, DetachesFromItsParentKeepingItsPlace) {
    SceneObject* rig = ts.scene->createObject("Rig");
    rig->setPosition({3, 4, 0});
    CameraFollow* f = makeCamera(1, false, rig);
    ASSERT_EQ(f->object().parent(), rig);
    const Vec3 before = f->object().position();
    ts.frame(0);
    EXPECT_EQ(f->object().parent(), nullptr);
    EXPECT_EQ(f->object().position(), before);
    rig->setPosition({100, 0, 0});
    ts.frame(0);
    EXPECT_EQ(f->object().position(), before);
}

TEST_F(CameraFollowTest, ATargetSetAfterTheStartKeepsTheCameraAtItsDepth) {
    CameraFollow* f = makeCamera(0);
    f->target.reset();
    ts.frame();
    SceneObject* car = ts.scene->createObject("Car");
    car->setPosition({6, 1, 0});
    f->target = car;
    ts.run(5);
    EXPECT_FLOAT_EQ(f->object().position().z, -10);
    EXPECT_NEAR(f->object().position().x, 6, 1e-2f);
    EXPECT_FLOAT_EQ(f->m_LookAheadPos.x, 0);  // the first frame does not count the jump to the new target
}

TEST_F(CameraFollowTest, MainMenuCameraIsPushedUpAndRightOfTheAimPoint) {
    CameraFollow* f = makeCamera(0, true);
    ts.run(5);
    // Each frame adds (10, 5) that the spring pulls back; it rests up and to the right.
    EXPECT_GT(f->object().position().x, 1.0f);
    EXPECT_GT(f->object().position().y, 0.5f);
}

TEST(CameraFocusTest, ClosesThirtyPercentPerFrameAndKeepsItsDepth) {
    TestScene ts;
    SceneObject* tgt = ts.scene->createObject("Target");
    tgt->setPosition({10, 20, 5});
    SceneObject* cam = ts.scene->createDetached("Cam");
    cam->setLocalPosition({0, 0, -10});
    cam->add<CameraFocus>()->FocusTarget = tgt;
    ts.scene->attach(cam);
    ts.frame();
    EXPECT_NEAR(cam->position().x, 3, 1e-5f);
    EXPECT_NEAR(cam->position().y, 6, 1e-5f);
    ts.frame();
    EXPECT_NEAR(cam->position().x, 10 - 7 * 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->position().z, -10);
}

}  // namespace
}  // namespace wl::test
