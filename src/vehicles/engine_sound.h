#pragma once
// A vehicle's running sound in two layers: the controller's own audio source (the base sound) and a
// second one (`_rev`, the same machine revved: more grit, a higher harmonic) blended in with speed, so
// speed is heard in the sound's colour and not only in the pitch. Both layers take the pitch the car
// controller computes (`_pitch`) and its mute; at `topSpeed` the rev layer is fully in and the base
// is down to a third.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigid_body.h"

namespace wl {

class carController;

class EngineSound : public Component {
    WL_COMPONENT(EngineSound)
  public:
    EngineSound() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    Ref<AudioSource> _rev;  // the revved layer
    float topSpeed = 25;    // units a second at which the rev layer is fully in
    float volume = 0.5f;    // both layers together at rest

    // How far the rev layer is in, 0..1, at this speed.
    float blendAt(float speed) const;

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<EngineSound>& d);

  private:
    Ref<carController> car_;
    Ref<AudioSource> base_;
    Ref<RigidBody> body_;
};

}  // namespace wl
