#pragma once
// Dust from a wheel: a copy of `pref` (a particle effect, not parented to the vehicle) that sits where
// the wheel last touched the ground (layer 11) and runs faster the faster the wheel goes: 0.05 x its
// squared speed, so a wheel at rest freezes its dust and one at speed 10 runs it five times faster.
// The copy goes a moment after the wheel does (a vehicle put back on its wheels leaves no dust behind
// for good).
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_effect.h"

namespace wl {

class WheelEffects : public Component {
    WL_COMPONENT(WheelEffects)
  public:
    WheelEffects() {
        wantHooks(kFrame);
        wantEvents(kContactStay);
    }
    TemplateRef pref;               // the dust effect
    Ref<ParticleEffect> _p_system;  // the copy's effect
    float speed = 0;                // the wheel's squared speed, this frame
    Ref<RigidBody> _body;           // the wheel's body
    Ref<SceneObject> go;            // the copy of pref
    float _min = 0;                 // the dust's simulation speed

    static constexpr float kRate = 0.05f;
    static constexpr float kLinger = 1;  // seconds the copy outlives the wheel

    void onStart() override;
    void onFrame() override;
    void onContactStay(const Contact& c) override;
    void onRemove() override;

    static void describe(Describer<WheelEffects>& d);
};

}  // namespace wl
