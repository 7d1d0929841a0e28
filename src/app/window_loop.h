#pragma once
// The game in a window: a resizable SDL window with vsync, F11 for fullscreen, F3 for the frame
// rate, keyboard, mouse, touch and gamepads fed into the input state, the audio device, and the
// renderer drawing every frame.
#include <functional>
#include <string>

#include "engine/ui/frame_input.h"
#include "game/game_app.h"

namespace wl {

class RunKeeper;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    RunKeeper* keeper = nullptr;  // the level's runs, for the theatre to play
    std::string theatreFile;      // open on the theatre playing this recording
    // A script's buttons and clicks, added to each frame's input before the frame runs.
    std::function<void(FrameInput&)> script;
    double stopAfter = -1;  // seconds of run time; negative: until the window is closed
};

// Runs until the window is closed or the game quits; returns the process exit code.
int runWindowed(GameApp& app, const WindowOptions& opt);

}  // namespace wl
