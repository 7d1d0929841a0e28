#include "menus/escape_key.h"

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/escape_layer.h"

namespace wl {

EscapeLayer* EscapeKey::topmost() const {
    EscapeLayer* best = nullptr;
    auto consider = [&](Scene& s) {
        for (EscapeLayer* l : s.findAll<EscapeLayer>())
            if (l->enabled() && (!best || l->priority > best->priority)) best = l;
    };
    // Objects kept across loads lie on top of the scene: on a tie they go first.
    if (SceneManager* sm = services().scenes) consider(sm->persistent());
    consider(scene());
    return best;
}

void EscapeKey::press() {
    if (EscapeLayer* l = topmost())
        l->close();
    else
        whenNothingOpen.invoke();
}

void EscapeKey::onFrame() {
    if (input().escapePressed()) press();
}

}  // namespace wl
