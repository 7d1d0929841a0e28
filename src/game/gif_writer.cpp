/*
 * Turns 32-bit pictures into GIF frames through giflib: open(), then add() for each picture, then
 * close(). Each add() splits the picture into colour planes, reduces them to a palette, compares
 * the result with `shown_`, the colours a viewer has on screen by then, and writes only the
 * rectangle that differs. When giflib fails during open() or add(), fail() closes the file, and
 * add() is refused until the next open().
 */
#include "game/gif_writer.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>

namespace wl {

namespace {
// The quantizer is asked for at most 255 colours, indices 0 to 254, which leaves this one free.
constexpr int kTransparent = 255;
}

// An error from writing the end of the file is lost here; a caller that needs it calls close()
// first.
GifWriter::~GifWriter() { close(); }

std::string GifWriter::fail(const char* what, int code) {
    std::string e = "cannot write " + path_ + " (" + what + "): " + (GifErrorString(code) ? GifErrorString(code) : "?");
    if (gif_) {
        // The result of this close is dropped because the first error is the one to report.
        int ignored = 0;
        EGifCloseFile(gif_, &ignored);
        gif_ = nullptr;
    }
    return e;
}

std::string GifWriter::open(const std::string& path, int width, int height) {
    close();
    path_ = path;
    if (width < 1 || height < 1 || width > 65535 || height > 65535) return "a GIF is 1 to 65535 pixels a side";
    // Readable by all, as pictures are (giflib alone would make it private).
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
    int err = 0;
    gif_ = EGifOpenFileHandle(fd, &err);
    if (!gif_) {
        ::close(fd);
        return fail("open", err);
    }
    width_ = width;
    height_ = height;
    // `shown_` starts as zeros, which equal black, so without this flag the black pixels of the
    // first frame would be left transparent.
    first_ = true;
    const size_t n = size_t(width) * size_t(height);
    r_.resize(n);
    g_.resize(n);
    b_.resize(n);
    index_.resize(n);
    shown_.assign(n, 0);
    // Selects GIF89a, the version that defines the loop, delay and transparency extensions used
    // here.
    EGifSetGifVersion(gif_, true);
    if (EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr) == GIF_ERROR) return fail("screen", gif_->Error);
    // Loops for ever (the "NETSCAPE2.0" application block, count 0).
    const GifByteType loop[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR || EGifPutExtensionBlock(gif_, 3, loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_) == GIF_ERROR)
        return fail("loop", gif_->Error);
    return {};
}

std::string GifWriter::add(const uint32_t* pixels, int pitch, int delay) {
    if (!gif_) return "the GIF is not open";
    const int w = width_, h = height_;
    for (int y = 0; y < h; ++y) {
        // `pitch` counts bytes and may be larger than four times the width, so rows are found
        // through a byte pointer.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * pitch);
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            r_[i] = uint8_t(row[x] >> 16);
            g_[i] = uint8_t(row[x] >> 8);
            b_[i] = uint8_t(row[x]);
        }
    }
    GifColorType colors[256] = {};
    int count = 255;  // the last entry stays for the transparent pixels
    if (GifQuantizeBuffer(unsigned(w), unsigned(h), &count, r_.data(), g_.data(), b_.data(), index_.data(), colors) ==
        GIF_ERROR)
        return fail("colours", D_GIF_ERR_NOT_ENOUGH_MEM);
    // Pixels a viewer already shows this colour stay transparent; the rest bound the frame.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            const GifColorType& c = colors[index_[i]];
            // The palette colour is compared, not the source pixel, since that is what a viewer
            // shows.
            const uint32_t rgb = (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
            if (!first_ && shown_[i] == rgb) {
                index_[i] = kTransparent;
                continue;
            }
            shown_[i] = rgb;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) x0 = y0 = x1 = y1 = 0;  // nothing changed: one transparent pixel carries the delay
    first_ = false;
    // The delay is stored in 16 bits, low byte first: 300 becomes 0x2c, 0x01.
    const int d = std::clamp(delay, 0, 65535);
    // Graphic control: leave the frame in place (1), with the transparent index.
    GifByteType gce[4] = {GifByteType((1 << 2) | 1), GifByteType(d & 0xff), GifByteType(d >> 8), kTransparent};
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_ERROR) return fail("frame", gif_->Error);
    ColorMapObject* map = GifMakeMapObject(256, colors);
    if (!map) return fail("colours", E_GIF_ERR_NOT_ENOUGH_MEM);
    // Both corners belong to the box: columns 10 to 12 and rows 5 to 9 give a frame of 3 by 5
    // pixels.
    const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    bool ok = EGifPutImageDesc(gif_, x0, y0, bw, bh, false, map) != GIF_ERROR;
    // Freed before `ok` is looked at, so the failing path does not leak it.
    GifFreeMapObject(map);
    for (int y = y0; ok && y <= y1; ++y) ok = EGifPutLine(gif_, index_.data() + size_t(y) * w + x0, bw) != GIF_ERROR;
    if (!ok) return fail("frame", gif_->Error);
    return {};
}

std::string GifWriter::close() {
    if (!gif_) return {};
    int err = 0;
    GifFileType* g = gif_;
    // Cleared first, so a second close(), such as the destructor's, does nothing.
    gif_ = nullptr;
    if (EGifCloseFile(g, &err) == GIF_ERROR)
        return "cannot write " + path_ + ": " + (GifErrorString(err) ? GifErrorString(err) : "?");
    return {};
}

}  // namespace wl
