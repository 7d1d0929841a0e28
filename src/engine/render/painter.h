#pragma once
// Draws flat shapes as triangles on an SDL renderer, in screen pixels (origin top-left, y down).
// Shapes of one colour and blend mode are batched into one SDL_RenderGeometry call; edges get a
// one-pixel fade so they look smooth without scaled bitmaps.
//
// Given the surface under a software renderer, the painter draws into its pixels itself (see
// SoftRaster): convex shapes and discs are filled row by row with their soft edge worked out per
// pixel, everything else as triangles. Only textures (text) still go through SDL.
#include <SDL.h>

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/geometry.h"

namespace wl {

struct SpriteDef;
struct SpriteShape;
class SpriteLibrary;
class Painter;
class SoftRaster;
class DrawList;

// Something another layer keeps per painter (fonts, text textures): made on first use, dropped with
// the painter, before its SDL renderer goes.
class PainterResource {
  public:
    virtual ~PainterResource() = default;
    virtual void endFrame() {}
};

inline SDL_Color toSdl(Color c) {
    auto ch = [](float v) { return Uint8(clampf(v, 0, 1) * 255.0f + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}
inline Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class Painter {
  public:
    // `target`: the surface `r` draws on, when `r` is a software renderer; drawing then goes
    // straight into its pixels, filled by `threads` threads (0: one per core, up to 8).
    explicit Painter(SDL_Renderer* r, SDL_Surface* target = nullptr, int threads = 0);
    // A painter that records shapes (no textures) into `list`, for a part of a frame drawn on
    // another thread and appended to the frame's own list afterwards.
    Painter(DrawList* list, int width, int height);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* sdl() const { return r_; }
    bool drawsDirectly() const { return list_ != nullptr; }
    // The direct drawing of this painter's frame (null for SDL drawing or a painter of a part).
    SoftRaster* raster() const { return raster_.get(); }
    DrawList* list() const { return list_; }
    // Starts a frame on a target of this size.
    void begin(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    void clear(Color c);

    void setBlend(SDL_BlendMode m);
    // Limits drawing to a rectangle of pixels (null: the whole target).
    void setClip(const SDL_Rect* r);

    // Filled outlines in pixels. Convex ones are fanned; any simple outline is ear-clipped.
    void fillConvex(const Vec2* p, int n, SDL_Color c, bool smooth = true);
    void fillPolygon(const Vec2* p, int n, SDL_Color c, bool smooth = true);
    void fillTriangles(const Vec2* v, int nv, const int* idx, int ni, SDL_Color c);
    void fillRect(float x, float y, float w, float h, SDL_Color c);
    void circle(Vec2 center, float r, SDL_Color c, bool smooth = true);
    // A polyline of constant width with round joins.
    void stroke(const Vec2* p, int n, bool closed, float width, SDL_Color c);
    // A sprite whose local units map to pixels through `toScreen`, its colours multiplied by `tint`.
    void sprite(const SpriteDef& s, const Affine2& toScreen, Color tint);

    // Free-form coloured geometry (gradients); indices refer to vertices added since the last flush.
    int vertex(Vec2 p, SDL_Color c);
    void triangle(int a, int b, int c);

    // A texture (text) in pixels, tinted by `mod`.
    void texture(SDL_Texture* t, const SDL_FRect& dst, SDL_Color mod);
    // The same from a 32-bit surface at its own size, for a painter that draws directly (the surface
    // must stay alive until the frame ends).
    void image(const SDL_Surface* s, float x, float y, SDL_Color mod);

    void flush();
    // Ends a frame: flushes and lets resources drop what they no longer need.
    void end();

    // How many cuts a circle of this radius in pixels gets.
    static int segmentsFor(float radiusPx);

    // The sprites that names on screen refer to, for what the renderer hands drawing to (canvases).
    void setSprites(const SpriteLibrary* lib) { sprites_ = lib; }
    const SpriteLibrary* sprites() const { return sprites_; }

    template <class T>
    T& resource() {
        for (auto& [t, p] : resources_)
            if (t == std::type_index(typeid(T))) return static_cast<T&>(*p);
        auto p = std::make_unique<T>(*this);
        T& ref = *p;
        resources_.emplace_back(std::type_index(typeid(T)), std::move(p));
        return ref;
    }

  private:
    struct SpriteShapeKey {
        int kind, segments;
        float cx, cy, sx, sy, radius, rotation, grow;
        bool operator==(const SpriteShapeKey&) const = default;
    };
    struct SpriteShapeKeyHash {
        size_t operator()(const SpriteShapeKey& k) const;
    };
    // A round shape's outline in its own units (sines and cosines), as last worked out for the same
    // shape, growth and number of cuts: most sprites are drawn every frame at the same few sizes.
    const std::vector<Vec2>& outlineOf(const SpriteShape& s, float grow, int segments);
    bool insideGuard(const Vec2* p, int n, bool& offscreen) const;
    void clippedTriangle(Vec2 a, Vec2 b, Vec2 c, SDL_Color col);
    void fringe(const Vec2* p, int n, const int* inner, SDL_Color c);

    SDL_Renderer* r_;
    std::unique_ptr<SoftRaster> raster_;
    DrawList* list_ = nullptr;
    const SpriteLibrary* sprites_ = nullptr;
    int width_ = 0, height_ = 0;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
    std::vector<Vec2> scratch_, scratch2_, outline_, screenPts_;
    std::unordered_map<SpriteShapeKey, std::vector<Vec2>, SpriteShapeKeyHash> outlines_;
    std::vector<int> tri_;
    std::vector<std::pair<std::type_index, std::unique_ptr<PainterResource>>> resources_;
};

}  // namespace wl
