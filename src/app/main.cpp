// wreckline: the game in a window, or headless with scripted input for tests, benchmarks and replays.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "game/game_app.h"
#include "game/run_report.h"

using namespace wl;

int main(int argc, char** argv) {
    CommandLine cl;
    std::string err = parseCommandLine(argc, argv, cl);
    if (!err.empty()) {
        std::fprintf(stderr, "wreckline: %s\n%s", err.c_str(), commandLineHelp());
        return 2;
    }
    if (cl.help) {
        std::fputs(commandLineHelp(), stdout);
        return 0;
    }
    return cl.headless ? runHeadless(cl) : runWindow(cl);
}
