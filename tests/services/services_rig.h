#pragma once
// The services tests' game: engine services with every game type, scenes given as JSON text by
// build index (the real templates under data/ can be used in them), and a platform whose host
// records what it is asked, whose opener keeps addresses, and which always finds the network.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "content/content_loader.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "game/game_types.h"
#include "platform/platform.h"
#include "support/test_scene.h"

namespace wl::test {

// The ad manager of the real data, alone in a scene.
inline constexpr const char* kAdManagerScene = R"({ "objects": [ { "template": "@templates/services/ad_manager" } ] })";

class ServicesRig {
  public:
    explicit ServicesRig(std::string platformName = "VIVO", WebLimits web = {}) {
        registerGameTypes(ts.services.types);
        content = std::make_unique<ContentLoader>(ts.services, WRECKLINE_SOURCE_DATA);
        ts.services.spawner = content.get();
        ts.manager->setLoader([this](Scene& s, int index) -> std::string {
            auto it = scenes.find(index);
            if (it == scenes.end()) return {};
            return content->loadSceneText(s, it->second, "scene" + std::to_string(index) + ".json");
        });
        PlatformOptions o;
        o.ads = "record";
        o.platformName = std::move(platformName);
        o.web = web;
        platform = std::make_unique<Platform>(ts.services, o);
        platform->reachable = [this] { return online; };
        host = static_cast<RecordingAdHost*>(platform->adHost.get());
        opener = static_cast<RecordingAddressOpener*>(platform->opener.get());
    }
    ~ServicesRig() {
        // Scenes hold components that reach the platform: they go first.
        ts.manager.reset();
        platform.reset();
        ts.services.spawner = nullptr;
    }

    // Loads scene `index` at once (its text set in `scenes`, else an empty scene).
    void start(int index) {
        ASSERT_EQ(ts.manager->loadNow(index), "");
        ts.scene = ts.manager->active();
    }
    // A frame as the game runs one: replies handed over, then the scenes.
    void frame() {
        platform->pump();
        ts.frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Until the worker has finished every request, then one frame.
    void settle() {
        platform->web.waitIdle();
        frame();
    }
    SceneObject* find(const char* path) {
        if (SceneObject* o = ts.manager->persistent().findPath(path)) return o;
        return ts.scene ? ts.scene->findPath(path) : nullptr;
    }
    Scene& scene() { return *ts.manager->active(); }
    int activeIndex() const { return ts.manager->activeIndex(); }
    Prefs& prefs() { return *ts.services.prefs; }

    TestScene ts;
    std::unique_ptr<ContentLoader> content;
    std::unique_ptr<Platform> platform;
    RecordingAdHost* host = nullptr;
    RecordingAddressOpener* opener = nullptr;
    std::map<int, std::string> scenes;
    bool online = true;
};

}  // namespace wl::test
