/*
 * Exports a stretch of a replay as one GIF or a numbered PNG sequence. The constructor opens the
 * player, checks the request and sets up a software renderer over a surface; repeated calls to
 * work then play up to the start of the range and make the pictures in order. Each picture seeks
 * the player, draws its scene into the surface and hands the pixels to the chosen format. An error
 * ends the export through fail, after which work does nothing.
 */
#include "game/clip_export.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/gif_writer.h"

namespace wl {

namespace {

namespace fs = std::filesystem;

// Only the text is lowered, so the tail must be given in lower case.
bool endsWith(const std::string& s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower((unsigned char)s[s.size() - tail.size() + i]) != tail[i]) return false;
    return true;
}

// Picture `k` of a PNG sequence: "clip.png" -> "clip-0001.png".
std::string sequenceName(const std::string& path, size_t k) {
    fs::path p(path);
    char num[24];
    std::snprintf(num, sizeof num, "-%04zu", k + 1);
    return (p.parent_path() / (p.stem().string() + num + p.extension().string())).string();
}

std::string home() {
    const char* h = std::getenv("HOME");
    return h && *h ? h : ".";
}

}  // namespace

// Two to five seconds at speed 0.5 and 30 pictures a second give 3 / 0.5 * 30 = 180. The negated
// comparisons also catch NaN, and a bad request counts as one picture.
size_t ClipRequest::frames() const {
    if (!(to > from) || !(speed > 0) || fps <= 0) return 1;
    return std::max<size_t>(1, size_t(std::llround((to - from) / speed * fps)));
}

std::string ClipRequest::check(double length) const {
    if (!(from >= 0) || !(to > from)) return "the clip needs a range T0-T1 with T1 after T0";
    if (from >= length) return "the run is only " + std::to_string(length) + " s long";
    if (!(speed >= kMinSpeed - 1e-9 && speed <= kMaxSpeed + 1e-9)) return "the clip's speed is 1/16 to 4";
    if (fps < 1 || fps > 60) return "a clip has 1 to 60 pictures a second";
    if (width < 16 || height < 16 || width > 4096 || height > 4096) return "a clip is 16 to 4096 pixels a side";
    if (!endsWith(path, ".gif") && !endsWith(path, ".png")) return "a clip is a .gif, or a .png sequence";
    return {};
}

std::string picturesFolder() {
    std::string dir;
    if (const char* p = std::getenv("XDG_PICTURES_DIR"); p && *p) dir = p;
    if (dir.empty()) {
        // user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures" (only $HOME is expanded, as xdg-user-dirs does).
        const char* cfg = std::getenv("XDG_CONFIG_HOME");
        std::string file = (cfg && *cfg ? std::string(cfg) : home() + "/.config") + "/user-dirs.dirs";
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("XDG_PICTURES_DIR=\"", 0) != 0) continue;
            // 18 is the length of the prefix matched above, its opening quote included.
            std::string v = line.substr(18);
            if (size_t q = v.find('"'); q != std::string::npos) v.resize(q);
            if (v.rfind("$HOME", 0) == 0) v = home() + v.substr(5);
            // Only absolute paths are taken, and a later matching line replaces an earlier one.
            if (!v.empty() && v[0] == '/') dir = v;
        }
    }
    if (dir.empty()) dir = home() + "/Pictures";
    return dir + "/Wreckline";
}

ClipExport::ClipExport(std::shared_ptr<const Replay> replay, ReplayPlayerOptions options, ClipRequest request)
    : request_(std::move(request)) {
    std::string err;
    player_ = ReplayPlayer::open(std::move(replay), std::move(options), err);
    if (!player_) {
        fail(err);
        return;
    }
    if (std::string bad = request_.check(player_->length()); !bad.empty()) {
        fail(bad);
        return;
    }
    // The end may lie past the run, so it is cut to the length before the pictures are counted.
    request_.to = std::min(request_.to, player_->length());
    total_ = request_.frames();
    leadFrames_ = player_->framesAt(request_.from);
    const int w = request_.width, h = request_.height;
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr;
    if (!sdl_) {
        fail(std::string("cannot draw: ") + SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<Renderer>(sdl_, surface_.get());
    renderer_->setViewOverride(request_.view);
    renderer_->setInterface(request_.interface);
    std::error_code ec;
    if (fs::path dir = fs::path(request_.path).parent_path(); !dir.empty()) fs::create_directories(dir, ec);
    if (endsWith(request_.path, ".gif")) {
        gif_ = std::make_unique<GifWriter>();
        if (std::string e = gif_->open(request_.path, w, h); !e.empty()) {
            fail(e);
            return;
        }
        files_.push_back(request_.path);
    }
}

// The renderer goes before the SDL renderer it was given, and both before the surface, which as a
// member outlives this body.
ClipExport::~ClipExport() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
}

void ClipExport::fail(std::string e) {
    error_ = std::move(e);
    finished_ = true;
    if (gif_) gif_->close();
}

// Lead-in frames and pictures weigh the same: with 300 lead frames and 50 of 100 pictures done it
// is 350 / 400. After an error it stays below the full 1 unless all the work was counted.
double ClipExport::progress() const {
    if (finished_ && error_.empty()) return 1;
    const double lead = double(leadFrames_), all = lead + double(total_);
    if (all <= 0) return 0;
    const double played = double(std::min(player_ ? player_->played() : 0, leadFrames_));
    return (played + double(done_)) / all;
}

std::string ClipExport::picture(size_t k) {
    player_->seek(player_->framesAt(request_.timeOf(k)));
    if (!player_->error().empty()) return player_->error();
    Scene* scene = player_->app().scene();
    if (!scene) return "the run has no scene at " + std::to_string(request_.timeOf(k)) + " s";
    renderer_->draw(*scene, request_.width, request_.height);
    // SDL batches its drawing, so the queue must be flushed before the surface's pixels are read.
    SDL_RenderFlush(sdl_);
    if (gif_) {
        // The clip's own clock in hundredths: each delay rounds the picture's end, so none drifts.
        auto cs = [&](size_t i) { return std::llround(double(i) * 100.0 / request_.fps); };
        // At 30 pictures a second the ends fall at 3, 7 and 10 hundredths, giving delays of 3, 4
        // and 3.
        return gif_->add(static_cast<const uint32_t*>(surface_->pixels), surface_->pitch, int(cs(k + 1) - cs(k)));
    }
    const std::string name = sequenceName(request_.path, k);
    if (std::string err = writePng(surface_.get(), name); !err.empty()) return err;
    files_.push_back(name);
    return {};
}

// Returns true while work remains. One call either advances the lead-in or makes pictures, not
// both, and a failed constructor leaves finished_ set, so a missing player is not touched.
bool ClipExport::work(size_t pictures) {
    if (finished_) return false;
    // Reaching the range first, a bounded number of frames at a time so a window stays live.
    if (player_->played() < leadFrames_) {
        // A call for 2 pictures passes a limit of 16 frames; a call for 0 still passes 8.
        player_->seek(leadFrames_, std::max<size_t>(pictures, 1) * 8);
        if (!player_->error().empty()) fail(player_->error());
        return !finished_;
    }
    for (size_t n = 0; n < pictures && done_ < total_; ++n) {
        if (std::string e = picture(done_); !e.empty()) {
            fail(e);
            return false;
        }
        ++done_;
    }
    if (done_ == total_) {
        finished_ = true;
        // Closing can fail as well, so its error is kept even though every picture was added.
        if (gif_)
            if (std::string e = gif_->close(); !e.empty()) error_ = e;
    }
    return !finished_;
}

}  // namespace wl
