/*
 * Records shapes as commands in a DrawList, then fills them into the 32-bit pixels of an SDL
 * surface on several threads. Each record carries its own clip, blend mode and pixel bounds, and
 * refers to shared arrays by offset. SoftRaster::finish gathers the recorded and queued segments,
 * bins their records into tiles, and replays each tile's records in drawing order, so overlaps
 * blend as if drawn one after another. Tiles do not overlap and each has its own Pixels scratch,
 * so pixel writes need no lock. Queued lists and recorded images are only pointed to, so they must
 * stay unchanged until finish returns.
 */
#include "engine/render/soft_raster.h"

#include <algorithm>
#include <cmath>

namespace wl {

namespace {

// Rounded t / 255 for t in [0, 255 * 255].
inline int div255(int t) {
    // Adding t / 256 back before the second shift stands in for a division by 255. For 255 * 128 =
    // 32640: 32768 >> 8 is 128, and (32768 + 128) >> 8 is 128.
    t += 128;
    return (t + (t >> 8)) >> 8;
}

// a / b rounded down (and up) for b > 0, through a double division (much quicker than a 64-bit integer one)
// and an exact correction: the numbers here stay far below 2^53, so the estimate is off by one at most.
inline int64_t floorDivPos(int64_t a, int64_t b, double invB) {
    // invB must be 1.0 / b. Negative a rounds down, not towards zero: -7 by 2 is estimated at
    // -3.5, floored to -4, and neither loop moves it.
    int64_t q = int64_t(std::floor(double(a) * invB));
    while (q * b > a) --q;
    while ((q + 1) * b <= a) ++q;
    return q;
}
inline int64_t ceilDivPos(int64_t a, int64_t b, double invB) {
    // Rounding up is rounding down mirrored: 7 by 2 becomes the floor of -7 / 2, which is -4, and
    // so 4.
    return -floorDivPos(-a, b, invB);
}

// Pixel rows and columns whose centres (n + 0.5) lie at or above / at or below a coordinate in 1/256.
inline int64_t firstCentreAtOrAfter(int64_t v) {
    // Relies on the shift of a negative number rounding down. A coordinate exactly on a centre
    // counts: 128 gives pixel 0, 129 already gives pixel 1.
    return -((128 - v) >> 8);  // ceil((v - 128) / 256)
}
inline int64_t lastCentreAtOrBefore(int64_t v) {
    // The mirror case: 128 still reaches pixel 0, while 127 falls short of its centre and gives
    // -1.
    return (v - 128) >> 8;  // floor((v - 128) / 256)
}

// Rounding to whole pixels without a library call (coordinates are far inside the int range here).
inline int ifloor(float x) {
    // The cast drops the fraction towards zero, so only negative fractions need the step down:
    // -1.5 becomes -1, then -2.
    const int i = int(x);
    return i - (x < float(i));
}
inline int iceil(float x) {
    // Here the positive fractions need the step: 1.2 becomes 1, then 2, while -1.5 is already
    // right at -1.
    const int i = int(x);
    return i + (x > float(i));
}

bool sameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Tiles of the target that the threads fill side by side: a crowd piles up in a small part of the
// picture, so the work is cut across as well as down.
constexpr int kTileRows = 16, kTileCols = 128;

}  // namespace

// The drawing itself, into one clip rectangle, with its own scratch (one per band, so bands can be
// filled at the same time).
class SoftRaster::Pixels {
  public:
    // Address, pitch and channel shifts are read once, so the surface must keep its pixel buffer
    // and format as long as this object lives.
    explicit Pixels(SDL_Surface* s)
        : pixels_(static_cast<uint8_t*>(s->pixels)),
          pitch_(s->pitch),
          rs_(s->format->Rshift),
          gs_(s->format->Gshift),
          bs_(s->format->Bshift),
          as_(s->format->Ashift),
          hasAlpha_(s->format->Amask != 0) {}

    // Must run before each record is drawn, because the fills trust cx0_..cy1_ to stay inside the
    // tile. The ends are exclusive and may cross when clip and tile do not meet, which empty()
    // reports.
    void set(const int16_t clip[4], SDL_BlendMode blend, const int tile[4]) {
        cx0_ = std::max(int(clip[0]), tile[0]);
        cy0_ = std::max(int(clip[1]), tile[1]);
        cx1_ = std::min(int(clip[2]), tile[2]);
        cy1_ = std::min(int(clip[3]), tile[3]);
        blend_ = blend;
    }
    bool empty() const { return cx0_ >= cx1_ || cy0_ >= cy1_; }

    // Overwrites without blending, alpha included.
    void clear(SDL_Color c) {
        const uint32_t v = pack({c.r, c.g, c.b, c.a});
        for (int y = cy0_; y < cy1_; ++y) std::fill(row(y) + cx0_, row(y) + cx1_, v);
    }
    void triangles(const SDL_Vertex* v, int nv, const int* idx, int ni);
    void softConvex(const OutlineEdge* edges, int n, const float box[4], SDL_Color c);
    void disc(Vec2 center, float radius, SDL_Color c, bool soft);
    void image(const SDL_Surface* s, int x, int y, SDL_Color mod);

  private:
    struct Rgba {
        int r, g, b, a;
    };
    // An outline edge cut down to the current clip. It can bound rows r0 to r1, both inclusive;
    // the sign of inv tells whether it limits the row from the right (positive) or the left
    // (negative), and 0 means nearly horizontal.
    struct Edge {
        float nx, ny, k, inv;
        int r0, r1;
    };
    void span(uint32_t* row, int x0, int x1, Rgba c);
    void plot(uint32_t* px, Rgba c);
    void triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    // The channels must already lie in 0..255: nothing is masked here, so a larger value would
    // spill into its neighbour.
    uint32_t pack(Rgba c) const {
        uint32_t v = (uint32_t(c.r) << rs_) | (uint32_t(c.g) << gs_) | (uint32_t(c.b) << bs_);
        if (hasAlpha_) v |= uint32_t(c.a) << as_;
        return v;
    }
    // The pitch counts bytes, so the row is found on the byte pointer before it is seen as 32-bit
    // pixels.
    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(pixels_ + size_t(y) * size_t(pitch_)); }

