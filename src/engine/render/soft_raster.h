#pragma once
// Draws straight into the pixels of a 32-bit surface: triangles with a colour per corner, convex
// outlines with a soft one-pixel edge, and discs, each with SDL's blend modes and a clip rectangle.
//
// SDL's own software renderer blends every triangle through a scratch surface the size of its
// bounding box; here each row is filled in place, so the cost follows the pixels covered. Pixels are
// sampled at their centres with the top-left rule, so triangles that share an edge never fill a
// pixel twice (a fan of a see-through shape shows no seams).
//
// What is asked for is recorded in a DrawList, and finish() draws it: the target is cut into tiles
// that worker threads fill side by side, each tile running through the records that reach it in the
// order they were made, so the picture is the same whatever the number of threads. Lists recorded
// on other threads (parts of a frame drawn side by side) are queued in order between the records
// of the frame's own list.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/math.h"

namespace wl {

class DrawList {
  public:
    DrawList(int width, int height);

    void setBlend(SDL_BlendMode m) { blend_ = m; }
    // Null: the whole target.
    void setClip(const SDL_Rect* r);
    // The whole target, whatever the clip (as SDL_RenderClear).
    void clear(SDL_Color c);
    // Index triples into `v`, in pixels.
    void triangles(const SDL_Vertex* v, int nv, const int* idx, int ni);
    // A convex outline (either winding): full colour inside, fading to nothing one pixel outside.
    void softConvex(const Vec2* p, int n, SDL_Color c);
    // A disc; `soft`: fading to nothing one pixel outside the radius.
    void disc(Vec2 center, float radius, SDL_Color c, bool soft);
    // A 32-bit image (text) at whole pixels, its colours and alpha multiplied by `mod`; it must stay
    // alive until the list is drawn.
    void image(const SDL_Surface* s, int x, int y, SDL_Color mod);

    bool empty() const { return cmds_.empty(); }
    void reset();

  private:
    friend class SoftRaster;
    struct OutlineEdge {
        float nx, ny, k, inv, ylo, yhi;
    };
    struct Cmd {
        enum Kind : uint8_t { Clear, Triangles, Convex, Disc, Image } kind;
        bool soft = false;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color color{};
        int16_t clip[4] = {};                  // x0, y0, x1, y1 (exclusive ends)
        int16_t reach[4] = {};                 // pixels it can touch, inclusive, within the clip
        uint32_t first = 0, count = 0;         // vertices or points
        uint32_t firstIndex = 0, indices = 0;  // triangles
        float x = 0, y = 0, r = 0;             // disc
        float box[4] = {};                     // outline bounds
        const SDL_Surface* image = nullptr;
    };
    void record(Cmd& c, float xlo, float ylo, float xhi, float yhi);

    int w_, h_;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    int16_t clip_[4];
    std::vector<Cmd> cmds_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
    std::vector<Vec2> pts_;
    std::vector<OutlineEdge> edges_;  // one per point of pts_, worked out as outlines are recorded
};

class SoftRaster {
  public:
    // Whether the surface can be drawn into directly: 32 bits a pixel, 8 bits a channel, no locking.
    static bool suits(const SDL_Surface* s);
    // `threads`: how many fill the tiles (the calling thread included); 0 picks one per core, up to 16.
    explicit SoftRaster(SDL_Surface* s, int threads = 0);
    ~SoftRaster();
    SoftRaster(const SoftRaster&) = delete;
    SoftRaster& operator=(const SoftRaster&) = delete;

    // Where drawing is recorded.
    DrawList& list() { return list_; }
    // Draws `part` (recorded elsewhere, perhaps on another thread) after what the list holds now and
    // before what it is given next. `part` must stay as it is until finish() has run.
    void queue(DrawList& part);
    int width() const { return w_; }
    int height() const { return h_; }

    // Draws everything recorded; the pixels are final when it returns.
    void finish();
    int threads() const { return threads_; }
    // Runs fn(0) .. fn(count - 1) on the worker threads and this one; returns when all are done.
    void parallelFor(int count, const std::function<void(int)>& fn);

  private:
    using Cmd = DrawList::Cmd;
    using OutlineEdge = DrawList::OutlineEdge;
    struct Tile;
    class Pixels;
    struct Segment {
        const DrawList* list;
        uint32_t begin, end;
    };
    void runTile(Tile& t);
    void binRow(int ty);
    void closeSegment();
    void workerLoop();

    SDL_Surface* surface_;
    int w_, h_;
    DrawList list_;
    std::vector<Segment> segments_;             // what finish() draws, in order
    uint32_t openFrom_ = 0;                     // the list's records from here on are not in a segment yet
    std::vector<std::unique_ptr<Tile>> tiles_;  // row by row
    std::vector<size_t> order_;
    int cols_ = 1;

    int threads_ = 1;
    std::vector<std::thread> workers_;
    std::mutex m_;
    std::condition_variable wake_, done_;
    uint64_t generation_ = 0;
    int busy_ = 0;
    bool quit_ = false;
    std::atomic<int> next_{0};
    int jobCount_ = 0;
    const std::function<void(int)>* job_ = nullptr;
};

}  // namespace wl
