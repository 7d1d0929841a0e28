/*
 * Turns a scene into a picture, on a window's renderer or in a surface that can be saved as a PNG.
 * A frame starts with a View built from the camera or an override; world items are then painted in
 * draw order, followed by the vignette and the screen overlays, so later stages cover earlier
 * ones. Long item lists are split over the raster's threads, each part with its own painter, list,
 * counters and warnings, and joined again in order. Shapes are batched in the painter, which is
 * why flushes mark the points where order matters.
 */
#include "engine/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/draw_lists.h"
#include "engine/render/line.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/soft_raster.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/render/vignette.h"

namespace wl {

// Without a camera the view centres on the world origin; a missing or near-zero camera size
// becomes a half height of 17 units.
View View::of(const Camera* cam, int width, int height) {
    return at(cam ? cam->object().position().xy() : Vec2{},
              cam && cam->orthographicSize > 1e-4f ? cam->orthographicSize : 17, width, height);
}

View View::at(Vec2 center, float halfHeight, int width, int height) {
    View v;
    v.width = width;
    v.height = height;
    v.halfHeight = halfHeight > 1e-4f ? halfHeight : 17;
    // Width follows from the shape of the target: half height 18 on 1280x720 gives a half width of
    // 32. A height of 0 must not be divided by, so it falls back to a square view.
    v.halfWidth = height > 0 ? v.halfHeight * float(width) / float(height) : v.halfHeight;
    v.center = center;
    v.pixelsPerUnit = height > 0 ? float(height) / (2 * v.halfHeight) : 1;
    // World y points up and screen y down, hence the -k. With 1280x720, half height 18 and centre
    // (5, 2), k is 20 and the offsets are 540 and 400, so the centre lands on pixel (640, 360).
    float k = v.pixelsPerUnit;
    v.worldToScreen = {
        k, 0, 0, -k, float(width) * 0.5f - v.center.x * k, float(height) * 0.5f + v.center.y * k};
    v.worldMin = {v.center.x - v.halfWidth, v.center.y - v.halfHeight};
    v.worldMax = {v.center.x + v.halfWidth, v.center.y + v.halfHeight};
    return v;
}

// Null when the scene has no DrawLists module, so callers must cope with having no camera.
Camera* mainCamera(const Scene& scene) {
    DrawLists* lists = scene.findModule<DrawLists>();
    return lists ? lists->mainCamera() : nullptr;
}

void setViewportSize(Scene& scene, int width, int height) {
    for (Camera* c : scene.findAll<Camera>()) {
        c->viewportWidth = width;
        c->viewportHeight = height;
    }
}

Renderer::Renderer(SDL_Renderer* r, SDL_Surface* target, int threads) : painter_(r, target, threads) {}
Renderer::~Renderer() = default;

// Prefers the library installed in the services; the fallback is kept in ownLibrary_, so the
// pointer stays good for later frames.
const SpriteLibrary* Renderer::library(Scene& scene) {
    if (const SpriteLibrary* lib = spriteLibrary(scene.services())) return lib;
    if (!ownLibrary_) {
        // Nobody installed one (a bare test scene): read the data folder ourselves, once.
        auto lib = std::make_shared<SpriteLibrary>();
        std::string dir = (scene.services().dataDir.empty() ? std::string("data") : scene.services().dataDir);
        std::string err = lib->addDirectory(dir + "/sprites");
        if (!err.empty()) scene.services().log.error(err);
        // Kept even when loading reported an error; otherwise the folder would be read and the
        // error logged again on each frame.
        ownLibrary_ = lib;
    }
    return ownLibrary_.get();
}

namespace {

// A flip negates the scale on that axis, which mirrors the object about its own position and turns
// the winding of its outline around.
Affine2 objectToWorld(const SceneObject& o, bool flipX = false, bool flipY = false) {
    Vec3 p = o.position(), s = o.lossyScale();
    return Affine2::trs(p.xy(), o.rotation(), {flipX ? -s.x : s.x, flipY ? -s.y : s.y});
}

// The inverse of an affine map whose determinant is not zero.
Affine2 inverse(const Affine2& m) {
    // Callers check the determinant first, since an object scaled to zero on one axis would divide
    // by zero here.
    const float det = m.det();
    Affine2 inv;
    inv.a = m.d / det;
    inv.b = -m.b / det;
    inv.c = -m.c / det;
    inv.d = m.a / det;
    // The offset is undone after the inverse scale and rotation: for a scale of 20 and tx 540,
    // inv.a is 0.05 and inv.tx is -27, so pixel 640 maps back to 5.
    inv.tx = -(inv.a * m.tx + inv.c * m.ty);
    inv.ty = -(inv.b * m.tx + inv.d * m.ty);
    return inv;
}

// Does not clamp t; drawParticles passes a value already held to 0..1.
Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// One tile of a pattern cut into coloured triangles, in tile units (the tile is [-0.5, 0.5]^2).
struct PatternTris {
    // Parallel to colors: the triangle starting at pts[k] has the colour colors[k / 3].
    std::vector<Vec2> pts;  // three per triangle
    std::vector<SDL_Color> colors;
    // Start inside out so that the first point added sets both ends.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};  // bounds of all of them
};

// Inside can be drawn uncut, Outside can be skipped, and Partial has to be looked at triangle by
// triangle.
enum class TileCover { Inside, Outside, Partial };

// How a box lies against a convex polygon (separating axes: the box's, then the polygon's edges).
TileCover coverOf(Vec2 lo, Vec2 hi, const Vec2* t, int n) {
    float tlx = 1e30f, tly = 1e30f, thx = -1e30f, thy = -1e30f;
    for (int i = 0; i < n; ++i) {
        tlx = std::min(tlx, t[i].x), tly = std::min(tly, t[i].y);
        thx = std::max(thx, t[i].x), thy = std::max(thy, t[i].y);
    }
    // Strict comparisons: boxes that merely touch go on to the edge tests.
    if (thx < lo.x || tlx > hi.x || thy < lo.y || tly > hi.y) return TileCover::Outside;
    Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    // Makes the edge test below work for outlines wound either way; without it a mirrored polygon
    // would count its inside as outside.
    float sign = signedArea2(t, n) >= 0 ? 1.0f : -1.0f;
    int allIn = 0;
    for (int e = 0; e < n; ++e) {
        Vec2 a = t[e], b = t[(e + 1) % n];
        auto inner = [&](Vec2 q) {
            return ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) * sign >= 0;
        };
        int in = 0;
        for (auto& q : corners) in += inner(q);
        // All four corners lie beyond one edge, so that edge separates the box from the polygon
        // and the rest need not be tested.
        if (in == 0) return TileCover::Outside;
        // A box is inside only if this holds for every edge. Corners on an edge count as in: the
        // box (0,0)-(1,1) is Inside the square (0,0)-(4,4).
        if (in == 4) ++allIn;
    }
    return allIn == n ? TileCover::Inside : TileCover::Partial;
}

// `sign` is the polygon's winding, +1 or -1 as the caller works it out from signedArea2. Points on
// an edge count as inside.
bool insideConvex(Vec2 q, const Vec2* t, int n, float sign) {
    for (int e = 0; e < n; ++e) {
        Vec2 a = t[e], b = t[(e + 1) % n];
        if (((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) * sign < 0) return false;
    }
    return true;
}

void buildPattern(const SpriteDef& def, Color tint, float pixelsPerTile, PatternTris& out) {
    std::vector<Vec2> b;
    std::vector<int> idx;
    auto add = [&](float grow, Color col, const SpriteShape& sh) {  // `col` already under the tint
        // Only the size on screen matters here: it decides how many cuts a round shape needs, so
        // small tiles stay cheap.
        float r = sh.kind == SpriteShape::Kind::Circle ? sh.radius : std::max(sh.size.x, sh.size.y) * 0.5f;
        sh.boundary(grow, Painter::segmentsFor(r * pixelsPerTile), b);
        idx.clear();
        triangulate(b.data(), int(b.size()), idx);
        SDL_Color c = toSdl(col);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            out.pts.insert(out.pts.end(), {b[size_t(idx[i])], b[size_t(idx[i + 1])], b[size_t(idx[i + 2])]});
            out.colors.push_back(c);
        }
        // The bounds take in the grown outline too, so they can reach beyond the tile;
        // drawMeshPattern relies on them to find every tile that matters.
        for (auto& q : b) {
            out.lo = {std::min(out.lo.x, q.x), std::min(out.lo.y, q.y)};
            out.hi = {std::max(out.hi.x, q.x), std::max(out.hi.y, q.y)};
        }
    };
    for (auto& sh : def.shapes) {
        // The outline is the whole shape grown by its width, so it has to go in before the fill,
        // which then covers its middle.
        if (sh.outlineWidth > 0 && sh.outline.a > 0) add(sh.outlineWidth, sh.outlineUnder(tint), sh);
        if (sh.filled && sh.fill.a > 0) add(0, mul(sh.fill, tint), sh);
    }
}

// The pattern tiles of the meshes a painter draws, as last cut into triangles: the same few
// patterns are drawn at the same size frame after frame.
class PatternCache : public PainterResource {
  public:
    explicit PatternCache(Painter&) {}
    // The reference holds only until the next get, which may clear or reallocate entries_. Sizes
    // are compared exactly, and a definition is known by its address. Each painter has its own
    // cache, so parts drawn on different threads do not share one.
    const PatternTris& get(const SpriteDef& def, Color tint, float pixelsPerTile) {
        for (Entry& e : entries_)
            if (e.def == &def && e.tint == tint && e.pixelsPerTile == pixelsPerTile) return e.tris;
        if (entries_.size() >= 32) entries_.clear();  // a zoom on the move makes new sizes each frame
        entries_.push_back({&def, tint, pixelsPerTile, {}});
        buildPattern(def, tint, pixelsPerTile, entries_.back().tris);
        return entries_.back().tris;
    }

