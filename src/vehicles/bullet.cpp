/*
 * Moves a shell along its facing and ends it at the first thing that counts as a hit. Each physics
 * step looks along the coming stretch of path with rays and either bursts at the earliest hit or
 * moves the body on. Contact and trigger events lead to the same burst, for things that reach the
 * shell by themselves. burstsOn decides what counts, meets adds the physics world's layer and
 * ignore rules, and burst_ lets the first of these routes win.
 */
#include "vehicles/bullet.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "run/effect_manager.h"
#include "run/names.h"

namespace wl {

void Bullet::describe(Describer<Bullet>& d) {
    d.field("speed", &Bullet::speed);
}

void Bullet::onStart() {
    _body = object().get<RigidBody>();
    effects_ = scene().find<EffectManager>();
    own_ = object().getInChildren<Collider>(true);
    if (auto* circle = dynamic_cast<CircleCollider*>(own_.get())) {
        const Vec3 s = circle->object().lossyScale();
        // The larger of the two scales counts: radius 0.5 under scale (2, 3) gives 1.5. A shell
        // without a circle collider keeps radius 0 and looks ahead with its centre ray alone.
        radius_ = circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
    }
}

// Rays and overlap queries are filtered here by the shell's own collision rules; with no collider
// of its own, nothing is filtered out.
bool Bullet::meets(const PhysicsWorld& world, const Collider& other) const {
    return !own_ ||
           (world.layersCollide(own_->layer(), other.layer()) && !world.isIgnoring(own_.get(), &other));
}

bool Bullet::burstsOn(const Collider& other) const {
    if (other.attachedRigidbody() && other.attachedRigidbody() == _body.get()) return false;
    // Shells fired one after another never meet on purpose; one overtaking a slower burst would
    // otherwise end both.
    if (other.object().get<Bullet>()) return false;
    if (other.isTrigger()) return other.object().tag() == names::kTagCharacter;
    return other.object().layer() != names::kLayerVehicle;
}

void Bullet::onPhysicsStep() {
    if (burst_ || !_body) return;
    const Vec2 from = _body->position();
    PhysicsWorld* world = scene().findModule<PhysicsWorld>();
    if (!flying_) {
        // Fired from inside something (a gun pressed against a wall): no path into it to look along,
        // and the first step would carry the shell out before anything touched.
        flying_ = true;
        if (world)
            for (Collider* c : world->overlapCircle(from, std::max(radius_, 0.01f)))
                if (burstsOn(*c) && meets(*world, *c)) {
                    Burst(from);
                    return;
                }
    }
    const float a = object().rotation() * kDeg2Rad;
    const Vec2 dir{std::cos(a), std::sin(a)};
    // With a fixed step of 0.02 s this is 500 * 0.02 = 10 units ahead.
    const Vec2 to = from + dir * (kSpeed * time().fixedDeltaTime);
    if (world) {
        auto accept = [this, world](Collider& c) { return burstsOn(c) && meets(*world, c); };
        std::optional<PhysicsWorld::RayHit> first = world->raycast(from, to, accept);
        if (radius_ > 0) {
            // The direction turned a quarter: facing (1, 0) with radius 0.5 gives (0, 0.5), and
            // its negative serves the other edge.
            const Vec2 side = Vec2{-dir.y, dir.x} * radius_;
            for (Vec2 off : {side, side * -1.0f}) {
                auto hit = world->raycast(from + off, to + off, accept);
                // The earliest hit wins, whichever ray found it: centre at 0.6 and edge at 0.4 of
                // a 10 unit path burst the shell 4 units along.
                if (hit && (!first || hit->fraction < first->fraction)) first = hit;
            }
        }
        if (first) {
            // Where the shell's centre was when its path first met the thing.
            Burst(from + (to - from) * first->fraction);
            return;
        }
    }
    _body->movePosition(to);
}

void Bullet::onContactBegin(const Contact& c) {
    if (burst_ || !c.otherCollider || !burstsOn(*c.otherCollider)) return;
    Burst(_body ? _body->position() : object().position().xy());
}

void Bullet::onTriggerBegin(Collider& other) {
    // burstsOn would also accept a solid collider, so those are turned away here.
    if (burst_ || !other.isTrigger() || !burstsOn(other)) return;
    Burst(_body ? _body->position() : object().position().xy());
}

void Bullet::Burst(Vec2 at) {
    // Set first, so that a later step or event finds the shell spent and cannot spawn a second
    // explosion.
    burst_ = true;
    if (effects_ && effects_->_explosion) {
        // The explosion takes the shell's depth, as the burst point has x and y alone.
        const float z = object().position().z;
        if (SceneObject* boom = scene().spawn(effects_->_explosion, Vec3{at.x, at.y, z}))
            scene().remove(boom, kBurstSeconds);
    }
    scene().remove(&object());
}

}  // namespace wl
