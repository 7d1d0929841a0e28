/*
 * Wraps one Box2D body for an object, creating it when the object is active and carrying settings,
 * speeds and forces to it. Settings live in the component's own fields, so they can be changed
 * before the body exists and ensureBody reads them when it makes it. Impulses, velocity and most
 * settings act on the body at once, while forces and move targets are stored for PhysicsWorld to
 * apply before it steps. Lengths are shared with Box2D, but angles are degrees here and radians
 * there. onRemove takes colliders, joints and body apart in a fixed order.
 */
#include "engine/physics/rigid_body.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"

namespace wl {

namespace {

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

}  // namespace

// Matches the exact lower-case words. Anything else reports an error and leaves f as it was.
bool FieldCodec<BodyType>::read(BodyType& f, const JsonValue& v, BindContext& ctx) {
    if (v.isString()) {
        if (v.string == "dynamic") return f = BodyType::Dynamic, true;
        if (v.string == "kinematic") return f = BodyType::Kinematic, true;
        if (v.string == "static") return f = BodyType::Static, true;
    }
    ctx.error(v, "expected a body type \"dynamic\", \"kinematic\" or \"static\"");
    return false;
}

// The component takes no frame or step hooks, since PhysicsWorld works on the bodies through its
// own list.
RigidBody::RigidBody() {
    dropHooks(kFrame | kPhysicsStep);
    wantEvents(0);
}
RigidBody::~RigidBody() = default;

void RigidBody::describe(Describer<RigidBody>& d) {
    d.field("bodyType", &RigidBody::type_)
        .field("mass", &RigidBody::mass_)
        .field("gravityScale", &RigidBody::gravityScale_)
        .field("linearDamping", &RigidBody::linearDamping_)
        .field("angularDamping", &RigidBody::angularDamping_)
        .field("continuous", &RigidBody::continuous_)
        .field("canSleep", &RigidBody::canSleep_)
        .field("groupSleep", &RigidBody::groupSleep_)
        .field("freezePositionX", &RigidBody::freezeX_)
        .field("freezePositionY", &RigidBody::freezeY_)
        .field("freezeRotation", &RigidBody::freezeRot_)
        .field("velocity", &RigidBody::initialVelocity_)
        .field("angularVelocity", &RigidBody::initialAngularVelocity_);
}

// Nothing in this class clears takenOut_, so this is final and is logged once. The b2Body is kept
// but disabled, set back to the object's pose when that is finite, and its speeds are zeroed so
// that bad values do not linger in it.
void RigidBody::takeOut(const char* why) {
    if (takenOut_) return;
    takenOut_ = true;
    log().error("physics: the body of \"" + object().path() + "\" is taken out of the simulation: " + why);
    if (!body_) return;
    destroyConstraint();
    body_->SetEnabled(false);
    Vec3 p = object().position();
    float r = object().rotation();
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r))
        body_->SetTransform(b2Vec2(p.x, p.y), r * kDeg2Rad);
    body_->SetLinearVelocity(b2Vec2_zero);
    body_->SetAngularVelocity(0);
}

