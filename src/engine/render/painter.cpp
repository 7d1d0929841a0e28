/*
 * Turns shapes into coloured triangles, gathers them in verts_ and idx_, and sends each batch
 * through flush to a draw list when there is one, else to SDL. Calls that skip the batch, such as
 * discs, soft convex shapes, images and textures, flush first, as do changes of blend mode or
 * clip, so that things land in the order they were asked for. A frame runs from begin, through the
 * drawing calls, to end. Scratch vectors are shared between methods, so a method's points must not
 * sit in one that a callee overwrites.
 */
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/soft_raster.h"
#include "engine/render/sprite_library.h"

namespace wl {

Painter::Painter(SDL_Renderer* r, SDL_Surface* target, int threads) : r_(r) {
    if (SoftRaster::suits(target)) {
        raster_ = std::make_unique<SoftRaster>(target, threads);
        list_ = &raster_->list();
    }
}

// With r_ null and no raster_, this painter only records into the caller's list, so calls on r_
// must stay behind a check of r_, list_ or raster_.
Painter::Painter(DrawList* list, int width, int height) : r_(nullptr), list_(list) {
    width_ = width;
    height_ = height;
}

Painter::~Painter() {
    // Resources hold textures of this renderer: they go while it still exists.
    resources_.clear();
}

void Painter::begin(int width, int height) {
    width_ = width;
    height_ = height;
    verts_.clear();
    idx_.clear();
    // Set directly, since setBlend returns early when the mode looks unchanged and would leave the
    // renderer's own mode as it was.
    blend_ = SDL_BLENDMODE_BLEND;
    if (r_) {
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderDrawBlendMode(r_, blend_);
    }
    if (list_) {
        list_->setClip(nullptr);
        list_->setBlend(blend_);
    }
}

void Painter::clear(Color c) {
    flush();
    SDL_Color s = toSdl(c);
    if (list_) {
        list_->clear({s.r, s.g, s.b, 255});
        return;
    }
    SDL_SetRenderDrawColor(r_, s.r, s.g, s.b, 255);
    SDL_RenderClear(r_);
}

void Painter::setBlend(SDL_BlendMode m) {
    if (m == blend_) return;
    // The waiting triangles were asked for under the old mode, so they go out before it changes.
    flush();
    blend_ = m;
    if (r_) SDL_SetRenderDrawBlendMode(r_, m);
    if (list_) list_->setBlend(m);
}

void Painter::setClip(const SDL_Rect* r) {
    flush();
    if (r_) SDL_RenderSetClipRect(r_, r);
    if (list_) list_->setClip(r);
}

int Painter::segmentsFor(float radiusPx) {
    // About one segment to three pixels of circumference: radius 30 gives 62.8, so 63; radius 5
    // gives 11, raised to 12; radius 100 gives 210, cut to 160.
    float n = 2 * kPi * std::max(radiusPx, 0.0f) / 3.0f;
    return std::clamp(int(std::ceil(n)), 12, 160);
}

int Painter::vertex(Vec2 p, SDL_Color c) {
    verts_.push_back(SDL_Vertex{{p.x, p.y}, c, {0, 0}});
    return int(verts_.size()) - 1;
}

void Painter::triangle(int a, int b, int c) {
    idx_.insert(idx_.end(), {a, b, c});
}

// The rasteriser works in fixed point: keep what we hand it within a band around the target.
bool Painter::insideGuard(const Vec2* p, int n, bool& offscreen) const {
    float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f;
    for (int i = 0; i < n; ++i) {
        lx = std::min(lx, p[i].x);
        ly = std::min(ly, p[i].y);
        hx = std::max(hx, p[i].x);
        hy = std::max(hy, p[i].y);
    }
    float w = float(width_), h = float(height_);
    offscreen = hx < -2 || hy < -2 || lx > w + 2 || ly > h + 2 || !(lx == lx) || !(ly == ly);
    // The band reaches two target sizes beyond each side, a small target counting as 256: for a
    // width of 800, x must lie between -1600 and 2400.
    float gx = std::max(w, 256.0f) * 2, gy = std::max(h, 256.0f) * 2;
    return lx > -gx && ly > -gy && hx < w + gx && hy < h + gy;
}

// Cut to the target (and a pixel): a software rasteriser walks a triangle's whole bounding box, so
// long slivers of a terrain reaching far off screen would cost a full-screen scan each.
void Painter::clippedTriangle(Vec2 a, Vec2 b, Vec2 c, SDL_Color col) {
    scratch_ = {a, b, c};
    // Each cut keeps n.p <= dist, so (-1, 0) with 1 keeps x >= -1. The two buffers alternate
    // because clipHalfPlane clears its output before reading its input, and after four cuts the
    // result is back in scratch_.
    clipHalfPlane(scratch_, {-1, 0}, 1, scratch2_);
    clipHalfPlane(scratch2_, {1, 0}, float(width_) + 1, scratch_);
    clipHalfPlane(scratch_, {0, -1}, 1, scratch2_);
    clipHalfPlane(scratch2_, {0, 1}, float(height_) + 1, scratch_);
    if (scratch_.size() < 3) return;
    int base = int(verts_.size());
    for (auto& p : scratch_) vertex(p, col);
    for (int i = 1; i + 1 < int(scratch_.size()); ++i) triangle(base, base + i, base + i + 1);
}

// Adds a ring around a shape already in the batch: inner names its vertices, and the new outer
// ones have zero alpha, so the colour fades out across about a pixel.
void Painter::fringe(const Vec2* p, int n, const int* inner, SDL_Color c) {
    if (n < 3) return;
    float sign = signedArea2(p, n) >= 0 ? 1.0f : -1.0f;
    SDL_Color clear = c;
    clear.a = 0;
    int base = int(verts_.size());
    for (int i = 0; i < n; ++i) {
        Vec2 a = p[(i + n - 1) % n], b = p[i], d = p[(i + 1) % n];
        Vec2 e0 = (b - a).normalized(), e1 = (d - b).normalized();
        Vec2 n0 = Vec2{e0.y, -e0.x} * sign, n1 = Vec2{e1.y, -e1.x} * sign;
        Vec2 m = (n0 + n1).normalized();
        float k = m.dot(n1);
        // k is the cosine between the corner's middle direction and an edge normal. Moving out by
        // 1 / k keeps the ring one pixel from both edges: a right angle has k = 0.707 and length
        // 1.414. Sharper corners stop at 2, so no long spike grows.
        float len = k > 0.5f ? 1.0f / k : 2.0f;
        if (m.sqrLength() == 0) m = n1, len = 1;
        vertex(b + m * len, clear);
    }
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        triangle(inner[i], inner[j], base + j);
        triangle(inner[i], base + j, base + i);
    }
}

