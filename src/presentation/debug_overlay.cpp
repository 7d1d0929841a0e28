/*
 * Keeps the panel in step with `shown` and feeds the frame counter, even while hidden, so the rate
 * is current when the overlay opens.
 */
#include "presentation/debug_overlay.h"

#include "engine/core/time.h"

namespace wl {

void DebugOverlay::show(bool on) {
    shown = on;
    if (_panel) _panel->setActive(on);
    shownChanged(on);
}

void DebugOverlay::onStart() {
    button_ = input().button(kButton);
    show(shown);
}

void DebugOverlay::onFrame() {
    if (input().pressed(button_)) Toggle();
    counter_.frame(time().unscaledDeltaTime);
    if (shown && _fps) _fps->setText(counter_.text());
}

}  // namespace wl
