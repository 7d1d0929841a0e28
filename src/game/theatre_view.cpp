/*
 * Draws the replay theatre's controls over the picture and turns mouse and keyboard events into
 * calls on Theatre, which holds the playing state. Each draw works out the scale unit_, empties
 * hits_ and fills it again with the rectangle and action of each clickable control, and notes
 * where the timeline lies. handle then tests clicks against that last drawn layout, so it depends
 * on a draw having come before. Captions come from WordBook, which looks up a key in one language
 * and otherwise gives the caller's fallback.
 */
#include "game/theatre_view.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/render/painter.h"
#include "engine/ui/text.h"
#include "game/theatre.h"
#include "presentation/localization_manager.h"
#include "presentation/system_language.h"
#include "run/crash_tally.h"
#include "run/i_game_manager.h"

namespace wl {

namespace {

const Color kPanel{0.09f, 0.075f, 0.06f, 0.82f};
const Color kCream{0.96f, 0.92f, 0.84f, 1};
const Color kDim{0.72f, 0.68f, 0.6f, 1};
const Color kGold{0.95f, 0.7f, 0.24f, 1};
const Color kRed{0.86f, 0.26f, 0.2f, 1};
const Color kBone{0.93f, 0.93f, 0.9f, 1};
const Color kOrange{0.95f, 0.5f, 0.18f, 1};
const Color kSky{0.45f, 0.72f, 0.9f, 1};

SDL_Color sdl(Color c) { return toSdl(c); }

// The right and bottom edges are left out, so two rectangles that touch do not both claim a point
// on their border.
bool inside(const SDL_FRect& r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

std::string seconds(double s) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", s);
    return b;
}

// Fits speeds that are whole numbers or one over a whole number: 4 gives "4x" and 0.0625 gives
// "1/16x". Rounding 1 / s keeps a tiny division error from turning 16 into 15.
std::string speedText(double s) {
    if (s >= 1) return std::to_string(int(s)) + "x";
    return "1/" + std::to_string(int(std::lround(1 / s))) + "x";
}

// Builds the outline as one convex polygon of 20 points, five for each corner's quarter turn. The
// radius is held to half the shorter side, as larger corners would cross; a radius of half the
// height gives round ends.
void roundRect(Painter& p, float x, float y, float w, float h, float r, Color c) {
    r = std::min({r, w * 0.5f, h * 0.5f});
    std::vector<Vec2> pts;
    const float pi = 3.14159265f;
    // The order has to follow the angles below: corner 0 turns from straight up to the right, so
    // it is the top right one, and the rest go on clockwise on screen. Another order would make
    // the outline cross itself.
    const Vec2 centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 4; ++i) {
            float a = -pi / 2 + (float(k) + float(i) / 4) * pi / 2;
            pts.push_back({centres[k].x + std::cos(a) * r, centres[k].y + std::sin(a) * r});
        }
    p.fillConvex(pts.data(), int(pts.size()), sdl(c));
}

}  // namespace

// Loads the words of one language, the system's when none is given. If the file cannot be read the
// book stays empty, and get then answers with fallbacks.
WordBook::WordBook(const std::string& dataDir, std::string lang) : lang_(std::move(lang)) {
    if (lang_.empty()) lang_ = std::string(LocalizationManager::languageFor(systemLanguage()));
    pugi::xml_document doc;
    if (!doc.load_file((dataDir + "/words.xml").c_str())) return;
    // Entries named by language tag, with "Key" and "Word", at any depth below "Data".
    std::function<void(const pugi::xml_node&)> walk = [&](const pugi::xml_node& n) {
        // An element counts when its name is the language tag and it has a "Key"; a later entry
        // with the same key replaces the earlier one. Children are walked in either case, so
        // entries may sit inside other entries.
        for (pugi::xml_node c : n.children()) {
            if (lang_ == c.name() && c.attribute("Key")) words_[c.attribute("Key").value()] = c.attribute("Word").value();
            walk(c);
        }
    };
    walk(doc.child("Data"));
}

// The fallback serves for a missing key only; a word stored as empty text is returned empty.
std::string WordBook::get(const std::string& key, const char* fallback) const {
    auto it = words_.find(key);
    return it != words_.end() ? it->second : fallback;
}