// Makes the body on first need and returns true at once when there is one. False means that the
// component is removed or taken out, its object is inactive, or its position is not finite.
bool RigidBody::ensureBody() {
    if (body_) return true;
    if (gone_ || takenOut_ || !object().activeInHierarchy()) return false;
    PhysicsWorld& w = scene().module<PhysicsWorld>();
    world_ = &w;
    SceneObject& o = object();
    Vec3 p = o.position();
    float r = o.rotation();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(r)) {
        takenOut_ = true;
        log().error("physics: the body of \"" + o.path() +
                    "\" is not made: its position is not a finite number");
        return false;
    }
    // Written as !(mass_ > 0) so that NaN, which fails every comparison, is caught as well.
    if (!(mass_ > 0) || !std::isfinite(mass_)) {
        log().error("physics: the body of \"" + o.path() + "\" has mass " + std::to_string(mass_) +
                    "; a mass must be above zero (using 1)");
        mass_ = 1;
    }
    b2BodyDef def;
    def.type = toB2(type_);
    def.position.Set(p.x, p.y);
    def.angle = r * kDeg2Rad;
    // Values loaded from data skip the setters' checks, so bad ones are replaced here: speeds and
    // dampings fall back to 0, the gravity scale to 1.
    if (finite(initialVelocity_)) def.linearVelocity.Set(initialVelocity_.x, initialVelocity_.y);
    if (std::isfinite(initialAngularVelocity_)) def.angularVelocity = initialAngularVelocity_ * kDeg2Rad;
    def.linearDamping = std::isfinite(linearDamping_) && linearDamping_ >= 0 ? linearDamping_ : 0;
    def.angularDamping = std::isfinite(angularDamping_) && angularDamping_ >= 0 ? angularDamping_ : 0;
    def.gravityScale = std::isfinite(gravityScale_) ? gravityScale_ : 1;
    def.bullet = continuous_;
    def.allowSleep = canSleep_;
    def.fixedRotation = freezeRot_;
    // The object can be active while this component is disabled; the body is then made but stays
    // out of the simulation until onEnable.
    def.enabled = isActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = w.b2world().CreateBody(&def);
    // Records the pose and move count the body starts from, so later moves by code can be told
    // from those it already includes.
    seenMoves_ = o.codeMoves();
    lastX_ = p.x;
    lastY_ = p.y;
    lastAngle_ = def.angle;
    poseWritten_ = true;
    depth_ = 0;
    // The number of ancestors: 0 for a root object, 1 for its child. It is set before addBody
    // because the world keeps parents ahead of children.
    for (SceneObject* q = o.parent(); q; q = q->parent()) ++depth_;
    // The nearest object above with a live body; objects in between without one are skipped.
    ancestor_ = nullptr;
    for (SceneObject* q = o.parent(); q && !ancestor_; q = q->parent())
        if (auto* rb = q->get<RigidBody>(); rb && rb->body_ && !rb->gone_) ancestor_ = rb;
    w.addBody(this);
    // The mass must be set before the waiting impulse, which Box2D divides by it: an impulse of 6
    // on a mass of 2 gives 3 units per second. On a body that is not dynamic the waiting impulse
    // is dropped.
    applyMass();
    if (pendingImpulse_.x != 0 || pendingImpulse_.y != 0) {
        addImpulse(pendingImpulse_);
        pendingImpulse_ = {};
    }
    // Comes after applyMass because the pin is placed at the centre of mass.
    rebuildConstraint();
    // Colliders below that belonged to an ancestor's body (or were ground) now belong to this one.
    w.reattachUnder(o);
    return true;
}

// Measures the solid shapes: thinnest_ is the smallest thickness found, reach_ the farthest extent
// from the centre of mass, and turnReach_ the radius that matters when turning. All three stay 0
// without a body or solid shapes, so this must run again whenever shapes or the centre change.
void RigidBody::measureShapes() {
    thinnest_ = reach_ = turnReach_ = 0;
    if (!body_) return;
    const b2Vec2 c = body_->GetLocalCenter();
    float thin = std::numeric_limits<float>::max(), reach = 0, turn = 0;
    for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        // Sensors stop nothing, so their size does not count.
        if (f->IsSensor()) continue;
        const b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            const auto* k = static_cast<const b2CircleShape*>(s);
            thin = std::min(thin, 2 * k->m_radius);
            reach = std::max(reach, (k->m_p - c).Length() + k->m_radius);
            // Turning about the centre of mass moves a disc only as far as it moves its middle.
            turn = std::max(turn, (k->m_p - c).Length());
        } else if (s->GetType() == b2Shape::e_polygon) {
            const auto* p = static_cast<const b2PolygonShape*>(s);
            // The distance from the centroid to the nearest side, doubled below: a 2 by 1 box
            // gives 0.5 and so a thickness of 1, plus the skin on both sides.
            float in = std::numeric_limits<float>::max();
            for (int i = 0; i < p->m_count; ++i) {
                in = std::min(in, b2Dot(p->m_normals[i], p->m_vertices[i] - p->m_centroid));
                reach = std::max(reach, (p->m_vertices[i] - c).Length() + p->m_radius);
            }
            // reach already covers the shapes seen so far, discs included, so this cannot lower
            // turn.
            turn = reach;
            thin = std::min(thin, 2 * (in + p->m_radius));
        } else {
            // Edges and outlines have no inside: any motion could carry them through.
            thin = std::min(thin, 2 * b2_polygonRadius);
            for (int child = 0; child < s->GetChildCount(); ++child) {
                b2AABB box;
                s->ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0)), child);
                // The corners of the box stand in for the outline itself; they lie at least as far
                // out, so reach may come out too large but not too small.
                for (b2Vec2 q : {box.lowerBound, box.upperBound, b2Vec2(box.lowerBound.x, box.upperBound.y),
                                 b2Vec2(box.upperBound.x, box.lowerBound.y)})
                    reach = std::max(reach, (q - c).Length());
            }
            turn = reach;
        }
    }
    if (thin == std::numeric_limits<float>::max()) return;
    thinnest_ = std::max(thin, 2 * b2_polygonRadius);
    reach_ = reach;
    turnReach_ = turn;
}

