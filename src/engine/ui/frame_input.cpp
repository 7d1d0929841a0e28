/*
 * Brings the persistent and the active scene to the frame's screen size, then feeds one frame of
 * input between beginFeed and endFeed. The layout comes first because the touches are matched to
 * on-screen buttons at that size.
 */
#include "engine/ui/frame_input.h"

#include "engine/core/scene_manager.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/virtual_button.h"

namespace wl {

void FrameFeed::layOut(Scene& scene, Laid& laid, int width, int height) {
    if (laid.stamp == scene.changeStamp() && laid.width == width && laid.height == height) return;
    setViewportSize(scene, width, height);
    for (Canvas* c : scene.findAll<Canvas>()) {
        c->screenWidth = width;
        c->screenHeight = height;
    }
    // The stamp is read again after the work, so a change of stamp that this layout itself causes
    // does not start another one next frame.
    laid = {scene.changeStamp(), width, height};
}

void FrameFeed::operator()(SceneManager& scenes, Input& input, const FrameInput& f) {
    layOut(scenes.persistent(), persistent_, f.screenWidth, f.screenHeight);
    if (Scene* s = scenes.active()) layOut(*s, active_, f.screenWidth, f.screenHeight);
    input.beginFeed();
    for (std::string_view b : f.held) input.setDown(b);
    input.addHorizontal(f.horizontal);
    if (f.escape) input.pressEscape();
    input.setTouches(f.touches);
    if (!f.touches.empty())
        feedVirtualButtons(scenes.active() ? *scenes.active() : scenes.persistent(), input, f.screenWidth,
                           f.screenHeight);
    input.endFeed();
}

}  // namespace wl
