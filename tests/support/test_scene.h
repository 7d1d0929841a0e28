#pragma once
// A small test context: owns the engine services and one scene, and steps frames with an explicit
// frame time. No test reads a clock.
#include <memory>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/ui/frame_input.h"

namespace wl::test {

struct TestScene {
    Services services;
    std::unique_ptr<SceneManager> manager;
    Scene* scene = nullptr;
    FrameFeed feed;

    explicit TestScene(int buildIndex = 2) {
        services.log.capture(true);
        manager = std::make_unique<SceneManager>(services);
        manager->setLoader([](Scene&, int) { return std::string(); });
        manager->loadNow(buildIndex);
        scene = manager->active();
    }
    // One frame of `dt` seconds of real time (scaled by the time scale, as in the game).
    // Input is left as it was last fed.
    void frame(float dt = 1.0f / 60.0f) { manager->tick(dt); scene = manager->active(); }
    // One frame fed as the game feeds it (GameApp::frame without content, recording or sound): the
    // screen size, the input with the on-screen buttons under the touches, then `in.dt` seconds.
    // Links the interface layer: for tests above it.
    void frame(const FrameInput& in) {
        feed(*manager, services.input, in);
        frame(in.dt);
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Frames until `seconds` of real time have passed.
    void run(float seconds, float dt = 1.0f / 60.0f) {
        int n = int(seconds / dt + 0.5f);
        frames(n, dt);
    }
    SceneObject* object(const char* name, SceneObject* parent = nullptr) { return scene->createObject(name, parent); }
};

}  // namespace wl::test
