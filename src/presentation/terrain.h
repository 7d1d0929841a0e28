#pragma once
// Our terrain tool, as small as the ground needs: the terrain object lists its outline (a closed
// polygon in its local space, the ground inside it) and, when created, builds its child meshes in
// the order Terrain2D reads them: "Fill" (the deep ground, for drawing), then "Outline" (the outline
// points as vertices, for drawing the edge and for the collider).
//
// After those two come the ground's looks, all built once here and drawn as plain meshes and
// sprites: "Top" and "TopShade", a lighter strip along every upward surface with a darker lip;
// "Stratum0", "Stratum1", ... bands
// that follow the surface down (each about `strataDepth` thick, wavering along the ground), with
// the fill below the last; "Stones" and "Roots", sprites scattered in the ground, and "Tufts" of
// grass on it. Where each stone
// and root goes, and how the bands waver, follows from `seed` and the outline alone: the same
// level looks the same every time, and nothing moves from frame to frame.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace wl {

class GroundSlabs;

class Terrain : public Component {
    WL_COMPONENT(Terrain)
  public:
    std::vector<Vec2> outline;
    // The palette. The defaults are a green meadow on warm soil.
    Color fillColor{0.42f, 0.27f, 0.17f, 1};     // the deep ground, below every stratum
    Color outlineColor{0.17f, 0.13f, 0.09f, 1};  // the dark edge round the ground
    float outlineWidth = 0.16f;
    Color topColor{0.47f, 0.71f, 0.27f, 1};  // the lighter strip along the surface
    float topDepth = 0.8f;                   // its thickness (0: none); its lowest fifth a shade darker
    float tuftDensity = 3;                   // grass tufts on the surface, in the strip's colour, per 10 units
    // The bands under the strip, from the top down; none: the fill reaches up to the strip.
    std::vector<Color> strataColors{{0.64f, 0.43f, 0.25f, 1}, {0.56f, 0.36f, 0.21f, 1},
                                    {0.66f, 0.48f, 0.3f, 1}, {0.5f, 0.32f, 0.2f, 1}};
    float strataDepth = 2.2f;                   // thickness of each band
    float strataWave = 0.45f;                   // how much a band's thickness varies along the ground (0..0.9)
    Color stoneColor{0.79f, 0.73f, 0.64f, 1};   // the lit side of a stone; its body is a shade darker
    float stoneDensity = 2.2f;                  // stones per 100 square units of ground
    float stoneSize = 0.9f;                     // their mean width
    Color rootColor{0.36f, 0.23f, 0.14f, 1};
    float rootDensity = 2.5f;                   // roots per 10 units of surface (0: bare rock or road)
    float detailDepth = 18;                     // stones lie down to this depth below the surface
    int seed = 0;                               // another value scatters the stones and bands anew
    int sortingOrder = 0;

    void onCreate() override;
    static void describe(Describer<Terrain>& d) {
        d.field("outline", &Terrain::outline)
            .field("fillColor", &Terrain::fillColor)
            .field("outlineColor", &Terrain::outlineColor)
            .field("outlineWidth", &Terrain::outlineWidth)
            .field("topColor", &Terrain::topColor)
            .field("topDepth", &Terrain::topDepth)
            .field("tuftDensity", &Terrain::tuftDensity)
            .field("strataColors", &Terrain::strataColors)
            .field("strataDepth", &Terrain::strataDepth)
            .field("strataWave", &Terrain::strataWave)
            .field("stoneColor", &Terrain::stoneColor)
            .field("stoneDensity", &Terrain::stoneDensity)
            .field("stoneSize", &Terrain::stoneSize)
            .field("rootColor", &Terrain::rootColor)
            .field("rootDensity", &Terrain::rootDensity)
            .field("detailDepth", &Terrain::detailDepth)
            .field("seed", &Terrain::seed)
            .field("sortingOrder", &Terrain::sortingOrder);
    }

    // The depth below the surface of the boundary under layer `k` at x (0: under the top strip,
    // 1: under the first stratum, ...). Rises with k at every x.
    float boundaryDepth(int k, float x) const;

  private:
    void buildLayers(SceneObject& fill, const GroundSlabs& slabs);
    void scatterStones(const GroundSlabs& slabs);
    void scatterRoots(const GroundSlabs& slabs);
    void scatterTufts(const GroundSlabs& slabs);
    uint64_t look_ = 0;  // the seed of this outline's decoration, set when it is built
};

}  // namespace wl
