// A kinematic body at rest below a body that physics moves is carried with it, keeping its place.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace wl::test {
namespace {

TEST(CarriedBodies, KinematicChildAtRestFollowsItsMovingParentAndADynamicOneDoesNot) {
    PhysicsScene ps;
    SceneObject* root = ps.box({0, 10}, {1, 1}, 2, "Root");
    RigidBody* rootRb = root->get<RigidBody>();
    rootRb->setGravityScale(0);
    rootRb->setVelocity({3, 0});
    SceneObject* carried = ps.box({0, 2}, {0.5f, 0.5f}, 1, "Carried", root);
    carried->get<RigidBody>()->setKinematic(true);
    SceneObject* loose = ps.box({0, -2}, {0.5f, 0.5f}, 1, "Loose", root);
    loose->get<RigidBody>()->setGravityScale(0);
    // A kinematic child with a motion of its own keeps it.
    SceneObject* own = ps.box({0, 4}, {0.5f, 0.5f}, 1, "Own", root);
    own->get<RigidBody>()->setKinematic(true);
    own->get<RigidBody>()->setVelocity({0, 1});
    ps.seconds(1);
    const float x = root->position().x;
    EXPECT_GT(x, 2.5f);
    EXPECT_NEAR(carried->position().x, x, 1e-3f);
    EXPECT_NEAR(carried->position().y, 12, 1e-3f);
    EXPECT_NEAR(carried->get<RigidBody>()->position().x, x, 1e-3f);
    EXPECT_NEAR(loose->position().x, 0, 1e-3f);
    EXPECT_NEAR(own->position().x, 0, 1e-3f);
    EXPECT_GT(own->position().y, 14.8f);
}

}  // namespace
}  // namespace wl::test
