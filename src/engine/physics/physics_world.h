#pragma once
// The scene's physics: owns the Box2D world, created on demand by the first physics component
// (scene.module<PhysicsWorld>()). Each fixed step the scene calls physicsStep(dt), after every
// component's onPhysicsStep:
//   1. bodies whose objects code moved (or whose ancestors it moved) are teleported there;
//   2. pending forces, move targets and constraints are applied; non-finite bodies are taken out;
//   3. Box2D steps by dt with the iterations from the settings;
//   4. poses are written back to the objects, parents before children;
//   5. groups of bodies marked for group sleep that have all but stopped are put to sleep (below);
//   6. the contact and trigger events gathered during the step are handed out, in a fixed order
//      (by collider pair, in creation order), to every enabled component of each collider's object
//      and of its body's object when that differs. Objects already removed get nothing. Contacts
//      stay silent while all their bodies sleep; triggers report every step.
// Handlers may spawn, remove, enable and disable anything: the world is never changed inside a
// Box2D callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_settings.h"

class b2World;
class b2Body;

namespace wl {

class Collider;
class RigidBody;
class Joint;
class Log;

class PhysicsWorld : public SceneModule {
  public:
    // Reads <dataDir>/physics.json when the services name a data folder; defaults otherwise.
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void physicsStep(float dt) override;

    const PhysicsSettings& settings() const { return settings_; }
    // Replaces gravity, iterations, layer matrix and materials (materials apply to shapes built
    // from now on).
    void applySettings(PhysicsSettings s);
    Vec2 gravity() const;
    void setGravity(Vec2 g);
    bool layersCollide(int a, int b) const { return settings_.layersCollide(a, b); }
    void setLayersCollide(int a, int b, bool collide);

    // Every collider whose shape overlaps the circle, in creation order, each once (triggers too).
    std::vector<Collider*> overlapCircle(Vec2 center, float radius, uint32_t layerMask = 0xffffffffu) const;
    void overlapCircle(Vec2 center, float radius, std::vector<Collider*>& out,
                       uint32_t layerMask = 0xffffffffu) const;

    // The nearest collider the segment from `from` to `to` crosses that `accept` takes (triggers are
    // offered too), with where it was crossed; none when nothing taken lies on the way. A segment
    // starting inside a shape does not see that shape (Box2D's rays only report entries).
    struct RayHit {
        Collider* collider = nullptr;
        Vec2 point, normal;
        float fraction = 0;  // 0 at `from`, 1 at `to`
    };
    std::optional<RayHit> raycast(Vec2 from, Vec2 to, const std::function<bool(Collider&)>& accept) const;

    // The two colliders pass through each other (ignore) or collide again (false).
    void ignoreCollision(Collider* a, Collider* b, bool ignore = true);
    bool isIgnoring(const Collider* a, const Collider* b) const;

    // The most dynamic bodies a level may hold. Measured (docs/BENCHMARKS.md, Props/awake): boxes
    // pressed into each other and never allowed to sleep, the worst a level can ask, step in real
    // time on one core up to about 4000 (0.8 s per game second at 4000, 1.27 at 5000).
    static constexpr int kMaxLooseBodies = 4000;

    // Group sleep. Box2D puts an island to sleep only when every body in it has been still for half
    // a second, and in a pile of ragdolls some limb pressed against its hinge limit always twitches.
    // Bodies marked RigidBody::groupSleep that touch each other or are jointed form a group; a group
    // goes to sleep whole once at least kGroupShare of its bodies have stayed within kGroupDrift
    // units and kGroupTurn radians of where they were for kGroupStill seconds and none moves faster
    // than kGroupSpeed units/s at any point; a group whose bodies are all slow enough for Box2D's own
    // rule is left to it. A group touching or jointed to any other body that is not static (a
    // vehicle, a figure still standing) stays awake, as does one with a body that may not sleep. A
    // body put to sleep keeps its pose and loses its speed; Box2D wakes it as usual.
    static constexpr float kGroupDrift = 0.05f, kGroupTurn = 0.1f, kGroupStill = 0.5f, kGroupShare = 0.95f,
                           kGroupSpeed = 0.3f;
    struct GroupSleepStats {
        uint64_t groups = 0;  // groups put to sleep
        uint64_t bodies = 0;  // bodies put to sleep in them
        float fastest = 0;    // the largest speed (of any point) a body had when it was put to sleep
    };
    const GroupSleepStats& groupSleepStats() const { return groupStats_; }

    b2World& b2world() { return *world_; }
    Scene& scene() const { return scene_; }
    uint64_t stepCount() const { return steps_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t touchingPairCount() const;

    // Internals for the physics components.
    struct Impl;
    Impl& impl() { return *impl_; }
    Log& log() const;
    b2Body* groundBody() const { return ground_; }
    const PhysicsMaterial& materialFor(const Collider& c);

  private:
    friend class RigidBody;
    friend class Collider;
    friend class Joint;
    void addBody(RigidBody* b);
    void removeBody(RigidBody* b);
    void addCollider(Collider* c);
    void removeCollider(Collider* c);
    void addPendingJoint(Joint* j);
    void removeJoint(Joint* j);
    void retryPendingJoints();
    void reattachUnder(SceneObject& o);
    void syncMoved(RigidBody* b);
    void syncMovedStatics();
    void prepare(RigidBody* b, float dt);
    void finish(RigidBody* b);
    bool couldPassThrough(RigidBody* b, float dt) const;
    void prefetchAhead(size_t i) const;
    void sleepStillGroups(float dt);

    Scene& scene_;
    PhysicsSettings settings_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::unique_ptr<Impl> impl_;
    std::vector<RigidBody*> bodies_;  // parents before children, then creation order
    bool bodiesSorted_ = true;
    std::vector<Collider*> staticColliders_;  // colliders on bodies of their own
    std::vector<Joint*> pendingJoints_;
    std::vector<Joint*> motorQueue_;  // joints whose motor settings Box2D has yet to be given
    uint64_t steps_ = 0;
    std::vector<RigidBody*> groupBodies_;  // this step's group-sleep bodies, and their union-find parents
    std::vector<int> groupParent_;
    GroupSleepStats groupStats_;
    uint32_t nextSerial_ = 1;
};

}  // namespace wl
