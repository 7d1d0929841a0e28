/*
 * When the scene starts, makes the outline object solid ground, or logs why it cannot and leaves
 * every object unchanged.
 */
#include "presentation/terrain_2d.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_filter.h"
#include "presentation/collider_creator.h"
#include "run/names.h"

namespace wl {

void Terrain2D::onStart() {
    _filter = object().getAllInChildren<MeshFilter>(false);
    // The outline is read at index 1, so a shorter list has to stop here.
    if (_filter.size() < 2) {
        log().write("Terrain2D on \"" + object().path() +
                    "\": needs at least two mesh filters (the second is the outline), found " +
                    std::to_string(_filter.size()) + "; the ground stays without a solid surface");
        return;
    }
    SceneObject& outline = _filter[1]->object();
    outline.add<ColliderCreator>();
    outline.setTag(std::string(names::kTagConcrete));
    outline.setLayer(names::kLayerGround);
}

}  // namespace wl
