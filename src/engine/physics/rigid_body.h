#pragma once
// A body the physics world moves: dynamic, kinematic or static. Its object follows it; moving the
// object (or an ancestor) in code teleports the body at the next step. Colliders on its object and
// on descendants without a body of their own are its shapes.
//
// Units: world units, seconds, degrees (rotations and angular velocities), counter-clockwise positive.
#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

class b2Body;
class b2Joint;

namespace wl {

class PhysicsWorld;
class Collider;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

// In data: "dynamic", "kinematic" or "static".
template <>
struct FieldCodec<BodyType> {
    static constexpr const char* kind = "a body type \"dynamic\", \"kinematic\" or \"static\"";
    static bool read(BodyType& f, const JsonValue& v, BindContext& ctx);
};

class RigidBody : public Component {
    WL_COMPONENT(RigidBody)
  public:
    RigidBody();
    ~RigidBody() override;
    int createOrder() const override { return -1; }

    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType t);
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    // Kinematic on: the body stops (velocities zeroed) and no longer reacts to forces or gravity.
    // Off: dynamic again. Static bodies are left alone.
    void setKinematic(bool on);

    float mass() const { return mass_; }
    void setMass(float m);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s);
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float d);
    float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float d);
    bool continuous() const { return continuous_; }  // swept collision for fast bodies (bullets)
    void setContinuous(bool on);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degPerSecond);
    // Velocity of the body's material at a world point.
    Vec2 pointVelocity(Vec2 worldPoint) const;

    // Constraints. Freezing the horizontal position pins x where the body is (it may still fall
    // and turn); clearing every constraint frees it again.
    bool freezePositionX() const { return freezeX_; }
    bool freezePositionY() const { return freezeY_; }
    bool freezeRotation() const { return freezeRot_; }
    void setFreezePositionX(bool on);
    void setFreezePositionY(bool on);
    void setFreezeRotation(bool on);
    void setConstraints(bool freezeX, bool freezeY, bool freezeRotation);
    void clearConstraints() { setConstraints(false, false, false); }

    // Forces act during the next physics step only (then they are cleared), in world units.
    void addForce(Vec2 force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint);
    void addTorque(float torque);
    // Impulses change the velocity at once.
    void addImpulse(Vec2 impulse);
    void addImpulseAtPosition(Vec2 impulse, Vec2 worldPoint);

    // Carried out at the next physics step: the body travels there during that step (colliding on
    // the way), then keeps the velocity it had.
    void movePosition(Vec2 target);
    void moveRotation(float deg);

    // The body's pose (its object's, while the body is out of the simulation).
    Vec2 position() const;
    float rotation() const;  // degrees
    Vec2 worldCenterOfMass() const;

    bool canSleep() const { return canSleep_; }
    void setCanSleep(bool on);
    // May be put to sleep with the bodies it touches or is jointed to once nearly all of them have
    // stayed put for a while, even though one of them still shakes (see PhysicsWorld): for loose
    // ragdolls, whose piles would otherwise never sleep.
    bool groupSleep() const { return groupSleep_; }
    void setGroupSleep(bool on) { groupSleep_ = on; }
    bool isSleeping() const;
    void sleep();
    void wakeUp();

    // In the simulation: created, enabled, active and not taken out for non-finite values.
    bool isSimulated() const;
    // Box2D's body (null until created); for the physics layer and its benchmark.
    b2Body* b2body() const { return body_; }

    static void describe(Describer<RigidBody>& d);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onRemove() override;

  private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class Joint;

    // Creates the Box2D body now if it can (colliders and joints created earlier in the same pass ask).
    bool ensureBody();
    void applyMass();
    void measureShapes();
    void applyType();
    void rebuildConstraint();
    void destroyConstraint();

    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    bool continuous_ = false;
    bool canSleep_ = true;
    bool groupSleep_ = false;
    bool freezeX_ = false, freezeY_ = false, freezeRot_ = false;
    Vec2 initialVelocity_;
    float initialAngularVelocity_ = 0;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    b2Joint* constraint_ = nullptr;  // holds a frozen axis
    bool gone_ = false;              // being removed: colliders look past it
    bool takenOut_ = false;          // non-finite values: out of the simulation for good
    uint32_t seenMoves_ = 0;         // the object's code-move counter when last synchronised
    int depth_ = 0;                  // object depth, for writing poses parents first
    uint32_t serial_ = 0;            // creation order, for deterministic lists
    // Pending work for the next step.
    Vec2 force_;
    float torque_ = 0;
    bool hasForce_ = false;
    bool hasMoveTarget_ = false, hasRotTarget_ = false;
    Vec2 moveTarget_;
    float rotTarget_ = 0;
    Vec2 savedVelocity_;
    float savedAngular_ = 0;
    Vec2 pendingImpulse_;  // impulses before the body exists
    // Last pose written to the object (skip objects of bodies that did not move).
    float lastX_ = 0, lastY_ = 0, lastAngle_ = 0;
    // The thinnest solid shape's thickness and how far the shapes reach from the centre of mass (0
    // without solid shapes): whether one step could carry the body through something.
    float thinnest_ = 0, reach_ = 0;
    // How far turning about the centre of mass can carry any shape: a wheel spinning in place
    // sweeps nothing, whatever its rim's speed.
    float turnReach_ = 0;
    float pushSpeed_ = 0;  // what this step's force adds to the speed
    bool poseWritten_ = false;
    bool wrote_ = false;             // pose written in the current step
    RigidBody* ancestor_ = nullptr;  // nearest body above this one (its moves move this object)
    // Group sleep: where the body was when it last moved off, for how long it has stayed within
    // reach of there, and its group in the current step (-1: not in one).
    float stillX_ = 0, stillY_ = 0, stillAngle_ = 0, stillFor_ = -1;
    int group_ = -1;
    void takeOut(const char* why);
};

}  // namespace wl