// Draws a button and, if it is enabled, lists its rectangle and action for handle. A disabled one
// is drawn in dull colours but not listed, so a click there finds no action.
bool TheatreView::button(Painter& p, float x, float y, float w, float h, const std::string& text, bool on,
                         std::function<void()> action, bool enabled) {
    const Color face = !enabled ? Color{0.3f, 0.28f, 0.25f, 0.7f} : on ? kGold : Color{0.28f, 0.24f, 0.2f, 0.95f};
    roundRect(p, x, y, w, h, h * 0.3f, face);
    drawText(p, text, h * 0.46f, x + 2, y, x + w - 2, y + h, TextAlign::Center,
             on ? Color{0.15f, 0.1f, 0.05f, 1} : enabled ? kCream : kDim);
    if (enabled) hits_.push_back({{x, y, w, h}, std::move(action)});
    return true;
}

double TheatreView::timeAtX(float x, const Theatre& t) const {
    // Positions beyond the bar clamp to its ends, so a scrub may run past them. With the bar from
    // 36 to 1244, x = 640 gives 604 / 1208 = 0.5, which is 4 s of an 8 s run. The lower limit of 1
    // avoids dividing by zero before the bar has been drawn.
    const float f = clampf((x - barX0_) / std::max(1.0f, barX1_ - barX0_), 0, 1);
    return double(f) * t.length();
}

// Draws the bar in layers, later ones on top: track, clip range, played part, moments, then the
// round handle. Its rectangle is kept for handle and timeAtX; the band that takes clicks is h
// above and below the middle line, taller than the track itself.
void TheatreView::timeline(Painter& p, Theatre& t, float x0, float y, float x1, float h) {
    barX0_ = x0;
    barX1_ = x1;
    barY0_ = y - h;
    barY1_ = y + h;
    // A run of no length would otherwise make xOf divide by zero.
    const double len = std::max(1e-6, t.length());
    auto xOf = [&](double s) { return x0 + float(s / len) * (x1 - x0); };
    const float th = h * 0.28f;
    roundRect(p, x0, y - th, x1 - x0, 2 * th, th, {0.3f, 0.27f, 0.23f, 1});
    // The clip's range.
    const float c0 = xOf(t.clipFrom()), c1 = xOf(t.clipTo());
    p.fillRect(c0, y - th * 1.9f, std::max(2.0f, c1 - c0), th * 3.8f, sdl({0.45f, 0.72f, 0.9f, 0.35f}));
    // At least as wide as it is high, so its round ends keep their shape at the start of the run.
    roundRect(p, x0, y - th, std::max(2 * th, xOf(t.time()) - x0), 2 * th, th, {0.75f, 0.55f, 0.22f, 1});
    // The moments: hits in red by their size, fractures in bone white, lost parts in orange.
    int32_t biggest = 1;
    for (auto& m : t.marks())
        if (m.kind == "hit") biggest = std::max(biggest, m.value);
    for (auto& m : t.marks()) {
        const float x = xOf(m.seconds);
        if (m.kind == "hit") {
            // Heights go from 35% up to 100% for the biggest hit, so small hits stay visible: 50
            // against a biggest of 100 gives 0.35 + 0.325 = 0.675. The biggest starts at 1, which
            // keeps the division valid.
            const float k = 0.35f + 0.65f * float(m.value) / float(biggest);
            p.fillRect(x - 1.2f * unit_, y - th - h * 0.7f * k, 2.4f * unit_, h * 0.7f * k, sdl(kRed));
        } else if (m.kind == "fracture") {
            const Vec2 d[4] = {{x, y + th + 2 * unit_}, {x + 5 * unit_, y + th + 7 * unit_}, {x, y + th + 12 * unit_},
                               {x - 5 * unit_, y + th + 7 * unit_}};
            p.fillConvex(d, 4, sdl(kBone));
        } else if (m.kind == "part") {
            p.circle({x, y + th + 7 * unit_}, 3.5f * unit_, sdl(kOrange));
        }
    }
    if (t.bestMoment() >= 0) {
        const float x = xOf(t.bestMoment());
        const Vec2 tri[3] = {{x - 6 * unit_, y - h}, {x + 6 * unit_, y - h}, {x, y - th - 2 * unit_}};
        p.fillConvex(tri, 3, sdl(kGold));
    }
    const float hx = xOf(t.time());
    p.circle({hx, y}, h * 0.42f, sdl({0.14f, 0.1f, 0.08f, 1}));
    p.circle({hx, y}, h * 0.34f, sdl(kCream));
}

