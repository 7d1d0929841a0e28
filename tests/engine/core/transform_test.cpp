/*
 * Checks how poses pass down a parent chain: the tests set local or world poses in a small scene
 * and read the derived world poses back. They cover scaling and mirroring, reparenting, the count
 * of code moves, and poses written by physics. Whether a pose was read between two writes must not
 * change the result.
 */
#include <gtest/gtest.h>

#include "support/test_scene.h"

using namespace wl;

TEST(Transform, ChildFollowsParentRotationAndScale) {
    test::TestScene ts;
    SceneObject* p = ts.object("p");
    SceneObject* c = ts.object("c", p);
    p->setLocalPosition({10, 0, 0});
    p->setLocalRotation(90);
    p->setLocalScale({2, 2, 1});
    c->setLocalPosition({1, 0, 0});
    // The child's offset is scaled, then rotated, then moved: (1, 0) becomes (2, 0), then (0, 2),
    // then (10, 2).
    EXPECT_NEAR(c->position().x, 10, 1e-5);
    EXPECT_NEAR(c->position().y, 2, 1e-5);
    EXPECT_NEAR(c->rotation(), 90, 1e-5);
    // A world position has to be turned back into a local one through the parent's rotation and
    // scale, then forward again when read.
    c->setPosition({0, 0, 0});
    EXPECT_NEAR(c->position().x, 0, 1e-4);
    EXPECT_NEAR(c->position().y, 0, 1e-4);
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
    test::TestScene ts;
    SceneObject* a = ts.object("a");
    SceneObject* b = ts.object("b");
    a->setLocalPosition({3, 4, 0});
    a->setLocalRotation(30);
    b->setLocalPosition({-5, 2, 0});
    b->setLocalRotation(-45);
    SceneObject* c = ts.object("c", a);
    c->setLocalPosition({1, 1, 0});
    Vec3 before = c->position();
    float rot = c->rotation();
    // Without a second argument setParent keeps the world pose, so the local pose changes to suit
    // b.
    c->setParent(b);
    EXPECT_NEAR(c->position().x, before.x, 1e-4);
    EXPECT_NEAR(c->position().y, before.y, 1e-4);
    EXPECT_NEAR(c->rotation(), rot, 1e-4);
    EXPECT_EQ(b->children().size(), 1u);
    EXPECT_TRUE(a->children().empty());
    c->setParent(nullptr);
    EXPECT_NEAR(c->position().x, before.x, 1e-4);
    EXPECT_EQ(ts.scene->roots().size(), 3u);
}

TEST(Transform, MirroredParentFlipsChildRotation) {
    test::TestScene ts;
    SceneObject* p = ts.object("p");
    SceneObject* c = ts.object("c", p);
    p->setLocalScale({-1, 1, 0});
    c->setLocalPosition({1, 0, 0});
    c->setLocalRotation(30);
    EXPECT_NEAR(c->position().x, -1, 1e-5);
    EXPECT_NEAR(c->rotation(), -30, 1e-5);
    // The same angle as rotation(), wrapped to a positive value: -30 + 360 = 330.
    EXPECT_NEAR(c->eulerZ(), 330, 1e-4);
}

TEST(Transform, MovingAnAncestorCountsAsCodeMoveForDescendants) {
    test::TestScene ts;
    SceneObject* p = ts.object("p");
    SceneObject* c = ts.object("c", p);
    uint32_t before = c->codeMoves();
    p->setPosition({5, 0, 0});
    EXPECT_GT(c->codeMoves(), before);
    // A fresh baseline, as the parent's move has already raised the count.
    before = c->codeMoves();
    c->setWorldPoseFromPhysics({1, 2}, 10);
    EXPECT_EQ(c->codeMoves(), before) << "physics writing a pose is not a code move";
    EXPECT_NEAR(c->position().y, 2, 1e-5);
}

// Poses written by the physics step after step: children and grandchildren follow whether or not they
// were read in between, and so does a child that joins (already worked out) in the meantime.
TEST(Transform, PhysicsPosesReachChildrenReadOrNot) {
    test::TestScene ts;
    SceneObject* body = ts.object("body");
    SceneObject* bone = ts.object("bone", body);
    SceneObject* tip = ts.object("tip", bone);
    bone->setLocalPosition({1, 0, 0});
    tip->setLocalPosition({1, 0, 0});
    body->setWorldPoseFromPhysics({5, 0}, 0);
    EXPECT_NEAR(tip->position().x, 7, 1e-5);
    body->setWorldPoseFromPhysics({7, 0}, 0);
    body->setWorldPoseFromPhysics({9, 0}, 90);  // nobody looked at the pose in between
    // The quarter turn points both 1-unit offsets upwards: bone at (9, 1), tip at (9, 2).
    EXPECT_NEAR(bone->position().x, 9, 1e-5);
    EXPECT_NEAR(bone->position().y, 1, 1e-5);
    EXPECT_NEAR(tip->position().y, 2, 1e-5);
    body->setWorldPoseFromPhysics({0, 0}, 0);
    EXPECT_NEAR(bone->position().x, 1, 1e-5) << "read: bone only";
    body->setWorldPoseFromPhysics({0, 3}, 0);
    EXPECT_NEAR(tip->position().y, 3, 1e-5) << "the grandchild unread last time follows too";
    SceneObject* late = ts.object("late");
    late->setLocalPosition({0, 1, 0});
    // Reading here gets the world pose worked out before the object joins the body.
    EXPECT_NEAR(late->position().y, 1, 1e-5);
    // Passing false keeps the local offset (0, 1) rather than the world pose, so a body at y = 10
    // puts the child at 11.
    late->setParent(body, false);
    body->setWorldPoseFromPhysics({0, 10}, 0);
    EXPECT_NEAR(late->position().y, 11, 1e-5) << "a child that joined already worked out follows";
    EXPECT_NEAR(body->position().y, 10, 1e-5);
}