    uint8_t* pixels_;
    int pitch_;
    int rs_, gs_, bs_, as_;
    bool hasAlpha_;
    int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    // Scratch kept between shapes so its memory is reused. It is the reason two threads may not
    // fill through the same Pixels at once.
    std::vector<Edge> edges_;
    std::vector<int> rowStart_, rowFill_, rowEdges_, sideL_, sideR_;
};

struct SoftRaster::Tile {
    Tile(SDL_Surface* s, int x0, int y0, int x1, int y1) : rect{x0, y0, x1, y1}, px(s) {}
    int rect[4];  // x0, y0, x1, y1 (exclusive ends)
    struct Ref {
        // Position in segments_ and position in that segment's list; together they find the record
        // again without copying it into every tile it reaches.
        uint32_t segment, cmd;
    };
    std::vector<Ref> cmds;  // the records that reach this tile, in order
    Pixels px;
};

DrawList::DrawList(int width, int height) : w_(width), h_(height) {
    setClip(nullptr);
}

void DrawList::setClip(const SDL_Rect* r) {
    // Starts from the whole target, which is also the result for a null rectangle. The 16-bit
    // fields hold the sizes because suits() caps a target at 16384 pixels a side.
    clip_[0] = 0, clip_[1] = 0, clip_[2] = int16_t(w_), clip_[3] = int16_t(h_);
    if (!r) return;
    const int x0 = std::clamp(r->x, 0, w_), y0 = std::clamp(r->y, 0, h_);
    clip_[0] = int16_t(x0);
    clip_[1] = int16_t(y0);
    // The far side is clamped to no less than the near one, so a rectangle off the target becomes
    // empty rather than inverted. On a target 100 wide, x = -10 with w = 30 gives 0..20, and x =
    // 120 gives 100..100.
    clip_[2] = int16_t(std::clamp(r->x + std::max(r->w, 0), x0, w_));
    clip_[3] = int16_t(std::clamp(r->y + std::max(r->h, 0), y0, h_));
}

// Segments hold positions in this list, so it must not be reset between being queued and the end
// of finish.
void DrawList::reset() {
    cmds_.clear();
    verts_.clear();
    idx_.clear();
    pts_.clear();
    edges_.clear();
    blend_ = SDL_BLENDMODE_BLEND;
    setClip(nullptr);
}

void DrawList::record(Cmd& c, float xlo, float ylo, float xhi, float yhi) {
    // Written as negated comparisons so that NaN bounds are dropped along with crossed ones.
    if (!(ylo <= yhi) || !(xlo <= xhi)) return;
    const int r0 = std::max(int(c.clip[1]), ifloor(std::max(ylo, -1e6f)));
    const int r1 = std::min(c.clip[3] - 1, iceil(std::min(yhi, 1e6f)));
    const int q0 = std::max(int(c.clip[0]), ifloor(std::max(xlo, -1e6f)));
    const int q1 = std::min(c.clip[2] - 1, iceil(std::min(xhi, 1e6f)));
    // A shape that misses its clip leaves no record. Vertices or edges it has already added stay
    // behind unused, which does not disturb the offsets of other records.
    if (r0 > r1 || q0 > q1) return;
    // Unlike the clip, whose ends are exclusive, reach names the last row and column themselves;
    // binRow counts on that.
    c.reach[0] = int16_t(q0), c.reach[1] = int16_t(r0), c.reach[2] = int16_t(q1), c.reach[3] = int16_t(r1);
    cmds_.push_back(c);
}

// Uses the full target instead of clip_, so a clear is not limited by the clip set at the time.
void DrawList::clear(SDL_Color c) {
    Cmd cmd{Cmd::Clear};
    cmd.color = c;
    cmd.clip[2] = int16_t(w_);
    cmd.clip[3] = int16_t(h_);
    record(cmd, 0, 0, float(w_), float(h_));
}

void DrawList::triangles(const SDL_Vertex* v, int nv, const int* idx, int ni) {
    if (nv <= 0 || ni < 3) return;
    // Offsets, not pointers: the arrays may move while they grow during recording.
    const uint32_t first = uint32_t(verts_.size()), firstIndex = uint32_t(idx_.size());
    verts_.insert(verts_.end(), v, v + nv);
    idx_.insert(idx_.end(), idx, idx + ni);
    // A mesh with thousands of triangles is recorded in runs of a few dozen, each with its own
    // bounds, so a tile only looks at the runs that reach it.
    constexpr int kRun = 32 * 3;
    for (int i0 = 0; i0 + 2 < ni; i0 += kRun) {
        // Leftover indices that make no whole triangle are cut off. With 200 indices the runs are
        // 0..96, 96..192 and 192..198.
        const int i1 = std::min(ni - ni % 3, i0 + kRun);
        float lx = 1e30f, hx = -1e30f, lo = 1e30f, hi = -1e30f;
        for (int i = i0; i < i1; ++i) {
            const int k = idx[i];
            // A bad index is left out of the bounds here, and its triangle is skipped when
            // filling. If a whole run is bad, the bounds stay crossed and record drops it.
            if (k < 0 || k >= nv) continue;
            lx = std::min(lx, v[k].position.x);
            hx = std::max(hx, v[k].position.x);
            lo = std::min(lo, v[k].position.y);
            hi = std::max(hi, v[k].position.y);
        }
        Cmd cmd{Cmd::Triangles};
        cmd.blend = blend_;
        std::copy(clip_, clip_ + 4, cmd.clip);
        // The runs of a mesh share one block of vertices, so the indices are stored unchanged and
        // count from this first vertex.
        cmd.first = first;
        cmd.count = uint32_t(nv);
        cmd.firstIndex = firstIndex + uint32_t(i0);
        cmd.indices = uint32_t(i1 - i0);
        record(cmd, lx - 1, lo - 1, hx + 1, hi + 1);
    }
}

