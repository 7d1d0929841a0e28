#pragma once
// Scene and template files (JSON) become objects and components.
//
// An object:   { "name": "Car", "tag": "Vechicle", "layer": 9, "active": true,
//                "position": [x, y(, z)], "rotation": degrees, "scale": [sx, sy(, sz)],
//                "components": [ { "type": "RigidBody", "enabled": true, <fields> }, ... ],
//                "children": [ <objects> ] }
// An instance of another file: { "template": "@templates/figures/stickman", <name, tag, layer,
//                active and transform override the template's>, "children": [...] and
//                "components": [...] are added, "fields": { "Path/In/It:Type": { <field values> } }
//                override fields of its components ("" or ":Type" is the instance's root), and
//                "Path/In/It": { "position": ..., "rotation": ..., "active": ... } its objects' own
//                name, tag, layer, active flag and transform (a rider's pose) }
// A scene file:  { "objects": [ <objects> ] }        A template file: <one object>
// References: "#A/B" (in a scene: top-level object A, its child B; in a template: "#" is the root,
// "#A/B" is below it), "#A/B:Type" for a component, "@templates/x" for a template file.
// Every error names file:line:column and what was expected; nothing half-built is left behind.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/template_data.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"

namespace wl {

class ContentLoader : public TemplateSpawner {
public:
    ContentLoader(Services& services, std::string dataDir);
    ~ContentLoader() override;

    // "templates/figures/stickman" (no extension): parsed, checked and cached. Null and `error` set on failure.
    std::shared_ptr<const TemplateData> loadTemplate(std::string_view path, std::string& error);
    // A template from text, for tests and tools; `fileName` is what errors name.
    std::shared_ptr<const TemplateData> parseTemplate(std::string_view text, std::string fileName, std::string& error);

    // Fills `scene` from "scenes/level" (no extension). Returns an error text, empty on success; on
    // error the scene is left empty.
    std::string loadScene(Scene& scene, std::string_view path);
    std::string loadSceneText(Scene& scene, std::string_view text, std::string fileName);

    // A live copy of a template in a scene, or null with the error in `error`.
    SceneObject* instantiate(Scene& scene, const TemplateData& t, std::optional<Vec3> position,
                             std::optional<float> rotation, SceneObject* parent, std::string& error);
    SceneObject* spawn(Scene& scene, const TemplateRef& t, std::optional<Vec3> position,
                       std::optional<float> rotation, SceneObject* parent) override;

    const std::string& dataDir() const { return dataDir_; }
    // The scene file of each build index.
    static const char* scenePath(int buildIndex);

private:
    class FileBuild;
    friend class FileBuild;
    std::string readFile(std::string_view relPath, std::string& file, std::string& error);
    std::shared_ptr<const TemplateData> check(std::shared_ptr<TemplateData> t, std::string& error);

    Services& services_;
    std::string dataDir_;
    std::map<std::string, std::shared_ptr<TemplateData>, std::less<>> cache_;
    std::unique_ptr<Scene> scratch_;  // where templates are built once to check them
};

}  // namespace wl
