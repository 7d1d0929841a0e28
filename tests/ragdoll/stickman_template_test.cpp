// The shipped stick figure: its parts, joints and sprites as the game loads them, and whether a drop
// onto the ground at a given speed flashes, fractures or tears a limb off as the content plan says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "ragdoll_fixture.h"

namespace wl::test {
namespace {

const char* const kParts[] = {"Head",    "nice",    "spine1", "spine2", "spine2a",  "Hand_r",   "Hand_l",
                              "Hand_r2", "Hand_l2", "foot_r", "foot_l", "foot_low", "foot_low2"};

class StickmanTest : public RagdollTest {
  protected:
    void SetUp() override {
        RagdollTest::SetUp();
        ts.services.dataDir = WRECKLINE_SOURCE_DATA;
        ASSERT_EQ(loadSpriteLibrary(ts.services), "");
        std::string err;
        auto data = loader->loadTemplate("templates/figures/stickman", err);
        ASSERT_EQ(err, "");
        stickman = TemplateRef{"templates/figures/stickman", data};
        for (const char* fx : {"blood", "dust", "stick_fire"}) {
            loader->loadTemplate(std::string("templates/effects/") + fx, err);
            EXPECT_EQ(err, "") << fx;
        }
    }

    TemplateRef stickman;
};

TEST_F(StickmanTest, EveryPartIsATaggedHingedBodyWithItsBoneAndTheFigureIsAboutThreePointSixTall) {
    managers();
    SceneObject* fig = ts.scene->spawn(stickman, Vec3{0, 10, 0});
    ASSERT_TRUE(fig);
    EXPECT_EQ(fig->name(), "Stickman");
    ASSERT_TRUE(fig->get<Enemy>());
    float top = -1e9f, bottom = 1e9f, mass = 0;
    std::set<std::string> seen;
    int unhinged = 0;
    for (const char* name : kParts) {
        SCOPED_TRACE(name);
        SceneObject* p = fig->findChild(name);
        ASSERT_TRUE(p);
        seen.insert(name);
        EXPECT_EQ(p->tag(), "Enemy");
        auto* rb = p->get<RigidBody>();
        ASSERT_TRUE(rb && p->get<Sprite>() && p->get<Collider>() && p->get<Body>());
        EXPECT_GE(rb->mass(), 0.5f);
        mass += rb->mass();
        Body* b = p->get<Body>();
        ASSERT_TRUE(b->_bone);
        EXPECT_EQ(b->_bone->parent(), p);
        EXPECT_TRUE(b->_bone->get<Sprite>());
        if (auto* h = p->get<HingeJoint>()) {
            EXPECT_TRUE(h->useLimits());
            EXPECT_LT(h->limits().lower, 0);
            EXPECT_GT(h->limits().upper, 0);
            EXPECT_TRUE(h->connectedBody());
            // A part heavier than this would tear off below 20 units per second.
            EXPECT_LE(rb->mass(), 0.9f);
        } else {
            ++unhinged;
        }
        float half = 0;
        if (auto* c = p->get<CapsuleCollider>()) half = c->size().y / 2;
        if (auto* c = p->get<CircleCollider>()) half = c->radius();
        top = std::max(top, p->position().y + half);
        bottom = std::min(bottom, p->position().y - half);
    }
    EXPECT_EQ(unhinged, 1);  // the belly holds everything together
    EXPECT_GT(fig->findChild("spine2a")->get<RigidBody>()->mass(), 2.0f);
    EXPECT_NEAR(top - bottom, 3.6f, 0.1f);
    EXPECT_GT(mass, 8);
    EXPECT_LT(mass, 16);
    // The far-side limbs take a skin's second colour.
    for (const char* far : {"Hand_l", "Hand_l2", "foot_l", "foot_low2"})
        EXPECT_TRUE(fig->findChild(far)->get<Body>()->_leftBody) << far;
    ts.frame();
    EXPECT_EQ(fig->findChild("Hand_r")->get<Sprite>()->sortingOrder, 2);
    EXPECT_EQ(fig->findChild("Hand_r2")->get<Sprite>()->sortingOrder, 2);
    for (const char* name : kParts) EXPECT_FALSE(fig->findChild(name)->get<Body>()->_bone->activeSelf());
}

// Code finds the figure's parts by kind: every named kind is there once, and the hinges hold all
// of them together.
TEST_F(StickmanTest, TableHasEveryNamedKindOnceAllJoinedByHinges) {
    managers();
    SceneObject* fig = ts.scene->spawn(stickman, Vec3{0, 10, 0});
    ASSERT_TRUE(fig);
    const FigureParts& t = fig->get<Enemy>()->parts();
    EXPECT_EQ(t.parts().size(), kNamedPartKinds);
    for (size_t i = 0; i < kNamedPartKinds; ++i) {
        const PartKind k = PartKind(i);
        const FigurePart* p = t.find(k);
        ASSERT_TRUE(p) << partName(k);
        EXPECT_EQ(p->object->name(), partName(k));
        EXPECT_EQ(p->body->kind(), k);
    }
    for (const FigureHinge& h : t.hinges()) EXPECT_GE(h.neighbour, 0) << t.parts()[size_t(h.part)].object->name();
    EXPECT_EQ(t.largestJoinedGroup(), int(kNamedPartKinds));
}

struct DropCase {
    float speed;
    bool fracture;
    bool tearOff;
};

class StickmanDropTest : public StickmanTest, public ::testing::WithParamInterface<DropCase> {};

// Drops the figure upright onto concrete: its feet start just above the ground, every part moving
// down at the given speed. Watches three seconds of game time.
TEST_P(StickmanDropTest, SpeedDecidesFlashFractureOrTearOff) {
    managers();
    SceneObject* ground = ts.scene->createObject("Ground");
    ground->setTag("Concrete");
    ground->setLayer(11);
    ground->setPosition({0, -1, 0});
    ground->add<BoxCollider>()->setSize({80, 2});

    SceneObject* fig = ts.scene->spawn(stickman, Vec3{0, 1.6f, 0});
    ASSERT_TRUE(fig);
    Enemy* e = fig->get<Enemy>();
    e->WakeUpEnemy(false);
    for (auto* rb : fig->getAllInChildren<RigidBody>()) rb->setVelocity({0, -GetParam().speed});

    bool flashed = false, boneShown = false, slowMo = false;
    const double end = ts.services.time.time + 3;
    while (ts.services.time.time < end) {
        ts.frame();
        for (auto* b : fig->getAllInChildren<Body>()) {
            flashed = flashed || b->attack;
            boneShown = boneShown || (b->_bone && b->_bone->activeSelf());
        }
        slowMo = slowMo || gm->slowMo;
    }
    EXPECT_TRUE(flashed);
    EXPECT_EQ(boneShown, GetParam().fracture);
    EXPECT_EQ(slowMo, GetParam().fracture);
    EXPECT_EQ(e->live, !GetParam().fracture);
    if (GetParam().tearOff)
        EXPECT_GE(gm->scoreBodyParts, 1);
    else
        EXPECT_EQ(gm->scoreBodyParts, 0);
    // The hits of a slow drop on level 0 with vehicle 0 are worth nothing yet (v < 5000).
    if (!GetParam().fracture) {
        EXPECT_EQ(gm->scoreUdary, 0);
        EXPECT_EQ(gm->scorePerelomy, 0);
    }
    for (auto* rb : fig->getAllInChildren<RigidBody>()) {
        EXPECT_TRUE(std::isfinite(rb->position().x) && std::isfinite(rb->position().y));
        EXPECT_GT(rb->position().y, -0.5f) << rb->object().name() << " fell through the ground";
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, StickmanDropTest,
                         ::testing::Values(DropCase{3, false, false}, DropCase{10, true, false},
                                           DropCase{15, true, false}, DropCase{20, true, true},
                                           DropCase{25, true, true}, DropCase{30, true, true}));

}  // namespace
}  // namespace wl::test
