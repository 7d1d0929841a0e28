#pragma once
// A mesh on an object: vertices (x, y, z in the object's local space) and triangles (index triples).
// The terrain builds these; the mesh renderer draws them; the ground collider reads the vertices.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace wl {

class MeshFilter : public Component {
    WL_COMPONENT(MeshFilter)
  public:
    MeshFilter() {
        wantHooks(0);
        wantEvents(0);
    }
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // empty for an outline (a closed line through the vertices)
    int createOrder() const override { return -1; }
    static void describe(Describer<MeshFilter>& d) {
        d.field("vertices", &MeshFilter::vertices).field("triangles", &MeshFilter::triangles);
    }
};

}  // namespace wl
