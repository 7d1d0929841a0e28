#pragma once
// Draws the MeshFilter on the same object: a flat fill, an optional tiled pattern over it (a sprite
// repeated every `patternSize` local units and cut to the mesh), and an optional outline stroke.
// Moving `textureOffset` (in tiles) scrolls the pattern, which is how background layers parallax.
#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace wl {

class MeshFilter;

class MeshRenderer : public Component {
    WL_COMPONENT(MeshRenderer)
public:
    MeshRenderer() { wantHooks(0); }
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    SpriteRef pattern;
    Vec2 patternSize{4, 4};
    Color patternColor{1, 1, 1, 1};
    Vec2 textureOffset;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // local units; the stroke runs along the outline of a mesh without triangles
    int createOrder() const override { return -1; }

    void setTextureOffset(Vec2 o) { textureOffset = o; }
    Vec2 getTextureOffset() const { return textureOffset; }

    // The triangles to fill: the filter's own, or the ear-clipped outline when it has none. Kept
    // until the vertices change.
    const std::vector<int>& triangles(const MeshFilter& f);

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
    std::vector<int> tris_;
    uint64_t key_ = 0;
};

}  // namespace wl