void DrawList::softConvex(const Vec2* p, int n, SDL_Color c) {
    if (n < 3 || c.a == 0) return;
    float lx = 1e30f, hx = -1e30f, lo = 1e30f, hi = -1e30f;
    for (int i = 0; i < n; ++i) {
        lx = std::min(lx, p[i].x);
        hx = std::max(hx, p[i].x);
        lo = std::min(lo, p[i].y);
        hi = std::max(hi, p[i].y);
    }
    Cmd cmd{Cmd::Convex};
    cmd.blend = blend_;
    cmd.color = c;
    std::copy(clip_, clip_ + 4, cmd.clip);
    // This offset is later used to index edges_, not pts_. It fits both because each point adds
    // exactly one edge, so the two arrays must always grow together.
    cmd.first = uint32_t(pts_.size());
    cmd.count = uint32_t(n);
    cmd.box[0] = lx, cmd.box[1] = lo, cmd.box[2] = hx, cmd.box[3] = hi;
    pts_.insert(pts_.end(), p, p + n);
    // The edges, once for all the tiles the outline reaches: outward unit normals, so that
    // d = nx x + ny y + k is a pixel's distance outside the edge.
    float area = 0;
    // Twice the signed area, wanted only for its sign, which tells the winding. The square (0,0),
    // (10,0), (10,10), (0,10) gives 200, so s is 1, and its edge from (10,0) to (10,10) gets the
    // normal (1, 0) and k = -10.
    for (int i = 0, j = n - 1; i < n; j = i++) area += p[j].x * p[i].y - p[i].x * p[j].y;
    const bool ok = area != 0 && std::isfinite(area);
    const float s = area > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        const float ux = b.x - a.x, uy = b.y - a.y, len = std::sqrt(ux * ux + uy * uy);
        OutlineEdge e{};
        if (!ok || !(len > 1e-6f)) {
            // Crossed ends mark an edge that the fill passes over. It is still stored, to keep one
            // edge per point.
            e.ylo = 1, e.yhi = 0;  // nothing
        } else {
            // Inside lies where cross(u, q - a) has the sign of the area; outward is the other way.
            e.nx = s * uy / len;
            e.ny = -s * ux / len;
            e.k = -(e.nx * a.x + e.ny * a.y);
            // A nearly horizontal edge gets 0 instead of a huge quotient; the fill then tests it
            // against the row as a whole.
            e.inv = std::fabs(e.nx) > 1e-6f ? 1.0f / e.nx : 0.0f;
            e.ylo = std::min(a.y, b.y);
            e.yhi = std::max(a.y, b.y);
        }
        edges_.push_back(e);
    }
    // The wider margin takes in the pixel of fading outside the outline; bounds that were too
    // tight would leave tiles out and cut the soft edge at their borders.
    record(cmd, lx - 2, lo - 2, hx + 2, hi + 2);
}

void DrawList::image(const SDL_Surface* img, int x, int y, SDL_Color mod) {
    if (!img || mod.a == 0 || !SoftRaster::suits(img)) return;
    Cmd cmd{Cmd::Image};
    cmd.blend = SDL_BLENDMODE_BLEND;  // as a texture with blending, whatever shapes are set to
    cmd.color = mod;
    std::copy(clip_, clip_ + 4, cmd.clip);
    cmd.x = float(x);
    cmd.y = float(y);
    // The picture is not copied, so the surface must outlive the fill and keep its pixels until
    // then.
    cmd.image = img;
    record(cmd, float(x), float(y), float(x + img->w - 1), float(y + img->h - 1));
}

void DrawList::disc(Vec2 center, float radius, SDL_Color c, bool soft) {
    // The negated test turns away a NaN radius as well as zero and negative ones.
    if (!(radius > 0) || c.a == 0) return;
    Cmd cmd{Cmd::Disc};
    cmd.blend = blend_;
    cmd.color = c;
    cmd.soft = soft;
    std::copy(clip_, clip_ + 4, cmd.clip);
    cmd.x = center.x;
    cmd.y = center.y;
    cmd.r = radius;
    record(cmd, center.x - radius - 2, center.y - radius - 2, center.x + radius + 2, center.y + radius + 2);
}

// Asked of targets and pictures alike. The fills read and write whole 32-bit pixels with 8 bits a
// channel and never lock a surface, and the size limit lets coordinates fit the 16-bit fields of a
// record.
bool SoftRaster::suits(const SDL_Surface* s) {
    if (!s || !s->format || !s->pixels || SDL_MUSTLOCK(s)) return false;
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
           (f->Amask == 0 || f->Aloss == 0) && s->w <= 16384 && s->h <= 16384;
}

SoftRaster::SoftRaster(SDL_Surface* s, int threads) : surface_(s), w_(s->w), h_(s->h), list_(s->w, s->h) {
    // Rounded up so that a partial column gets a tile too: 300 pixels make (300 + 127) / 128 = 3
    // columns. The tiles are stored row by row, and binRow finds them as ty * cols_ + tx.
    cols_ = (w_ + kTileCols - 1) / kTileCols;
    for (int y = 0; y < h_; y += kTileRows)
        for (int x = 0; x < w_; x += kTileCols)
            tiles_.push_back(
                std::make_unique<Tile>(s, x, y, std::min(w_, x + kTileCols), std::min(h_, y + kTileRows)));
    // hardware_concurrency may return 0 when the count is unknown, hence the lower limit of one.
    if (threads <= 0) threads = int(std::min(16u, std::max(1u, std::thread::hardware_concurrency())));
    threads_ = std::max(1, std::min(threads, int(tiles_.size())));
    // Counts from 1 because the thread that calls finish does a share of the work itself.
    for (int i = 1; i < threads_; ++i) workers_.emplace_back([this] { workerLoop(); });
}

