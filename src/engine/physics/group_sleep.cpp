// Group sleep for piles of loose ragdolls (see PhysicsWorld::kGroupDrift and its neighbours).
#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace wl {

namespace {

int findRoot(std::vector<int>& parent, int i) {
    while (parent[size_t(i)] != i) {
        parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        i = parent[size_t(i)];
    }
    return i;
}

void join(std::vector<int>& parent, int a, int b) {
    a = findRoot(parent, a);
    b = findRoot(parent, b);
    if (a != b) parent[size_t(std::max(a, b))] = std::min(a, b);
}

}  // namespace

void PhysicsWorld::sleepStillGroups(float dt) {
    groupBodies_.clear();
    if (!world_->GetAllowSleeping()) return;
    // Who takes part this step, and how long each has stayed put.
    int still = 0;
    for (RigidBody* b : bodies_) {
        b->group_ = -1;
        b2Body* body = b->body_;
        if (!b->groupSleep_ || !body || b->takenOut_ || !body->IsEnabled() || body->GetType() != b2_dynamicBody)
            continue;
        if (!body->IsAwake()) {
            b->stillFor_ = -1;
            continue;
        }
        const b2Vec2 p = body->GetPosition();
        const float a = body->GetAngle();
        const float dx = p.x - b->stillX_, dy = p.y - b->stillY_;
        if (b->stillFor_ < 0 || dx * dx + dy * dy > kGroupDrift * kGroupDrift ||
            std::fabs(a - b->stillAngle_) > kGroupTurn) {
            b->stillX_ = p.x;
            b->stillY_ = p.y;
            b->stillAngle_ = a;
            b->stillFor_ = 0;
        } else {
            b->stillFor_ += dt;
        }
        still += b->stillFor_ >= kGroupStill;
        b->group_ = int(groupBodies_.size());
        groupBodies_.push_back(b);
    }
    // Finding the groups walks every contact of every body in them: not before some body has stayed
    // put long enough to count (no group can sleep before that).
    const int n = int(groupBodies_.size());
    if (n == 0 || still == 0) return;
    groupParent_.resize(size_t(n));
    for (int i = 0; i < n; ++i) groupParent_[size_t(i)] = i;
    // A group that may not sleep is marked on its root once the groups are joined.
    std::vector<char> held(size_t(n), 0);
    // A body on the other side of a contact or joint that moves and is not in a group (a vehicle, a
    // standing figure) keeps the group awake; static bodies never do.
    auto groupOf = [](b2Body* other) {
        auto* rb = reinterpret_cast<RigidBody*>(other->GetUserData().pointer);
        return rb ? rb->group_ : -1;
    };
    for (int i = 0; i < n; ++i) {
        b2Body* body = groupBodies_[size_t(i)]->body_;
        if (!body->IsSleepingAllowed()) held[size_t(i)] = 1;
        // The same links Box2D builds its islands from: touching, enabled, solid contacts and joints.
        for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
            b2Contact* c = ce->contact;
            if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())
                continue;
            if (ce->other->GetType() == b2_staticBody) continue;
            const int g = groupOf(ce->other);
            if (g < 0)
                held[size_t(i)] = 1;
            else
                join(groupParent_, i, g);
        }
        for (b2JointEdge* je = body->GetJointList(); je; je = je->next) {
            if (je->other->GetType() == b2_staticBody) continue;
            const int g = groupOf(je->other);
            if (g < 0)
                held[size_t(i)] = 1;
            else
                join(groupParent_, i, g);
        }
    }
    // Per root: size, how many have stayed put, the fastest point speed, whether anything holds it.
    struct Tally {
        int size = 0, still = 0;
        float fastest = 0;
        bool held = false;
        bool twitching = false;  // some body too fast for Box2D's own rule
    };
    std::vector<Tally> tally;
    tally.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const RigidBody* b = groupBodies_[size_t(i)];
        Tally& t = tally[size_t(findRoot(groupParent_, i))];
        ++t.size;
        t.still += b->stillFor_ >= kGroupStill;
        t.held = t.held || held[size_t(i)];
        const b2Vec2 v = b->body_->GetLinearVelocity();
        const float w = std::fabs(b->body_->GetAngularVelocity());
        t.fastest = std::max(t.fastest, v.Length() + w * b->reach_);
        t.twitching = t.twitching || v.LengthSquared() > b2_linearSleepTolerance * b2_linearSleepTolerance ||
                      w > b2_angularSleepTolerance;
    }
    for (int i = 0; i < n; ++i) {
        RigidBody* b = groupBodies_[size_t(i)];
        const Tally& t = tally[size_t(findRoot(groupParent_, i))];
        // A group whose bodies are all slow enough for Box2D is left to Box2D's own sleep.
        if (t.held || !t.twitching || t.fastest > kGroupSpeed || float(t.still) < kGroupShare * float(t.size))
            continue;
        const float speed = b->body_->GetLinearVelocity().Length() + std::fabs(b->body_->GetAngularVelocity()) * b->reach_;
        groupStats_.fastest = std::max(groupStats_.fastest, speed);
        ++groupStats_.bodies;
        if (findRoot(groupParent_, i) == i) ++groupStats_.groups;
        b->body_->SetAwake(false);
        b->stillFor_ = -1;
    }
}

}  // namespace wl
