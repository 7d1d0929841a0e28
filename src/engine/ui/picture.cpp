/*
 * Turns PNG bytes into a 32-bit surface and draws it in one of two ways. decodePng checks the size
 * in the header before SDL_image sees the bytes, converts the result and numbers the picture.
 * drawPicture then uses either a software copy kept in the picture, or a texture that
 * PictureTextures keeps for the painter under that number.
 */
#include "engine/ui/picture.h"

#include <SDL_image.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "engine/render/painter.h"

namespace wl {

namespace {

// PNG stores the most significant byte first: 00 00 05 00 gives 5 * 256 = 1280. Each byte is
// widened before its shift, since a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t bigEndian(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Textures of pictures for one SDL renderer, dropped with the painter.
class PictureTextures : public PainterResource {
  public:
    explicit PictureTextures(Painter& p) : painter_(p) {}
    ~PictureTextures() override {
        for (auto& [pic, tex] : textures_) SDL_DestroyTexture(tex);
    }
    // Keyed by the picture's serial number: an address can come back for another picture.
    SDL_Texture* get(const Picture& pic) {
        auto it = textures_.find(pic.serial());
        if (it != textures_.end()) return it->second;
        SDL_Texture* t = SDL_CreateTextureFromSurface(painter_.sdl(), const_cast<SDL_Surface*>(pic.surface()));
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // A failed creation is stored as null too, so later draws find it and do not try again.
        textures_[pic.serial()] = t;
        return t;
    }

  private:
    Painter& painter_;
    std::map<uint64_t, SDL_Texture*> textures_;
};

}  // namespace

Picture::~Picture() {
    if (scaled_) SDL_FreeSurface(scaled_);
    SDL_FreeSurface(surface_);
}

std::shared_ptr<const Picture> Picture::decodePng(std::string_view bytes, std::string& error, int maxSide) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // The signature, then the header chunk: length 13, "IHDR", width, height.
    if (bytes.size() < 24 || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) {
        error = "not a PNG picture";
        return nullptr;
    }
    const uint32_t w = bigEndian(b + 16), h = bigEndian(b + 20);
    if (w == 0 || h == 0 || w > uint32_t(maxSide) || h > uint32_t(maxSide)) {
        error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + " pixels; at most " +
                std::to_string(maxSide) + " a side is taken";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 hands `rw` over to SDL_image, which closes it even when loading fails.
    SDL_Surface* raw = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
    if (!raw) {
        error = std::string("the PNG picture cannot be read: ") + IMG_GetError();
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!argb) {
        error = std::string("the PNG picture cannot be converted: ") + SDL_GetError();
        return nullptr;
    }
    // With blending off, the scaled blit in drawPicture copies alpha as it is instead of mixing
    // the picture into an empty surface.
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
    static std::atomic<uint64_t> serials{0};
    return std::shared_ptr<const Picture>(new Picture(argb, ++serials));
}

void drawPicture(Painter& p, const Picture& pic, const UiBox& box, Color tint) {
    const int w = int(std::lround(box.width())), h = int(std::lround(box.height()));
    // A side under half a pixel rounds to 0 and draws nothing.
    if (w <= 0 || h <= 0) return;
    if (p.drawsDirectly()) {
        // Direct drawing copies pixels at their own size: keep a copy at the size drawn.
        if (!pic.scaled_ || pic.scaled_->w != w || pic.scaled_->h != h) {
            if (pic.scaled_) SDL_FreeSurface(pic.scaled_);
            pic.scaled_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!pic.scaled_) return;
            SDL_SetSurfaceBlendMode(pic.scaled_, SDL_BLENDMODE_NONE);
            SDL_BlitScaled(pic.surface_, nullptr, pic.scaled_, nullptr);
        }
        p.image(pic.scaled_, box.x0, box.y0, toSdl(tint));
        return;
    }
    if (!p.sdl()) return;
    if (SDL_Texture* t = p.resource<PictureTextures>().get(pic))
        p.texture(t, SDL_FRect{box.x0, box.y0, box.width(), box.height()}, toSdl(tint));
}

}  // namespace wl