SoftRaster::~SoftRaster() {
    {
        // The flag is set under the lock so that a worker between its check and its sleep cannot
        // miss the wake-up. The lock is released before the joins, since the workers need it to
        // see the flag.
        std::lock_guard<std::mutex> lock(m_);
        quit_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void SoftRaster::runTile(Tile& t) {
    for (const Tile::Ref& ref : t.cmds) {
        const DrawList& l = *segments_[ref.segment].list;
        const Cmd& c = l.cmds_[ref.cmd];
        // Clip and blend belong to the record, so they are set anew each time and nothing carries
        // over from the one before.
        t.px.set(c.clip, c.blend, t.rect);
        if (t.px.empty()) continue;
        switch (c.kind) {
            case Cmd::Clear:
                t.px.clear(c.color);
                break;
            case Cmd::Triangles:
                // The offsets become pointers only now, when recording is over and the arrays no
                // longer move.
                t.px.triangles(l.verts_.data() + c.first, int(c.count), l.idx_.data() + c.firstIndex,
                               int(c.indices));
                break;
            case Cmd::Convex:
                t.px.softConvex(l.edges_.data() + c.first, int(c.count), c.box, c.color);
                break;
            case Cmd::Disc:
                t.px.disc({c.x, c.y}, c.r, c.color, c.soft);
                break;
            case Cmd::Image:
                t.px.image(c.image, int(c.x), int(c.y), c.color);
                break;
        }
    }
    // Empties the tile for the next finish, which would otherwise draw these records again.
    t.cmds.clear();
}

// The records of one row of tiles, in order, into its tiles (each row by one thread).
void SoftRaster::binRow(int ty) {
    // Going through segments and records in ascending order is what gives every tile its list in
    // drawing order. A call adds only to tiles of row ty, so rows can be binned at the same time
    // without a lock.
    for (uint32_t si = 0; si < uint32_t(segments_.size()); ++si) {
        const Segment& sg = segments_[si];
        const std::vector<Cmd>& cmds = sg.list->cmds_;
        for (uint32_t id = sg.begin; id < sg.end; ++id) {
            const Cmd& c = cmds[id];
            // Bounds in pixels become tile rows by division: a record reaching rows 20 to 40
            // belongs to tile rows 1 and 2.
            if (c.reach[1] / kTileRows > ty || c.reach[3] / kTileRows < ty) continue;
            for (int tx = c.reach[0] / kTileCols; tx <= c.reach[2] / kTileCols; ++tx)
                tiles_[size_t(ty * cols_ + tx)]->cmds.push_back({si, id});
        }
    }
}

void SoftRaster::closeSegment() {
    const uint32_t end = uint32_t(list_.cmds_.size());
    // Turns the records added since the last segment into one of their own, so that queued lists
    // fall between them in the right place. Five records, a queued part and three more give 0..5,
    // the part, then 5..8.
    if (end > openFrom_) segments_.push_back({&list_, openFrom_, end});
    openFrom_ = end;
}

void SoftRaster::queue(DrawList& part) {
    closeSegment();
    // The record count is taken now, so anything added to the part later is not drawn. The part is
    // not reset by finish; that remains with its owner.
    if (!part.cmds_.empty()) segments_.push_back({&part, 0, uint32_t(part.cmds_.size())});
}

void SoftRaster::workerLoop() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_);
            // Comparing generations lets a worker ignore stray wake-ups and keeps it from joining
            // the same job twice.
            wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
            if (quit_) return;
            seen = generation_;
        }
        // Each thread claims the next free index from the shared counter, so a slow item holds up
        // only the thread that took it.
        for (int i = next_.fetch_add(1); i < jobCount_; i = next_.fetch_add(1)) (*job_)(i);
        std::lock_guard<std::mutex> lock(m_);
        // A worker signs off once per job even when it found no index left, because parallelFor
        // counts workers, not items.
        if (--busy_ == 0) done_.notify_one();
    }
}

// Runs fn for 0..count-1 and returns when all are done. There is one set of job fields, so fn must
// not call parallelFor itself.
void SoftRaster::parallelFor(int count, const std::function<void(int)>& fn) {
    if (workers_.empty() || count <= 1) {
        for (int i = 0; i < count; ++i) fn(i);
        return;
    }
    {
        // The job is filled in and the generation raised under one lock, so a worker that sees the
        // new generation also sees the matching job, count and counter.
        std::lock_guard<std::mutex> lock(m_);
        job_ = &fn;
        jobCount_ = count;
        next_ = 0;
        ++generation_;
        busy_ = int(workers_.size());
    }
    wake_.notify_all();
    for (int i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) fn(i);
    // Waits for the workers and not just for the last index: job_ points at the caller's function,
    // and a late worker could otherwise draw an index from the next job's counter.
    std::unique_lock<std::mutex> lock(m_);
    done_.wait(lock, [&] { return busy_ == 0; });
}

void SoftRaster::finish() {
    closeSegment();
    if (segments_.empty()) return;
    size_t records = 0;
    for (const Segment& sg : segments_) records += sg.end - sg.begin;
    const int rows = int(tiles_.size()) / cols_;
    // A handful of records are not worth waking anyone for.
    const bool alone = records < 16 || workers_.empty();
    if (alone)
        for (int ty = 0; ty < rows; ++ty) binRow(ty);
    else
        parallelFor(rows, [this](int ty) { binRow(ty); });
    // Binning has finished at this point, as parallelFor returns only when each row is done, so
    // the lists can be read without a lock.
    order_.clear();
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (!tiles_[i]->cmds.empty()) order_.push_back(i);
    if (alone) {
        for (size_t i : order_) runTile(*tiles_[i]);
    } else {
        // The busiest tiles first, so that no thread is left with a heavy one at the end.
        std::sort(order_.begin(), order_.end(),
                  [&](size_t a, size_t b) { return tiles_[a]->cmds.size() > tiles_[b]->cmds.size(); });
        // The order among tiles does not affect the picture, since no two share a pixel; only the
        // order inside a tile does.
        parallelFor(int(order_.size()), [this](int i) { runTile(*tiles_[order_[size_t(i)]]); });
    }
    DrawList& l = list_;
    const SDL_BlendMode blend = l.blend_;
    int16_t clip[4];
    std::copy(l.clip_, l.clip_ + 4, clip);
    l.reset();
    // What is set stays set for what is drawn next.
    l.blend_ = blend;
    std::copy(clip, clip + 4, l.clip_);
    // Drops the pointers to the queued lists, whose owners may reuse them from here on.
    segments_.clear();
    openFrom_ = 0;
}