// Gives the body exactly mass_, whatever its shapes weigh, and keeps their centre. If they weigh 4
// and mass_ is 2, k is 0.5 and the inertia is halved too. Bodies that are not dynamic are only
// measured.
void RigidBody::applyMass() {
    if (!body_) return;
    if (type_ != BodyType::Dynamic) {
        measureShapes();
        return;
    }
    // Starts again from the shapes' own densities; otherwise mass and inertia left by an earlier
    // call would be scaled a second time.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    bool shaped = body_->GetFixtureList() != nullptr && md.mass > 0;
    if (shaped) {
        float k = mass_ / md.mass;
        md.I *= k;
        md.mass = mass_;
    } else {
        md.mass = mass_;
        md.center.SetZero();
        md.I = mass_ * 0.125f;  // a disc of radius 0.5, until shapes arrive
    }
    body_->SetMassData(&md);
    measureShapes();  // about the centre of mass just set
}

void RigidBody::applyType() {
    if (!body_) return;
    body_->SetType(toB2(type_));
    // Box2D recomputes the mass from the shapes when the type changes, so ours has to be put back.
    applyMass();
    body_->SetAwake(true);
}

void RigidBody::destroyConstraint() {
    if (constraint_ && world_) world_->b2world().DestroyJoint(constraint_);
    constraint_ = nullptr;
}

// Pins the body to the ground where its centre of mass is now, so each rebuild moves the pin to
// the current place. Frozen rotation is not handled here but through SetFixedRotation.
void RigidBody::rebuildConstraint() {
    destroyConstraint();
    if (!body_ || !world_ || takenOut_ || (!freezeX_ && !freezeY_)) return;
    b2Body* ground = world_->groundBody();
    b2Vec2 c = body_->GetWorldCenter();
    if (freezeX_ && freezeY_) {
        b2RevoluteJointDef def;
        // Holds the centre at one point and leaves the body free to turn about it.
        def.Initialize(ground, body_, c);
        constraint_ = world_->b2world().CreateJoint(&def);
    } else {
        // A wheel joint without a spring: free along one axis, pinned across it, free to turn.
        b2WheelJointDef def;
        def.bodyA = ground;
        def.bodyB = body_;
        // A world point serves as the ground's local anchor, which holds only while the ground
        // body sits unturned at the origin.
        def.localAnchorA = c;
        def.localAnchorB = body_->GetLocalCenter();
        // The axis is the direction left free: freezing x lets the body slide along y.
        def.localAxisA = freezeX_ ? b2Vec2(0, 1) : b2Vec2(1, 0);
        def.stiffness = 0;
        def.damping = 0;
        def.enableMotor = false;
        def.enableLimit = false;
        constraint_ = world_->b2world().CreateJoint(&def);
    }
}

void RigidBody::onCreate() {
    ensureBody();
}

// A body is missing here when the object was inactive at creation. Waiting joints are tried again,
// since this may be the body they need.
void RigidBody::onEnable() {
    if (!body_) ensureBody();
    if (body_ && !takenOut_) {
        body_->SetEnabled(true);
        body_->SetAwake(true);
    }
    if (world_) world_->retryPendingJoints();
}

// The body stays in existence with its shapes and speeds, so enabling it again carries on from
// there.
void RigidBody::onDisable() {
    if (body_) body_->SetEnabled(false);
}

