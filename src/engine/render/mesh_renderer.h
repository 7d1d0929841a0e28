#pragma once
// Draws the MeshFilter on the same object: a flat fill, an optional tiled pattern over it (a sprite
// repeated every `patternSize` local units and cut to the mesh), and an optional outline stroke.
// Moving `textureOffset` (in tiles) scrolls the pattern, which is how background layers parallax.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/draw_lists.h"

namespace wl {

class MeshFilter;

class MeshRenderer : public Drawable {
    WL_COMPONENT(MeshRenderer)
  public:
    MeshRenderer() : Drawable(DrawKind::Mesh) {
        wantHooks(0);
        wantEvents(0);
    }
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    SpriteRef pattern;
    Vec2 patternSize{4, 4};
    Color patternColor{1, 1, 1, 1};
    Vec2 textureOffset;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // local units; the stroke runs along the outline of a mesh without triangles
    int createOrder() const override { return -1; }
    int drawOrder() const override { return sortingOrder; }
    // The MeshFilter on the same object, found once and kept while it lasts.
    MeshFilter* filter();

    void setTextureOffset(Vec2 o) { textureOffset = o; }
    Vec2 getTextureOffset() const { return textureOffset; }

    // What gets filled, in the object's units: the filter's triangles, or its ear-clipped outline
    // when it has none, cut along a grid of `kCell` units so that no triangle is much larger than a
    // cell (a software rasteriser pays for a triangle's whole bounding box). Kept until the mesh
    // changes.
    struct Geometry {
        std::vector<Vec2> vertices;
        std::vector<int> triangles;
        // The same area as convex pieces (first vertex, count), each within one cell: the tiled
        // pattern is cut against these, so a tile inside a whole cell needs no cutting.
        std::vector<std::pair<int, int>> pieces;
        // Everything is stored column by column (local x in [i, i + 1) * kCell), columns in rising
        // i, so a long mesh of which a screen shows a few columns is drawn by those alone. `local`
        // holds the triangles again, each column's counted from its first vertex.
        struct Column {
            int i = 0;
            int vBegin = 0, vEnd = 0, tBegin = 0, tEnd = 0;
        };
        std::vector<Column> columns;
        std::vector<int> local;
        // The outline itself, when the mesh is one convex outline of at most 16 points (a
        // backdrop's band): a pattern is cut against it whole rather than cell by cell.
        std::vector<Vec2> hull;
    };
    static constexpr float kCell = 4;
    const Geometry& geometry(const MeshFilter& f);

    static void describe(Describer<MeshRenderer>& d) {
        d.field("color", &MeshRenderer::color)
            .field("sortingOrder", &MeshRenderer::sortingOrder)
            .field("pattern", &MeshRenderer::pattern)
            .field("patternSize", &MeshRenderer::patternSize)
            .field("patternColor", &MeshRenderer::patternColor)
            .field("textureOffset", &MeshRenderer::textureOffset)
            .field("outlineColor", &MeshRenderer::outlineColor)
            .field("outlineWidth", &MeshRenderer::outlineWidth);
    }

  private:
    Ref<MeshFilter> filter_;
    Geometry geom_;
    uint64_t key_ = 0;
};

}  // namespace wl
