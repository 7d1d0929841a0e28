// Breakable boxes, furniture on its mounts, ropes of links, lanterns, movers and level triggers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/distance_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/render/line.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite.h"
#include "hazard_fixture.h"
#include "hazards/box_damage.h"
#include "hazards/furniture.h"
#include "hazards/lantern_fixer.h"
#include "hazards/level_trigger.h"
#include "hazards/mover.h"
#include "hazards/rope.h"
#include "hazards/torch.h"

namespace wl::test {
namespace {

using PropsTest = HazardTest;

// Builds a contact as seen from `me`, for handing straight to onContactBegin(). With `relative`
// left out it is a touch at no speed, and impactVelocity keeps its default.
Contact touch(Component& me, SceneObject& other, Vec2 relative = {}) {
    Contact c;
    c.collider = me.object().get<Collider>();
    c.otherCollider = other.get<Collider>();
    c.otherObject = &other;
    c.relativeVelocity = relative;
    c.points.push(ContactPoint{{0, 0}, {0, 1}, 0});
    return c;
}

// The contacts carry no speed, so the touch itself is enough to break the box, however gentle.
TEST_F(PropsTest, BoxBreaksOnlyAtItsFirstTouchOfTheVehicle) {
    SceneObject* o = ts.scene->spawn(parse(R"({ "name": "Box", "components": [
        { "type": "RigidBody" }, { "type": "BoxCollider" }, { "type": "Sprite" }, { "type": "BoxDamage" } ],
      "children": [ { "name": "Debris", "components": [ { "type": "ParticleEffect" } ] } ] })",
                                           "box"));
    ts.frame();
    auto* box = o->get<BoxDamage>();
    SceneObject* debris = o->findChild("Debris");
    // The template names no debris object: the component has found its child by itself and
    // switched it off by the end of the first frame.
    EXPECT_EQ(box->_go.get(), debris);
    EXPECT_FALSE(debris->activeSelf());
    // The tag "Vechicle" on other layers leaves the box whole, and layer 9 with an empty tag
    // breaks it, so the layer decides and the tag does not.
    for (int layer : {0, 11, 12, 14}) box->onContactBegin(touch(*box, *thing("Vechicle", layer)));
    EXPECT_FALSE(box->broken());
    EXPECT_TRUE(o->get<BoxCollider>()->enabled());
    box->onContactBegin(touch(*box, *thing("", 9)));
    EXPECT_TRUE(box->broken());
    EXPECT_TRUE(debris->activeSelf());
    EXPECT_FALSE(o->get<BoxCollider>()->enabled());
    EXPECT_FALSE(o->get<Sprite>()->enabled());
    // The collider and sprite go off within the contact call, but the body is gone only after the
    // next frame, so it is looked for then.
    ts.frame();
    EXPECT_FALSE(o->get<RigidBody>());
}

// One hit on a cupboard: what strikes it, how fast, and whether it should leave its mount.
struct LooseCase {
    const char* otherTag;
    float relativeSqr;
    bool preset;  // `disconnect` already set in the template
    bool comesLoose;
};

class FurnitureTest : public HazardTest, public ::testing::WithParamInterface<LooseCase> {};

TEST_P(FurnitureTest, ComesLooseAboveRootFiveFromAnythingButFurniture) {
    const LooseCase& p = GetParam();
    SceneObject* o = ts.scene->createDetached("Cupboard");
    o->setTag("Furniture");
    o->add<RigidBody>();
    o->add<BoxCollider>();
    FixedJoint* mount = o->add<FixedJoint>();
    Furniture* f = o->add<Furniture>();
    // Set before attach(), as a value from a template would be, so the component starts with it.
    f->disconnect = p.preset;
    ts.scene->attach(o);
    ts.frame();
    f->onContactBegin(touch(*f, *thing(p.otherTag), Vec2{std::sqrt(p.relativeSqr), 0}));
    EXPECT_EQ(!mount->enabled(), p.comesLoose);
    // Ends up true both when this hit broke the mount and when it was already set; in the second
    // case the hit must leave the mount enabled.
    EXPECT_EQ(f->disconnect, p.comesLoose || p.preset);
}

// The limit is a speed of root 5, about 2.236: 5.0 squared stays put and 5.02, about 2.241, comes
// loose. The tag is matched with its case, so "furniture" counts as a stranger and does break the
// mount.
INSTANTIATE_TEST_SUITE_P(Hits, FurnitureTest,
                         ::testing::Values(LooseCase{"Enemy", 5.0f, false, false},
                                           LooseCase{"Enemy", 5.02f, false, true},
                                           LooseCase{"", 100, false, true},
                                           LooseCase{"Furniture", 100, false, false},
                                           LooseCase{"furniture", 100, false, true},
                                           LooseCase{"Enemy", 100, true, false}));

