/*
 * Feeds touches into the input as button presses. Each feed gives the canvases the screen size
 * first, then hit-tests the touches that have not ended and sets down the name of the button
 * found, which held reads back.
 */
#include "engine/ui/virtual_button.h"

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas.h"

namespace wl {

bool VirtualButton::held() const {
    return input().held(buttonName);
}

void setUiScreenSize(Scene& scene, int width, int height) {
    auto set = [&](Scene& s) {
        for (Canvas* c : s.findAll<Canvas>()) {
            c->screenWidth = width;
            c->screenHeight = height;
        }
    };
    set(scene);
    if (SceneManager* sm = scene.services().scenes; sm && &sm->persistent() != &scene) set(sm->persistent());
}

void feedVirtualButtons(Scene& scene, Input& input, int width, int height) {
    setUiScreenSize(scene, width, height);
    for (const Touch& t : input.touches()) {
        if (t.phase == Touch::Phase::Ended) continue;
        // The y axis is flipped for the hit test: at height 720 a touch at y 100 is tested at 620.
        UiHit h = uiHitTest(scene, {t.position.x, float(height) - t.position.y}, width, height);
        if (!h.handler) continue;
        VirtualButton* vb = h.handler->get<VirtualButton>();
        if (vb && vb->enabled() && vb->interactable && !vb->buttonName.empty()) input.setDown(vb->buttonName);
    }
}

}  // namespace wl
