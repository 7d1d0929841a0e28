// Knocked figures piled onto each other: Box2D alone never puts the pile to sleep (some limb pressed
// against its hinge limit always twitches), group sleep does, and a body it froze shows no jump when
// it is woken.
#include <gtest/gtest.h>

#include "bench/crowd.h"
#include "run/names.h"

namespace {

struct Pile {
    bench::Crowd crowd;
    std::vector<wl::RigidBody*> bodies;

    explicit Pile(int figures) : crowd(bench::makeCrowd(figures, true)) {
        for (wl::SceneObject* f : crowd.figures)
            for (wl::RigidBody* rb : f->getAllInChildren<wl::RigidBody>()) bodies.push_back(rb);
    }
    // Bodies still simulated (parts torn off leave).
    std::vector<b2Body*> live() const {
        std::vector<b2Body*> v;
        for (wl::RigidBody* rb : bodies)
            if (rb->b2body() && rb->b2body()->IsEnabled() && rb->b2body()->GetType() == b2_dynamicBody)
                v.push_back(rb->b2body());
        return v;
    }
    // Frames (0.02 s) until every body sleeps, or -1 after `limit`.
    int framesUntilAsleep(int limit) {
        for (int f = 1; f <= limit; ++f) {
            crowd.app->frame({.dt = 0.02f});
            bool all = true;
            for (b2Body* b : live()) all = all && !b->IsAwake();
            if (all) return f;
        }
        return -1;
    }
};

TEST(CrowdSleep, KnockedFiguresTakePartInGroupSleepAndAFrozenOneDoesNot) {
    Pile pile(3);
    ASSERT_TRUE(pile.crowd.error.empty()) << pile.crowd.error;
    ASSERT_FALSE(pile.bodies.empty());
    for (wl::RigidBody* rb : pile.bodies) EXPECT_TRUE(rb->groupSleep()) << rb->object().path();
    pile.crowd.figures[0]->get<wl::Enemy>()->WakeUpEnemy(true);
    for (auto* rb : pile.crowd.figures[0]->getAllInChildren<wl::RigidBody>()) {
        if (rb->object().layer() != wl::names::kLayerOwnPhysics) {
            EXPECT_FALSE(rb->groupSleep()) << rb->object().path();
        }
    }
}

TEST(CrowdSleep, APileOfKnockedFiguresSleepsAndWakesWithoutAJump) {
    constexpr int kFigures = 20, kLimit = 50 * 12;
    Pile bare(kFigures);
    ASSERT_TRUE(bare.crowd.error.empty()) << bare.crowd.error;
    for (wl::RigidBody* rb : bare.bodies) rb->setGroupSleep(false);
    EXPECT_EQ(bare.framesUntilAsleep(50 * 8), -1) << "Box2D's own rule puts the pile to sleep: nothing to test";

    Pile pile(kFigures);
    ASSERT_TRUE(pile.crowd.error.empty()) << pile.crowd.error;
    const int frames = pile.framesUntilAsleep(kLimit);
    ASSERT_GT(frames, 0) << "the pile is still awake after 12 s";
    // Frozen faster than this a body would be seen to stop in mid-motion.
    EXPECT_LE(pile.crowd.app->scene()->module<wl::PhysicsWorld>().groupSleepStats().fastest, 0.3f);
    // Woken where it lies, the pile takes up its slow settling again: in the first step no body
    // moves farther than a settling pile's bodies do in one (a hundredth of a unit), and in half a
    // second none goes faster than 1 unit/s (one frozen while falling or pressed hard would).
    std::vector<b2Body*> woken = pile.live();
    std::vector<b2Vec2> from;
    for (b2Body* b : woken) {
        from.push_back(b->GetPosition());
        b->SetAwake(true);
    }
    float first = 0, fastest = 0;
    for (int f = 0; f < 25; ++f) {
        pile.crowd.app->frame({.dt = 0.02f});
        for (size_t i = 0; i < woken.size(); ++i) {
            if (f == 0) first = std::max(first, (woken[i]->GetPosition() - from[i]).Length());
            fastest = std::max(fastest, woken[i]->GetLinearVelocity().Length());
        }
    }
    EXPECT_LT(first, 0.01f);
    EXPECT_LT(fastest, 1.0f);
}

}  // namespace
