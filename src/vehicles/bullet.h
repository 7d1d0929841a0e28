#pragma once
// The tank's shell. It flies straight along its own facing at a fixed 500 units a second, whatever
// its template says, and bursts (the effect manager's `_explosion`, removed 1.5 s later) on the first
// solid thing it meets that is not on the vehicle layer, or on entering a "Character" trigger; the
// shell is gone at once. One that meets nothing flies on.
//
// Box2D moves a body at most two units a step, a fifth of one step's flight, so the shell looks
// ahead along its path each step (its centre and both edges) and bursts where the path first meets
// something that counts; its own contacts and triggers follow the same rule for whatever runs into
// it between looks.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigid_body.h"

namespace wl {

class Collider;
class EffectManager;
class PhysicsWorld;

class Bullet : public Component {
    WL_COMPONENT(Bullet)
  public:
    Bullet() {
        wantHooks(kPhysicsStep);
        wantEvents(kContactBegin | kTriggerBegin);
    }
    Ref<RigidBody> _body;
    float speed = 0;  // the template may carry one; the shell always flies at kSpeed

    static constexpr float kSpeed = 500;
    static constexpr float kBurstSeconds = 1.5f;

    // Whether meeting this collider bursts the shell: a solid one not on the vehicle layer, or a
    // trigger tagged "Character". Colliders of other shells and of this one's own body never do.
    bool burstsOn(const Collider& other) const;
    bool burst() const { return burst_; }

    void onStart() override;
    void onPhysicsStep() override;
    void onContactBegin(const Contact& c) override;
    void onTriggerBegin(Collider& other) override;

    static void describe(Describer<Bullet>& d);

  private:
    // Spawns the burst at `at`, removes the shell; once.
    void Burst(Vec2 at);
    // Whether the layers of `world` let the shell meet `other` at all.
    bool meets(const PhysicsWorld& world, const Collider& other) const;

    Ref<EffectManager> effects_;
    Ref<Collider> own_;
    float radius_ = 0;  // half the shell's width: the edge rays run this far either side
    bool burst_ = false;
    bool flying_ = false;  // has taken its first step
};

}  // namespace wl