// A mesh wholly on screen goes in with its vertices shared. Otherwise each triangle is judged
// alone: dropped when outside, added as it is when inside, cut when it crosses. On a target 800
// wide, a triangle from x = 790 to 900 is cut at 801.
void Painter::fillTriangles(const Vec2* v, int nv, const int* idx, int ni, SDL_Color c) {
    if (nv < 3 || c.a == 0) return;
    bool off = false;
    insideGuard(v, nv, off);
    if (off) return;
    float w = float(width_), h = float(height_);
    auto onScreen = [&](const Vec2* p, int n) {
        for (int i = 0; i < n; ++i)
            if (p[i].x < -1 || p[i].y < -1 || p[i].x > w + 1 || p[i].y > h + 1) return false;
        return true;
    };
    if (onScreen(v, nv)) {
        int base = int(verts_.size());
        for (int i = 0; i < nv; ++i) vertex(v[i], c);
        for (int i = 0; i + 2 < ni; i += 3) triangle(base + idx[i], base + idx[i + 1], base + idx[i + 2]);
        return;
    }
    for (int i = 0; i + 2 < ni; i += 3) {
        Vec2 t[3] = {v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]};
        bool toff = false;
        insideGuard(t, 3, toff);
        if (toff) continue;
        if (onScreen(t, 3)) {
            int base = int(verts_.size());
            for (auto& p : t) vertex(p, c);
            triangle(base, base + 1, base + 2);
        } else {
            clippedTriangle(t[0], t[1], t[2], c);
        }
    }
}