  private:
    struct Entry {
        const SpriteDef* def;
        Color tint;
        float pixelsPerTile;
        PatternTris tris;
    };
    std::vector<Entry> entries_;
};

}  // namespace

void Renderer::drawWorld(Scene& scene, const View& v, const SpriteLibrary* lib) {
    // Later items cover earlier ones, so this order has to survive the split into parts.
    const std::vector<Item>& items = scene.module<DrawLists>().inDrawOrder();

    // Parts of a long list are drawn side by side, each into a list of its own, appended in order:
    // the picture is the same, the work spread over the raster's threads.
    std::vector<std::pair<std::string, std::string>> warn;
    SoftRaster* raster = painter_.raster();
    // Two parts per thread let a thread that finishes early take another: 4 threads give 8 parts,
    // and from 8 threads on it stays at 16. Without a raster everything goes through one painter.
    const int parts = raster ? std::min(2 * raster->threads(), 16) : 1;
    if (parts <= 1 || items.size() < 256) {
        drawItems(painter_, items.data(), items.data() + items.size(), v, lib, stats_, warn);
    } else {
        // Cut where the estimated work is even: a particle system weighs by its particles.
        std::vector<size_t> cuts{0};
        double total = 0;
        std::vector<double> weight(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            double w = 1;
            if (it.kind == DrawKind::Particles)
                w += 0.25 * double(static_cast<ParticleEffect*>(it.c)->particles().size());
            // A mesh weighs 41 in all, as much as a particle effect with 160 particles.
            if (it.kind == DrawKind::Mesh) w += 40;
            weight[i] = w;
            total += w;
        }
        double acc = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            acc += weight[i];
            // cuts.size() is the number of the next boundary: with a total of 400 and 4 parts,
            // cuts fall once the sum reaches 100, 200 and 300. An item adds at most one cut,
            // however heavy it is, since an item cannot be split.
            if (acc >= total * double(cuts.size()) / double(parts) && cuts.size() < size_t(parts))
                cuts.push_back(i + 1);
        }
        cuts.push_back(items.size());
        const int n = int(cuts.size()) - 1;
        // Lists and painters are made before the threads start and kept for later frames. Painter
        // k holds a pointer to list k, which stays valid as the vectors grow because each list is
        // allocated on its own.
        while (int(partLists_.size()) < n) {
            partLists_.push_back(std::make_unique<DrawList>(raster->width(), raster->height()));
            partPainters_.push_back(std::make_unique<Painter>(partLists_.back().get(), 0, 0));
        }
        // Counters and warnings are kept per part, so the threads never write to the same ones and
        // need no lock.
        std::vector<Stats> partStats(static_cast<size_t>(n));
        std::vector<std::vector<std::pair<std::string, std::string>>> partWarn(static_cast<size_t>(n));
        raster->parallelFor(n, [&](int k) {
            Painter& pp = *partPainters_[size_t(k)];
            partLists_[size_t(k)]->reset();  // drawn with the last frame
            pp.begin(painter_.width(), painter_.height());
            pp.setSprites(lib);
            drawItems(pp, items.data() + cuts[size_t(k)], items.data() + cuts[size_t(k) + 1], v, lib,
                      partStats[size_t(k)], partWarn[size_t(k)]);
            // Moves the shapes still batched in the part's painter into its list; without it the
            // end of the part would be missing from the picture.
            pp.flush();
        });
        // What the main painter has batched so far belongs under the items, so it goes out before
        // any part is queued.
        painter_.flush();
        // Queued in part order, not in the order the threads finished, which keeps the picture the
        // same from run to run.
        for (int k = 0; k < n; ++k) {
            raster->queue(*partLists_[size_t(k)]);
            const Stats& ps = partStats[size_t(k)];
            stats_.sprites += ps.sprites;
            stats_.meshes += ps.meshes;
            stats_.lines += ps.lines;
            stats_.particles += ps.particles;
            warn.insert(warn.end(), partWarn[size_t(k)].begin(), partWarn[size_t(k)].end());
        }
    }
    // Logging waits until the threads are done. warned_ remembers names across frames, so a
    // missing sprite gives one line and not one per frame.
    for (auto& [name, line] : warn)
        if (warned_.insert(name).second) scene.services().log.write(line);
    painter_.setBlend(SDL_BLENDMODE_BLEND);
}

