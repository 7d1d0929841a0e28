#pragma once
// A flame emitter (the first particle effect on the torch or below it): burning steadily, dark, or,
// once its rhythm is started, burning `activeTime` and dark `pauseTime` seconds of game time in turn.
// Nothing in code starts the rhythm; the level does (a trigger calls Activate).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace wl {

class ParticleEffect;

class Torch : public Component {
    WL_COMPONENT(Torch)
  public:
    Torch() {
        wantHooks(0);
        wantEvents(0);
    }
    bool selfActive = false;  // burns from the start
    float activeTime = 2;     // seconds burning
    float pauseTime = 3;      // seconds dark
    bool active = false;      // in the burning phase of the rhythm
    Ref<ParticleEffect> particles;

    // The two phases of the rhythm; each starts the other when it is over.
    void Activate();
    void Deactivate();

    void onStart() override;

    static void describe(Describer<Torch>& d);

  private:
    Routine activateRoutine();
    Routine deactivateRoutine();
};

}  // namespace wl