void Painter::fillConvex(const Vec2* p, int n, SDL_Color c, bool smooth) {
    if (n < 3 || c.a == 0) return;
    bool off = false;
    const bool inside = insideGuard(p, n, off);
    if (list_ && smooth && inside && !off) {
        // Straight into the pixels, the soft edge per pixel: no fan, no fringe of triangles.
        flush();
        list_->softConvex(p, n, c);
        return;
    }
    if (!inside) {
        if (off) return;
        // Too far out for the guard band: the fan goes through fillTriangles to be cut, and the
        // soft edge is given up.
        tri_.clear();
        for (int i = 1; i + 1 < n; ++i) tri_.insert(tri_.end(), {0, i, i + 1});
        fillTriangles(p, n, tri_.data(), int(tri_.size()), c);
        return;
    }
    if (off) return;
    int base = int(verts_.size());
    for (int i = 0; i < n; ++i) vertex(p[i], c);
    for (int i = 1; i + 1 < n; ++i) triangle(base, base + i, base + i + 1);
    if (smooth) {
        std::vector<int> inner(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) inner[size_t(i)] = base + i;
        fringe(p, n, inner.data(), c);
    }
}

// When triangulate fails, tri_ holds a fan, which is drawn all the same. On the smooth path fill
// and fringe share the outline's vertices, which leaves no seam between them.
void Painter::fillPolygon(const Vec2* p, int n, SDL_Color c, bool smooth) {
    if (n < 3 || c.a == 0) return;
    tri_.clear();
    triangulate(p, n, tri_);
    bool off = false;
    if (!insideGuard(p, n, off) || !smooth) {
        if (!off) fillTriangles(p, n, tri_.data(), int(tri_.size()), c);
        return;
    }
    if (off) return;
    int base = int(verts_.size());
    for (int i = 0; i < n; ++i) vertex(p[i], c);
    for (size_t i = 0; i + 2 < tri_.size(); i += 3)
        triangle(base + tri_[i], base + tri_[i + 1], base + tri_[i + 2]);
    std::vector<int> inner(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) inner[size_t(i)] = base + i;
    fringe(p, n, inner.data(), c);
}

void Painter::fillRect(float x, float y, float w, float h, SDL_Color c) {
    Vec2 p[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    fillConvex(p, 4, c, false);
}

void Painter::circle(Vec2 center, float r, SDL_Color c, bool smooth) {
    if (r <= 0) return;
    if (list_ && r >= 0.75f) {
        flush();
        list_->disc(center, r, c, smooth);
        return;
    }
    if (r < 0.75f) {
        // Under 0.75 a square of side 2r stands in: radius 0.5 covers one pixel's area.
        fillRect(center.x - r, center.y - r, 2 * r, 2 * r, c);
        return;
    }
    // Below radius 6 the count is halved, but 8 is the least: radius 5 gives 12 / 2 = 6, so 8.
    int n = std::max(8, segmentsFor(r) / (r < 6 ? 2 : 1));
    scratch_.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * float(i) / float(n);
        scratch_[size_t(i)] = {center.x + std::cos(a) * r, center.y + std::sin(a) * r};
    }
    // A copy, because fillConvex may reach clippedTriangle, which overwrites scratch_ while the
    // points are still being read.
    std::vector<Vec2> pts = scratch_;
    fillConvex(pts.data(), n, c, smooth);
}

void Painter::stroke(const Vec2* p, int n, bool closed, float width, SDL_Color c) {
    if (n < 2 || width <= 0 || c.a == 0) return;
    float h = width * 0.5f;
    int segs = closed ? n : n - 1;
    for (int i = 0; i < segs; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n];
        Vec2 d = (b - a).normalized();
        if (d.sqrLength() == 0) continue;
        Vec2 nn{-d.y * h, d.x * h};
        Vec2 q[4] = {a + nn, b + nn, b - nn, a - nn};
        fillConvex(q, 4, c, width >= 1.5f);
    }
    // Round joins and ends hide the gaps between the straight pieces.
    if (h >= 1.0f)
        for (int i = 0; i < n; ++i) circle(p[i], h, c, true);
}

