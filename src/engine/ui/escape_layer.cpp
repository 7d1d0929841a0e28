/*
 * Closes a layer through its own actions, or else by hiding its object.
 */
#include "engine/ui/escape_layer.h"

#include "engine/core/scene_object.h"

namespace wl {

void EscapeLayer::close() {
    if (onEscape.size() == 0) {
        object().setActive(false);
        return;
    }
    onEscape.invoke();
}

}  // namespace wl