void RigidBody::onRemove() {
    // Set first, so that from here on ensureBody refuses to make a new body and bodies made below
    // do not take this one as their ancestor.
    gone_ = true;
    if (!body_ || !world_) return;
    PhysicsWorld& w = *world_;
    // Shapes first (so contacts end through our own hands), joints next, then the body.
    std::vector<Collider*> colliders;
    // A collider can own several fixtures, so it is listed once. The list is gathered first
    // because destroyShapes changes the chain being walked.
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
        if (c && std::find(colliders.begin(), colliders.end(), c) == colliders.end()) colliders.push_back(c);
    }
    // Colliders held by this body without shapes (disabled, or waiting for the body) point at it too.
    object().visit(
        [&](SceneObject& x) {
            for (auto& comp : x.components())
                if (auto* c = dynamic_cast<Collider*>(comp.get());
                    c && c->rigidBody_ == this && std::find(colliders.begin(), colliders.end(), c) == colliders.end())
                    colliders.push_back(c);
            return true;
        },
        true);
    for (Collider* c : colliders) {
        c->destroyShapes();
        c->rigidBody_ = nullptr;
        c->body_ = nullptr;
    }
    destroyConstraint();
    std::vector<Joint*> joints;
    // Gathered before destroying, as each joint removed unlinks its edge. Box2D would destroy the
    // remaining joints along with the body and leave the Joint components with dangling pointers.
    for (b2JointEdge* e = body_->GetJointList(); e; e = e->next)
        if (auto* j = reinterpret_cast<Joint*>(e->joint->GetUserData().pointer)) joints.push_back(j);
    for (Joint* j : joints) j->destroyJoint();
    w.b2world().DestroyBody(body_);
    body_ = nullptr;
    w.removeBody(this);
    // Colliders that stay fall to the next body up, or become ground. Not while the scene is torn down.
    if (removing())
        for (Collider* c : colliders)
            if (c->alive() && !c->removing() && c->isActiveAndEnabled()) c->build();
}

void RigidBody::setBodyType(BodyType t) {
    if (t == type_) return;
    type_ = t;
    applyType();
}

// Switches between dynamic and kinematic only; a static body stays static.
void RigidBody::setKinematic(bool on) {
    if (type_ == BodyType::Static) return;
    BodyType t = on ? BodyType::Kinematic : BodyType::Dynamic;
    if (t == type_) return;
    type_ = t;
    if (body_) {
        if (on) {
            // Box2D keeps moving a kinematic body at its last velocity, so without this it would
            // drift on.
            body_->SetLinearVelocity(b2Vec2_zero);
            body_->SetAngularVelocity(0);
        }
        applyType();
    }
    if (on) {
        // Forces queued while it was dynamic are dropped, so they cannot act when it is switched
        // back.
        hasForce_ = false;
        force_ = {};
        torque_ = 0;
    }
}

// A bad mass is refused and the old one kept, unlike in ensureBody, which falls back to 1.
void RigidBody::setMass(float m) {
    if (!(m > 0) || !std::isfinite(m)) {
        log().error("physics: \"" + object().path() + "\": a mass must be above zero, not " +
                    std::to_string(m));
        return;
    }
    mass_ = m;
    applyMass();
}

void RigidBody::setGravityScale(float s) {
    if (!std::isfinite(s)) {
        log().error("physics: \"" + object().path() + "\": gravity scale must be finite");
        return;
    }
    gravityScale_ = s;
    if (body_) {
        body_->SetGravityScale(s);
        body_->SetAwake(true);
    }
}