// Draws the score by item, the best moment and the jump buttons, and returns the panel's bottom
// edge so the next panel can be put under it. Without a tally it shows zeros.
float TheatreView::crashPanel(Painter& p, Theatre& t, float x, float y, float w) {
    const float u = unit_;
    const CrashTally* tally = t.tally();
    CrashItems it = tally ? tally->items() : CrashItems{};
    const float rowH = 30 * u;
    // Heading, four rows, the best moment line, three buttons and a margin: 304 units. The steps
    // of ry below have to add up to no more than this, so a new row needs a change here too.
    const float h = 44 * u + rowH * 4 + 30 * u + 3 * 34 * u + 8 * u;
    roundRect(p, x, y, w, h, 14 * u, kPanel);
    drawText(p, words_.get("theatre.crash", "Crash"), 26 * u, x + 16 * u, y + 6 * u, x + w - 16 * u, y + 40 * u,
             TextAlign::Left, kGold);
    drawText(p, std::to_string(it.crashScore), 26 * u, x + 16 * u, y + 6 * u, x + w - 16 * u, y + 40 * u,
             TextAlign::Right, kGold);
    struct Row {
        std::string label, count;
        int32_t points;
        Color color;
    };
    const std::string secs = words_.get("theatre.seconds", "s");
    char air[32];
    std::snprintf(air, sizeof air, "%.1f ", double(it.airTime));
    const Row rows[4] = {
        {words_.get("score.hits", "Hits"), std::to_string(it.hits) + "x", it.hitPoints, kRed},
        {words_.get("score.fractures", "Fractures"), std::to_string(it.fractures) + "x", it.fracturePoints, kBone},
        {words_.get("score.parts", "Lost parts"), std::to_string(it.lostParts) + "x", it.partPoints, kOrange},
        {words_.get("score.air", "Air time"), air + secs, it.airPoints, kSky},
    };
    // Starts at 1 so that the bars can be divided by it when no item has points yet.
    int32_t top = 1;
    for (const Row& r : rows) top = std::max(top, r.points);
    float ry = y + 44 * u;
    for (const Row& r : rows) {
        drawText(p, r.label, 18 * u, x + 16 * u, ry, x + w * 0.55f, ry + rowH * 0.6f, TextAlign::Left, kCream);
        drawText(p, r.count, 16 * u, x + w * 0.45f, ry, x + w * 0.7f, ry + rowH * 0.6f, TextAlign::Right, kDim);
        drawText(p, std::to_string(r.points), 18 * u, x + w * 0.7f, ry, x + w - 16 * u, ry + rowH * 0.6f,
                 TextAlign::Right, kCream);
        // The bar chart: each item's share of the largest.
        const float bw = (w - 32 * u) * float(std::max(0, r.points)) / float(top);
        p.fillRect(x + 16 * u, ry + rowH * 0.64f, w - 32 * u, 5 * u, sdl({0.3f, 0.27f, 0.23f, 1}));
        // With w = 300 and a scale of 1 the full bar is 268 wide, so 200 points against a top of
        // 400 fill 134. Zero or negative points leave the track bare.
        if (bw > 0) p.fillRect(x + 16 * u, ry + rowH * 0.64f, bw, 5 * u, sdl(r.color));
        ry += rowH;
    }
    ry += 2 * u;
    // The run's best moment, as far as the run has played.
    if (it.bestMomentFrame >= 0) {
        // The tally counts the scene's frames, which are the recording's from its first.
        const double at = t.secondsAfter(size_t(it.bestMomentFrame) + 1);
        drawText(p, words_.get("theatre.bestMoment", "Best moment") + ": +" + std::to_string(it.bestMomentPoints) +
                        "  (" + seconds(at) + " " + secs + ")",
                 17 * u, x + 16 * u, ry, x + w - 16 * u, ry + 24 * u, TextAlign::Left, kGold);
    }
    // Added whether or not the line above was drawn, so the buttons stay in place when the first
    // best moment appears.
    ry += 28 * u;
    const float bh = 28 * u, bw = w - 32 * u;
    // The action refers to the Theatre itself, not to a copy, and stays in hits_ until the next
    // draw; the Theatre has to live as long as those actions can be clicked.
    button(p, x + 16 * u, ry, bw, bh, words_.get("theatre.firstFracture", "First fracture"), false,
           [&t] { t.jumpTo(t.firstFracture()); }, t.firstFracture() >= 0);
    ry += bh + 5 * u;
    button(p, x + 16 * u, ry, bw, bh, words_.get("theatre.biggestHit", "Biggest hit"), false,
           [&t] { t.jumpTo(t.biggestHit()); }, t.biggestHit() >= 0);
    ry += bh + 5 * u;
    button(p, x + 16 * u, ry, bw, bh, words_.get("theatre.bestMoment", "Best moment"), false,
           [&t] { t.jumpTo(t.bestMoment()); }, t.bestMoment() >= 0);
    return y + h;
}

