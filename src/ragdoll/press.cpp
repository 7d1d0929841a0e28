/*
 * Switches a slider joint's motor by two heights, with `_up` remembering which was crossed last.
 * Between them the motor keeps its state: at height 3 it is on if the block came down from 6, off
 * if it came up from -6.
 */
#include "ragdoll/press.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/slider_joint.h"
#include "engine/render/sprite.h"
#include "run/names.h"

namespace wl {

void Press::describe(Describer<Press>& d) {
    d.field("_up", &Press::_up);
}

void Press::onStart() {
    _slide = object().get<SliderJoint>();
    const Sprite* s = object().get<Sprite>();
    if (s && s->sprite.name == names::kPartHead)
        if (auto* rb = object().get<RigidBody>()) rb->setMass(rb->mass() * kHeadMassFactor);
}

void Press::onFrame() {
    const float y = object().localPosition().y;
    if (y > kUpper) _up = true;
    if (y < kLower) {
        // The stroke is over: the block's own sound (a press thump in our templates) marks it.
        if (_up)
            if (auto* a = object().get<AudioSource>(); a && a->clip) a->play();
        // Cleared after the sound test, so the sound plays once per stroke.
        _up = false;
        if (_slide) _slide->setUseMotor(false);
    } else if (_slide) {
        _slide->setUseMotor(_up);
    }
}

void Press::onDisable() {
    if (_slide) _slide->setUseMotor(false);
}

}  // namespace wl
