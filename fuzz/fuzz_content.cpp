// Scene and template text from anywhere: the loader must reject it with an error or build it whole,
// never crash, hang or leak. The data folder is the real one, so "@templates/..." references resolve.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "content/content_loader.h"
#include "engine/audio/clip_library.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics_types.h"
#include "engine/render/sprite_library.h"
#include "game/game_types.h"

namespace {

struct World {
    wl::Services services;
    std::unique_ptr<wl::SceneManager> scenes;
    std::unique_ptr<wl::ContentLoader> loader;
    std::string text;

    World() {
        services.dataDir = WRECKLINE_SOURCE_DATA;
        services.log.capture(true);
        wl::registerGameTypes(services.types);
        loadSpriteLibrary(services);
        loadClipLibrary(services);
        loadPhysicsMaterialNames(services);
        scenes = std::make_unique<wl::SceneManager>(services);
        loader = std::make_unique<wl::ContentLoader>(services, services.dataDir);
        scenes->setLoader([this](wl::Scene& scene, int) { return loader->loadSceneText(scene, text, "fuzz.json"); });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    world.text.assign(reinterpret_cast<const char*>(data), size);
    std::string err;
    world.loader->parseTemplate(world.text, "fuzz.json", err);
    // As a scene, brought to life and stepped once: creation and start hooks see what the loader let through.
    if (world.scenes->loadNow(2).empty()) world.scenes->tick(0.02f);
    world.services.log.capture(true);
    return 0;
}