void SoftRaster::Pixels::plot(uint32_t* px, Rgba c) {
    const uint32_t d = *px;
    const int dr = int((d >> rs_) & 255), dg = int((d >> gs_) & 255), db = int((d >> bs_) & 255);
    // A target without alpha counts as fully opaque.
    const int da = hasAlpha_ ? int((d >> as_) & 255) : 255;
    Rgba o;
    switch (blend_) {
        case SDL_BLENDMODE_NONE:
            o = c;
            break;
        case SDL_BLENDMODE_ADD:
            // The source is weighted by its alpha before being added, sums stop at 255, and the
            // target's alpha stays as it was.
            o = {std::min(255, dr + div255(c.r * c.a)), std::min(255, dg + div255(c.g * c.a)),
                 std::min(255, db + div255(c.b * c.a)), da};
            break;
        case SDL_BLENDMODE_MOD:
            // Source alpha plays no part in this mode.
            o = {div255(c.r * dr), div255(c.g * dg), div255(c.b * db), da};
            break;
        case SDL_BLENDMODE_MUL: {
            const int k = 255 - c.a;
            // The sum can pass full brightness: colour 200 with alpha 100 on 255 gives 355, so it
            // is capped.
            o = {std::min(255, div255(c.r * dr + dr * k)), std::min(255, div255(c.g * dg + dg * k)),
                 std::min(255, div255(c.b * db + db * k)), da};
            break;
        }
        default: {
            const int k = 255 - c.a;
            // White with alpha 128 on opaque black gives 128 in the colours, and 128 + 127 = 255
            // keeps the alpha opaque.
            o = {div255(c.r * c.a + dr * k), div255(c.g * c.a + dg * k), div255(c.b * c.a + db * k),
                 c.a + div255(da * k)};
            break;
        }
    }
    *px = pack(o);
}

// Pixels x0..x1 (inclusive) of one row in one colour.
void SoftRaster::Pixels::span(uint32_t* r, int x0, int x1, Rgba c) {
    if (x0 > x1) return;
    // Full alpha under normal blending leaves nothing of the target, so the row can be filled
    // without reading it.
    const bool opaqueFill = c.a == 255 && (blend_ == SDL_BLENDMODE_BLEND || blend_ == SDL_BLENDMODE_NONE);
    if (opaqueFill || blend_ == SDL_BLENDMODE_NONE) {
        std::fill(r + x0, r + x1 + 1, pack(c));
        return;
    }
    // The modulating mode is let through because it ignores alpha, so a clear colour still changes
    // the target.
    if (c.a == 0 && blend_ != SDL_BLENDMODE_MOD) return;
    if (blend_ == SDL_BLENDMODE_BLEND) {
        // The common see-through fill: source terms worked out once for the row, the format's shifts
        // held in locals so the loop does not reload them after every store.
        const int k = 255 - c.a, sr = c.r * c.a + 128, sg = c.g * c.a + 128, sb = c.b * c.a + 128;
        const int sa = c.a * 255 + 128;
        const unsigned rs = unsigned(rs_), gs = unsigned(gs_), bs = unsigned(bs_), as = unsigned(as_);
        // A mask instead of a test per pixel: it wipes the alpha term when the target has no such
        // channel.
        const uint32_t keepA = hasAlpha_ ? 0xffffffffu : 0u;
        auto d255 = [](int t) { return (t + (t >> 8)) >> 8; };
        for (int x = x0; x <= x1; ++x) {
            const uint32_t d = r[x];
            const int dr = int((d >> rs) & 255), dg = int((d >> gs) & 255), db = int((d >> bs) & 255);
            const int da = int((d >> as) & 255);
            r[x] = (uint32_t(d255(sr + dr * k)) << rs) | (uint32_t(d255(sg + dg * k)) << gs) |
                   (uint32_t(d255(sb + db * k)) << bs) | ((uint32_t(d255(sa + da * k)) << as) & keepA);
        }
        return;
    }
    for (int x = x0; x <= x1; ++x) plot(r + x, c);
}

void SoftRaster::Pixels::triangles(const SDL_Vertex* v, int nv, const int* idx, int ni) {
    for (int i = 0; i + 2 < ni; i += 3) {
        const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
        const SDL_FPoint &pa = v[a].position, &pb = v[b].position, &pc = v[c].position;
        // Wholly outside this tile: not worth setting up.
        if (std::max({pa.x, pb.x, pc.x}) < float(cx0_) - 1 ||
            std::min({pa.x, pb.x, pc.x}) > float(cx1_) + 1 ||
            std::max({pa.y, pb.y, pc.y}) < float(cy0_) - 1 || std::min({pa.y, pb.y, pc.y}) > float(cy1_) + 1)
            continue;
        triangle(v[a], v[b], v[c]);
    }
}

