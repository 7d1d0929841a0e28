/*
 * Gives a component its way to the scene and services, and passes enabled changes and routines on
 * to the scene. The accessors follow object_ unchecked, so they need a component that already has
 * its object.
 */
#include "engine/core/component.h"

#include "engine/core/scene.h"

namespace wl {

Component::~Component() = default;

Scene& Component::scene() const { return object_->scene(); }
Services& Component::services() const { return object_->scene().services(); }
Time& Component::time() const { return services().time; }
Input& Component::input() const { return services().input; }
Prefs& Component::prefs() const { return *services().prefs; }
Log& Component::log() const { return services().log; }
Random& Component::random() const { return services().random; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Until the object is live only the flag changes.
    if (object_ && object_->live_) scene().componentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::startRoutine(Routine r) {
    Routine::Handle h = r.release();
    if (!h) return;
    if (h.done()) {
        // Copy the error out first: the promise dies with the routine's frame in destroy.
        auto err = h.promise().error;
        h.destroy();
        if (err) std::rethrow_exception(err);
        return;
    }
    scene().addRoutine(h, this);
}

void Component::stopAllRoutines() { scene().stopRoutines(this); }

}  // namespace wl
