#pragma once
// Everything that reaches the game from outside in one frame: its time step, the buttons held (keys,
// gamepad, a script, a recording), the "Horizontal" axis, Escape, the touches, and the size of the
// screen it is shown on. A window, a headless run, a replay, a test and a benchmark each build one
// of these per frame and hand it over whole, so they all feed the game the same way.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/input.h"

namespace wl {

class Scene;
class SceneManager;

inline constexpr int kDefaultScreenWidth = 1280, kDefaultScreenHeight = 720;

struct FrameInput {
    float dt = 1.0f / 60.0f;              // real seconds of this frame
    std::vector<std::string_view> held;   // buttons down (names must outlive the frame call)
    float horizontal = 0;                 // the "Horizontal" axis, -1..1
    bool escape = false;                  // Escape pressed in this frame
    std::vector<Touch> touches;           // screen pixels, origin bottom-left
    // Cameras and canvases lay out for it, so it decides which control a touch lands on.
    int screenWidth = kDefaultScreenWidth, screenHeight = kDefaultScreenHeight;
};

// Feeds each frame's input into the game: gives the active scene and the objects kept across loads
// the frame's screen size (their cameras and canvases), then feeds `input`: begin, the held
// buttons, the axis, Escape, the touches, the on-screen buttons under the touches, end.
// It remembers the size each scene was last given and lays a scene out again only when the size or
// the scene changed (Scene::changeStamp), so an unchanged screen costs nothing per frame.
class FrameFeed {
public:
    void operator()(SceneManager& scenes, Input& input, const FrameInput& f);

private:
    struct Laid {
        uint64_t stamp = 0;  // the scene's change stamp when it was laid out (0: never)
        int width = 0, height = 0;
    };
    static void layOut(Scene& scene, Laid& laid, int width, int height);
    Laid active_, persistent_;
};

}  // namespace wl