// Fixed point with 8 bits below the pixel. A pixel belongs to the triangle when its centre is inside,
// or on a top or left edge.
void SoftRaster::Pixels::triangle(const SDL_Vertex& va, const SDL_Vertex& vb, const SDL_Vertex& vc) {
    const SDL_Vertex* p[3] = {&va, &vb, &vc};
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        const double x = double(p[i]->position.x) * 256.0, y = double(p[i]->position.y) * 256.0;
        // The limit is a million pixels from the origin. One vertex beyond it drops the whole
        // triangle, which keeps the products below within 64 bits.
        if (!(std::fabs(x) < 2.56e8) || !(std::fabs(y) < 2.56e8)) return;  // also catches NaN
        // The cast cuts towards zero, so half a unit is added away from zero to round to the
        // nearest 1/256.
        X[i] = int64_t(x + (x >= 0 ? 0.5 : -0.5));
        Y[i] = int64_t(y + (y >= 0 ? 0.5 : -0.5));
    }
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    // Brings both windings to a positive area, so that the edge tests need one sign only. The
    // vertex pointers are swapped too, or the colours would end up on the wrong corners.
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
    }
    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int y0 = int(std::max<int64_t>(cy0_, firstCentreAtOrAfter(minY)));
    const int y1 = int(std::min<int64_t>(cy1_ - 1, lastCentreAtOrBefore(maxY)));
    const int bx0 = int(std::max<int64_t>(cx0_, firstCentreAtOrAfter(minX)));
    const int bx1 = int(std::min<int64_t>(cx1_ - 1, lastCentreAtOrBefore(maxX)));
    if (y0 > y1 || bx0 > bx1) return;

    // Edge a->b: inside where E = (Xb - Xa)(PY - Ya) - (Yb - Ya)(PX - Xa) >= bias. With PX = 256 px + 128
    // that is M px >= N for M = 256 (Ya - Yb); N moves by a fixed step from row to row, so each
    // edge's bound is stepped exactly (quotient and remainder) with no division per row.
    struct Step {
        int kind;  // +1: bounds from below, -1: from above, 0: the row is all in or all out
        int64_t q, rem, m, sq, sr;
        int64_t n;  // kind 0: inside while n <= 0
        int64_t dn;
    } st[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int64_t A = Y[i] - Y[j], dx = X[j] - X[i];
        // Pixel centres exactly on an edge shared by two triangles go to one of them only: a top
        // or left edge takes them, the others ask for one unit more. Otherwise see-through meshes
        // would show seams or doubled lines.
        const bool topLeft = A > 0 || (A == 0 && dx > 0);
        const int64_t PY0 = int64_t(y0) * 256 + 128;
        // N = -(dx (PY - Ya) + A (128 - Xa) - bias): M px >= N.
        const int64_t N = -(dx * (PY0 - Y[i]) + A * (128 - X[i]) - (topLeft ? 0 : 1));
        // The next row lies 256 units further down, so N changes by -256 dx.
        const int64_t step = -256 * dx;
        const int64_t M = 256 * A;
        Step& e = st[i];
        if (M > 0) {
            // px >= ceil(N / M): keep q = ceil(N / M), rem = q M - N in [0, M).
            e.kind = 1;
            e.m = M;
            const double inv = 1.0 / double(M);
            e.q = ceilDivPos(N, M, inv);
            e.rem = e.q * M - N;
            e.sq = ceilDivPos(step, M, inv);
            e.sr = e.sq * M - step;
        } else if (M < 0) {
            // px <= floor(N / M) = floor(-N / -M): keep q = floor(-N / -M), rem = -N - q (-M) in [0, -M).
            e.kind = -1;
            e.m = -M;
            const double inv = 1.0 / double(e.m);
            e.q = floorDivPos(-N, e.m, inv);
            e.rem = -N - e.q * e.m;
            e.sq = floorDivPos(-step, e.m, inv);
            e.sr = -step - e.sq * e.m;
        } else {
            // A horizontal edge puts no limit on px; N alone decides for the row.
            e.kind = 0;
            e.n = N;
            e.dn = step;
        }
    }

    const SDL_Color c0 = p[0]->color, c1 = p[1]->color, c2 = p[2]->color;
    // One colour can go through span a run at a time, without working out anything per pixel.
    const bool uniform = sameColor(c0, c1) && sameColor(c1, c2);
    // Colour planes over pixel coordinates for shaded triangles.
    float base[4] = {}, gx[4] = {}, gy[4] = {};
    float ox = 0, oy = 0;
    if (!uniform) {
        ox = p[0]->position.x;
        oy = p[0]->position.y;
        const float d1x = p[1]->position.x - ox, d1y = p[1]->position.y - oy;
        const float d2x = p[2]->position.x - ox, d2y = p[2]->position.y - oy;
        const float det = d1x * d2y - d2x * d1y;
        // The float positions can give zero here although the rounded area did not, and the slopes
        // below divide by it.
        if (det == 0) return;
        const float k0[4] = {float(c0.r), float(c0.g), float(c0.b), float(c0.a)};
        const float k1[4] = {float(c1.r), float(c1.g), float(c1.b), float(c1.a)};
        const float k2[4] = {float(c2.r), float(c2.g), float(c2.b), float(c2.a)};
        for (int ch = 0; ch < 4; ++ch) {
            const float a1 = k1[ch] - k0[ch], a2 = k2[ch] - k0[ch];
            base[ch] = k0[ch];
            // Solves for the change per pixel from the two sides leaving the first corner. With
            // sides (10, 0) and (0, 10) and values 0, 100, 0, det is 100, gx is 10 and gy is 0.
            gx[ch] = (a1 * d2y - a2 * d1y) / det;
            gy[ch] = (a2 * d1x - a1 * d2x) / det;
        }
    }
    const Rgba flat{c0.r, c0.g, c0.b, c0.a};

    for (int py = y0; py <= y1; ++py) {
        int64_t lo = bx0, hi = bx1;
        bool out = false;
        for (Step& e : st) {
            if (e.kind > 0) {
                lo = std::max(lo, e.q);
                // Steps the bound exactly. With m = 512 and N = 700, q is 2 and rem 324; for a
                // step of -256, sq is 0 and sr 256, so rem becomes 580, which wraps to 68 and
                // lowers q to 1, the ceiling of 444 / 512.
                e.q += e.sq;
                e.rem += e.sr;
                if (e.rem >= e.m) {
                    e.rem -= e.m;
                    e.q -= 1;
                }
            } else if (e.kind < 0) {
                hi = std::min(hi, e.q);
                e.q += e.sq;
                e.rem += e.sr;
                if (e.rem >= e.m) {
                    e.rem -= e.m;
                    e.q += 1;
                }
            } else {
                if (e.n > 0) out = true;
                e.n += e.dn;
            }
        }
        // Checked only after all three edges have moved on; leaving the edge loop early would put
        // the later rows out of step.
        if (out || lo > hi) continue;
        uint32_t* r = row(py);
        if (uniform) {
            span(r, int(lo), int(hi), flat);
            continue;
        }
        // Colours start afresh at the first pixel centre of each row, so rounding errors from
        // adding gx do not build up down the triangle.
        const float fx = float(lo) + 0.5f - ox, fy = float(py) + 0.5f - oy;
        float ch[4];
        for (int k = 0; k < 4; ++k) ch[k] = base[k] + gx[k] * fx + gy[k] * fy;
        for (int64_t x = lo; x <= hi; ++x) {
            // Rounding can carry a channel slightly past its ends, and pack does not mask.
            Rgba c{std::clamp(int(ch[0] + 0.5f), 0, 255), std::clamp(int(ch[1] + 0.5f), 0, 255),
                   std::clamp(int(ch[2] + 0.5f), 0, 255), std::clamp(int(ch[3] + 0.5f), 0, 255)};
            if (c.a > 0 || blend_ == SDL_BLENDMODE_NONE || blend_ == SDL_BLENDMODE_MOD) plot(r + x, c);
            for (int k = 0; k < 4; ++k) ch[k] += gx[k];
        }
    }
}

