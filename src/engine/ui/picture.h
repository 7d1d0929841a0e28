#pragma once
// A raster picture for an interface image (an icon that came over the network): decoded once from
// PNG bytes, drawn scaled to the image's rectangle. Decoding refuses what is not a PNG and
// pictures larger than a bound on either side, before any pixel is unpacked.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace wl {

class Painter;

class Picture {
  public:
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    static constexpr int kMaxSide = 2048;
    // Null, with the reason in `error`, when the bytes are no PNG picture of at most `maxSide`
    // pixels a side.
    static std::shared_ptr<const Picture> decodePng(std::string_view bytes, std::string& error,
                                                    int maxSide = kMaxSide);

    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    const SDL_Surface* surface() const { return surface_; }
    uint64_t serial() const { return serial_; }

  private:
    Picture(SDL_Surface* s, uint64_t serial) : surface_(s), serial_(serial) {}
    friend void drawPicture(Painter& p, const Picture& pic, const UiBox& box, Color tint);
    SDL_Surface* surface_;  // 32-bit ARGB
    uint64_t serial_;
    mutable SDL_Surface* scaled_ = nullptr;  // at the size last drawn, for direct drawing
};

// Draws the whole picture stretched over `box` (pixels, y down), its colours multiplied by `tint`.
void drawPicture(Painter& p, const Picture& pic, const UiBox& box, Color tint);

}  // namespace wl