size_t Painter::SpriteShapeKeyHash::operator()(const SpriteShapeKey& k) const {
    size_t h = size_t(k.kind) * 0x9E3779B97F4A7C15ull ^ size_t(k.segments);
    for (float f : {k.cx, k.cy, k.sx, k.sy, k.radius, k.rotation, k.grow}) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        h = (h ^ u) * 0x100000001B3ull;
    }
    return h;
}

// The reference is good only until the next call, which may rewrite outline_ or empty the whole
// cache. grow and segments are part of the key, so one shape at two sizes on screen can have two
// entries.
const std::vector<Vec2>& Painter::outlineOf(const SpriteShape& sh, float grow, int segments) {
    if (sh.kind == SpriteShape::Kind::Polygon || sh.kind == SpriteShape::Kind::Box) {
        sh.boundary(grow, segments, outline_);
        return outline_;
    }
    const SpriteShapeKey key{int(sh.kind), segments,  sh.center.x, sh.center.y, sh.size.x,
                             sh.size.y,    sh.radius, sh.rotation, grow};
    auto it = outlines_.find(key);
    if (it != outlines_.end()) return it->second;
    // Shapes stretched to a window's size come and go; the cache stays small.
    if (outlines_.size() > 4096) outlines_.clear();
    std::vector<Vec2>& out = outlines_[key];
    sh.boundary(grow, segments, out);
    return out;
}

void Painter::sprite(const SpriteDef& s, const Affine2& toScreen, Color tint) {
    float scale = toScreen.maxScale();
    std::vector<Vec2>& pts = screenPts_;
    auto draw = [&](const SpriteShape& sh, float grow, int segs, SDL_Color col) {
        const std::vector<Vec2>& local = outlineOf(sh, grow, segs);
        pts.resize(local.size());
        for (size_t i = 0; i < local.size(); ++i) pts[i] = toScreen.apply(local[i]);
        if (sh.kind != SpriteShape::Kind::Polygon)
            fillConvex(pts.data(), int(pts.size()), col);
        else
            fillPolygon(pts.data(), int(pts.size()), col);
    };
    for (auto& sh : s.shapes) {
        float r = sh.kind == SpriteShape::Kind::Circle ? sh.radius : std::max(sh.size.x, sh.size.y) * 0.5f;
        // Segments follow the size on screen: radius 0.5 at scale 60 is 30 pixels and gets 63.
        int segs = segmentsFor(r * scale);
        // The outline is the same shape grown by its width and drawn first; a fill then covers all
        // but the rim.
        if (sh.outlineWidth > 0 && sh.outline.a > 0)
            draw(sh, sh.outlineWidth, segs, toSdl(sh.outlineUnder(tint)));
        if (sh.filled && sh.fill.a > 0) draw(sh, 0, segs, toSdl(mul(sh.fill, tint)));
    }
}

void Painter::texture(SDL_Texture* t, const SDL_FRect& dst, SDL_Color mod) {
    flush();
    if (!r_) return;  // a painter of part of a frame draws shapes only
    // SDL draws the texture into the same pixels: what was asked for before must be there first.
    if (raster_) raster_->finish();
    SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(t, mod.a);
    SDL_RenderCopyF(r_, t, nullptr, &dst);
    // SDL may queue the copy; what we draw next goes straight to the pixels and must land on top.
    if (raster_) SDL_RenderFlush(r_);
}

void Painter::image(const SDL_Surface* s, float x, float y, SDL_Color mod) {
    if (!list_ || !s) return;
    flush();
    list_->image(s, int(std::lround(x)), int(std::lround(y)), mod);
}

void Painter::flush() {
    if (!idx_.empty()) {
        if (list_)
            list_->triangles(verts_.data(), int(verts_.size()), idx_.data(), int(idx_.size()));
        else
            SDL_RenderGeometry(r_, nullptr, verts_.data(), int(verts_.size()), idx_.data(), int(idx_.size()));
    }
    // Both are emptied together, as indices count from the start of verts_.
    verts_.clear();
    idx_.clear();
}

void Painter::end() {
    flush();
    // A painter made for a list has no raster_, so r_, which is null there, is not touched.
    if (raster_) {
        raster_->finish();
        SDL_RenderFlush(r_);
    }
    for (auto& [t, p] : resources_) p->endFrame();
}

}  // namespace wl