// Shows the clip's range, the buttons that set its ends, size and format, and below them either
// the save button or the progress of a clip in the making, with the last clip's result at the
// bottom.
void TheatreView::clipPanel(Painter& p, Theatre& t, float x, float y, float w) {
    const float u = unit_;
    const std::string secs = words_.get("theatre.seconds", "s");
    roundRect(p, x, y, w, 168 * u, 14 * u, kPanel);
    drawText(p, words_.get("theatre.clip", "Clip") + "  " + seconds(t.clipFrom()) + " - " + seconds(t.clipTo()) + " " + secs,
             20 * u, x + 16 * u, y + 6 * u, x + w - 16 * u, y + 34 * u, TextAlign::Left, kSky);
    const float bw = (w - 40 * u) * 0.5f, bh = 28 * u;
    float ry = y + 40 * u;
    button(p, x + 16 * u, ry, bw, bh, words_.get("theatre.clipFrom", "From here"), false, [&t] { t.setClipFrom(t.time()); });
    button(p, x + 24 * u + bw, ry, bw, bh, words_.get("theatre.clipTo", "To here"), false, [&t] { t.setClipTo(t.time()); });
    ry += bh + 6 * u;
    const int* sz = Theatre::kClipSizes[t.clipSize()];
    // Each click goes to the next size; setClipSize wraps the index, so after the last size comes
    // the first.
    button(p, x + 16 * u, ry, bw, bh, std::to_string(sz[0]) + "x" + std::to_string(sz[1]), false,
           [&t] { t.setClipSize(t.clipSize() + 1); });
    button(p, x + 24 * u + bw, ry, bw, bh, t.clipGif() ? "GIF" : "PNG", false, [&t] { t.setClipGif(!t.clipGif()); });
    ry += bh + 6 * u;
    // While a clip is being made, progress and Cancel take the place of the save button; startClip
    // would ignore a second request anyway.
    if (const ClipExport* c = t.clip()) {
        roundRect(p, x + 16 * u, ry, bw, bh, bh * 0.5f, {0.3f, 0.27f, 0.23f, 1});
        roundRect(p, x + 16 * u, ry, std::max(bh, bw * float(c->progress())), bh, bh * 0.5f, kSky);
        drawText(p, std::to_string(int(c->progress() * 100)) + "%", 15 * u, x + 16 * u, ry, x + 16 * u + bw, ry + bh,
                 TextAlign::Center, {0.1f, 0.08f, 0.06f, 1});
        button(p, x + 24 * u + bw, ry, bw, bh, words_.get("common.cancel", "Cancel"), false, [&t] { t.cancelClip(); });
    } else {
        // The speed is in the caption because the clip is made at the speed chosen for playing.
        button(p, x + 16 * u, ry, w - 32 * u, bh, words_.get("theatre.saveClip", "Save clip") + "  " + speedText(t.speed()),
               true, [&t] { t.startClip(); });
    }
    ry += bh + 4 * u;
    if (!t.clipMessage().empty()) {
        // "saved" and "cancelled" are fixed marks set by Theatre and are put into words here;
        // other text is an error message and is shown as it is.
        const std::string msg = t.clipMessage() == "saved" ? words_.get("theatre.saved", "Saved to") + " " + t.clipPath()
                                : t.clipMessage() == "cancelled" ? words_.get("theatre.cancelled", "Not saved")
                                                                   : t.clipMessage();
        drawText(p, msg, 13 * u, x + 16 * u, ry, x + w - 16 * u, ry + 22 * u, TextAlign::Left, kDim, true);
    }
}

