#include "presentation/terrain.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/geometry.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace wl {

void Terrain::onCreate() {
    if (outline.size() < 3) {
        log().write("Terrain on \"" + object().path() + "\": an outline needs at least three points, found " +
                    std::to_string(outline.size()) + "; no ground is built");
        return;
    }
    std::vector<Vec3> vertices;
    vertices.reserve(outline.size());
    for (const Vec2& p : outline) vertices.push_back({p.x, p.y, 0});

    // First the fill, then the outline: Terrain2D takes the second mesh filter as the ground's edge.
    SceneObject* fill = scene().createObject("Fill", &object());
    auto* fillMesh = fill->add<MeshFilter>();
    fillMesh->vertices = vertices;
    if (!triangulate(outline.data(), int(outline.size()), fillMesh->triangles))
        log().write("Terrain on \"" + object().path() +
                    "\": the outline crosses itself; its fill is drawn roughly");
    auto* fillLook = fill->add<MeshRenderer>();
    fillLook->color = fillColor;
    fillLook->sortingOrder = sortingOrder;

    SceneObject* edge = scene().createObject("Outline", &object());
    edge->add<MeshFilter>()->vertices = std::move(vertices);
    auto* edgeLook = edge->add<MeshRenderer>();
    edgeLook->color = {0, 0, 0, 0};  // the fill shows through; only the stroke is drawn
    edgeLook->outlineColor = outlineColor;
    edgeLook->outlineWidth = outlineWidth;
    edgeLook->sortingOrder = sortingOrder + 1;
}

}  // namespace wl