class RopeTest : public HazardTest {
  protected:
    // A rope of `points` links at (10, 20), links 0.5 apart unless stepped otherwise, the last one
    // hooked to a weight's distance joint.
    SceneObject* rope(int points) {
        std::string pts;
        for (int i = 0; i < points; ++i) pts += std::string(i ? ", " : "") + "[0, 0]";
        link = parse(R"({ "name": "Link", "components": [
            { "type": "RigidBody", "mass": 0.2 }, { "type": "CircleCollider", "radius": 0.2 },
            { "type": "HingeJoint", "anchor": [0, 0.5] } ] })",
                     "link");
        SceneObject* weight = ts.scene->createDetached("Weight");
        weight->setPosition(Vec3{0, 0, 0});
        weight->add<RigidBody>();
        hook = weight->add<DistanceJoint>();
        ts.scene->attach(weight);
        SceneObject* r = ts.scene->createDetached("Rope");
        r->setPosition(Vec3{10, 20, 0});
        Line* line = r->add<Line>();
        // The rope makes one link for each point of its line, so the points have to be there
        // before the rope is attached and runs its first frame.
        line->points.assign(size_t(points), Vec3{});
        Rope* rp = r->add<Rope>();
        rp->_empty = link;
        // The joint whose connected body the rope sets to its last link.
        rp->_target = hook;
        ts.scene->attach(r);
        ts.frame();
        return r;
    }
    TemplateRef link;
    DistanceJoint* hook = nullptr;
};

// With no last link to hook, the target's joint must stay unconnected, and a further frame must
// cope with the empty line.
TEST_F(RopeTest, NoPointsNoLinks) {
    SceneObject* r = rope(0);
    Rope* rp = r->get<Rope>();
    EXPECT_EQ(rp->_count, 0);
    EXPECT_TRUE(rp->units.empty());
    EXPECT_TRUE(r->children().empty());
    EXPECT_EQ(hook->connectedBody(), nullptr);
    ts.frame();
    EXPECT_EQ(r->get<Line>()->pointCount(), 0);
}

// The single link is first and last at once: its hinge holds to the world as link 0's does, and
// the target is hooked to it.
TEST_F(RopeTest, OnePointIsASingleLinkHookedToTheTarget) {
    SceneObject* r = rope(1);
    Rope* rp = r->get<Rope>();
    ASSERT_EQ(rp->units.size(), 1u);
    SceneObject* only = rp->units[0].get();
    ASSERT_TRUE(only);
    EXPECT_EQ(only->parent(), r);
    // Link 0 sits count up and count right of the rope: (11, 21).
    EXPECT_FLOAT_EQ(only->position().x, 11);
    EXPECT_FLOAT_EQ(only->position().y, 21);
    EXPECT_EQ(only->get<HingeJoint>()->connectedBody(), nullptr);  // its template's hold: the world
    EXPECT_EQ(hook->connectedBody(), only->get<RigidBody>());
}

// Link i of n starts at the rope's place plus n - i both ways, one unit a step: for three links
// (13, 23), (12, 22) and (11, 21).
TEST_F(RopeTest, LinksRunDiagonallyEachHingedToTheOneBeforeAndTheLineFollowsThem) {
    SceneObject* r = rope(3);
    Rope* rp = r->get<Rope>();
    ASSERT_EQ(rp->units.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SceneObject* u = rp->units[size_t(i)].get();
        EXPECT_FLOAT_EQ(u->position().x, 10 + 3 - i) << i;
        EXPECT_FLOAT_EQ(u->position().y, 20 + 3 - i) << i;
        HingeJoint* h = u->get<HingeJoint>();
        // Link 0 has no link before it, so its hinge keeps a null body; each later one is tied to
        // its predecessor.
        EXPECT_EQ(h->connectedBody(), i ? rp->units[size_t(i - 1)]->get<RigidBody>() : nullptr) << i;
    }
    EXPECT_EQ(hook->connectedBody(), rp->units[2]->get<RigidBody>());
    runGame(1);
    Line* line = r->get<Line>();
    // Compared with local positions and for exact equality: the line's points are in the rope's
    // own space and must be copied after the links have moved in that frame.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(line->points[size_t(i)], rp->units[size_t(i)]->localPosition()) << i;
    // The links hang from link 0's hinge to the world: they have swung, not fallen away.
    EXPECT_LT((rp->units[2]->position().xy() - rp->units[0]->position().xy()).length(), 4.0f);
    // Link 2 began at local x = 3 - 2 = 1, so a change of more than 0.01 shows that it swung. It
    // also began about 2.83 from link 0, which the limit of 4 above leaves room for.
    EXPECT_GT(std::fabs(rp->units[2]->localPosition().x - 1.0f), 0.01f);
}