void TheatreView::draw(Painter& p, Theatre& t, int width, int height) {
    // Actions of the previous frame have to go first, or clicks would reach buttons that have
    // since moved or vanished.
    hits_.clear();
    const float W = float(width), H = float(height);
    // Layout is designed for 1280 x 720, where the unit is 1. The tighter side decides: 1920 x 720
    // still gives 1. Below 0.6 it stops shrinking to keep text readable, so 640 x 360 gets 0.6 and
    // not 0.5.
    const float u = unit_ = std::max(0.6f, std::min(W / 1280, H / 720));
    // Title and close.
    roundRect(p, 12 * u, 10 * u, W - 24 * u, 44 * u, 12 * u, kPanel);
    std::string title = words_.get("theatre.title", "Replay");
    if (Scene* s = t.game().scene())
        if (IGameManager* gm = s->find<IGameManager>())
            title += "  ·  " + words_.get("level." + std::to_string(gm->curLevel), "") + "  ·  " +
                     words_.get("vehicle." + std::to_string(gm->curTransport), "");
    drawText(p, title, 22 * u, 26 * u, 10 * u, W - 200 * u, 54 * u, TextAlign::Left, kCream);
    // Only notes the wish to close; handle returns close_ right after running the action.
    button(p, W - 150 * u, 16 * u, 128 * u, 32 * u, words_.get("common.close", "Close"), false, [this] { close_ = true; });

    sidePanels(p, t, W, u);

    // The bottom bar: the timeline, then the controls.
    const float barH = 96 * u, y0 = H - barH - 10 * u;
    roundRect(p, 12 * u, y0, W - 24 * u, barH, 14 * u, kPanel);
    const std::string secs = words_.get("theatre.seconds", "s");
    timeline(p, t, 36 * u, y0 + 24 * u, W - 36 * u, 14 * u);
    if (t.seeking()) {
        const float w = 220 * u;
        roundRect(p, W * 0.5f - w * 0.5f, y0 - 44 * u, w, 34 * u, 10 * u, kPanel);
        drawText(p, words_.get("theatre.winding", "Winding") + "  " + std::to_string(int(t.seekProgress() * 100)) + "%",
                 18 * u, W * 0.5f - w * 0.5f, y0 - 44 * u, W * 0.5f + w * 0.5f, y0 - 10 * u, TextAlign::Center, kCream);
    }

    float x = 28 * u;
    const float by = y0 + 48 * u, bh = 34 * u;
    // Like button, but with a drawn shape in place of text, so it lists its own click area. It
    // also moves x on, which is why the calls below must stay in left to right order.
    auto icon = [&](float w, std::function<void()> act, auto shape) {
        roundRect(p, x, by, w, bh, bh * 0.3f, {0.28f, 0.24f, 0.2f, 0.95f});
        shape(x + w * 0.5f, by + bh * 0.5f, bh * 0.28f);
        hits_.push_back({{x, by, w, bh}, std::move(act)});
        x += w + 6 * u;
    };
    // A triangle pointing right for dir = 1 and left for dir = -1; r is half its height.
    auto tri = [&](float cx, float cy, float r, float dir) {
        const Vec2 v[3] = {{cx - r * 0.8f * dir, cy - r}, {cx - r * 0.8f * dir, cy + r}, {cx + r * 0.9f * dir, cy}};
        p.fillConvex(v, 3, sdl(kCream));
    };
    icon(44 * u, [&t] { t.stepBack(); }, [&](float cx, float cy, float r) {
        p.fillRect(cx - r * 1.1f, cy - r, r * 0.35f, 2 * r, sdl(kCream));
        tri(cx + r * 0.25f, cy, r, -1);
    });
    icon(56 * u, [&t] { t.togglePause(); }, [&](float cx, float cy, float r) {
        // Shows what a click will do: the play triangle while paused, two bars while playing.
        if (t.paused()) {
            tri(cx, cy, r * 1.1f, 1);
        } else {
            p.fillRect(cx - r * 0.8f, cy - r, r * 0.55f, 2 * r, sdl(kCream));
            p.fillRect(cx + r * 0.25f, cy - r, r * 0.55f, 2 * r, sdl(kCream));
        }
    });
    icon(44 * u, [&t] { t.stepForward(); }, [&](float cx, float cy, float r) {
        tri(cx - r * 0.25f, cy, r, 1);
        p.fillRect(cx + r * 0.75f, cy - r, r * 0.35f, 2 * r, sdl(kCream));
    });
    x += 10 * u;
    for (int i = 0; i < Theatre::kSpeedCount; ++i) {
        // i is captured by value, since the action runs after the loop has ended.
        button(p, x, by, 50 * u, bh, speedText(Theatre::kSpeeds[i]), i == t.speedIndex(), [&t, i] { t.setSpeedIndex(i); });
        x += 54 * u;
    }
    x += 10 * u;
    button(p, x, by, 170 * u, bh,
           t.freeCamera() ? words_.get("theatre.freeCamera", "Free camera") : words_.get("theatre.runCamera", "Run camera"),
           t.freeCamera(), [&t] { t.setFreeCamera(!t.freeCamera()); });
    x += 176 * u;
    button(p, x, by, 150 * u, bh, words_.get("theatre.interface", "Interface"), t.interface(),
           [&t] { t.setInterface(!t.interface()); });
    x += 156 * u;
    const std::string clock = seconds(t.time()) + " / " + seconds(t.length()) + " " + secs;
    drawText(p, clock, 20 * u, x, by, W - 28 * u, by + bh, TextAlign::Right, kCream);
    p.flush();
}

