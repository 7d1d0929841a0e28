#pragma once
// The theatre in a window: the run drawn full size, a bar of controls along the bottom (play and
// pause, a frame on and back, the speeds, the timeline with the run's moments and the clip's range,
// the camera), the itemised crash on the right with its bar chart and the jumps to its moments, and
// the clip's size, format, progress and where it went. Drawn over the scene each frame; mouse,
// wheel and keys act on the theatre.
#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace wl {

class Painter;
class Theatre;

// The interface's words in the player's language, from the data folder's words.xml.
class WordBook {
  public:
    // `lang` "EN" or "RU"; empty: the system's (Russian systems get RU, every other EN).
    explicit WordBook(const std::string& dataDir, std::string lang = {});
    // The word for `key`, or `fallback` when the file has none.
    std::string get(const std::string& key, const char* fallback) const;
    const std::string& language() const { return lang_; }

  private:
    std::string lang_;
    std::map<std::string, std::string, std::less<>> words_;
};

class TheatreView {
  public:
    explicit TheatreView(const WordBook& words) : words_(words) {}

    // One event, its mouse positions given in drawable pixels by `toPixels`; true when the theatre
    // is to close.
    bool handle(const SDL_Event& e, Theatre& t, int width, int height, const std::function<Vec2(float, float)>& toPixels);
    // Draws the controls over what the renderer drew (the painter's frame is still open).
    void draw(Painter& p, Theatre& t, int width, int height);

  private:
    struct Hit {
        SDL_FRect rect;
        std::function<void()> action;
    };
    bool button(Painter& p, float x, float y, float w, float h, const std::string& text, bool on,
                std::function<void()> action, bool enabled = true);
    void timeline(Painter& p, Theatre& t, float x0, float y, float x1, float h);
    // Each returns where it ends.
    float crashPanel(Painter& p, Theatre& t, float x, float y, float w);
    void clipPanel(Painter& p, Theatre& t, float x, float y, float w);
    void sidePanels(Painter& p, Theatre& t, float W, float u);
    double timeAtX(float x, const Theatre& t) const;

    const WordBook& words_;
    std::vector<Hit> hits_;
    float unit_ = 1;
    float barX0_ = 0, barX1_ = 1, barY0_ = 0, barY1_ = 0;  // the timeline, for scrubbing
    bool scrubbing_ = false, dragging_ = false;
    Vec2 last_;
    bool close_ = false;
};

}  // namespace wl
