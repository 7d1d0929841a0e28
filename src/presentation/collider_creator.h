#pragma once
// Builds a polygon collider from the mesh filter on its object before its first frame: the vertices
// (x, y) in order, then the first one again; the material is the scene's Terrain2D `_mat`.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class ColliderCreator : public Component {
    WL_COMPONENT(ColliderCreator)
  public:
    void onStart() override;
};

}  // namespace wl
