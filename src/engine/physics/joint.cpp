/*
 * Turns a joint component's settings into a Box2D joint and keeps the two in step. Enabling the
 * component runs tryBuild(), which finds both bodies, works out the anchors in world and body
 * coordinates and passes them to the derived createJoint() as a Frame. Setters for bodies, anchors
 * and collision destroy the joint and build it again, while motor changes only queue it with the
 * PhysicsWorld. `joint_` is null while nothing acts in Box2D, and most methods branch on that. The
 * codecs at the top read motors and limits from JSON.
 */
#include "engine/physics/joint.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace wl {

namespace {

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool readNumber(const JsonValue& v, float& out, BindContext& ctx, const char* what) {
    if (!v.isNumber() || !std::isfinite(v.number)) {
        ctx.error(v, std::string(what) + " must be a number");
        return false;
    }
    out = float(v.number);
    return true;
}

// The object form may name just one end; the other keeps the value the caller passed in. Starting
// from 0 and 359, {"upper": 90} gives 0 and 90. A failure can come after `lo` was already written,
// so callers pass a copy.
bool readPair(const JsonValue& v, float& lo, float& hi, BindContext& ctx, const char* what) {
    if (v.isArray() && v.array.size() == 2)
        return readNumber(v.array[0], lo, ctx, what) && readNumber(v.array[1], hi, ctx, what);
    if (v.isObject()) {
        for (auto& [k, x] : v.object) {
            if (k == "lower") {
                if (!readNumber(x, lo, ctx, what)) return false;
            } else if (k == "upper") {
                if (!readNumber(x, hi, ctx, what)) return false;
            } else {
                ctx.error(x, "unknown member \"" + k + "\" of " + what + " (expected lower, upper)");
                return false;
            }
        }
        return true;
    }
    ctx.error(v, std::string("expected ") + what + " [lower, upper]");
    return false;
}

// In the frame of a body whose object stands at `pos` turned by `deg`.
Vec2 toFrame(Vec2 world, Vec2 pos, float deg) {
    // Undoes the body's placement: subtract the position, then turn back by its angle. World (3,
    // 1) for a body at (1, 1) turned by 90 degrees gives (2, 0), then (0, -2).
    return (world - pos).rotated(-deg);
}

}  // namespace

// Members left out keep what `f` already holds, so {"motorSpeed": 90} read into a fresh motor
// leaves its strength at 10000.
bool FieldCodec<JointMotor>::read(JointMotor& f, const JsonValue& v, BindContext& ctx) {
    if (!v.isObject()) {
        ctx.error(v, "expected a motor {\"motorSpeed\": s, \"maxMotorTorque\": t}");
        return false;
    }
    for (auto& [k, x] : v.object) {
        if (k == "motorSpeed") {
            if (!readNumber(x, f.motorSpeed, ctx, "motorSpeed")) return false;
        } else if (k == "maxMotorTorque") {
            if (!readNumber(x, f.maxMotorTorque, ctx, "maxMotorTorque")) return false;
            if (f.maxMotorTorque < 0) return ctx.error(x, "maxMotorTorque must not be negative"), false;
        } else {
            ctx.error(x, "unknown member \"" + k + "\" of a motor (expected motorSpeed, maxMotorTorque)");
            return false;
        }
    }
    return true;
}

bool FieldCodec<AngleLimits>::read(AngleLimits& f, const JsonValue& v, BindContext& ctx) {
    // Reading into a copy leaves `f` untouched on failure. It also checks a single given end
    // against the current other one: with 0 to 359, {"lower": 400} is refused.
    AngleLimits l = f;
    if (!readPair(v, l.lower, l.upper, ctx, "angle limits")) return false;
    if (l.lower > l.upper) {
        ctx.error(v, "angle limits: the lower limit " + std::to_string(l.lower) +
                         " is above the upper limit " + std::to_string(l.upper));
        return false;
    }
    f = l;
    return true;
}

