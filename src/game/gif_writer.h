#pragma once
// An animated GIF written frame by frame (giflib): each frame gets its own palette of up to 255
// colours (median cut), the pixels that look as in the frame before are left transparent and the
// frame is cut to the box of those that changed, so a still background costs next to nothing.
// It loops for ever.
#include <cstdint>
#include <string>
#include <vector>

struct GifFileType;

namespace wl {

class GifWriter {
  public:
    GifWriter() = default;
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Empty on success, else why not.
    std::string open(const std::string& path, int width, int height);
    // One frame of 0xAARRGGBB pixels (`pitch` bytes a row) shown for `delay` hundredths of a second.
    std::string add(const uint32_t* pixels, int pitch, int delay);
    // Writes the end of the file; the error, empty when all of it was written.
    std::string close();

  private:
    std::string fail(const char* what, int code);

    GifFileType* gif_ = nullptr;
    std::string path_;
    int width_ = 0, height_ = 0;
    bool first_ = true;
    std::vector<uint8_t> r_, g_, b_, index_;
    std::vector<uint32_t> shown_;  // what a viewer shows after the frames so far, 0x00RRGGBB
};

}  // namespace wl
