#pragma once
// What the engine offers every scene and component: time, input, the log, random numbers, the saved
// preferences, the type registry, the scene manager, and the template spawner of the content layer.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <string>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"

namespace wl {

class Platform;
class Scene;
class SceneManager;
class SceneObject;
struct TemplateRef;

class TemplateSpawner {
public:
    virtual ~TemplateSpawner() = default;
    // Builds a live copy of the template in the scene; nullptr (and a log line) when it cannot.
    // Without a position or rotation the template's own is kept.
    virtual SceneObject* spawn(Scene& scene, const TemplateRef& t, std::optional<Vec3> position,
                               std::optional<float> rotation, SceneObject* parent) = 0;
};

// Which asset names exist, for the loader's checks; each layer fills its own at start-up.
// An unset check accepts every name.
struct AssetCatalog {
    std::function<bool(std::string_view)> sprite, clip, material;
};

struct AudioSettings {
    float masterVolume = 1;
};

struct Services {
    Time time;
    Input input;
    Log log;
    Random random;
    std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>(std::string(), &log);
    TypeRegistry types;
    AudioSettings audio;
    AssetCatalog assets;
    SceneManager* scenes = nullptr;
    TemplateSpawner* spawner = nullptr;
    // The outside world (web requests, address handler, ad host, analytics), when the game has one.
    Platform* platform = nullptr;
    std::string dataDir;
    bool headless = true;
};

}  // namespace wl
