/*
 * Builds the ground's meshes and decoration once, when the terrain is created. The outline is cut
 * into narrow vertical slabs; each slab is then sliced from the surface down into strip, strata
 * and deep fill, and stones, roots and tufts are scattered over the topmost spans. The random
 * choices hash `look_`, a candidate's index and a draw number, so they do not depend on the order
 * of calls or on how many candidates were rejected. `look_` must therefore be set before the
 * layers are built or anything is scattered.
 */
#include "presentation/terrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/geometry.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "presentation/terrain_layers.h"

namespace wl {

namespace {

// Slabs no wider than this: the strata waver at this resolution.
constexpr float kSlabWidth = 2.5f;
// Decoration never grows without bound on a huge outline.
constexpr int kMaxStones = 3000, kMaxRoots = 1500, kMaxTufts = 1500;
// The sprite names end in an index from 0 to the count less one, such as groundStone0 to
// groundStone4, so these must match the sprites that exist.
constexpr int kStoneLooks = 5, kRootLooks = 3, kTuftLooks = 2;

// A factor above 1 brightens, which is why the channels are clamped; alpha is kept.
Color shade(Color c, float k) {
    return {clampf(c.r * k, 0, 1), clampf(c.g * k, 0, 1), clampf(c.b * k, 0, 1), c.a};
}

SceneObject* meshObject(Scene& scene, SceneObject& parent, std::string name, Color color, int order) {
    SceneObject* o = scene.createObject(std::move(name), &parent);
    o->add<MeshFilter>();
    auto* look = o->add<MeshRenderer>();
    look->color = color;
    look->sortingOrder = order;
    return o;
}

// Appends the polygon as a fan round its first corner, so it must be convex. Four corners give the
// triangles (0, 1, 2) and (0, 2, 3), shifted by `base` because the mesh already holds earlier
// pieces.
void addPiece(MeshFilter& mesh, const Vec2* p, int n) {
    const int base = int(mesh.vertices.size());
    for (int i = 0; i < n; ++i) mesh.vertices.push_back({p[i].x, p[i].y, 0});
    for (int i = 1; i + 1 < n; ++i) mesh.triangles.insert(mesh.triangles.end(), {base, base + i, base + i + 1});
}

}  // namespace

// Adds up the thickness of the `k` bands above the boundary, each with its own two noise streams.
// The weights 0.7 and 0.3 sum to 1 and the wave is capped at 0.9, so with noise between -1 and 1 a
// band keeps at least a tenth of its thickness and boundaries cannot cross. By default a band is
// 2.2 x (1 ± 0.45) thick, from 1.21 to 3.19.
float Terrain::boundaryDepth(int k, float x) const {
    float d = std::max(topDepth, 0.0f);
    if (strataDepth <= 0) return d;
    const float wave = clampf(strataWave, 0, 0.9f);
    const uint64_t s = look_;
    for (int i = 0; i < k; ++i) {
        // Two scales of wavering: long swells and shorter ripples.
        const float n = 0.7f * smoothNoise(mixHash(s, uint64_t(2 * i)), x, 17) +
                        0.3f * smoothNoise(mixHash(s, uint64_t(2 * i + 1)), x, 5.5f);
        d += strataDepth * (1 + wave * n);
    }
    return d;
}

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
    SceneObject* fill = meshObject(scene(), object(), "Fill", fillColor, sortingOrder);

    // The layers show through; only the stroke is drawn.
    SceneObject* edge = meshObject(scene(), object(), "Outline", {0, 0, 0, 0}, sortingOrder + 1);
    edge->get<MeshFilter>()->vertices = std::move(vertices);
    auto* edgeLook = edge->get<MeshRenderer>();
    edgeLook->outlineColor = outlineColor;
    edgeLook->outlineWidth = outlineWidth;

    // The seed is widened as a signed number first, so negative seeds are well defined too.
    // boundaryDepth reads `look_`, so this has to come before buildLayers.
    look_ = mixHash(hashOutline(outline), uint64_t(int64_t(seed)));
    const GroundSlabs slabs = GroundSlabs::of(outline, kSlabWidth);
    // "Fill" and "Outline" exist by now, so whatever reads them still finds both, with the fill
    // left empty.
    if (slabs.spans().empty()) {
        log().write("Terrain on \"" + object().path() + "\": the outline encloses no ground; nothing is drawn");
        return;
    }
    buildLayers(*fill, slabs);
    scatterStones(slabs);
    scatterRoots(slabs);
    scatterTufts(slabs);
}

