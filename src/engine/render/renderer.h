#pragma once
// Draws a scene onto an SDL renderer: the main camera's view of sprites, meshes, lines and particles
// in sorting order, then the vignette, then the interface canvases. Everything is triangles, so the
// picture is crisp at every zoom; the same code draws the window and the headless screenshots.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/geometry.h"
#include "engine/render/painter.h"

namespace wl {

class Scene;
class SceneManager;
class Component;
class DrawList;
struct DrawItem;
class Camera;
class SpriteLibrary;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// What a camera sees on a target of a given size.
struct View {
    Vec2 center;
    float halfHeight = 17, halfWidth = 17;
    float pixelsPerUnit = 1;
    int width = 0, height = 0;
    Affine2 worldToScreen;
    Vec2 worldMin, worldMax;
    static View of(const Camera* cam, int width, int height);
    // Centred on `center`, `halfHeight` world units above and below it.
    static View at(Vec2 center, float halfHeight, int width, int height);
    bool visible(Vec2 p, float radius) const {
        return p.x + radius >= worldMin.x && p.x - radius <= worldMax.x && p.y + radius >= worldMin.y &&
               p.y - radius <= worldMax.y;
    }
};

// The object tagged "MainCamera" with an enabled camera, else the scene's first enabled camera in
// tree order, else null (kept by the scene's draw lists, see draw_lists.h).
Camera* mainCamera(const Scene& scene);
// Keeps the cameras' viewport (used by their screen-to-world conversion) at the target size.
void setViewportSize(Scene& scene, int width, int height);

class Renderer {
  public:
    // `target`: the surface under `r` when it is a software renderer (drawn into directly, by
    // `threads` threads; 0: one per core, up to 8).
    explicit Renderer(SDL_Renderer* r, SDL_Surface* target = nullptr, int threads = 0);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to the camera's background and draws the scene at this size. When the scene is the
    // active one of its scene manager, the canvases of the objects kept across loads come on top.
    void draw(Scene& scene, int width, int height);
    // The active scene (black when there is none).
    void draw(SceneManager& scenes, int width, int height);

    // Another view of the world than the main camera's (the theatre's free camera); nothing: the
    // camera's. The interface is drawn as always.
    struct ViewOverride {
        Vec2 center;
        float halfHeight = 17;
    };
    void setViewOverride(std::optional<ViewOverride> v) { viewOverride_ = v; }
    // Whether the interface (canvases and other overlays) is drawn over the world; on by default.
    void setInterface(bool on) { interface_ = on; }

    Painter& painter() { return painter_; }
    SDL_Renderer* sdl() const { return painter_.sdl(); }

    struct Stats {
        int sprites = 0, meshes = 0, lines = 0, particles = 0, overlays = 0;
    };
    const Stats& stats() const { return stats_; }

  private:
    using Item = DrawItem;
    const SpriteLibrary* library(Scene& scene);
    void drawWorld(Scene& scene, const View& v, const SpriteLibrary* lib);
    // Items [begin, end) with painter `p`: may run on several threads at once for parts of the list,
    // so it changes nothing but what it is given (missing sprites are reported through `warn`).
    static void drawItems(Painter& p, const Item* begin, const Item* end, const View& v,
                          const SpriteLibrary* lib, Stats& st,
                          std::vector<std::pair<std::string, std::string>>& warn);
    void drawVignette(float intensity);

    Painter painter_;
    std::shared_ptr<const SpriteLibrary> ownLibrary_;
    std::set<std::string, std::less<>> warned_;
    Stats stats_;
    std::optional<ViewOverride> viewOverride_;
    bool interface_ = true;
    std::vector<std::unique_ptr<DrawList>> partLists_;
    std::vector<std::unique_ptr<Painter>> partPainters_;
};

// Draws the scene through SDL's software renderer onto a new surface (no display needed).
SurfacePtr renderToSurface(Scene& scene, int width, int height, std::string* error = nullptr);
// As renderToSurface, then writes a PNG. Returns an error text, empty on success.
std::string writeScreenshot(Scene& scene, int width, int height, const std::string& pngPath);
// Writes an opaque picture of the surface to pngPath, every step checked (a full disk is an error);
// empty on success, else what went wrong.
std::string writePng(SDL_Surface* surface, const std::string& pngPath);

}  // namespace wl
