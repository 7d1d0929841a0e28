// A figure's part table: kinds from names, and a table that follows the figure's tree as parts are
// torn off, cut loose or held by joints added later.
#include <gtest/gtest.h>

#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "ragdoll/figure_parts.h"
#include "ragdoll_fixture.h"

namespace wl::test {
namespace {

struct KindCase {
    const char* name;
    PartKind kind;
};

TEST(PartKindTest, NamesMatchExactlyAndEveryKindHasItsOwnName) {
    const KindCase cases[] = {
        {"Head", PartKind::Head},       {"Hand_r", PartKind::HandR},    {"Hand_r2", PartKind::HandR2},
        {"foot_low2", PartKind::FootLow2}, {"nice", PartKind::Nice},    {"spine2a", PartKind::Spine2a},
        {"hand_r", PartKind::Other},    {"Spine2", PartKind::Other},    {"Hand_r ", PartKind::Other},
        {"Hand", PartKind::Other},      {"", PartKind::Other},          {"Bone", PartKind::Other},
    };
    for (const KindCase& c : cases) EXPECT_EQ(partKindOf(c.name), c.kind) << '"' << c.name << '"';
    // Named kinds are the values from 0 up to kNamedPartKinds - 1. Other has to stay outside that
    // range, since its empty name would fail here. The round trip also catches two kinds sharing a
    // name, because a lookup can return only one of them.
    for (size_t i = 0; i < kNamedPartKinds; ++i) {
        const PartKind k = PartKind(i);
        EXPECT_FALSE(partName(k).empty()) << i;
        EXPECT_EQ(partKindOf(partName(k)), k) << partName(k);
    }
    EXPECT_EQ(partName(PartKind::Other), "");
}

using FigurePartsTest = RagdollTest;

TEST_F(FigurePartsTest, TableListsThePartsWithTheirKindsBodiesAndTheHingeBetweenThem) {
    managers();
    Enemy* e = figure();
    const FigureParts& t = e->parts();
    ASSERT_EQ(t.parts().size(), 2u);
    const FigurePart* belly = t.find(PartKind::Spine2a);
    const FigurePart* hand = t.find(PartKind::HandR);
    ASSERT_TRUE(belly && hand);
    EXPECT_EQ(belly->body.get(), torso);
    EXPECT_EQ(hand->body.get(), arm);
    // Looking up by kind and by body must lead to the same entry, not to two equal ones, so the
    // pointers are compared.
    EXPECT_EQ(t.find(*arm), hand);
    EXPECT_EQ(arm->kind(), PartKind::HandR);
    EXPECT_EQ(hand->rigidBody.get(), arm->object().get<RigidBody>());
    EXPECT_EQ(hand->hinge.get(), arm->object().get<HingeJoint>());
    EXPECT_FALSE(belly->hinge);
    EXPECT_FALSE(t.find(PartKind::Head));
    ASSERT_EQ(t.hinges().size(), 1u);
    // A hinge entry stores indices into parts(), not pointers. part is the one that carries the
    // joint and neighbour the one it is joined to, so swapping them would fail here.
    EXPECT_EQ(&t.parts()[size_t(t.hinges()[0].part)], hand);
    EXPECT_EQ(&t.parts()[size_t(t.hinges()[0].neighbour)], belly);
    EXPECT_EQ(t.bodies().size(), 2u);
    EXPECT_EQ(t.colliders().size(), 2u);
    // The hinge between two parts is not a holder. A joint to a body outside the figure is, as the
    // OffHang test below shows.
    EXPECT_TRUE(t.holders().empty());
    EXPECT_EQ(t.largestJoinedGroup(), 2);
}

TEST_F(FigurePartsTest, JoinedGroupCountsOnlyHingesThatAreOnAndPartsThatAreThere) {
    managers();
    Enemy* e = figure();
    HingeJoint* h = arm->object().get<HingeJoint>();
    h->setEnabled(false);
    // With the hinge off, the two parts form two groups of one, so the largest is 1 and not 0.
    EXPECT_EQ(e->parts().largestJoinedGroup(), 1);
    h->setEnabled(true);
    EXPECT_EQ(e->parts().largestJoinedGroup(), 2);
    arm->object().setActive(false);
    EXPECT_EQ(e->parts().largestJoinedGroup(), 1);
    arm->object().setActive(true);
    // The part is active and its hinge is on again, so the drop to 1 comes from the removal alone,
    // and it must show before another frame runs.
    ts.scene->remove(&arm->object());
    EXPECT_EQ(e->parts().largestJoinedGroup(), 1) << "a part on its way out is not counted";
}

TEST_F(FigurePartsTest, TornOffPartLeavesTheTableWhenItsHingeAndThenItselfAreGone) {
    managers();
    Enemy* e = figure();
    arm->onContactBegin(contact(*arm, *thing("Concrete"), {0, -20}, 1));
    // After this frame the hinge is gone but the torn-off part is still below the root, so the
    // table keeps two entries in two groups of one.
    ts.frame();
    EXPECT_TRUE(e->parts().hinges().empty());
    EXPECT_EQ(e->parts().parts().size(), 2u);
    EXPECT_EQ(e->parts().largestJoinedGroup(), 1);
    // Long enough for the torn-off part to be removed from the scene. The checks after it go
    // through the root and the table, no longer through arm.
    runGame(5.1f);
    ASSERT_FALSE(root->findChild("Hand_r"));
    ASSERT_EQ(e->parts().parts().size(), 1u);
    EXPECT_EQ(e->parts().parts()[0].kind, PartKind::Spine2a);
    EXPECT_EQ(e->parts().bodies().size(), 1u);
}

TEST_F(FigurePartsTest, PartCutLooseFromTheFigureIsNoLongerFrozenWithIt) {
    managers();
    Enemy* e = figure();
    // As a grinder spits a part out: no longer below the figure's root.
    arm->object().setParent(nullptr);
    // No frame has run since the part was unparented, so the table must already follow the tree
    // when it is asked.
    EXPECT_EQ(e->parts().parts().size(), 1u);
    // True freezes the figure. Only parts still in the table are reached, so the loose one stays
    // under physics while the torso turns kinematic.
    e->WakeUpEnemy(true);
    EXPECT_TRUE(torso->object().get<RigidBody>()->isKinematic());
    EXPECT_FALSE(arm->object().get<RigidBody>()->isKinematic());
}

TEST_F(FigurePartsTest, JointAddedAfterTheFigureWasCreatedIsLetGoByOffHang) {
    managers();
    Enemy* e = figure("\"noStatic\": true, \"hang\": true");
    SceneObject* post = ts.scene->createObject("Post");
    // The post is static and not part of the figure, which makes the weld to it something that
    // holds the figure up.
    post->add<RigidBody>()->setBodyType(BodyType::Static);
    ASSERT_TRUE(e->parts().holders().empty());
    auto* weld = torso->object().add<FixedJoint>();
    weld->setConnectedBody(post->get<RigidBody>());
    ASSERT_EQ(e->parts().holders().size(), 1u);
    e->OffHang();
    // Letting go has two stages: the joint is switched off within the call and is gone after the
    // next frame, when the holder list is empty again.
    EXPECT_FALSE(weld->enabled());
    ts.frame();
    EXPECT_FALSE(torso->object().get<FixedJoint>());
    EXPECT_TRUE(e->parts().holders().empty());
}

TEST_F(FigurePartsTest, PartOutsideAnyFigureStillKnowsItsKind) {
    managers();
    SceneObject* lone = ts.scene->createDetached("Hand_r2");
    lone->add<Sprite>();
    lone->add<Body>();
    ts.scene->attach(lone);
    ts.frame();
    // There is no Enemy above this part and so no table to ask; the kind still follows from the
    // object's name. The test sets no sorting order itself, so the 2 below is what such a part
    // ends up with on its own.
    EXPECT_EQ(lone->get<Body>()->kind(), PartKind::HandR2);
    EXPECT_EQ(lone->get<Sprite>()->sortingOrder, 2);
}

}  // namespace
}  // namespace wl::test