void SoftRaster::Pixels::softConvex(const OutlineEdge* edges, int n, const float box[4], SDL_Color col) {
    if (n < 3 || col.a == 0) return;
    const float lx = box[0], ly = box[1], hx = box[2], hy = box[3];
    // Takes in rows whose centres lie up to one pixel outside the box, as they still get part of
    // the soft edge.
    const int y0 = std::max(cy0_, ifloor((ly - 1.5f)));
    const int y1 = std::min(cy1_ - 1, iceil((hy + 0.5f)));
    const int xc0 = std::max(cx0_, ifloor((lx - 1.5f)));
    const int xc1 = std::min(cx1_ - 1, iceil((hx + 0.5f)));
    if (y0 > y1 || xc0 > xc1) return;
    // The edges that come within a pixel of these rows (the shape is convex: no other can bound them).
    edges_.clear();
    for (int i = 0; i < n; ++i) {
        const OutlineEdge& o = edges[i];
        if (o.ylo > o.yhi) continue;
        Edge e{o.nx,
               o.ny,
               o.k,
               o.inv,
               std::max(y0, iceil((o.ylo - 1.5f))),
               std::min(y1, ifloor((o.yhi + 0.5f)))};
        if (e.r0 <= e.r1) edges_.push_back(e);
    }
    // A row through a closed outline is bounded on two sides, so fewer than two edges leave
    // nothing to fill.
    if (edges_.size() < 2) return;
    // Each row's edges, gathered once (a large round shape has a hundred edges, a row sees a few);
    // a small shape just looks at all of them (all its half planes together are exactly the shape).
    const bool few = edges_.size() <= 16;
    const int rows = y1 - y0 + 1;
    if (few) {
        rowEdges_.resize(edges_.size());
        for (size_t ei = 0; ei < edges_.size(); ++ei) rowEdges_[ei] = int(ei);
    } else {
        // A counting sort by row: count, sum up to starting places, then place. Counts of 2, 3 and
        // 1 give starts 0, 2, 5, 6, so the second row's edges sit at 2..4.
        rowStart_.assign(size_t(rows) + 1, 0);
        for (const Edge& e : edges_)
            for (int y = e.r0; y <= e.r1; ++y) ++rowStart_[size_t(y - y0 + 1)];
        for (int y = 0; y < rows; ++y) rowStart_[size_t(y + 1)] += rowStart_[size_t(y)];
        rowEdges_.resize(size_t(rowStart_[size_t(rows)]));
        // A moving copy of the starts, because rowStart_ itself is still needed to find each row's
        // list.
        rowFill_.assign(rowStart_.begin(), rowStart_.end() - 1);
        for (size_t ei = 0; ei < edges_.size(); ++ei)
            for (int y = edges_[ei].r0; y <= edges_[ei].r1; ++y)
                rowEdges_[size_t(rowFill_[size_t(y - y0)]++)] = int(ei);
    }

    sideL_.resize(edges_.size());
    sideR_.resize(edges_.size());
    const Rgba full{col.r, col.g, col.b, col.a};
    for (int py = y0; py <= y1; ++py) {
        const int* re = few ? rowEdges_.data() : rowEdges_.data() + rowStart_[size_t(py - y0)];
        const int nre =
            few ? int(edges_.size()) : rowStart_[size_t(py - y0 + 1)] - rowStart_[size_t(py - y0)];
        if (nre == 0) continue;
        const float cy = float(py) + 0.5f;
        // Two ranges of centres are narrowed together: olo..ohi is where the distance outside is
        // at most 1, ilo..ihi where it is at most 0 and the colour is full.
        float olo = float(xc0) + 0.5f, ohi = float(xc1) + 0.5f, ilo = olo, ihi = ohi;
        bool empty = false, innerEmpty = false;
        for (int q = 0; q < nre; ++q) {
            const Edge& e = edges_[size_t(re[q])];
            const float kk = e.ny * cy + e.k;
            if (e.inv > 0) {
                // Solves nx x + kk <= 1 for x, and the line below the same for 0. A right edge at
                // x = 10 gives ohi = 11 and ihi = 10, so pixel 9 is full and pixel 10, centred at
                // 10.5, gets half.
                ohi = std::min(ohi, (1 - kk) * e.inv);
                ihi = std::min(ihi, -kk * e.inv);
            } else if (e.inv < 0) {
                olo = std::max(olo, (1 - kk) * e.inv);
                ilo = std::max(ilo, -kk * e.inv);
            } else {
                if (kk > 1) empty = true;
                if (kk > 0) innerEmpty = true;
            }
        }
        if (empty || olo > ohi) continue;
        const int o0 = std::max(xc0, iceil((olo - 0.5f)));
        const int o1 = std::min(xc1, ifloor((ohi - 0.5f)));
        if (o0 > o1) continue;
        // Ends set this way mean that no pixel of the row is fully inside.
        int i0 = o1 + 1, i1 = o1;
        if (!innerEmpty && ilo <= ihi) {
            i0 = std::max(o0, iceil((ilo - 0.5f)));
            i1 = std::min(o1, ifloor((ihi - 0.5f)));
            if (i0 > i1) i0 = o1 + 1, i1 = o1;
        }
        uint32_t* r = row(py);
        auto edgePixel = [&](int x, const int* list, int count) {
            const float cx = float(x) + 0.5f;
            float d = 0;
            for (int q = 0; q < count; ++q) {
                const Edge& e = edges_[size_t(list[q])];
                // For a convex shape the edge a pixel lies furthest outside of decides its cover,
                // which falls from 1 on the outline to 0 one pixel out.
                d = std::max(d, e.nx * cx + e.ny * cy + e.k);
            }
            const float cover = 1.0f - d;
            if (cover <= 0) return;
            plot(r + x, {col.r, col.g, col.b, int(float(col.a) * std::min(cover, 1.0f) + 0.5f)});
        };
        if (i0 > i1) {
            // Without a full run there is no left and right side to tell apart, so each pixel
            // looks at all the row's edges.
            for (int x = o0; x <= o1; ++x) edgePixel(x, re, nre);
            continue;
        }
        // Left of a pixel inside, an edge facing right is only further inside, and the other way
        // round: each side's soft edge looks at the edges that face it.
        int nl = 0, nr = 0;
        for (int q = 0; q < nre; ++q) {
            const float nx = edges_[size_t(re[q])].nx;
            // Horizontal edges go into both lists, as they can fade pixels on either side.
            if (nx <= 0) sideL_[size_t(nl++)] = re[q];
            if (nx >= 0) sideR_[size_t(nr++)] = re[q];
        }
        for (int x = o0; x < i0; ++x) edgePixel(x, sideL_.data(), nl);
        span(r, i0, i1, full);
        for (int x = i1 + 1; x <= o1; ++x) edgePixel(x, sideR_.data(), nr);
    }
}

