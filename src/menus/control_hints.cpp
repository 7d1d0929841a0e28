#include "menus/control_hints.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "run/i_game_manager.h"

namespace wl {

void ControlHints::describe(Describer<ControlHints>& d) {
    d.field("seconds", &ControlHints::seconds);
}

void ControlHints::onStart() {
    manager_ = scene().find<IGameManager>();
}

void ControlHints::onFrame() {
    if (!manager_ || !manager_->play) return;
    // Real seconds of driving: slow motion does not keep the hints up longer, a pause does.
    if (time().timeScale > 0) running_ += time().unscaledDeltaTime;
    if (running_ >= seconds || manager_->finish) object().setActive(false);
}

}  // namespace wl
