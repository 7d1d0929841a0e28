#include "presentation/interval_actions.h"

#include "engine/core/time.h"

namespace wl {

void IntervalActions::onFrame() {
    if (repeats > 0 && done_ >= repeats) return;
    until_ -= time().deltaTime;
    if (until_ > 0) return;
    // A very short interval still waits a frame between runs.
    until_ += interval > 0 ? interval : 0;
    if (until_ <= 0) until_ = interval > 0 ? interval : 1e-6f;
    ++done_;
    onTick.invoke();
}

}  // namespace wl
