/*
 * Drives the player's vehicle from the buttons, once per frame. Each frame first updates air time
 * and engine pitch, then handles the turn button, the nitro push and the motors, and last applies
 * the state of the run. That order matters: the turn button relies on the flight flag just
 * computed, and the final step sees a run started in the same frame. Physics events feed the
 * ground flag, the nitro pads and the finish in between. The game manager holds the shared play
 * and finish flags and receives the air time.
 */
#include "vehicles/car_controller.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "run/camera_follow.h"
#include "run/finish_flow.h"
#include "services/ad_empty.h"
#include "run/i_game_manager.h"
#include "run/names.h"
#include "run/pref_keys.h"
#include "run/transport_manager.h"
#include "vehicles/nitro.h"

namespace wl {

void carController::describe(Describer<carController>& d) {
    d.field("frontwheel", &carController::frontwheel)
        .field("backwheel", &carController::backwheel)
        .field("motorFront", &carController::motorFront)
        .field("motorBack", &carController::motorBack)
        .field("speedF", &carController::speedF)
        .field("speedB", &carController::speedB)
        .field("torqueF", &carController::torqueF)
        .field("torqueB", &carController::torqueB)
        .field("stepSpeed", &carController::stepSpeed)
        .field("curSpeed", &carController::curSpeed)
        .field("TractionFront", &carController::TractionFront)
        .field("TractionBack", &carController::TractionBack)
        .field("isFire", &carController::isFire)
        .field("isNitro", &carController::isNitro)
        .field("isFly", &carController::isFly)
        .field("_onGround", &carController::_onGround)
        .field("touchGround", &carController::touchGround)
        .field("_pitch", &carController::_pitch)
        .field("tmpTimer", &carController::tmpTimer);
    d.method("Finish", &carController::Finish);
}

void carController::onStart() {
    // The sensors are the vehicle's, not the body's: look from the vehicle root down.
    _chassis.clear();
    // A controller on an object without a parent searches from itself.
    SceneObject* root = object().parent() ? object().parent() : &object();
    for (ChassisConnect* c : root->getAllInChildren<ChassisConnect>()) _chassis.emplace_back(c);
    if (_chassis.size() < 2)
        log().error("carController on " + object().path() +
                    ": needs two ground sensors (ChassisConnect) under " + root->path() + ", found " +
                    std::to_string(_chassis.size()) + "; the missing ones read as off the ground");
    _body = object().get<RigidBody>();
    if (!_body) log().error("carController on " + object().path() + ": no RigidBody on its object");
    _audio = object().get<AudioSource>();
    if (_audio) _audio->volume = kAudioVolume;
    _iManager = scene().find<IGameManager>();
    if (!frontwheel || !backwheel)
        log().error("carController on " + object().path() + ": frontwheel and backwheel must both be set");

    jump_ = input().button(names::kButtonJump);
    brake_ = input().button(names::kButtonBrake);
    boom_ = input().button(names::kButtonBoom);
    turn_ = input().button(names::kButtonTurn);
}

void carController::onEnable() {
    // A replacement vehicle takes the camera over as it is enabled, so the camera does not keep
    // following the one it replaced.
    if (CameraFollow* follow = scene().find<CameraFollow>()) follow->target = &object();
}

void carController::onContactBegin(const Contact& c) {
    if (c.otherObject && c.otherObject->layer() == names::kLayerGround) _onGround = true;
}

void carController::onContactEnd(const Contact& c) {
    if (c.otherObject && c.otherObject->layer() == names::kLayerGround) _onGround = false;
}

void carController::onTriggerBegin(Collider& other) {
    if (other.object().tag() == names::kTagFinish) Finish();
}

void carController::onTriggerStay(Collider& other) {
    if (other.object().tag() != names::kTagNitro || !_body) return;
    // Multiplying by the mass cancels it out again: a pad of speed 30 accelerates a light and a
    // heavy vehicle alike, by 30 units per second squared, for as long as they overlap.
    if (Nitro* pad = other.object().get<Nitro>()) _body->addForce(Vec2{1, 0} * (pad->speed * _body->mass()));
}

void carController::Finish() {
    runFinish(scene(), AdEmpty::finishInterstitial);
}

bool carController::sensorOnGround(size_t i) const {
    // A missing or removed sensor counts as off the ground, so the callers need no check of their
    // own.
    return i < _chassis.size() && _chassis[i] && _chassis[i]->_onGround;
}

// Compares with the place where the count began, not with the last frame, so slow creeping still
// counts as movement: 0.03 units a frame passes 0.1 on the fourth frame and starts the count again
// from there.
bool carController::restingStill() {
    if (!_body) return false;
    const Vec2 p = _body->position();
    const float a = _body->rotation();
    if (!stillKnown_ || (p - stillAt_).length() > kStillDistance || std::fabs(a - stillAngle_) > kStillDegrees) {
        stillKnown_ = true;
        stillAt_ = p;
        stillAngle_ = a;
        stillTime_ = 0;
        return false;
    }
    stillTime_ += time().deltaTime;
    return stillTime_ >= kStillSeconds;
}

// Needs the game manager, which onFrame checks before calling.
void carController::airTime() {
    IGameManager& gm = *_iManager;
    const bool s0 = sensorOnGround(0), s1 = sensorOnGround(1);
    // Both sensors down while the body itself is off the ground means the vehicle stands on its
    // wheels.
    if (!_onGround && s0 && s1) touchGround = true;
    // Lying still on a crate, a prop or its own rider is not flight, though nothing there is ground.
    const bool still = restingStill();
    if (gm.play && !gm.finish) {
        if (_onGround || s0 || s1 || still) {
            isFly = false;
            tmpTimer = 0;
        } else {
            isFly = true;
            // Until the vehicle has stood on its wheels once, the timer stays at 0, so the drop at
            // the start scores nothing.
            if (touchGround) tmpTimer += time().deltaTime;
            // The grace period itself is not credited afterwards: a flight of 2 s adds about 1.5 s
            // to flyTime.
            if (tmpTimer > kAirGrace) gm.flyTime += time().deltaTime;
        }
    }
    if (gm.finish && _audio) _audio->mute = true;
}

void carController::enginePitch() {
    const float sqrSpeed = _body ? _body->velocity().sqrLength() : 0.0f;
    // At normal time scale a speed of 50 gives 1 + 0.0001 * 2500 = 1.25, and from 100 upwards the
    // pitch stays at 2. A time scale of 0 would give 0, which the lower limit lifts to 0.1.
    _pitch = clampf(time().timeScale * (1 + kPitchPerSqrSpeed * sqrSpeed), kMinPitch, kMaxPitch);
    _audio->pitch = _pitch;
}

void carController::turnUpright() {
    TransportManager* transport = scene().find<TransportManager>();
    if (!transport) return;
    // The position is taken before the swap, because the new vehicle is placed by it.
    const Vec2 at = _body ? _body->position() : object().position().xy();
    // This vehicle, controller included, is removed by the call (at the end of the frame).
    transport->AddCarPose(prefs().get(keys::curPlayer));
    // curCar is read after the call to find the replacement; one wrecked at (12, 3) is followed by
    // one at (12, 8), with its own depth kept.
    if (SceneObject* fresh = transport->curCar.get()) {
        const Vec3 p = fresh->position();
        fresh->setPosition(Vec3{at.x, at.y + kTurnLift, p.z});
    }
}

void carController::accelerateWheel(JointMotor& m, WheelJoint& joint, float bound, float step) {
    if (curSpeed < bound) {
        // curSpeed is shared by both wheels and added to a motor speed that keeps its earlier
        // value, so the motor speed falls faster each time. From zero with step 10 and both wheels
        // driven, the front gets -10 and the back -20 in the first frame, then -40 and -60 in the
        // second. Once curSpeed reaches the bound, the motor is left at its last command.
        curSpeed += step;
        m.motorSpeed -= curSpeed;
        m.maxMotorTorque = torqueF;
        joint.setMotor(m);
    }
}

// Both wheel references must be set; onFrame returns earlier when one is missing. The front goes
// first and so gets the smaller share of the ramp.
void carController::accelerate(float bound, float step) {
    if (TractionFront) accelerateWheel(motorFront, *frontwheel, bound, step);
    if (TractionBack) accelerateWheel(motorBack, *backwheel, bound, step);
}

void carController::brake() {
    if (TractionFront) {
        // Replaces the whole motor, so the speed built up under gas is dropped at once instead of
        // being ramped down. Wheels without traction are not braked.
        motorFront = JointMotor{-speedB, torqueB};
        frontwheel->setMotor(motorFront);
    }
    if (TractionBack) {
        motorBack = JointMotor{-speedB, torqueB};
        backwheel->setMotor(motorBack);
    }
}

// Runs at the end of the frame: the frame of the first gas or brake already finds play set and
// frees the body, while before the start any motor command given above is wiped.
void carController::runState() {
    if (_iManager->play) {
        if (isFire && _iManager->_btnFire) _iManager->_btnFire->setActive(true);
        if (_body) _body->clearConstraints();
        return;
    }
    curSpeed = 0;
    motorBack = JointMotor{0, 0};
    backwheel->setMotor(motorBack);
    motorFront = JointMotor{0, 0};
    frontwheel->setMotor(motorFront);
    // Switched off after setMotor, so the motors end the frame unused whatever setting them does.
    backwheel->setUseMotor(false);
    frontwheel->setUseMotor(false);
    // Pinned sideways until the run starts; it may still settle, fall and turn.
    if (_body) _body->setConstraints(true, false, false);
}

void carController::onFrame() {
    if (_iManager) airTime();
    if (_audio) enginePitch();
    // Not allowed in flight. The rest of this frame still runs on the old vehicle, which goes at
    // the end of it.
    if (input().pressed(turn_) && !isFly) turnUpright();
    if (!frontwheel || !backwheel) return;

    if (input().pressed(boom_) && isNitro && _body) {
        const float a = _body->rotation() * kDeg2Rad;
        // The push follows the body's own facing: at 90 degrees it is (0, 1000), straight up. It
        // comes on the press alone, while holding the button feeds the ramp below.
        _body->addForce(Vec2{std::cos(a), std::sin(a)} * kNitroKick);
    }

    // Without a game manager there is no run to start: the controls stop where they would start it.
    if (input().held(jump_)) {
        if (!_iManager) return;
        _iManager->play = true;
        accelerate(speedF, stepSpeed);
    } else if (input().held(brake_)) {
        if (!_iManager) return;
        _iManager->play = true;
        brake();
    } else if (!input().held(boom_)) {
        // The ramp starts over at the next press, but the motor copies keep their last speed and
        // are pulled down further from there.
        curSpeed = 0;
        backwheel->setUseMotor(false);
        frontwheel->setUseMotor(false);
    } else if (isNitro) {
        // Nitro does not start the run: before it, the state below zeroes the motors again.
        accelerate(speedF + kNitroBoundExtra, kNitroStep);
    }

    if (_iManager) runState();
}

}  // namespace wl