bool FieldCodec<TranslationLimits>::read(TranslationLimits& f, const JsonValue& v, BindContext& ctx) {
    TranslationLimits l = f;
    if (!readPair(v, l.lower, l.upper, ctx, "translation limits")) return false;
    if (l.lower > l.upper) {
        ctx.error(v, "translation limits: the lower limit is above the upper limit");
        return false;
    }
    f = l;
    return true;
}

Joint::Joint() {
    dropHooks(kFrame | kPhysicsStep);
    wantEvents(0);
}
Joint::~Joint() = default;

// Searches the components on each call, so no pointer to a removed body is kept here. A body
// marked `gone_` can still be in the list and is passed over.
RigidBody* Joint::attachedBody() const {
    for (auto& c : object().components())
        if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && !rb->gone_) return rb;
    return nullptr;
}

void Joint::fail(std::string_view what) const {
    log().error("physics: " + std::string(typeName()) + " on \"" + object().path() +
                "\": " + std::string(what));
}

void Joint::onCreate() {
    world_ = &scene().module<PhysicsWorld>();
    // A body bound through the described field does not pass through setConnectedBody(), so the
    // flag is raised here. Without it, losing that body later would look like a joint meant for
    // the world.
    if (connected_) hadConnected_ = true;
}

void Joint::onEnable() {
    tryBuild();
}

void Joint::onDisable() {
    destroyJoint();
    if (world_) world_->removeJoint(this);
}

void Joint::onRemove() {
    destroyJoint();
    if (world_) world_->removeJoint(this);
}

void MotoredJoint::setUseMotor(bool on) {
    useMotor_ = on;
    motorChanged();
}

void MotoredJoint::setMotor(JointMotor m) {
    if (!std::isfinite(m.motorSpeed) || !std::isfinite(m.maxMotorTorque) || m.maxMotorTorque < 0) {
        const std::string what = motorStrength();
        fail("a motor with a speed or " + what + " that is not a finite number (or a negative " + what +
             ") is refused");
        return;
    }
    motor_ = m;
    useMotor_ = true;
    motorChanged();
}

void Joint::motorChanged() {
    // Without a Box2D joint there is no motor to update. `motorQueued_` keeps the joint to one
    // queue entry however many setters run before the queue is worked off.
    if (!joint_ || !world_ || motorQueued_) return;
    motorQueued_ = true;
    world_->motorQueue_.push_back(this);
}

// Clearing `joint_` makes a repeated call do nothing, as when removal follows disabling.
void Joint::destroyJoint() {
    if (joint_ && world_) world_->b2world().DestroyJoint(joint_);
    joint_ = nullptr;
}

// Box2D frees the joints of a body it destroys, so the pointer is only forgotten here; destroying
// it again would free it twice.
void Joint::lostJoint() {
    joint_ = nullptr;
}

