/*
 * Hands the address from the scene data to the platform's opener; a failed opening is logged with
 * the object's name.
 */
#include "services/link_button.h"

#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "platform/platform.h"

namespace wl {

void LinkButton::OnClick() {
    Platform* p = services().platform;
    if (!p || !p->opener) return;
    std::string err;
    if (!p->opener->open(URL, err))
        log().warning("LinkButton on \"" + object().name() + "\": cannot open \"" + URL + "\": " + err);
}

}  // namespace wl
