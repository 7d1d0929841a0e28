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
    EXPECT_NEAR(c->position().x, 10, 1e-5);
    EXPECT_NEAR(c->position().y, 2, 1e-5);
    EXPECT_NEAR(c->rotation(), 90, 1e-5);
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
    EXPECT_NEAR(c->eulerZ(), 330, 1e-4);
}

TEST(Transform, MovingAnAncestorCountsAsCodeMoveForDescendants) {
    test::TestScene ts;
    SceneObject* p = ts.object("p");
    SceneObject* c = ts.object("c", p);
    uint32_t before = c->codeMoves();
    p->setPosition({5, 0, 0});
    EXPECT_GT(c->codeMoves(), before);
    before = c->codeMoves();
    c->setWorldPoseFromPhysics({1, 2}, 10);
    EXPECT_EQ(c->codeMoves(), before) << "physics writing a pose is not a code move";
    EXPECT_NEAR(c->position().y, 2, 1e-5);
}
