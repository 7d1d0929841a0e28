#include "menus/control_hints.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "run/i_game_manager.h"

namespace wl {

void ControlHints::describe(Describer<ControlHints>& d) { d.field("seconds", &ControlHints::seconds); }

void ControlHints::onStart() { manager_ = scene().find<IGameManager>(); }

void ControlHints::onFrame() {
    if (!manager_ || !manager_->play) return;
    running_ += time().deltaTime;
    if (running_ >= seconds || manager_->finish) object().setActive(false);
}

}  // namespace wl
