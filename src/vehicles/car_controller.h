#pragma once
// The player's vehicle: turns the gas, brake and nitro buttons into wheel-motor commands, starts the
// run on the first gas or brake, keeps the vehicle pinned sideways until then, counts air time,
// puts the vehicle back on its wheels, drives the engine pitch and ends the run at the finish line.
// Sits on the vehicle's main body, a child of the vehicle root.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_joint.h"
#include "vehicles/chassis_connect.h"

namespace wl {

class IGameManager;

class carController : public Component {
    WL_COMPONENT(carController)
  public:
    Ref<WheelJoint> frontwheel, backwheel;
    // Our own copy of each wheel's motor: only the rules below change it, never read back.
    JointMotor motorFront{0, 0}, motorBack{0, 0};
    float speedF = 0;     // bound of the acceleration ramp
    float speedB = 0;     // brake motor speed, applied as -speedB
    float torqueF = 0;    // torque while accelerating and under nitro
    float torqueB = 0;    // torque while braking
    float stepSpeed = 0;  // ramp growth per driven wheel per frame
    float curSpeed = 0;
    bool TractionFront = true, TractionBack = true;
    Ref<RigidBody> _body;
    Ref<AudioSource> _audio;
    Ref<IGameManager> _iManager;
    bool isFire = false;
    bool isNitro = false;
    bool isFly = false;
    std::vector<Ref<ChassisConnect>> _chassis;
    bool _onGround = false;
    bool touchGround = false;  // has stood on its wheels once; never cleared
    float _pitch = 1;
    float tmpTimer = 0;  // seconds continuously in the air, counted after touchGround

    static constexpr float kAirGrace = 0.5f;         // seconds in the air before they score
    static constexpr float kTurnLift = 5;            // a fresh vehicle appears this high above
    static constexpr float kNitroKick = 1000;        // one-frame push of "Boom"
    static constexpr float kNitroBoundExtra = 2000;  // nitro ramps this far past speedF
    static constexpr float kNitroStep = 100;         // nitro ramp growth per driven wheel per frame
    static constexpr float kPitchPerSqrSpeed = 0.0001f;
    static constexpr float kMinPitch = 0.1f, kMaxPitch = 2;
    static constexpr float kAudioVolume = 0.5f;
    // A vehicle that has stayed within this distance (and turn) of one place for this long is lying
    // on something, whatever it is, and not flying.
    static constexpr float kStillDistance = 0.1f, kStillDegrees = 3, kStillSeconds = 1;

    // Ends the run; only the first call in a scene does anything.
    void Finish();

    void onStart() override;
    void onEnable() override;
    void onFrame() override;
    void onContactBegin(const Contact& c) override;
    void onContactEnd(const Contact& c) override;
    void onTriggerBegin(Collider& other) override;
    void onTriggerStay(Collider& other) override;

    static void describe(Describer<carController>& d);

  private:
    bool sensorOnGround(size_t i) const;
    void airTime();
    void enginePitch();
    void turnUpright();
    // Gas and nitro: ramp curSpeed up to `bound` by `step` per driven wheel and pull each driven
    // motor down by it.
    void accelerate(float bound, float step);
    void accelerateWheel(JointMotor& m, WheelJoint& joint, float bound, float step);
    void brake();
    void runState();

    // Whether the body has stayed put for kStillSeconds (measured from where it last moved).
    bool restingStill();

    Input::ButtonId jump_ = -1, brake_ = -1, boom_ = -1, turn_ = -1;
    Vec2 stillAt_;
    float stillAngle_ = 0, stillTime_ = 0;
    bool stillKnown_ = false;
};

}  // namespace wl