void Terrain::buildLayers(SceneObject& fill, const GroundSlabs& slabs) {
    // From the top: the strip and its darker lip, the strata, and the fill below the last.
    struct Layer {
        MeshFilter* mesh;
        // Depth of the layer's lower edge below the surface at a given x.
        std::function<float(float)> floor;
    };
    std::vector<Layer> layers;
    auto add = [&](std::string name, Color color, std::function<float(float)> floor) {
        layers.push_back({meshObject(scene(), object(), std::move(name), color, sortingOrder)->get<MeshFilter>(),
                          std::move(floor)});
    };
    if (topDepth > 0) {
        // The lip is a quarter of the strip but at most 0.18: a strip of 0.8 is light down to 0.62
        // and dark from there to 0.8, while one of 0.4 has a lip of 0.1.
        const float lip = std::min(0.18f, topDepth * 0.25f), top = topDepth;
        add("Top", topColor, [top, lip](float) { return top - lip; });
        add("TopShade", shade(topColor, 0.8f), [top](float) { return top; });
    }
    const int strata = strataDepth > 0 ? int(strataColors.size()) : 0;
    // Stratum k ends at boundary k + 1, because boundary 0 is the underside of the strip.
    for (int k = 0; k < strata; ++k)
        add("Stratum" + std::to_string(k), strataColors[size_t(k)], [this, k](float x) { return boundaryDepth(k + 1, x); });
    MeshFilter& deep = *fill.get<MeshFilter>();
    const std::function<float(float)> surface = [](float) { return 0.0f; };
    // Room for a four-sided slab clipped by two straight lines, each of which can add one corner.
    Vec2 piece[6];
    for (const GroundSpan& span : slabs.spans()) {
        // Each layer's floor becomes the next one's ceiling, so the bands meet without gaps or
        // overlap. The pointers refer into `layers`, which must not grow during this loop.
        const std::function<float(float)>* ceiling = &surface;
        for (const Layer& layer : layers) {
            const int n = GroundSlabs::cut(span, *ceiling, &layer.floor, piece);
            if (n) addPiece(*layer.mesh, piece, n);
            ceiling = &layer.floor;
        }
        // With no floor the rest of the slab goes to the deep fill; without any layers that is the
        // whole slab.
        const int n = GroundSlabs::cut(span, *ceiling, nullptr, piece);
        if (n) addPiece(deep, piece, n);
    }
}

void Terrain::scatterStones(const GroundSlabs& slabs) {
    if (stoneDensity <= 0 || stoneSize <= 0 || detailDepth <= 0) return;
    const uint64_t s = mixHash(look_, 0x570e5);
    // The ground within reach of the surface, to know how many stones it holds.
    double area = 0;
    for (const GroundSpan& span : slabs.spans()) {
        // Only spans that are topmost at their middle count, as stones are placed in topmost spans
        // alone.
        if (slabs.topSpanAt((span.x0 + span.x1) * 0.5f) != &span) continue;
        // Mean of the heights at the slab's two sides.
        const float h = 0.5f * ((span.top0 - span.bottom0) + (span.top1 - span.bottom1));
        area += double(span.x1 - span.x0) * double(std::min(h, detailDepth));
    }
    // 900 square units at density 2.2 give 19.8, so 19 candidates. The cap is applied before the
    // cast, so a huge area cannot overflow the int. Rejected candidates are not replaced, so fewer
    // stones may appear.
    const int count = int(std::min(area * double(stoneDensity) / 100.0, double(kMaxStones)));
    if (count <= 0) return;
    SceneObject* group = scene().createObject("Stones", &object());
    const float width = slabs.maxX() - slabs.minX();
    const float strip = std::max(topDepth, 0.0f);
    for (int k = 0; k < count; ++k) {
        const float x = slabs.minX() + width * hash01(s, k, 0);
        const GroundSpan* span = slabs.topSpanAt(x);
        if (!span) continue;
        const float r = hash01(s, k, 1);
        // The factor runs from 0.5 to 1.6; a draw of 0.5 gives 0.775.
        const float w = stoneSize * (0.5f + 1.1f * r * r);  // mostly small, a few big ones
        const float h = w * (0.55f + 0.3f * hash01(s, k, 2));
        // Depth of the stone's centre: below the strip, a gap of 0.3 and half its own height, plus
        // a random share of the remaining detail depth.
        const float depth = strip + 0.3f + h * 0.5f + std::max(detailDepth - strip, 0.0f) * hash01(s, k, 3);
        const float y = span->topAt(x) - depth;
        if (y - h * 0.5f < span->bottomAt(x) + 0.2f) continue;  // would poke out of the ground's underside
        // Wholly below the strip, on a slope too.
        bool buried = true;
        // Both ends are checked because the surface may drop to one side; an end with no ground
        // above it also rejects the stone.
        for (float xx : {x - w * 0.5f, x + w * 0.5f}) {
            const GroundSpan* above = slabs.topSpanAt(xx);
            if (!above || above->topAt(xx) - strip - 0.15f < y + h * 0.5f) buried = false;
        }
        if (!buried) continue;
        SceneObject* stone = scene().createObject("Stone", group);
        stone->setLocalPosition({x, y, 0});
        // Between -20 and 20 degrees.
        stone->setLocalRotation((hash01(s, k, 5) - 0.5f) * 40);
        stone->setLocalScale({w, h / 0.62f, 1});  // the looks are one unit wide and about 0.62 high
        auto* look = stone->add<Sprite>();
        look->sprite = SpriteRef{"groundStone" + std::to_string(int(hash01(s, k, 4) * kStoneLooks))};
        look->color = shade(stoneColor, 0.86f + 0.22f * hash01(s, k, 6));
        look->flipX = hash01(s, k, 7) < 0.5f;
        look->sortingOrder = sortingOrder;
    }
}

