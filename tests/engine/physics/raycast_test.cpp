// Ray queries: the nearest collider a segment crosses that the caller takes.
#include <gtest/gtest.h>

#include <string>

#include "physics_fixture.h"

namespace wl::test {
namespace {

TEST(Raycast, FindsTheNearestTakenColliderAlongTheSegmentAndWhereItIsCrossed) {
    PhysicsScene ts;
    ts.ground({10, 0}, {1, 4}, "Near");
    ts.ground({20, 0}, {1, 4}, "Far");
    SceneObject* zone = ts.ground({5, 0}, {2, 4}, "Zone");
    zone->get<BoxCollider>()->setTrigger(true);
    ts.box({15, 0}, {1, 1}, 1, "Moving")->get<RigidBody>()->setGravityScale(0);
    ts.steps(1);
    PhysicsWorld& w = ts.world();
    auto name = [](const std::optional<PhysicsWorld::RayHit>& h) {
        return h ? h->collider->object().name() : "-";
    };
    auto all = [](Collider&) { return true; };

    auto hit = w.raycast({0, 0}, {30, 0}, all);
    EXPECT_EQ(name(hit), "Zone") << "triggers are offered too";
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 4, 1e-4f);
    EXPECT_NEAR(hit->fraction, 4.0f / 30, 1e-5f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4f);

    auto solid = [](Collider& c) { return !c.isTrigger(); };
    EXPECT_EQ(name(w.raycast({0, 0}, {30, 0}, solid)), "Near");
    // The caller's filter is asked about each; what it refuses is looked past.
    auto notNear = [](Collider& c) { return !c.isTrigger() && c.object().name() != "Near"; };
    EXPECT_EQ(name(w.raycast({0, 0}, {30, 0}, notNear)), "Moving") << "bodies too";
    // From the other side, and a segment that stops short.
    EXPECT_EQ(name(w.raycast({30, 0}, {0, 0}, solid)), "Far");
    EXPECT_EQ(name(w.raycast({0, 0}, {9, 0}, solid)), "-");
    // Above everything, a segment of no length, numbers that are not numbers: nothing.
    EXPECT_EQ(name(w.raycast({0, 5}, {30, 5}, all)), "-");
    EXPECT_EQ(name(w.raycast({3, 0}, {3, 0}, all)), "-");
    EXPECT_EQ(name(w.raycast({0, 0}, {std::nanf(""), 0}, all)), "-");
    // Starting inside a shape, the ray does not see that shape.
    EXPECT_EQ(name(w.raycast({10, 0}, {30, 0}, solid)), "Moving");
}

}  // namespace
}  // namespace wl::test
