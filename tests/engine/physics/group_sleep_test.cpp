// Group sleep: bodies marked RigidBody::groupSleep that touch form a group that sleeps whole once
// nearly all of it has stayed put, though one of them still twitches (Box2D alone keeps the whole
// island awake for that one).
#include <gtest/gtest.h>

#include <ostream>

#include "physics_fixture.h"

namespace wl::test {
namespace {

// Moves its body sideways at `speed`, turning back every `every` steps, until the body sleeps: the
// twitch of a limb pressed against its hinge limit in a pile, at a chosen size and speed.
struct Twitch : Component {
    WL_COMPONENT(Twitch)
    float speed = 0.1f;
    int every = 5;
    int count = 0;
    void onPhysicsStep() override {
        auto* rb = object().get<RigidBody>();
        if (rb->isSleeping()) return;
        const float dir = (count++ / every) % 2 ? -1.0f : 1.0f;
        rb->setVelocity({dir * speed, rb->velocity().y});
    }
};

struct Case {
    const char* name;
    bool marked;     // the row and its twitchers take part in group sleep
    int twitchers;   // boxes twitching on top of the row
    float speed;     // their speed, units/s
    int every;       // steps between turns: speed * every * 0.02 is how far they go
    bool neighbour;  // an unmarked box rests against the end of the row
    bool sleeps;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GroupSleep : public ::testing::TestWithParam<Case> {};

TEST_P(GroupSleep, ARowOfBoxesWithTwitchingBoxesOnTop) {
    const Case& c = GetParam();
    PhysicsScene ts;
    ts.ground();
    constexpr int kRow = 20;
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < kRow; ++i) bodies.push_back(ts.box({float(i), 0.5f})->get<RigidBody>());
    for (int i = 0; i < c.twitchers; ++i) {
        SceneObject* o = ts.box({2.0f + float(i) * 10, 1.5f}, {0.5f, 1});
        auto* t = o->add<Twitch>();
        t->speed = c.speed;
        t->every = c.every;
        bodies.push_back(o->get<RigidBody>());
    }
    for (RigidBody* rb : bodies) rb->setGroupSleep(c.marked);
    RigidBody* neighbour = c.neighbour ? ts.box({float(kRow), 0.5f})->get<RigidBody>() : nullptr;
    ts.seconds(4);
    int asleep = 0;
    for (RigidBody* rb : bodies) asleep += rb->isSleeping();
    if (c.sleeps) {
        EXPECT_EQ(asleep, int(bodies.size())) << "the whole group sleeps";
        const auto& stats = ts.world().groupSleepStats();
        EXPECT_EQ(stats.bodies, bodies.size());
        EXPECT_EQ(stats.groups, 1u);
        EXPECT_GT(stats.fastest, 0.0f) << "a twitching box was put to sleep moving";
        EXPECT_LE(stats.fastest, PhysicsWorld::kGroupSpeed);
    } else {
        EXPECT_EQ(asleep, 0) << "nobody sleeps while the island is awake";
        EXPECT_EQ(ts.world().groupSleepStats().bodies, 0u) << "nor is anybody put to sleep for a moment";
        if (neighbour) {
            EXPECT_FALSE(neighbour->isSleeping());
        }
    }
}

// 20 boxes in the row; a twitch of 0.1 units/s turning every 5 steps goes 0.01 units, within the
// 0.05 a body may drift and still count as staying put; at 0.25 units/s turning every 20 steps it
// goes 0.1 units and does not count. 95 % must stay put: 20 of 21 do, 20 of 22 do not.
INSTANTIATE_TEST_SUITE_P(
    Rows, GroupSleep,
    ::testing::Values(Case{"UnmarkedBoxesStayAwakeForATwitch", false, 1, 0.1f, 5, false, false},
                      Case{"MarkedBoxesSleepAroundATwitch", true, 1, 0.1f, 5, false, true},
                      Case{"OneWandererInTwentyOneSleepsWithTheRest", true, 1, 0.25f, 20, false, true},
                      Case{"TwoWanderersInTwentyTwoKeepTheGroupAwake", true, 2, 0.25f, 20, false, false},
                      Case{"ATwitchFasterThanTheLimitKeepsTheGroupAwake", true, 1, 0.5f, 1, false, false},
                      Case{"AnUnmarkedNeighbourKeepsTheGroupAwake", true, 1, 0.1f, 5, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wl::test