void Terrain::scatterRoots(const GroundSlabs& slabs) {
    if (rootDensity <= 0) return;
    const uint64_t s = mixHash(look_, 0x2007);
    const float width = slabs.maxX() - slabs.minX();
    // Counted over the whole width of the outline: 40 units at density 2.5 give 10 candidates.
    // Those that fall where there is no ground are dropped below.
    const int count = int(std::min(double(width) * double(rootDensity) / 10.0, double(kMaxRoots)));
    if (count <= 0) return;
    SceneObject* group = scene().createObject("Roots", &object());
    const float strip = std::max(topDepth, 0.0f);
    for (int k = 0; k < count; ++k) {
        const float x = slabs.minX() + width * hash01(s, k, 0);
        const GroundSpan* span = slabs.topSpanAt(x);
        if (!span) continue;
        const float slope = std::atan2(span->top1 - span->top0, span->x1 - span->x0) * kRad2Deg;
        if (std::fabs(slope) > 35) continue;  // roots hang under grass, not out of a cliff face
        const float length = 1.3f + 1.7f * hash01(s, k, 1);
        const float y = span->topAt(x) - strip + 0.08f;  // just under the strip, as if growing out of it
        // The full length is taken as if the root hung straight down, leaving 0.2 above the
        // underside.
        if (y - length < span->bottomAt(x) + 0.2f) continue;
        SceneObject* root = scene().createObject("Root", group);
        root->setLocalPosition({x, y, 0});
        // Follows the ground only in part, plus up to 15 degrees either way: a slope of 20 gives
        // -3 to 27.
        root->setLocalRotation(slope * 0.6f + (hash01(s, k, 2) - 0.5f) * 30);
        root->setLocalScale({length * (0.85f + 0.3f * hash01(s, k, 3)), length, 1});
        auto* look = root->add<Sprite>();
        look->sprite = SpriteRef{"groundRoot" + std::to_string(int(hash01(s, k, 4) * kRootLooks))};
        look->color = rootColor;
        look->flipX = hash01(s, k, 5) < 0.5f;
        look->sortingOrder = sortingOrder;
    }
}

void Terrain::scatterTufts(const GroundSlabs& slabs) {
    // Tufts take their colour from the strip, so ground without a strip has none.
    if (tuftDensity <= 0 || topDepth <= 0) return;
    const uint64_t s = mixHash(look_, 0x7af7);
    const float width = slabs.maxX() - slabs.minX();
    const int count = int(std::min(double(width) * double(tuftDensity) / 10.0, double(kMaxTufts)));
    if (count <= 0) return;
    SceneObject* group = scene().createObject("Tufts", &object());
    for (int k = 0; k < count; ++k) {
        const float x = slabs.minX() + width * hash01(s, k, 0);
        const GroundSpan* span = slabs.topSpanAt(x);
        if (!span) continue;
        const float slope = std::atan2(span->top1 - span->top0, span->x1 - span->x0) * kRad2Deg;
        // A tighter limit than the 35 degrees for roots, since tufts stand on the surface and turn
        // with its full slope.
        if (std::fabs(slope) > 30) continue;
        const float size = 0.7f + 0.6f * hash01(s, k, 1);
        SceneObject* tuft = scene().createObject("Tuft", group);
        // Stood a little into the ground, so that the blades grow out of the edge, not off it.
        tuft->setLocalPosition({x, span->topAt(x) - 0.08f, 0});
        tuft->setLocalRotation(slope);
        tuft->setLocalScale({size, size, 1});
        auto* look = tuft->add<Sprite>();
        look->sprite = SpriteRef{"groundTuft" + std::to_string(int(hash01(s, k, 2) * kTuftLooks))};
        look->color = shade(topColor, 0.92f + 0.16f * hash01(s, k, 3));
        look->flipX = hash01(s, k, 4) < 0.5f;
        look->sortingOrder = sortingOrder + 1;  // over the edge's stroke
    }
}

}  // namespace wl