TEST_F(PropsTest, LanternHoldsItsPlaceAndTurnsWithItsTarget) {
    SceneObject* arm = ts.scene->createObject("Arm");
    // The parent is turned so that world and local angles differ: the lamp's 25 in the world is 15
    // under the arm.
    arm->setRotation(10);
    SceneObject* lamp = ts.scene->createObject("Lamp", arm);
    lamp->setLocalPosition(Vec3{1, -2, 0.5f});
    lamp->setRotation(25);
    auto* lf = lamp->add<LanternFixer>();
    SceneObject* swing = ts.scene->createObject("Swing");
    swing->setRotation(5);
    lf->DirectionTarget = swing;
    ts.frame();
    // The offset is the lamp's world angle less the target's, 25 - 5 = 20. With the target at -30
    // the lamp must then stand at -30 + 20 = -10.
    EXPECT_FLOAT_EQ(lf->mInitAngleDelta.z, 20);
    // Moves the lamp away by hand; one frame must bring back the local x and y it started with,
    // and its starting depth in world terms.
    lamp->setLocalPosition(Vec3{7, 7, 3});
    swing->setRotation(-30);
    ts.frame();
    EXPECT_NEAR(lamp->localPosition().x, 1, 1e-5f);
    EXPECT_NEAR(lamp->localPosition().y, -2, 1e-5f);
    EXPECT_FLOAT_EQ(lamp->position().z, lf->mInitZ);
    EXPECT_FLOAT_EQ(lamp->rotation(), -10);
}

TEST_F(PropsTest, MoverSlidesAlongItsDirectionByTheCurveReadAtTheFrameLength) {
    auto mover = [&](Vec3 dir) {
        SceneObject* o = ts.scene->createObject("Platform");
        Mover* m = o->add<Mover>();
        m->speed = 2;
        m->direction = dir;
        // 1 at a 60th of a second, 3 at a 30th.
        m->_curve.keys = {{1.0f / 60, 1}, {1.0f / 30, 3}};
        return o;
    };
    // A direction of zero length must leave the platform where it is, with no invalid numbers from
    // scaling it to length one.
    SceneObject* still = mover({0, 0, 0});
    SceneObject* slide = mover({3, 4, 0});
    ts.frames(60, 1.0f / 60);
    EXPECT_EQ(still->position(), (Vec3{0, 0, 0}));
    // The direction (3, 4) is scaled to (0.6, 0.8), so its length does not add speed. Sixty frames
    // make one second at speed 2 times curve value 1, which is 2 units along it.
    EXPECT_NEAR(slide->position().x, 2 * 0.6f, 1e-3f);
    EXPECT_NEAR(slide->position().y, 2 * 0.8f, 1e-3f);
    // Half the frame rate: the same second goes three times as far.
    slide->setPosition(Vec3{0, 0, 0});
    ts.frames(30, 1.0f / 30);
    // At a 30th of a second the curve gives 3, so one second covers 3 * 2 = 6 units, 3.6 of them
    // along x.
    EXPECT_NEAR(slide->position().x, 3 * 2 * 0.6f, 1e-3f);
}

TEST_F(PropsTest, LevelTriggerRunsItsActionsOnceWhenTheVehicleEnters) {
    SceneObject* t = ts.scene->createObject("Trigger");
    t->add<BoxCollider>()->setTrigger(true);
    auto* lt = t->add<LevelTrigger>();
    SceneObject* torchObj = ts.scene->createObject("Torch");
    Torch* torch = torchObj->add<Torch>();
    // The action is bound by the method's name, so renaming Torch's Activate has to be matched
    // here.
    lt->onEnter.add(torch, "Activate");
    // A hazard that waits switched off until the vehicle comes, and one that stops as it goes by.
    SceneObject* waitingObj = ts.scene->createObject("Waiting");
    Torch* waiting = waitingObj->add<Torch>();
    waiting->setEnabled(false);
    lt->enable.push_back(waiting);
    Torch* passed = ts.scene->createObject("Passed")->add<Torch>();
    lt->disable.push_back(passed);
    // Something on layer 0 must neither run the actions nor use up the single firing, since the
    // vehicle's entry right after still has to work.
    lt->onTriggerBegin(*thing("Enemy", 0)->get<Collider>());
    EXPECT_FALSE(torch->active);
    EXPECT_FALSE(waiting->enabled());
    EXPECT_TRUE(passed->enabled());
    // Layer 9 with an empty tag is enough to count as the vehicle.
    lt->onTriggerBegin(*thing("", 9)->get<Collider>());
    EXPECT_TRUE(torch->active);
    EXPECT_TRUE(waiting->enabled());
    EXPECT_FALSE(passed->enabled());
    EXPECT_TRUE(lt->fired);
    // Cleared by hand so that a second run of the actions would show as the torch turning active
    // again.
    torch->active = false;
    lt->onTriggerBegin(*thing("", 9)->get<Collider>());
    EXPECT_FALSE(torch->active);
}

}  // namespace
}  // namespace wl::test
