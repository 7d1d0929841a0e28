#include "engine/ui/frame_input.h"

#include "engine/core/scene_manager.h"
#include "engine/render/renderer.h"
#include "engine/ui/virtual_button.h"

namespace wl {

void feedFrameInput(SceneManager& scenes, Input& input, const FrameInput& f) {
    Scene& ui = scenes.active() ? *scenes.active() : scenes.persistent();
    setViewportSize(scenes.persistent(), f.screenWidth, f.screenHeight);
    if (Scene* s = scenes.active()) setViewportSize(*s, f.screenWidth, f.screenHeight);
    input.beginFeed();
    for (std::string_view b : f.held) input.setDown(b);
    input.addHorizontal(f.horizontal);
    if (f.escape) input.pressEscape();
    input.setTouches(f.touches);
    // Also tells the canvases of both scenes the screen size.
    feedVirtualButtons(ui, input, f.screenWidth, f.screenHeight);
    input.endFeed();
}

}  // namespace wl
