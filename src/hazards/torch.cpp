/*
 * Two routines hand over to each other: one plays the particles and waits, the other stops them
 * and waits, so a single call to either starts an endless on and off cycle.
 */
#include "hazards/torch.h"

#include "engine/core/scene_object.h"
#include "engine/render/particle_effect.h"

namespace wl {

void Torch::describe(Describer<Torch>& d) {
    d.field("selfActive", &Torch::selfActive)
        .field("activeTime", &Torch::activeTime)
        .field("pauseTime", &Torch::pauseTime)
        .field("active", &Torch::active);
    d.method("Activate", &Torch::Activate).method("Deactivate", &Torch::Deactivate);
}

void Torch::onStart() {
    particles = object().getInChildren<ParticleEffect>(true);
    if (!particles) return;
    // Sets only the particles; the cycle waits for a call to Activate or Deactivate.
    if (selfActive)
        particles->play();
    else
        particles->stop();
}

void Torch::Activate() {
    startRoutine(activateRoutine());
}

void Torch::Deactivate() {
    startRoutine(deactivateRoutine());
}

Routine Torch::activateRoutine() {
    if (particles) particles->play();
    active = true;
    co_await wait(activeTime);
    Deactivate();
}

Routine Torch::deactivateRoutine() {
    if (particles) particles->stop();
    active = false;
    co_await wait(pauseTime);
    // Deactivating is thus a pause: with `activeTime` 2 and `pauseTime` 3 the torch relights every
    // 5 seconds.
    Activate();
}

}  // namespace wl