// Returns true only when a joint exists at the end. Otherwise the joint either rests, and is taken
// off the world's list, or waits as pending for a body.
bool Joint::tryBuild() {
    if (joint_) return true;
    if (!world_) return false;
    PhysicsWorld& w = *world_;
    RigidBody* own = attachedBody();
    if (!own) {
        if (!reportedNoBody_) fail("its object has no RigidBody; the joint does nothing");
        reportedNoBody_ = true;
        w.removeJoint(this);
        return false;
    }
    RigidBody* other = connected_.get();
    // A null `other` alone is ambiguous: it means the world if no body was set, but a lost body if
    // one was.
    if (hadConnected_ && (!other || other->gone_)) {
        // The connected body was removed: the joint rests until it is given another.
        w.removeJoint(this);
        return false;
    }
    if (other == own) {
        fail("it is connected to its own body; the joint does nothing");
        w.removeJoint(this);
        return false;
    }
    if (!own->ensureBody() || (other && !other->ensureBody())) {
        // A body whose object is not live yet: try again when it is.
        w.addPendingJoint(this);
        return false;
    }
    Frame f;
    f.world = &w.b2world();
    f.own = own->body_;
    f.other = other ? other->body_ : w.groundBody();
    f.toWorld = other == nullptr;
    f.collide = enableCollision_;
    SceneObject& oo = own->object();
    Vec2 ownPos = oo.position().xy();
    float ownDeg = oo.rotation();
    f.ownAnchor = object().transformPoint(anchor_);
    // Both anchors start at the same world point. The result is written back in the connected
    // object's space, so the getter shows the anchor in use and switching the automatic mode off
    // carries on from it.
    if (autoConnectedAnchor_) {
        f.otherAnchor = f.ownAnchor;
        connectedAnchor_ = other ? other->object().inverseTransformPoint(f.ownAnchor) : f.ownAnchor;
    } else {
        f.otherAnchor = other ? other->object().transformPoint(connectedAnchor_) : connectedAnchor_;
    }
    f.ownLocal = toFrame(f.ownAnchor, ownPos, ownDeg);
    f.ownAngle = ownDeg * kDeg2Rad;
    if (other) {
        SceneObject& co = other->object();
        f.otherLocal = toFrame(f.otherAnchor, co.position().xy(), co.rotation());
        f.otherAngle = co.rotation() * kDeg2Rad;
    } else {
        f.otherLocal = f.otherAnchor;
    }
    // Checked before Box2D sees the values, because one NaN would spread through the solver into
    // the bodies' positions.
    if (!finite(f.ownAnchor) || !finite(f.otherAnchor) || !finite(f.ownLocal) || !finite(f.otherLocal) ||
        !std::isfinite(f.ownAngle) || !std::isfinite(f.otherAngle)) {
        fail("an anchor or body position is not a finite number; the joint is not made");
        w.removeJoint(this);
        return false;
    }
    joint_ = createJoint(f);
    w.removeJoint(this);
    if (!joint_) return false;
    // The way back from a b2Joint to its component.
    joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    return true;
}

void Joint::rebuild() {
    if (!world_ || !isActiveAndEnabled()) return;
    // The old joint must go first, since tryBuild() returns at once while `joint_` is set. On an
    // inactive joint the new settings are just stored, and onEnable() picks them up.
    destroyJoint();
    tryBuild();
}

void Joint::settingsChanged() {
    rebuild();
}

void Joint::setConnectedBody(RigidBody* body) {
    connected_ = body;
    hadConnected_ = body != nullptr;
    rebuild();
}

void Joint::setAnchor(Vec2 a) {
    if (a == anchor_) return;
    anchor_ = a;
    rebuild();
}

void Joint::setConnectedAnchor(Vec2 a) {
    // There is no early return for an equal anchor, because the call must still switch the
    // automatic mode off.
    connectedAnchor_ = a;
    autoConnectedAnchor_ = false;
    rebuild();
}

void Joint::setAutoConfigureConnectedAnchor(bool on) {
    if (on == autoConnectedAnchor_) return;
    autoConnectedAnchor_ = on;
    rebuild();
}

void Joint::setEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    rebuild();
}

Vec2 Joint::reactionForce() const {
    if (!joint_) return {};
    float dt = time().fixedDeltaTime;
    // Box2D keeps the impulse of the last step and multiplies it by the inverse step time: an
    // impulse of 2 at a step of 0.02 s gives 2 * 50 = 100. A zero step yields zero force instead
    // of a division by zero.
    b2Vec2 f = joint_->GetReactionForce(dt > 0 ? 1.0f / dt : 0);
    return {f.x, f.y};
}

float Joint::reactionTorque() const {
    if (!joint_) return 0;
    float dt = time().fixedDeltaTime;
    return joint_->GetReactionTorque(dt > 0 ? 1.0f / dt : 0);
}

}  // namespace wl
