#pragma once
// The game in a window: a resizable SDL window with vsync, F11 for fullscreen, F3 for the frame
// rate, keyboard, mouse, touch and gamepads fed into the input state, the audio device, and the
// renderer drawing every frame.
#include <string>

#include "game/game_app.h"

namespace wl {

class RunKeeper;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    RunKeeper* keeper = nullptr;  // the level's runs, for the theatre to play
    std::string theatreFile;      // open on the theatre playing this recording
    std::string ads;              // the stand-in ad host of the game (the theatre plays with the same)
};

// Runs until the window is closed or the game quits; returns the process exit code.
int runWindowed(GameApp& app, const WindowOptions& opt);

}  // namespace wl
