/*
 * Turns its object each frame by rate times elapsed time: 0.02 seconds gives -5 degrees.
 */
#include "vehicles/lopasti.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace wl {

void Lopasti::onStart() {
    body_ = object().get<RigidBody>();
}

void Lopasti::onFrame() {
    object().setLocalRotation(object().localRotation() + kDegreesPerSecond * time().deltaTime);
}

}  // namespace wl
