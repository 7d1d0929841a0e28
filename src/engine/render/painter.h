#pragma once
// Draws flat shapes as triangles on an SDL renderer, in screen pixels (origin top-left, y down).
// Shapes of one colour and blend mode are batched into one SDL_RenderGeometry call; edges get a
// one-pixel fade so they look smooth without scaled bitmaps.
#include <SDL.h>

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/geometry.h"

namespace wl {

struct SpriteDef;
class SpriteLibrary;
class Painter;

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
    explicit Painter(SDL_Renderer* r);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* sdl() const { return r_; }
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
    bool insideGuard(const Vec2* p, int n, bool& offscreen) const;
    void clippedTriangle(Vec2 a, Vec2 b, Vec2 c, SDL_Color col);
    void fringe(const Vec2* p, int n, const int* inner, SDL_Color c);

    SDL_Renderer* r_;
    const SpriteLibrary* sprites_ = nullptr;
    int width_ = 0, height_ = 0;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
    std::vector<Vec2> scratch_, scratch2_;
    std::vector<int> tri_;
    std::vector<std::pair<std::type_index, std::unique_ptr<PainterResource>>> resources_;
};

}  // namespace wl
