#pragma once
// Our terrain tool, as small as the ground needs: the terrain object lists its outline (a closed
// polygon in its local space, the ground inside it) and, when created, builds its child meshes in
// the order Terrain2D reads them: "Fill" (the outline cut into triangles, for drawing), then
// "Outline" (the outline points as vertices, for drawing the edge and for the collider).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace wl {

class Terrain : public Component {
    WL_COMPONENT(Terrain)
  public:
    std::vector<Vec2> outline;
    Color fillColor{0.35f, 0.27f, 0.2f, 1};
    Color outlineColor{0.2f, 0.55f, 0.2f, 1};
    float outlineWidth = 0.3f;
    int sortingOrder = 0;

    void onCreate() override;
    static void describe(Describer<Terrain>& d) {
        d.field("outline", &Terrain::outline)
            .field("fillColor", &Terrain::fillColor)
            .field("outlineColor", &Terrain::outlineColor)
            .field("outlineWidth", &Terrain::outlineWidth)
            .field("sortingOrder", &Terrain::sortingOrder);
    }
};

}  // namespace wl
