#pragma once
// The command line of the executable, and the two ways to run it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wl {

struct ScriptedButton {
    std::string name;
    float from = 0, to = -1;  // seconds of run time; to < 0: until the end
    bool once = false;        // a single press at `from`
};

// A tap on an interface object, by its path from the top ("Menu/Levels/Level0"), at `at` seconds:
// the touch goes down in that frame and lifts in the next.
struct ScriptedTap {
    std::string path;
    float at = 0;
};

struct Screenshot {
    std::string file;
    float at = 0;
};

struct CommandLine {
    bool headless = false;
    bool help = false;
    int scene = -1;  // -1: the start scene (0), or the level scene when a level or vehicle is given
    float seconds = 10;
    int fps = 60;
    uint64_t seed = 1;
    std::string prefsDir, dataDir;
    bool reportJson = false;
    int level = -1, vehicle = -1;
    std::vector<ScriptedButton> buttons;
    std::vector<Screenshot> screenshots;
    std::vector<ScriptedTap> taps;
    std::string recordFile, replayFile;
    int width = 1280, height = 720;
    std::string ads;  // on, off, desktop, record; empty: the saved setting
    // --clip FILE@T0-T1 with --replay: a clip of the run instead of playing it through.
    std::string clipFile;
    double clipFrom = 0, clipTo = 0, clipSpeed = 1;
    int clipFps = 25;
    // Runs of the level are kept in the data folder (always in a window; headless when asked).
    bool keepRuns = false;
    // --theatre FILE: the window opens on the theatre playing this recording.
    std::string theatreFile;
    std::vector<std::string> given;  // the options as given, in order (a replay names those it ignores)
    // Whether `option` ("--size") was on the command line.
    bool wasGiven(std::string_view option) const { return std::find(given.begin(), given.end(), option) != given.end(); }
};

// The options of `cl` that a replay does not use (it plays the recording as it was made).
std::vector<std::string> ignoredByReplay(const CommandLine& cl);

std::string parseCommandLine(int argc, char** argv, CommandLine& out);
const char* commandLineHelp();

int runHeadless(const CommandLine& cl);
int runWindow(const CommandLine& cl);

}  // namespace wl
