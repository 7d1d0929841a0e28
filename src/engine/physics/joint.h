#pragma once
// The base of every joint. A joint sits on an object with a RigidBody and ties that body to
// `connectedBody`, or to the world when there is none. Anchors are in the own object's local space
// and in the connected object's local space (world space when tied to the world); by default the
// connected anchor is worked out so both meet where the joint is created. Enabling and disabling
// the component adds and removes the joint; changing the connected body at run time rebuilds it.
// A connected body that is removed leaves the joint idle (it does not pin the body to the world).
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigid_body.h"

class b2Body;
class b2Joint;
class b2World;

namespace wl {

class PhysicsWorld;

// Motor of a hinge or wheel: speed in degrees per second (for a slider: units per second) and the
// largest torque (for a slider: force) it may use.
struct JointMotor {
    float motorSpeed = 0;
    float maxMotorTorque = 10000;
    bool operator==(const JointMotor&) const = default;
};

// Angle limits in degrees, relative to the angle between the bodies when the joint was made.
struct AngleLimits {
    float lower = 0, upper = 359;
    bool operator==(const AngleLimits&) const = default;
};

// Translation limits along a slider's axis, in world units.
struct TranslationLimits {
    float lower = 0, upper = 0;
    bool operator==(const TranslationLimits&) const = default;
};

// In data: {"motorSpeed": s, "maxMotorTorque": t}.
template <>
struct FieldCodec<JointMotor> {
    static constexpr const char* kind =
        "a motor {\"motorSpeed\": degrees per second, \"maxMotorTorque\": torque}";
    static bool read(JointMotor& f, const JsonValue& v, BindContext& ctx);
};
// In data: [lower, upper] or {"lower": a, "upper": b}.
template <>
struct FieldCodec<AngleLimits> {
    static constexpr const char* kind = "angle limits [lower, upper] in degrees";
    static bool read(AngleLimits& f, const JsonValue& v, BindContext& ctx);
};
template <>
struct FieldCodec<TranslationLimits> {
    static constexpr const char* kind = "translation limits [lower, upper]";
    static bool read(TranslationLimits& f, const JsonValue& v, BindContext& ctx);
};

class Joint : public Component {
  public:
    Joint();
    ~Joint() override;
    int createOrder() const override { return -1; }

    RigidBody* connectedBody() const { return connected_.get(); }
    // Null ties the joint to the world.
    void setConnectedBody(RigidBody* body);
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a);
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 a);  // also switches autoConfigureConnectedAnchor off
    bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool on);
    bool enableCollision() const { return enableCollision_; }  // the two bodies still collide
    void setEnableCollision(bool on);

    // The body on the joint's own object.
    RigidBody* attachedBody() const;
    // True while the joint acts in the world.
    bool isJoined() const { return joint_ != nullptr; }
    Vec2 reactionForce() const;
    float reactionTorque() const;
    b2Joint* b2joint() const { return joint_; }

    // Rebuilds the Box2D joint from the current settings (bodies, anchors).
    void rebuild();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onRemove() override;

  protected:
    struct Frame {
        b2World* world = nullptr;
        b2Body* own = nullptr;    // the own object's body
        b2Body* other = nullptr;  // the connected body, or the world's ground body
        Vec2 ownAnchor;           // world positions of the two anchors at creation
        Vec2 otherAnchor;
        Vec2 ownLocal;  // the anchors in their bodies' frames (world for the world)
        Vec2 otherLocal;
        float ownAngle = 0;  // the bodies' angles in radians (0 for the world)
        float otherAngle = 0;
        bool collide = false;
        bool toWorld = false;
    };
    // Makes the Box2D joint, or logs through fail() and returns null when the settings are unfit.
    virtual b2Joint* createJoint(const Frame& f) = 0;
    void fail(std::string_view what) const;
    // Derived setters call this when a setting needs the joint made again.
    void settingsChanged();
    // Motor settings reach Box2D once, just before the next step: a motor switched on and off again
    // within a frame (a controller resetting it every frame) does not wake the bodies, as Box2D
    // wakes them on every change it is given.
    void motorChanged();
    virtual void applyMotor() {}

    template <class T>
    static void describeJoint(Describer<T>& d) {
        d.field("connectedBody", static_cast<Ref<RigidBody> T::*>(&Joint::connected_))
            .field("anchor", static_cast<Vec2 T::*>(&Joint::anchor_))
            .field("connectedAnchor", static_cast<Vec2 T::*>(&Joint::connectedAnchor_))
            .field("autoConfigureConnectedAnchor", static_cast<bool T::*>(&Joint::autoConnectedAnchor_))
            .field("enableCollision", static_cast<bool T::*>(&Joint::enableCollision_));
    }

    b2Joint* joint_ = nullptr;

  private:
    friend class PhysicsWorld;
    friend class RigidBody;
    bool tryBuild();
    void destroyJoint();
    void lostJoint();  // Box2D destroyed it along with a body

    Ref<RigidBody> connected_;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConnectedAnchor_ = true;
    bool enableCollision_ = false;
    bool hadConnected_ = false;  // a connected body was set (and may since have gone)
    bool motorQueued_ = false;
    bool pending_ = false;       // waiting for a body to exist
    bool reportedNoBody_ = false;
    PhysicsWorld* world_ = nullptr;
    uint32_t serial_ = 0;
};

// A joint with a motor: hinge, wheel, slider. The stored motor stays as written while it is off.
class MotoredJoint : public Joint {
  public:
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    JointMotor motor() const { return motor_; }
    // Writing the motor also switches it on. A speed or strength that is not a finite number, or a
    // negative strength, is refused with a log error (the motor stays as it was).
    void setMotor(JointMotor m);

  protected:
    template <class T>
    static void describeMotor(Describer<T>& d) {
        d.field("useMotor", static_cast<bool T::*>(&MotoredJoint::useMotor_))
            .field("motor", static_cast<JointMotor T::*>(&MotoredJoint::motor_));
    }
    // What the motor's maxMotorTorque is for this joint, in messages: "torque" or "force".
    virtual const char* motorStrength() const { return "torque"; }

    bool useMotor_ = false;
    JointMotor motor_;
};

}  // namespace wl
