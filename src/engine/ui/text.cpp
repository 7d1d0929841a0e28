/*
 * Renders strings for the interface and draws them into boxes. drawText asks the painter's
 * TextCache for an entry, the cache takes a font of that pixel size from its FontSet, and the
 * result, a texture or a plain surface depending on the painter, is tinted and placed. Colour is
 * not part of the cache key, so recolouring a text needs no new rendering. TextCache::endFrame
 * advances the clock by which unused entries age out.
 */
#include "engine/ui/text.h"

#include <cstdlib>
#include <filesystem>

namespace wl {

// The search runs once, at the first call, and its result is kept for the life of the program. A
// variable naming a file that does not exist falls through to the list.
const std::string& findFontFile() {
    static const std::string file = [] {
        std::error_code ec;
        if (const char* env = std::getenv("WRECKLINE_FONT"); env && *env && std::filesystem::exists(env, ec))
            return std::string(env);
        // Only fonts that carry Chinese as well as Latin and Cyrillic come first; the last ones are a
        // fallback that at least shows Latin and Cyrillic.
        const char* known[] = {
            "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
            "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
            "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
            "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
            "/usr/share/fonts/truetype/arphic/uming.ttc",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/TTF/DejaVuSans.ttf",
        };
        for (const char* f : known)
            if (std::filesystem::exists(f, ec)) return std::string(f);
        return std::string();
    }();
    return file;
}

std::vector<char32_t> utf8Codepoints(std::string_view s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c >> 5) == 6) {
            n = 1, cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            n = 2, cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            n = 3, cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte is at i + n, so a three-byte character starting at 5 needs a
        // size of at least 8.
        bool ok = i + size_t(n) < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 2) ok = false;
            // Each continuation byte appends six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is consumed, so a valid character right after a broken one is
            // still decoded.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(n) + 1;
    }
    return out;
}

FontSet::FontSet(std::string file) : file_(std::move(file)) {
    // TTF_Init counts its callers, so every font set may take and give back its share.
    ttfReady_ = TTF_Init() == 0;
}

// The fonts must be closed while SDL_ttf is still up, hence before TTF_Quit.
FontSet::~FontSet() {
    for (auto& [px, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* FontSet::font(int px) {
    if (!ok()) return nullptr;
    px = std::max(4, std::min(px, 400));
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(file_.c_str(), px, 0);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A failed open is stored as null too, so the same size is not tried again on every call. The
    // set keeps ownership of the font.
    fonts_[px] = f;
    return f;
}

// Repeated characters are reported repeatedly, and without a font everything but line breaks and
// tabs counts as missing.
std::vector<char32_t> FontSet::missingGlyphs(std::string_view text) {
    std::vector<char32_t> missing;
    TTF_Font* f = font(24);
    for (char32_t c : utf8Codepoints(text)) {
        if (c == '\n' || c == '\r' || c == '\t') continue;
        if (!f || !TTF_GlyphIsProvided32(f, Uint32(c))) missing.push_back(c);
    }
    return missing;
}

TextCache::TextCache(Painter& p) : painter_(p) {}

TextCache::~TextCache() {
    for (auto& [k, e] : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.surface) SDL_FreeSurface(e.surface);
    }
}

// The reference stays valid while other entries are added, since map nodes do not move, but not
// past an endFrame that drops the entry.
const TextCache::Entry& TextCache::get(const std::string& text, int px, int wrapWidth, TextAlign align) {
    if (text.empty()) return empty_;
    auto key = std::make_tuple(text, px, wrapWidth, int(align));
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.used = frame_;
        return it->second;
    }
    TTF_Font* f = fonts_.font(px);
    if (!f) {
        if (!warned_) {
            warned_ = true;
            SDL_Log("no font found for interface text (set WRECKLINE_FONT)");
        }
        return empty_;
    }
    // The alignment is state of the font, which texts of the same size share, so it is set before
    // each rendering.
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), {255, 255, 255, 255}, Uint32(std::max(0, wrapWidth)));
    Entry e;
    if (s) {
        e.w = s->w;
        e.h = s->h;
        if (painter_.drawsDirectly()) {
            // Drawn straight into the frame's pixels with the rest of it: keep the pixels themselves.
            e.surface = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            // A conversion makes a new surface, so the original is freed unless it is itself the
            // one kept.
            if (e.surface != s) SDL_FreeSurface(s);
        } else {
            e.texture = SDL_CreateTextureFromSurface(painter_.sdl(), s);
            SDL_FreeSurface(s);
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        }
    }
    e.used = frame_;
    // A rendering that failed is cached as an empty entry, which stops a retry each frame.
    return entries_.emplace(key, e).first->second;
}

void TextCache::endFrame() {
    ++frame_;
    // Score labels change every frame: forget texts not drawn for a second or so.
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 10 survives at frame 70 and goes at 71.
        if (frame_ - it->second.used > 60) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            if (it->second.surface) SDL_FreeSurface(it->second.surface);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void drawText(Painter& p, const std::string& text, float px, float x0, float y0, float x1, float y1,
              TextAlign align, Color color, bool wrap, Color shadow) {
    if (text.empty() || color.a <= 0 || px < 1) return;
    TextCache& cache = p.resource<TextCache>();
    // At least 1, because 0 means no wrapping.
    int wrapWidth = wrap ? std::max(1, int(x1 - x0)) : 0;
    const TextCache::Entry* found = &cache.get(text, int(px + 0.5f), wrapWidth, align);
    // A line wider than its box (a long translation, a larger text size) is drawn smaller to fit,
    // never over its neighbours.
    const float room = x1 - x0;
    if (!wrap && room >= 1 && float(found->w) > room + 1) {
        // Size 30 with a width of 150 in a room of 100 becomes 20. Rounding down keeps the second
        // rendering from coming out too wide.
        px = std::max(1.0f, std::floor(px * room / float(found->w)));
        found = &cache.get(text, int(px), 0, align);
    }
    const TextCache::Entry& e = *found;
    if (!e.texture && !e.surface) return;
    float w = float(e.w), h = float(e.h);
    float x = align == TextAlign::Left ? x0 : align == TextAlign::Right ? x1 - w : (x0 + x1 - w) * 0.5f;
    float y = (y0 + y1 - h) * 0.5f;
    // Whole pixels keep the glyphs from being resampled and blurred.
    x = std::round(x);
    y = std::round(y);
    if (e.surface) {
        if (shadow.a > 0) {
            float o = std::max(1.0f, std::round(px / 16));
            p.image(e.surface, x + o, y + o, toSdl(shadow));
        }
        p.image(e.surface, x, y, toSdl(color));
        return;
    }
    if (shadow.a > 0) {
        float o = std::max(1.0f, std::round(px / 16));
        p.texture(e.texture, {x + o, y + o, w, h}, toSdl(shadow));
    }
    p.texture(e.texture, {x, y, w, h}, toSdl(color));
}

}  // namespace wl
