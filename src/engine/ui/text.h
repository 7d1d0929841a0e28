#pragma once
// Text through SDL_ttf with one system font that covers Latin, Cyrillic and Chinese. Rendered white
// at the exact pixel size it is shown at and tinted when drawn, so it stays sharp at any window size.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/painter.h"

namespace wl {

// The font file: $WRECKLINE_FONT when set, else the first of the known system fonts that exists.
// Empty when there is none.
const std::string& findFontFile();

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<char32_t> utf8Codepoints(std::string_view s);

// Fonts by pixel size, opened on first use.
class FontSet {
  public:
    explicit FontSet(std::string file = findFontFile());
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;
    bool ok() const { return !file_.empty() && ttfReady_; }
    const std::string& file() const { return file_; }
    TTF_Font* font(int px);
    // The characters of `text` the font has no glyph for (they would show as boxes).
    std::vector<char32_t> missingGlyphs(std::string_view text);

  private:
    std::string file_;
    bool ttfReady_ = false;
    std::map<int, TTF_Font*> fonts_;
};

enum class TextAlign { Left, Center, Right };

// Text textures of one painter, kept while they are drawn and dropped a while after.
class TextCache : public PainterResource {
  public:
    explicit TextCache(Painter& p);
    ~TextCache() override;
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;  // instead of a texture, for a painter that draws directly
        int w = 0, h = 0;
        uint64_t used = 0;
    };
    // Neither texture nor surface when the text is empty or no font exists.
    const Entry& get(const std::string& text, int px, int wrapWidth, TextAlign align);
    FontSet& fonts() { return fonts_; }
    void endFrame() override;
    size_t size() const { return entries_.size(); }

  private:
    Painter& painter_;
    FontSet fonts_;
    std::map<std::tuple<std::string, int, int, int>, Entry> entries_;
    Entry empty_;
    uint64_t frame_ = 0;
    bool warned_ = false;
};

// Draws `text` inside the box (pixels, y down): aligned horizontally, centred vertically. A shadow
// with alpha above 0 goes under it, offset down-right by a sixteenth of the size.
void drawText(Painter& p, const std::string& text, float px, float x0, float y0, float x1, float y1,
              TextAlign align, Color color, bool wrap = false, Color shadow = {0, 0, 0, 0});

}  // namespace wl
