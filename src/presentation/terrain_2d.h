#pragma once
// Makes a level's drawn terrain solid: before its first frame it collects the mesh filters of its
// object and active descendants (depth first, its own object first) and turns the second one, the
// outline, into ground: a ColliderCreator on that object, tag "Concrete", layer 11.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class MeshFilter;

class Terrain2D : public Component {
    WL_COMPONENT(Terrain2D)
  public:
    MaterialRef _mat;                  // surface of every ground collider built in the scene
    std::vector<MeshFilter*> _filter;  // filled before the first frame

    void onStart() override;
    static void describe(Describer<Terrain2D>& d) { d.field("_mat", &Terrain2D::_mat); }
};

}  // namespace wl