namespace {

using Warnings = std::vector<std::pair<std::string, std::string>>;

void drawSprite(Painter& p, const Sprite& s, const View& v, const SpriteLibrary* lib, Renderer::Stats& st,
                Warnings& warn) {
    if (!s.sprite || s.color.a <= 0) return;
    SceneObject& o = s.object();
    // Looked up before the visibility test, so a wrong name is reported even while its object is
    // off screen.
    const SpriteDef* def = lib ? lib->resolve(s.sprite) : nullptr;
    if (!def) {
        warn.push_back({s.sprite.name, "no sprite named \"" + s.sprite.name + "\" (on " + o.path() + ")"});
        return;
    }
    Vec3 sc = o.lossyScale();
    // The larger of the two scales keeps the circle around the whole sprite at any rotation; fabs
    // is there because mirrored objects have negative scales.
    float r = def->radius * std::max(std::fabs(sc.x), std::fabs(sc.y));
    if (!v.visible(o.position().xy(), r)) return;
    p.setBlend(SDL_BLENDMODE_BLEND);
    p.sprite(*def, v.worldToScreen * objectToWorld(o, s.flipX, s.flipY), s.color);
    ++st.sprites;
}

// A sprite repeated every `patternSize` units over the mesh, cut to its convex pieces.
void drawMeshPattern(Painter& p, const MeshRenderer& m, const MeshRenderer::Geometry& g, const SpriteDef& pat,
                     const Affine2& toScreen, const View& v) {
    // Shapes are cut for the size a tile has in pixels. The reference stays valid to the end of
    // this function, as nothing below asks the cache again.
    const PatternTris& pt = p.resource<PatternCache>().get(
        pat, m.patternColor, toScreen.maxScale() * std::max(m.patternSize.x, m.patternSize.y));
    // The visible part of the screen in the mesh's own units.
    if (std::fabs(toScreen.det()) < 1e-12f) return;
    // The work is done in the mesh's units, where tiles are upright boxes even if the object is
    // rotated.
    const Affine2 inv = inverse(toScreen);
    Vec2 corners[4] = {inv.apply({0, 0}), inv.apply({float(v.width), 0}),
                       inv.apply({float(v.width), float(v.height)}), inv.apply({0, float(v.height)})};
    // For a rotated mesh this box is larger than the visible area, so it may let in extra tiles
    // but does not lose one that shows.
    Vec2 vlo = corners[0], vhi = corners[0];
    for (auto& c : corners) {
        vlo = {std::min(vlo.x, c.x), std::min(vlo.y, c.y)};
        vhi = {std::max(vhi.x, c.x), std::max(vhi.y, c.y)};
    }
    Vec2 ts = m.patternSize, off = m.textureOffset;
    // Once used up, the remaining tiles are left out, which bounds the time a tiny pattern on a
    // huge mesh can take. It is checked between tiles, so a tile that was begun is finished.
    long budget = 400000;  // triangle tests per frame; a pattern is decoration
    // A convex outline is cut against whole: only the tiles on its edges need cutting.
    const bool whole = !g.hull.empty();
    const size_t count = whole ? 1 : g.pieces.size();
    for (size_t pi = 0; pi < count && budget > 0; ++pi) {
        // A piece is a run in g.vertices: the index of its first vertex and the number of
        // vertices.
        const Vec2* poly = whole ? g.hull.data() : g.vertices.data() + g.pieces[pi].first;
        int np0 = whole ? int(g.hull.size()) : g.pieces[pi].second;
        Vec2 lo = poly[0], hi = poly[0];
        for (int e = 1; e < np0; ++e) {
            lo = {std::min(lo.x, poly[e].x), std::min(lo.y, poly[e].y)};
            hi = {std::max(hi.x, poly[e].x), std::max(hi.y, poly[e].y)};
        }
        // Narrowed to the part on screen; if nothing is left, the piece is skipped before any tile
        // is counted.
        lo = {std::max(lo.x, vlo.x), std::max(lo.y, vlo.y)};
        hi = {std::min(hi.x, vhi.x), std::min(hi.y, vhi.y)};
        if (lo.x > hi.x || lo.y > hi.y) continue;
        float sign = signedArea2(poly, np0) >= 0 ? 1.0f : -1.0f;
        // Tiles whose pattern can reach into the piece.
        int i0 = int(std::floor((lo.x - pt.hi.x * ts.x) / ts.x + off.x - 0.5f));
        // Tile i is centred on (i + 0.5 - off.x) * ts.x. For a piece from x 3 to 7, tile size 2,
        // no offset and a pattern filling its tile, i runs from 0 to 3. Tile 0 covers 0 to 2 and
        // is one too many; coverOf drops it below.
        int i1 = int(std::floor((hi.x - pt.lo.x * ts.x) / ts.x + off.x - 0.5f));
        int j0 = int(std::floor((lo.y - pt.hi.y * ts.y) / ts.y + off.y - 0.5f));
        int j1 = int(std::floor((hi.y - pt.lo.y * ts.y) / ts.y + off.y - 0.5f));
        for (int j = j0; j <= j1 && budget > 0; ++j)
            for (int i = i0; i <= i1 && budget > 0; ++i) {
                Vec2 origin{(float(i) + 0.5f - off.x) * ts.x, (float(j) + 0.5f - off.y) * ts.y};
                // Most tiles lie wholly inside or outside the piece: only the ones on its edges
                // need cutting.
                Vec2 blo = origin + Vec2{pt.lo.x * ts.x, pt.lo.y * ts.y};
                Vec2 bhi = origin + Vec2{pt.hi.x * ts.x, pt.hi.y * ts.y};
                TileCover cover = coverOf(blo, bhi, poly, np0);
                if (cover == TileCover::Outside) continue;
                for (size_t k = 0; k + 2 < pt.pts.size(); k += 3) {
                    --budget;
                    Vec2 q[3];
                    for (int e = 0; e < 3; ++e)
                        q[e] = origin + Vec2{pt.pts[k + size_t(e)].x * ts.x, pt.pts[k + size_t(e)].y * ts.y};
                    Vec2 piece[32];
                    int np = 3;
                    // In a convex outline a triangle is inside as soon as its three corners are,
                    // so it can be copied without cutting.
                    if (cover == TileCover::Inside ||
                        (insideConvex(q[0], poly, np0, sign) && insideConvex(q[1], poly, np0, sign) &&
                         insideConvex(q[2], poly, np0, sign))) {
                        std::copy(q, q + 3, piece);
                    } else {
                        // The tile touches the outline but this triangle may not; the box test
                        // spares it the costlier clipping.
                        if (coverOf({std::min({q[0].x, q[1].x, q[2].x}), std::min({q[0].y, q[1].y, q[2].y})},
                                    {std::max({q[0].x, q[1].x, q[2].x}), std::max({q[0].y, q[1].y, q[2].y})},
                                    poly, np0) == TileCover::Outside)
                            continue;
                        np = clipToConvex(q, 3, poly, np0, piece);
                    }
                    // Fewer than three corners means the cut left no area.
                    if (np < 3) continue;
                    // Converted to pixels only now, because the outline it was cut against is in
                    // mesh units.
                    for (int e = 0; e < np; ++e) piece[e] = toScreen.apply(piece[e]);
                    // The cut piece is convex, so a fan from its first corner fills it: 5 corners
                    // make 3 triangles, the first 9 indices. The min below keeps the count within
                    // this table.
                    static constexpr int kFan[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5,
                                                   0, 5, 6, 0, 6, 7, 0, 7, 8, 0, 8, 9};
                    p.fillTriangles(piece, np, kFan, 3 * std::min(np - 2, 8), pt.colors[k / 3]);
                }
            }
    }
}

// Paints the body, then the pattern, then the outline, each over the one before. `pts` is scratch
// space shared between calls to save allocations; its old contents do not matter.
void drawMesh(Painter& p, MeshRenderer& m, const View& v, const SpriteLibrary* lib, Renderer::Stats& st,
              Warnings& warn, std::vector<Vec2>& pts) {
    SceneObject& o = m.object();
    MeshFilter* f = m.filter();
    if (!f || f->vertices.size() < 3) return;
    Affine2 toScreen = v.worldToScreen * objectToWorld(o);
    const MeshRenderer::Geometry& g = m.geometry(*f);
    p.setBlend(SDL_BLENDMODE_BLEND);
    if (m.color.a > 0 && !g.columns.empty()) {
        // Only the columns the screen shows: a level's ground is many screens long.
        int first = g.columns.front().i, last = g.columns.back().i;
        // A mesh squashed flat has no inverse, so it keeps the full range of columns.
        if (float det = toScreen.det(); std::fabs(det) > 1e-12f) {
            const Affine2 inv = inverse(toScreen);
            const float margin = 2;  // pixels
            float lo = 1e30f, hi = -1e30f;
            // All four corners are needed: when the object is rotated or mirrored, any of them can
            // have the smallest or largest x.
            for (Vec2 c : {Vec2{-margin, -margin}, Vec2{float(v.width) + margin, -margin},
                           Vec2{-margin, float(v.height) + margin},
                           Vec2{float(v.width) + margin, float(v.height) + margin}}) {
                float x = inv.apply(c).x;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
            // Both ends are held to the columns that exist; if the screen lies beside the mesh,
            // first ends up past last and the loop below draws nothing.
            first = std::max(first, int(std::floor(lo / MeshRenderer::kCell)));
            last = std::min(last, int(std::floor(hi / MeshRenderer::kCell)));
        }
        // The binary search needs the columns sorted by i. Starting at the first visible one, the
        // loop can stop at the first past `last`.
        auto col = std::lower_bound(g.columns.begin(), g.columns.end(), first,
                                    [](const MeshRenderer::Geometry::Column& c, int i) { return c.i < i; });
        const SDL_Color color = toSdl(m.color);
        for (; col != g.columns.end() && col->i <= last; ++col) {
            // Just this column's vertices are transformed. The indices in g.local count from the
            // column's own first vertex, so they fit pts as it stands.
            const int n = col->vEnd - col->vBegin;
            pts.resize(size_t(n));
            for (int i = 0; i < n; ++i) pts[size_t(i)] = toScreen.apply(g.vertices[size_t(col->vBegin + i)]);
            p.fillTriangles(pts.data(), n, g.local.data() + col->tBegin, col->tEnd - col->tBegin, color);
        }
    }
    ++st.meshes;
    const SpriteDef* pat = (m.pattern && lib) ? lib->resolve(m.pattern) : nullptr;
    // A mesh without a pattern is fine and stays silent; only a name that finds no sprite is worth
    // a warning.
    if (m.pattern && !pat)
        warn.push_back(
            {m.pattern.name, "no sprite named \"" + m.pattern.name + "\" (pattern on " + o.path() + ")"});
    if (pat && m.patternSize.x > 1e-4f && m.patternSize.y > 1e-4f && m.patternColor.a > 0)
        drawMeshPattern(p, m, g, *pat, toScreen, v);
    // Without triangles of its own the filter's vertices are the outline in order, and can be
    // stroked as a closed line.
    if (m.outlineWidth > 0 && m.outlineColor.a > 0 && f->triangles.empty()) {
        pts.resize(f->vertices.size());
        for (size_t i = 0; i < pts.size(); ++i) pts[i] = toScreen.apply(f->vertices[i].xy());
        p.stroke(pts.data(), int(pts.size()), true, m.outlineWidth * toScreen.maxScale(),
                 toSdl(m.outlineColor));
    }
}

void drawLine(Painter& p, const Line& l, const View& v, Renderer::Stats& st, std::vector<Vec2>& pts) {
    if (l.points.size() < 2 || l.color.a <= 0) return;
    Affine2 toScreen = v.worldToScreen * objectToWorld(l.object());
    pts.resize(l.points.size());
    for (size_t i = 0; i < pts.size(); ++i) pts[i] = toScreen.apply(l.points[i].xy());
    p.setBlend(SDL_BLENDMODE_BLEND);
    // Points follow the object's scale but the width does not. At 20 pixels per unit a width of
    // 0.02 would be 0.4 pixels, so it is raised to 1 to stay visible.
    p.stroke(pts.data(), int(pts.size()), false, std::max(1.0f, l.width * v.pixelsPerUnit), toSdl(l.color));
    ++st.lines;
}

void drawParticles(Painter& p, const ParticleEffect& e, const View& v, Renderer::Stats& st) {
    if (e.particles().empty()) return;
    // Particles fly in the world, but their size follows the effect's object: a puff scaled up by
    // a harder hit is drawn larger.
    const Vec3 os = e.object().lossyScale();
    const float objectScale = std::max(std::fabs(os.x), std::fabs(os.y));
    if (objectScale <= 0) return;
    // The painter keeps the blend mode, so it is set back to normal after the loop.
    p.setBlend(e.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    const ParticleEffect::Shape shape = e.shapeKind();
    for (auto& q : e.particles()) {
        // Share of its life gone, 0 at birth and 1 at death; a life of zero counts as over and
        // avoids the division.
        float t = q.life > 0 ? clampf(q.age / q.life, 0, 1) : 1;
        float size = (e.sizeStart + (e.sizeEnd - e.sizeStart) * t) * q.scale * objectScale;
        if (!v.visible(q.pos, size)) continue;
        Color col = lerp(e.colorStart, e.colorEnd, t);
        // Below about one step of 255 the particle would hardly change a pixel.
        if (col.a <= 0.004f) continue;
        SDL_Color sc = toSdl(col);
        Vec2 c = v.worldToScreen.apply(q.pos);
        float r = size * 0.5f * v.pixelsPerUnit;
        switch (shape) {
            case ParticleEffect::Shape::Square:
                p.fillRect(c.x - r, c.y - r, 2 * r, 2 * r, sc);
                break;
            case ParticleEffect::Shape::Streak: {
                // Stretched along the flight: sparks and muzzle flashes.
                Vec2 vel = q.vel * v.pixelsPerUnit;
                // Screen y points down, so a spark rising in the world must point to smaller y.
                vel.y = -vel.y;
                Vec2 d = vel.normalized();
                // A particle at rest has no direction to stretch along, so it becomes a disc. The
                // break leaves only the switch, and the particle is still counted.
                if (d.sqrLength() == 0) {
                    p.circle(c, r, sc);
                    break;
                }
                // A twentieth of a second of flight, held between 2 and 8 radii: with r 4, a speed
                // of 1000 pixels per second gives 50, cut to 32, and 100 gives 5, raised to 8.
                float len = std::max(r * 2, std::min(vel.length() * 0.05f, r * 8));
                Vec2 n{-d.y * r * 0.5f, d.x * r * 0.5f};
                // A kite with a narrow tail behind the particle, its widest point 0.3 of the
                // length ahead and the tip at the full length. The corners go round in order, as
                // fillConvex needs.
                Vec2 quad[4] = {c - d * len + n * 0.3f, c + d * len * 0.3f + n, c + d * len,
                                c + d * len * 0.3f - n};
                p.fillConvex(quad, 4, sc);
                break;
            }
            case ParticleEffect::Shape::Circle:
                // Discs of a pixel or so go without the soft edge, which would be as wide as the
                // disc itself.
                p.circle(c, r, sc, r > 1.5f);
                break;
        }
        ++st.particles;
    }
    p.setBlend(SDL_BLENDMODE_BLEND);
}

}  // namespace

// Runs on several threads at once, so it writes only to the painter, counters and warnings it is
// given. Each item's kind must match the component it points to, because the casts below are not
// checked.
void Renderer::drawItems(Painter& p, const Item* begin, const Item* end, const View& v,
                         const SpriteLibrary* lib, Stats& st,
                         std::vector<std::pair<std::string, std::string>>& warn) {
    std::vector<Vec2> pts;
    for (const Item* it = begin; it != end; ++it) {
        switch (it->kind) {
            case DrawKind::Sprite:
                drawSprite(p, *static_cast<const Sprite*>(it->c), v, lib, st, warn);
                break;
            case DrawKind::Mesh:
                drawMesh(p, *static_cast<MeshRenderer*>(it->c), v, lib, st, warn, pts);
                break;
            case DrawKind::Line:
                drawLine(p, *static_cast<const Line*>(it->c), v, st, pts);
                break;
            case DrawKind::Particles:
                drawParticles(p, *static_cast<const ParticleEffect*>(it->c), v, st);
                break;
        }
    }
    p.setBlend(SDL_BLENDMODE_BLEND);
}

void Renderer::drawVignette(float intensity) {
    intensity = clampf(intensity, 0, 1);
    if (intensity <= 0.001f) return;
    Painter& p = painter_;
    float w = float(p.width()), h = float(p.height());
    if (intensity >= 0.999f) {
        p.fillRect(0, 0, w, h, {0, 0, 0, 255});
        return;
    }
    // Rings of an ellipse shaped like the screen: clear inside, a soft band, black outside. The
    // band closes in as the intensity grows, and at 1 the whole screen is black.
    Vec2 c{w * 0.5f, h * 0.5f};
    // Radii are shares of the half screen: 1 touches the middle of each side, about 1.414 the
    // corners. At intensity 0.5 the picture is clear up to 0.71 and black from 1.235. Near 0 the
    // clear part reaches past the corners.
    float inner = 1.42f * (1 - intensity);
    float band = 0.95f * (1 - intensity) + 0.05f;
    const float radii[] = {inner, inner + band * 0.35f, inner + band * 0.7f, inner + band, 1.7f};
    // One value per ring; the colour between two rings is blended across the triangles, so these
    // steps shape the softness of the band.
    const float alpha[] = {0, 0.35f, 0.75f, 1, 1};
    const int n = 72;
    // First vertex of the previous ring, -1 before there is one. Vertex numbers count from the
    // last flush, so nothing may flush until the triangles are in.
    int base = -1;
    for (int ring = 0; ring < 5; ++ring) {
        float k = std::max(radii[ring], 0.0f);
        // At low intensity the band ends beyond 1.7 (at 0.1 it ends at 2.183), so the last ring is
        // pushed out to keep the rings in order.
        if (ring == 4) k = std::max(k, radii[3] + 0.01f);
        int first = -1;
        for (int i = 0; i < n; ++i) {
            float a = 2 * kPi * float(i) / float(n);
            // Scaling by the half width and half height makes the ring an ellipse in the
            // proportions of the screen.
            int id = p.vertex({c.x + std::cos(a) * c.x * k, c.y + std::sin(a) * c.y * k},
                              {0, 0, 0, Uint8(alpha[ring] * 255)});
            if (i == 0) first = id;
        }
        if (base >= 0)
            for (int i = 0; i < n; ++i) {
                // Wraps round so that the last segment joins the first and the ring closes.
                int j = (i + 1) % n;
                p.triangle(base + i, base + j, first + j);
                p.triangle(base + i, first + j, first + i);
            }
        base = first;
    }
    p.flush();
}

void Renderer::draw(Scene& scene, int width, int height) {
    stats_ = {};
    Painter& p = painter_;
    p.begin(width, height);
    Camera* cam = mainCamera(scene);
    // An override replaces only the centre and the height shown; background and vignette still
    // come from the scene's camera.
    View v = viewOverride_ ? View::at(viewOverride_->center, viewOverride_->halfHeight, width, height)
                           : View::of(cam, width, height);
    p.clear(cam ? cam->background : Color{0.55f, 0.75f, 0.9f, 1});
    const SpriteLibrary* lib = library(scene);
    p.setSprites(lib);
    drawWorld(scene, v, lib);

    Vignette* vig = cam ? cam->object().get<Vignette>() : nullptr;
    // The camera's own vignette wins; if it is missing or switched off, one found elsewhere in the
    // scene takes its place.
    if (!vig || !vig->enabled()) vig = scene.find<Vignette>();
    if (vig && vig->enabled()) drawVignette(vig->intensity);

    // A list of its own, so the persistent scene's overlays can be added without changing either
    // scene's list. It stays empty when the interface is switched off.
    std::vector<ScreenOverlay*> overlays;
    if (interface_) overlays = scene.module<DrawLists>().overlays();
    SceneManager* sm = scene.services().scenes;
    // Only the active scene gets the persistent overlays. The last test keeps them from being
    // drawn twice when the persistent scene is itself the one drawn.
    if (interface_ && sm && sm->active() == &scene && &sm->persistent() != &scene) {
        // Objects kept across loads (dialogs) stay above whatever the level shows.
        std::vector<ScreenOverlay*> kept = sm->persistent().module<DrawLists>().overlays();
        overlays.insert(overlays.end(), kept.begin(), kept.end());
    }
    for (ScreenOverlay* o : overlays) {
        o->drawOverlay(p, width, height);
        // Puts this overlay's shapes on the target before the next one starts, so the later one
        // covers it.
        p.flush();
        ++stats_.overlays;
    }
    // An overlay may have left a clip rectangle behind; it must not cut off what follows.
    p.setClip(nullptr);
    p.end();
}

void Renderer::draw(SceneManager& scenes, int width, int height) {
    if (Scene* s = scenes.active()) {
        draw(*s, width, height);
        return;
    }
    // With no active scene the frame is plain black, so the last picture of a closed scene does
    // not linger.
    painter_.begin(width, height);
    painter_.clear({0, 0, 0, 1});
    painter_.end();
}

// Returns null on failure with the reason in `error`, which may be null; on success `error` is
// cleared, so an old message does not survive.
SurfacePtr renderToSurface(Scene& scene, int width, int height, std::string* error) {
    auto fail = [&](std::string e) {
        if (error) *error = std::move(e);
        return SurfacePtr();
    };
    // The upper limit bounds the memory: 8192x8192 at 4 bytes a pixel is already 256 MiB.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return fail("size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is not between 1 and 8192");
    SurfacePtr surf(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surf) return fail(std::string("cannot make a surface: ") + SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf.get());
    if (!r) return fail(std::string("cannot make a software renderer: ") + SDL_GetError());
    {
        // The inner scope ends the Renderer, and with it the painter's textures, before the SDL
        // renderer they belong to is destroyed.
        Renderer renderer(r, surf.get());
        renderer.draw(scene, width, height);
        // SDL may still hold queued drawing commands; this carries them out so the surface has the
        // finished picture.
        SDL_RenderFlush(r);
    }
    SDL_DestroyRenderer(r);
    if (error) error->clear();
    return surf;
}

// Returns an empty string on success and otherwise a message to show, as writePng does.
std::string writeScreenshot(Scene& scene, int width, int height, const std::string& pngPath) {
    if (pngPath.empty()) return "no file name for the screenshot";
    std::string err;
    SurfacePtr s = renderToSurface(scene, width, height, &err);
    if (!s) return err;
    return writePng(s.get(), pngPath);
}

std::string writePng(SDL_Surface* surface, const std::string& pngPath) {
    // The picture is opaque: without an alpha channel the file is a quarter smaller.
    SurfacePtr rgb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0));
    // If the conversion fails, the surface is written in its own format: a larger file is better
    // than none.
    SDL_Surface* pic = rgb ? rgb.get() : surface;
    // Encoded in memory first: the PNG writer does not see a write that fails when the file is
    // closed (a full disk), so the file is written here, where every step is checked. Room for the
    // raw pixels and more: compressed pixels never grow past that.
    std::vector<unsigned char> png(size_t(pic->h) * size_t(pic->pitch + 1) * 5 / 4 + 65536);
    // The memory stream cannot grow, so the buffer must be large enough beforehand: for 640x480 in
    // RGB, with rows of 1920 bytes, it has 1,218,136 bytes. The extra byte per row is for PNG's
    // filter byte.
    SDL_RWops* mem = SDL_RWFromMem(png.data(), int(png.size()));
    // The 0 leaves the stream open after saving, since its position is still needed; it is
    // therefore closed here on both paths.
    if (!mem || IMG_SavePNG_RW(pic, mem, 0) != 0) {
        if (mem) SDL_RWclose(mem);
        return "cannot write " + pngPath + ": " + IMG_GetError();
    }
    // The position after writing is the length of the PNG; the rest of the buffer is unused.
    const size_t n = size_t(SDL_RWtell(mem));
    SDL_RWclose(mem);
    std::FILE* f = std::fopen(pngPath.c_str(), "wb");
    if (!f) return "cannot write " + pngPath + ": " + std::strerror(errno);
    int failed = 0;
    // Flushing brings out errors still hidden in the buffer. errno can be 0 after a failed write,
    // and EIO then stands in so that the failure is not lost.
    if (std::fwrite(png.data(), 1, n, f) != n || std::fflush(f) != 0) failed = errno ? errno : EIO;
    // Closes the file even after a failed write, so the handle is not leaked, and keeps the first
    // error, which is nearer the cause.
    if (std::fclose(f) != 0 && !failed) failed = errno ? errno : EIO;
    if (failed) return "cannot write " + pngPath + ": " + std::strerror(failed);
    return {};
}

}  // namespace wl
