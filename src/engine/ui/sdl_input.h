#pragma once
// Turns SDL events into the game's input state: keys, gamepad buttons and triggers into the button
// names ("Jump", "Brake", "Boom", "Turn"), the "Horizontal" axis, Escape, and the mouse and fingers
// into touches. Presses shorter than a frame still count for one frame.
//
// Once a frame:  sdl.read(frameInput); app.frame(frameInput); sdl.endFrame();
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/ui/frame_input.h"

namespace wl {

class SdlInput {
  public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Mouse positions are in window coordinates; give the window size and the drawable size (they
    // differ on high-density screens) so touches come out in drawable pixels.
    void setWindowSize(int windowW, int windowH, int pixelW, int pixelH);
    void handle(const SDL_Event& e);
    // Puts this frame's buttons, axis, Escape and touches into `in` (its names point into this
    // object). Touch positions are in pixels with the origin at the bottom left.
    void read(FrameInput& in) const;
    // Forgets what lasted one frame only: releases seen, ended touches, the Escape press.
    void endFrame();

    const std::vector<Touch>& touches() const { return touches_; }
    size_t controllerCount() const { return controllers_.size(); }

  private:
    struct Key {
        std::string name;
        bool down = false, tapped = false;  // tapped: went down since the last feed
    };
    struct Live {
        int64_t key;
        Touch touch;
        bool endNext = false;  // lifted in the frame it began: ends in the next one
    };
    // `source` is one physical control ("key:d", "pad:rt"); several may stand for one name.
    void setKey(const std::string& source, const char* name, bool down);
    void rebuildTouches();
    void touchDown(int64_t key, Vec2 pos);
    void touchMove(int64_t key, Vec2 pos);
    void touchUp(int64_t key, Vec2 pos);
    Vec2 fromWindow(float x, float y) const;
    Vec2 fromNormalized(float x, float y) const;

    std::map<std::string, Key> keys_;
    std::vector<Live> live_;
    std::vector<Touch> touches_;
    float axisStick_ = 0;
    bool escape_ = false;
    int windowW_ = 1280, windowH_ = 720, pixelW_ = 1280, pixelH_ = 720;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace wl
