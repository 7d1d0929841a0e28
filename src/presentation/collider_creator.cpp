/*
 * Turns the vertices of the object's mesh into a polygon collider once, at start. It takes them in
 * stored order and drops z, so they must already trace the outline.
 */
#include "presentation/collider_creator.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/polygon_collider.h"
#include "engine/render/mesh_filter.h"
#include "presentation/terrain_2d.h"

namespace wl {

void ColliderCreator::onStart() {
    MeshFilter* mesh = object().get<MeshFilter>();
    if (!mesh || mesh->vertices.empty()) {
        log().write("ColliderCreator on \"" + object().path() +
                    "\": " + (mesh ? "the mesh has no vertices" : "there is no mesh filter") +
                    "; no collider is built");
        return;
    }
    // The outline closes on itself: the first point again at the end.
    std::vector<Vec2> path;
    // One extra place for the closing point: 4 vertices give a path of 5.
    path.reserve(mesh->vertices.size() + 1);
    for (const Vec3& v : mesh->vertices) path.push_back({v.x, v.y});
    path.push_back(path.front());
    auto* poly = object().add<PolygonCollider>();
    poly->setPath(0, std::move(path));
    // Without a Terrain2D in the scene the collider keeps the material it was made with.
    if (Terrain2D* terrain = scene().find<Terrain2D>()) poly->setSharedMaterial(terrain->_mat);
}

}  // namespace wl
