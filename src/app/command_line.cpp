/*
 * Turns the process arguments into a CommandLine, or stops at the first option that is unknown or
 * badly formed. parseCommandLine walks the arguments once; small converters accept a value when
 * the whole string fits, and numbers bound for an int are range-checked before they are narrowed.
 * An empty returned string means success, anything else is the message main prints ahead of the
 * help. The option names are also collected in `given`, which ignoredByReplay reads afterwards to
 * tell what a replay leaves unused.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/clip_export.h"
#include "run/names.h"

namespace wl {

// The defaults and ranges in this text are words only: the defaults live in CommandLine's
// initialisers and the limits in parseCommandLine, so a change there has to be repeated here.
const char* commandLineHelp() {
    return "usage: wreckline [options]\n"
           "  --headless            run without a window (fixed frame time, scripted input)\n"
           "  --scene N             scene by build index: 0 start, 1 menu, 2 level\n"
           "  --seconds S           headless: run S seconds (default 10)\n"
           "  --fps F               headless: frames per second (default 60)\n"
           "  --seed K              random seed (default 1)\n"
           "  --prefs DIR           folder of the saved preferences\n"
           "  --data DIR            data folder (default: beside the executable, else the source tree)\n"
           "  --level N, --vehicle N  store \"curLevel\" / \"curPlayer\" before the scene loads\n"
           "  --hold NAME[@T0[-T1]] hold a virtual button (Jump, Brake, Boom, Turn, Create)\n"
           "  --press NAME@T        press a virtual button once\n"
           "  --screenshot FILE.png@S  headless: write the frame at S seconds as PNG (repeatable)\n"
           "  --click PATH@S        click the interface object at PATH (\"Menu/Levels/Level0\") at S seconds,\n"
           "                        headless or in a window (also --tap)\n"
           "  --record FILE         write every frame's time step and buttons\n"
           "  --replay FILE         play a recording back headless\n"
           "  --report json         print one line of JSON at the end\n"
           "  --size WxH            window or screenshot size (default 1280x720; a clip's 640x360)\n"
           "  --clip FILE@T0-T1     with --replay: seconds T0 to T1 of the run as an animated .gif, or a\n"
           "                        .png sequence (FILE-0001.png, ...)\n"
           "  --clip-speed S        the run's speed in the clip, 1/16 to 4 (default 1; 0.25 or 1/4 is slow)\n"
           "  --clip-fps F          pictures a second of the clip, 1 to 60 (default 25)\n"
           "  --keep-runs           headless: keep the level's runs in the data folder, as a window does\n"
           "  --theatre FILE        open the window on the theatre playing this recording\n"
           "  --ads MODE            stand-in ad host: on (placeholders in a window, recorded headless),\n"
           "                        off (nothing shown, rewarded videos turned down), desktop, record\n";
}

// A finite number, all of `s`.
static bool toFloat(const char* s, float& out) {
    // strtof leaves `end` at `s` when it finds no number and short of the terminator when
    // something trails, so "" and "5s" both fail. It also reads "inf" and "nan" and returns
    // infinity on overflow, which is why isfinite is asked as well. `out` is written even when the
    // answer is false.
    char* end = nullptr;
    out = std::strtof(s, &end);
    return end && *end == '\0' && end != s && std::isfinite(out);
}

static bool toInt(const char* s, long& out) {
    char* end = nullptr;
    // strtol reports overflow by setting errno and does not reset it on success, so an old error
    // would make a good number look bad.
    errno = 0;
    out = std::strtol(s, &end, 10);
    return end && *end == '\0' && end != s && errno == 0;
}

// Digits only (no sign, no space), within 64 bits.
static bool toU64(const char* s, uint64_t& out) {
    if (!*s) return false;
    // strtoull takes "-1" and wraps it to the largest value; looking at the characters first keeps
    // signs and leading spaces out, and leaves overflow as the one thing for errno to tell.
    for (const char* p = s; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    errno = 0;
    out = std::strtoull(s, nullptr, 10);
    return errno == 0;
}

// The buttons the game reads; a script naming another would hold nothing.
static constexpr std::string_view kButtons[] = {names::kButtonJump, names::kButtonBrake, names::kButtonBoom,
                                                names::kButtonTurn, names::kButtonCreate};

// The match is exact, case included: "jump" is not "Jump".
static bool knownButton(std::string_view name) {
    for (std::string_view b : kButtons)
        if (b == name) return true;
    return false;
}

static std::string buttonList() {
    std::string s;
    for (std::string_view b : kButtons) s += (s.empty() ? "" : ", ") + std::string(b);
    return s;
}

// NAME, NAME@T0, NAME@T0-T1
static bool parseButton(const std::string& arg, ScriptedButton& b, bool press) {
    size_t at = arg.find('@');
    b.name = arg.substr(0, at);
    if (b.name.empty()) return false;
    b.once = press;
    // A hold without times keeps the defaults, from 0 to the end of the run (`to` is -1); a press
    // has to say when.
    if (at == std::string::npos) return !press;
    std::string times = arg.substr(at + 1);
    // The search starts at the second character so that a leading minus stays part of the first
    // time: "-1" is then read as a negative number and refused, not split into an empty time and
    // "1".
    size_t dash = times.find('-', 1);
    std::string t0 = times.substr(0, dash);
    if (!toFloat(t0.c_str(), b.from) || b.from < 0) return false;
    if (dash != std::string::npos) {
        // A press is a single moment and takes no end time. For a hold the end may equal the start
        // but not come before it.
        if (press || !toFloat(times.substr(dash + 1).c_str(), b.to) || b.to < b.from) return false;
    }
    return true;
}

// On failure `out` keeps whatever the earlier options had set, so a caller should not use it after
// a non-empty result. A repeated single-valued option overwrites the earlier one, while buttons,
// screenshots and taps add up.
std::string parseCommandLine(int argc, char** argv, CommandLine& out) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the current option's value and moves `i` past it, so the loop
        // does not read it as an option. It is taken whatever it looks like: in "--prefs
        // --headless" the folder is "--headless". At the end of the line it gives nullptr, which
        // each caller has to test before use.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        long n = 0;
        float f = 0;
        // Noted before the option is checked. Values never get here because value() has already
        // stepped over them, and the short "-h" is not noted.
        if (a.rfind("--", 0) == 0) out.given.push_back(a);
        if (a == "--headless") out.headless = true;
        else if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--scene") {
            const char* v = value("N");
            if (!v || !toInt(v, n) || n < 0 || n > 2) return "--scene needs 0, 1 or 2";
            out.scene = int(n);
        } else if (a == "--seconds") {
            const char* v = value("S");
            // Zero is allowed and the upper bound is one day, 86400 seconds.
            if (!v || !toFloat(v, f) || !(f >= 0) || f > 86400) return "--seconds needs a number of seconds";
            out.seconds = f;
        } else if (a == "--fps") {
            const char* v = value("F");
            if (!v || !toInt(v, n) || n < 1 || n > 1000) return "--fps needs a whole number from 1 to 1000";
            out.fps = int(n);
        } else if (a == "--seed") {
            const char* v = value("K");
            // Written straight into `seed`, since both are 64 bits wide and there is nothing to
            // narrow or range-check.
            if (!v || !toU64(v, out.seed)) return "--seed needs a whole number from 0 to 18446744073709551615";
        } else if (a == "--prefs") {
            const char* v = value("DIR");
            if (!v || !*v) return "--prefs needs a folder";
            out.prefsDir = v;
        } else if (a == "--data") {
            const char* v = value("DIR");
            if (!v || !*v) return "--data needs a folder";
            out.dataDir = v;
        } else if (a == "--report") {
            const char* v = value("json");
            if (!v || std::strcmp(v, "json") != 0) return "--report takes json";
            out.reportJson = true;
        } else if (a == "--level" || a == "--vehicle") {
            const char* v = value("N");
            if (!v || !toInt(v, n) || n < 0 || n > 1000) return a + " needs a whole number from 0";
            (a == "--level" ? out.level : out.vehicle) = int(n);
        } else if (a == "--hold" || a == "--press") {
            const char* v = value("NAME");
            ScriptedButton b;
            if (!v || !parseButton(v, b, a == "--press"))
                return a == "--hold" ? "--hold takes NAME, NAME@T0 or NAME@T0-T1 (times: finite seconds from 0)"
                                     : "--press takes NAME@T (a finite number of seconds from 0)";
            // Asked after the form has been accepted, so a mistyped name gets the list of buttons
            // and a mistyped time gets the expected form.
            if (!knownButton(b.name))
                return a + ": there is no button \"" + b.name + "\" (the buttons are " + buttonList() + ")";
            out.buttons.push_back(b);
        } else if (a == "--screenshot") {
            const char* v = value("FILE@S");
            // A missing value becomes an empty string, which has no '@' and so ends in the same
            // message as a malformed one.
            std::string s = v ? v : "";
            size_t at = s.rfind('@');
            Screenshot shot;
            if (at == std::string::npos || at == 0 || !toFloat(s.substr(at + 1).c_str(), shot.at) || shot.at < 0)
                return "--screenshot takes FILE.png@SECONDS (a finite number of seconds from 0)";
            shot.file = s.substr(0, at);
            out.screenshots.push_back(shot);
        } else if (a == "--tap" || a == "--click") {
            const char* v = value("PATH@S");
            std::string s = v ? v : "";
            // Split at the last '@' as for a screenshot, so an object's path may contain one too.
            size_t at = s.rfind('@');
            ScriptedTap tap;
            if (at == std::string::npos || at == 0 || !toFloat(s.substr(at + 1).c_str(), tap.at) || tap.at < 0)
                return a + " takes PATH@SECONDS";
            tap.path = s.substr(0, at);
            out.taps.push_back(tap);
        } else if (a == "--record") {
            const char* v = value("FILE");
            if (!v || !*v) return "--record needs a file";
            out.recordFile = v;
        } else if (a == "--replay") {
            const char* v = value("FILE");
            if (!v || !*v) return "--replay needs a file";
            out.replayFile = v;
            // A replay runs in runHeadless, so the option implies --headless wherever it stands on
            // the line.
            out.headless = true;
        } else if (a == "--size") {
            const char* v = value("WxH");
            std::string s = v ? v : "";
            size_t x = s.find('x');
            uint64_t w = 0, h = 0;
            // "1280x720" splits at the first 'x' into 1280 and 720. The sizes are held as 64-bit
            // values until the bounds have been checked, so a huge number is refused and not cut
            // down to a small int.
            if (x == std::string::npos || !toU64(s.substr(0, x).c_str(), w) || !toU64(s.substr(x + 1).c_str(), h) ||
                w < 16 || h < 16 || w > 8192 || h > 8192)
                return "--size takes WIDTHxHEIGHT, each from 16 to 8192";
            out.width = int(w);
            out.height = int(h);
        } else if (a == "--clip") {
            const char* v = value("FILE@T0-T1");
            std::string c = v ? v : "";
            size_t at = c.rfind('@');
            // Looks for the dash after the '@', so dashes in the file name do not count, and skips
            // the first character of T0, so a minus sign there is read as part of the number and
            // refused. In "my-run.gif@2-5.5" the '@' is at 10 and the search starts at 12, giving
            // 2 and 5.5.
            size_t dash = at == std::string::npos ? std::string::npos : c.find('-', at + 2);
            float t0 = 0, t1 = 0;
            if (at == std::string::npos || at == 0 || dash == std::string::npos ||
                !toFloat(c.substr(at + 1, dash - at - 1).c_str(), t0) || !toFloat(c.substr(dash + 1).c_str(), t1) ||
                !std::isfinite(t0) || !std::isfinite(t1) || t0 < 0 || t1 <= t0)
                return "--clip takes FILE.gif@T0-T1 or FILE.png@T0-T1 (seconds, T1 after T0)";
            // The three fields are set together once both times are known to be good; the file's
            // extension is not looked at here.
            out.clipFile = c.substr(0, at);
            out.clipFrom = t0;
            out.clipTo = t1;
        } else if (a == "--clip-speed") {
            const char* v = value("S");
            std::string t = v ? v : "";
            float num = 0, den = 1;
            size_t slash = t.find('/');
            // "1/4" gives num 1 and den 4, a speed of 0.25; a plain "2" keeps den at 1. A den of
            // zero or less is refused before the division below.
            bool ok = slash == std::string::npos ? toFloat(t.c_str(), num)
                                                 : toFloat(t.substr(0, slash).c_str(), num) &&
                                                       toFloat(t.substr(slash + 1).c_str(), den) && den > 0;
            double speed = ok ? double(num) / den : 0;
            // The 1e-9 margin keeps a speed that lands on a limit from being refused over
            // rounding. A negative numerator falls below the lower limit.
            if (!ok || !(speed >= ClipRequest::kMinSpeed - 1e-9 && speed <= ClipRequest::kMaxSpeed + 1e-9))
                return "--clip-speed takes 1/16 to 4";
            out.clipSpeed = speed;
        } else if (a == "--clip-fps") {
            const char* v = value("F");
            if (!v || !toInt(v, n) || n < 1 || n > 60) return "--clip-fps takes a whole number from 1 to 60";
            out.clipFps = int(n);
        } else if (a == "--keep-runs") {
            out.keepRuns = true;
        } else if (a == "--theatre") {
            const char* v = value("FILE");
            if (!v || !*v) return "--theatre needs a recording";
            out.theatreFile = v;
        } else if (a == "--ads") {
            const char* v = value("MODE");
            std::string m = v ? v : "";
            if (m != "on" && m != "off" && m != "desktop" && m != "record")
                return "--ads takes on, off, desktop or record";
            out.ads = m;
        } else {
            // Also reached by a bare word, since there are no positional arguments.
            return "unknown option \"" + a + "\"";
        }
    }
    // Checked after the loop so that --clip and --replay may come in either order.
    if (!out.clipFile.empty() && out.replayFile.empty()) return "--clip needs --replay FILE: a clip is made of a recording";
    return {};
}

std::vector<std::string> ignoredByReplay(const CommandLine& cl) {
    // Without a replay nothing is ignored, so the list is empty whatever was given.
    if (cl.replayFile.empty()) return {};
    // Used by a replay: where the data is, what to print, the screenshots and their size.
    static constexpr std::string_view kUsed[] = {"--replay", "--data",   "--report",     "--screenshot", "--size",
                                                 "--ads",    "--headless", "--help",     "-h",           "--clip",
                                                 "--clip-speed", "--clip-fps"};
    std::vector<std::string> out;
    for (const std::string& g : cl.given) {
        bool used = false;
        for (std::string_view u : kUsed) used = used || g == u;
        // Each ignored option is listed once, in the order of its first use: "--seed 1 --fps 30
        // --seed 2" gives --seed, --fps. The search is linear, which is enough for a command line.
        if (!used && std::find(out.begin(), out.end(), g) == out.end()) out.push_back(g);
    }
    return out;
}

}  // namespace wl