void SoftRaster::Pixels::disc(Vec2 c, float radius, SDL_Color col, bool soft) {
    if (!(radius > 0) || col.a == 0 || !std::isfinite(c.x) || !std::isfinite(c.y)) return;
    const float ro = soft ? radius + 1 : radius;
    const int y0 = std::max(cy0_, int(std::floor(c.y - ro - 0.5f)));
    const int y1 = std::min(cy1_ - 1, int(std::ceil(c.y + ro - 0.5f)));
    const Rgba full{col.r, col.g, col.b, col.a};
    for (int py = y0; py <= y1; ++py) {
        const float dy = float(py) + 0.5f - c.y;
        // The rounded row range can include a row just outside the circle, where the square root
        // below would be of a negative number.
        if (std::fabs(dy) > ro) continue;
        // Half the chord at this height: radius 5 and dy = 3 give 4, so a hard disc centred at x =
        // 10 covers centres from 6 to 14, pixels 6 to 13.
        const float ho = std::sqrt(ro * ro - dy * dy);
        const int o0 = std::max(cx0_, int(std::ceil(c.x - ho - 0.5f)));
        const int o1 = std::min(cx1_ - 1, int(std::floor(c.x + ho - 0.5f)));
        if (o0 > o1) continue;
        int i0 = o1 + 1, i1 = o1;
        // Rows between the radius and the outer rim hold soft pixels only, so the inner run stays
        // empty there.
        if (std::fabs(dy) <= radius) {
            const float hi = std::sqrt(radius * radius - dy * dy);
            i0 = std::max(o0, int(std::ceil(c.x - hi - 0.5f)));
            i1 = std::min(o1, int(std::floor(c.x + hi - 0.5f)));
            if (i0 > i1) i0 = o1 + 1, i1 = o1;
        }
        uint32_t* r = row(py);
        auto edgePixel = [&](int x) {
            const float dx = float(x) + 0.5f - c.x;
            // The cover drops evenly over one pixel beyond the radius: a centre half a pixel out
            // gets half the alpha.
            const float cover = 1.0f - (std::sqrt(dx * dx + dy * dy) - radius);
            if (cover <= 0) return;
            plot(r + x, {col.r, col.g, col.b, int(float(col.a) * std::min(cover, 1.0f) + 0.5f)});
        };
        if (!soft) {
            if (i0 <= i1) span(r, i0, i1, full);
            continue;
        }
        if (i0 > i1) {
            for (int x = o0; x <= o1; ++x) edgePixel(x);
            continue;
        }
        for (int x = o0; x < i0; ++x) edgePixel(x);
        span(r, i0, i1, full);
        for (int x = i1 + 1; x <= o1; ++x) edgePixel(x);
    }
}

// Text: mostly clear pixels, skipped at once.
void SoftRaster::Pixels::image(const SDL_Surface* img, int x, int y, SDL_Color mod) {
    const SDL_PixelFormat* f = img->format;
    const int x0 = std::max(cx0_, x), x1 = std::min(cx1_, x + img->w);
    const int y0 = std::max(cy0_, y), y1 = std::min(cy1_, y + img->h);
    if (x0 >= x1 || y0 >= y1) return;
    const unsigned rs = f->Rshift, gs = f->Gshift, bs = f->Bshift, as = f->Ashift;
    const uint32_t amask = f->Amask;
    const unsigned drs = unsigned(rs_), dgs = unsigned(gs_), dbs = unsigned(bs_), das = unsigned(as_);
    const uint32_t keepA = hasAlpha_ ? 0xffffffffu : 0u;
    for (int py = y0; py < y1; ++py) {
        // Starts at the pixel that belongs to the clipped corner, so a picture spread over several
        // tiles continues without a break.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(img->pixels) +
                                                                size_t(py - y) * size_t(img->pitch)) +
                              (x0 - x);
        uint32_t* r = row(py);
        for (int px = x0; px < x1; ++px, ++src) {
            const uint32_t v = *src;
            // A picture without an alpha mask has no clear pixels to skip and is taken as opaque
            // below.
            if (amask && (v & amask) == 0) continue;
            // The picture's own alpha and that of mod multiply, so a faint pixel can still round
            // to nothing and is then left out.
            const int a = div255((amask ? int((v >> as) & 255) : 255) * mod.a);
            if (a == 0) continue;
            const int sr = div255(int((v >> rs) & 255) * mod.r), sg = div255(int((v >> gs) & 255) * mod.g),
                      sb = div255(int((v >> bs) & 255) * mod.b);
            // Blended as a texture is, whatever the shapes' blend mode.
            const uint32_t d = r[px];
            const int k = 255 - a;
            r[px] = (uint32_t(div255(sr * a + int((d >> drs) & 255) * k)) << drs) |
                    (uint32_t(div255(sg * a + int((d >> dgs) & 255) * k)) << dgs) |
                    (uint32_t(div255(sb * a + int((d >> dbs) & 255) * k)) << dbs) |
                    ((uint32_t(a + div255(int((d >> das) & 255) * k)) << das) & keepA);
        }
    }
}

}  // namespace wl
