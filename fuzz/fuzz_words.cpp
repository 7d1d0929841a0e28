// The word tables: any XML text must load whole, load in part with an error naming the line, or be
// refused, and every lookup afterwards must answer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/scene_manager.h"
#include "presentation/localization_manager.h"

namespace {

struct World {
    wl::Services services;
    std::unique_ptr<wl::SceneManager> scenes;
    World() {
        services.log.capture(true);
        scenes = std::make_unique<wl::SceneManager>(services);
        scenes->setLoader([](wl::Scene&, int) { return std::string(); });
        scenes->loadNow(2);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    wl::SceneObject* o = world.scenes->active()->createObject("Words");
    auto* m = o->add<wl::LocalizationManager>();
    m->load(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml");
    for (const char* lan : {"EN", "RU"}) {
        m->GetWord(lan, "play");
        m->GetWord(lan, "");
    }
    world.scenes->active()->remove(o);
    world.scenes->tick(0.02f);
    world.services.log.capture(true);
    return 0;
}