void TheatreView::sidePanels(Painter& p, Theatre& t, float W, float u) {
    const float x = W - 312 * u, w = 300 * u;
    // The crash panel is drawn while the arguments are worked out; its bottom edge plus a gap
    // becomes the top of the clip panel.
    clipPanel(p, t, x, crashPanel(p, t, x, 66 * u, w) + 8 * u, w);
}

// Returns true when the theatre should close, through Escape or the Close button. Event positions
// are in window coordinates, and toPixels brings them to those draw used, so the same width and
// height belong to both calls.
bool TheatreView::handle(const SDL_Event& e, Theatre& t, int width, int height,
                         const std::function<Vec2(float, float)>& toPixels) {
    close_ = false;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            const Vec2 at = toPixels(float(e.button.x), float(e.button.y));
            last_ = at;
            // The timeline is tested before the buttons and reaches 8 units past each end, which
            // makes the very start and end easy to hit.
            if (at.x >= barX0_ - 8 * unit_ && at.x <= barX1_ + 8 * unit_ && at.y >= barY0_ && at.y <= barY1_) {
                scrubbing_ = true;
                t.seekTo(timeAtX(at.x, t));
                break;
            }
            // Searched from the last drawn to the first, so where areas overlap the one on top
            // gets the click.
            for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
                if (inside(it->rect, at)) {
                    auto act = it->action;  // the list is made again by the next draw
                    act();
                    return close_;
                }
            // A press that hit no control starts a drag of the camera; the run's own camera stays
            // in use until the pointer moves and pan is called.
            dragging_ = true;
            break;
        }
        case SDL_MOUSEMOTION: {
            const Vec2 at = toPixels(float(e.motion.x), float(e.motion.y));
            // A scrub goes on wherever the pointer moves until the button is released, even off
            // the bar. Each move sets a new seek target in place of the last.
            if (scrubbing_) t.seekTo(timeAtX(at.x, t));
            else if (dragging_) t.pan(at.x - last_.x, at.y - last_.y, height);
            // Kept up to date on each move, because pan expects the distance since the previous
            // event and not since the press.
            last_ = at;
            break;
        }
        case SDL_MOUSEBUTTONUP:
            scrubbing_ = dragging_ = false;
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            const Vec2 at = toPixels(float(mx), float(my));
            // Smooth wheels and touchpads report fractions of a step; the whole number is used
            // when there is no precise value.
            const float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
            // Powers make steps in and out cancel: one step in is 1.15 times closer, two are
            // 1.3225, and one step out undoes one step in, unless a zoom limit was reached.
            if (steps != 0) t.zoom(std::pow(1.15f, steps), at, width, height);
            break;
        }
        case SDL_KEYDOWN: {
            // Held keys repeat as further key events, so holding an arrow keeps stepping. No
            // ranges are checked here: setSpeedIndex clamps its index, and jumpTo ignores the -1
            // of a moment the run lacks.
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE: return true;
                case SDLK_SPACE: t.togglePause(); break;
                case SDLK_RIGHT: t.stepForward(); break;
                case SDLK_LEFT: t.stepBack(); break;
                case SDLK_UP: t.setSpeedIndex(t.speedIndex() + 1); break;
                case SDLK_DOWN: t.setSpeedIndex(t.speedIndex() - 1); break;
                case SDLK_HOME: t.seekTo(0); break;
                case SDLK_f: t.jumpTo(t.firstFracture()); break;
                case SDLK_h: t.jumpTo(t.biggestHit()); break;
                case SDLK_b: t.jumpTo(t.bestMoment()); break;
                case SDLK_c: t.setFreeCamera(!t.freeCamera()); break;
                case SDLK_LEFTBRACKET: t.setClipFrom(t.time()); break;
                case SDLK_RIGHTBRACKET: t.setClipTo(t.time()); break;
                default: break;
            }
            break;
        }
        default: break;
    }
    return close_;
}

}  // namespace wl
