#include "menus/control_hints.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "run/i_game_manager.h"
#include "run/transport_manager.h"
#include "vehicles/car_controller.h"

namespace wl {

void ControlHints::describe(Describer<ControlHints>& d) {
    d.field("seconds", &ControlHints::seconds).field("_nitro", &ControlHints::_nitro).field("_fire", &ControlHints::_fire);
}

void ControlHints::onStart() {
    manager_ = scene().find<IGameManager>();
}

void ControlHints::onFrame() {
    // The vehicle spawned last: the one being replaced still stands until the end of the frame.
    const carController* car = nullptr;
    if (auto* tm = scene().find<TransportManager>(); tm && tm->curCar) car = tm->curCar->getInChildren<carController>();
    if (_nitro) _nitro->setActive(car && car->isNitro);
    if (_fire) _fire->setActive(car && car->isFire);
    if (!manager_ || !manager_->play) return;
    // Real seconds of driving: slow motion does not keep the hints up longer, a pause does.
    if (time().timeScale > 0) running_ += time().unscaledDeltaTime;
    if (running_ >= seconds || manager_->finish) object().setActive(false);
}

}  // namespace wl