// Negative, NaN and infinite values are ignored without a log entry.
void RigidBody::setLinearDamping(float d) {
    if (!(d >= 0) || !std::isfinite(d)) return;
    linearDamping_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void RigidBody::setAngularDamping(float d) {
    if (!(d >= 0) || !std::isfinite(d)) return;
    angularDamping_ = d;
    if (body_) body_->SetAngularDamping(d);
}

void RigidBody::setContinuous(bool on) {
    // A Box2D bullet also gets continuous collision against other moving bodies, at a higher cost
    // per step.
    continuous_ = on;
    if (body_) body_->SetBullet(on);
}

Vec2 RigidBody::velocity() const {
    if (!body_) return initialVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

// Without a body the value becomes the starting velocity that ensureBody hands over.
void RigidBody::setVelocity(Vec2 v) {
    if (!body_) {
        initialVelocity_ = v;
        return;
    }
    // A bad value is caught before the next step and takes the body out.
    body_->SetLinearVelocity(b2Vec2(v.x, v.y));
    // Setting zero does not wake a sleeping body.
    if (v.x != 0 || v.y != 0) body_->SetAwake(true);
}

float RigidBody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : initialAngularVelocity_;
}

void RigidBody::setAngularVelocity(float w) {
    if (!body_) {
        initialAngularVelocity_ = w;
        return;
    }
    body_->SetAngularVelocity(w * kDeg2Rad);
    if (w != 0) body_->SetAwake(true);
}

Vec2 RigidBody::pointVelocity(Vec2 p) const {
    // Without a body any turning is left out, so each point gets the same velocity.
    if (!body_) return initialVelocity_;
    b2Vec2 v = body_->GetLinearVelocityFromWorldPoint(b2Vec2(p.x, p.y));
    return {v.x, v.y};
}

void RigidBody::setFreezePositionX(bool on) {
    setConstraints(on, freezeY_, freezeRot_);
}
void RigidBody::setFreezePositionY(bool on) {
    setConstraints(freezeX_, on, freezeRot_);
}
void RigidBody::setFreezeRotation(bool on) {
    setConstraints(freezeX_, freezeY_, on);
}

// The three freeze setters come through here. Setting what is already set returns early and so
// neither wakes the body nor moves its pin.
void RigidBody::setConstraints(bool fx, bool fy, bool fr) {
    bool posChanged = fx != freezeX_ || fy != freezeY_;
    bool rotChanged = fr != freezeRot_;
    if (!posChanged && !rotChanged) return;
    freezeX_ = fx;
    freezeY_ = fy;
    freezeRot_ = fr;
    if (!body_) return;
    if (rotChanged) {
        body_->SetFixedRotation(fr);
        // Box2D resets the mass data when fixed rotation changes, so the chosen mass is set again.
        applyMass();
    }
    if (posChanged) rebuildConstraint();
    body_->SetAwake(true);
}

// Forces add up until the world applies them before its Box2D step; one added from a contact
// handler therefore acts in the next step.
void RigidBody::addForce(Vec2 f) {
    force_ += f;
    hasForce_ = true;
}

void RigidBody::addForceAtPosition(Vec2 f, Vec2 p) {
    force_ += f;
    Vec2 c = worldCenterOfMass();
    Vec2 r = p - c;
    // The lever arm is taken from the centre of mass at the time of the call. With r = (2,0) and f
    // = (0,3) the torque is 6, counter-clockwise.
    torque_ += r.x * f.y - r.y * f.x;
    hasForce_ = true;
}

void RigidBody::addTorque(float t) {
    torque_ += t;
    hasForce_ = true;
}

// Acts on the velocity at once and wakes the body. Before there is a body, impulses are summed and
// ensureBody delivers them.
void RigidBody::addImpulse(Vec2 i) {
    if (!body_) {
        pendingImpulse_ += i;
        return;
    }
    if (type_ != BodyType::Dynamic || takenOut_) return;
    body_->ApplyLinearImpulseToCenter(b2Vec2(i.x, i.y), true);
}

void RigidBody::addImpulseAtPosition(Vec2 i, Vec2 p) {
    if (!body_) {
        // The point is not kept while waiting, so the impulse later goes through the centre and
        // gives no spin.
        pendingImpulse_ += i;
        return;
    }
    if (type_ != BodyType::Dynamic || takenOut_) return;
    body_->ApplyLinearImpulse(b2Vec2(i.x, i.y), b2Vec2(p.x, p.y), true);
}

// Only stores the target for the next step; a later call before then replaces it.
void RigidBody::movePosition(Vec2 target) {
    if (!finite(target)) {
        log().error("physics: \"" + object().path() +
                    "\": movePosition to a position that is not a finite number is ignored");
        return;
    }
    moveTarget_ = target;
    hasMoveTarget_ = true;
}

void RigidBody::moveRotation(float deg) {
    if (!std::isfinite(deg)) {
        log().error("physics: \"" + object().path() +
                    "\": moveRotation to an angle that is not a finite number is ignored");
        return;
    }
    rotTarget_ = deg;
    hasRotTarget_ = true;
}

Vec2 RigidBody::position() const {
    // A body taken out no longer speaks for the object, so the object's own position is given.
    if (!body_ || takenOut_) return object().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float RigidBody::rotation() const {
    if (!body_ || takenOut_) return object().rotation();
    return body_->GetAngle() * kRad2Deg;
}

Vec2 RigidBody::worldCenterOfMass() const {
    if (!body_) return object().position().xy();
    b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
}

void RigidBody::setCanSleep(bool on) {
    canSleep_ = on;
    // Forbidding sleep also wakes the body in Box2D.
    if (body_) body_->SetSleepingAllowed(on);
}

bool RigidBody::isSleeping() const {
    return body_ && !body_->IsAwake();
}

void RigidBody::sleep() {
    // Box2D clears the velocity and forces of a body put to sleep, so it does not resume its
    // motion on waking.
    if (body_) body_->SetAwake(false);
}

void RigidBody::wakeUp() {
    if (body_) body_->SetAwake(true);
}

// A sleeping body still counts as simulated.
bool RigidBody::isSimulated() const {
    return body_ && !takenOut_ && body_->IsEnabled();
}

}  // namespace wl
