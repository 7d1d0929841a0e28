/*
 * Writes and reads a run as lines of text: a header with seed, scene, preferences and start state,
 * then a line for each frame with its touches after it, then "end". ReplayRecorder builds a
 * frame's text from the app's input and flushes it at once. Replay::load() checks the lines and
 * packs held buttons and touches into two arrays shared by all frames, and Replay::input() turns
 * one frame back into a FrameInput. Texts pass through escape() and unescape(), and fractional
 * numbers are written in hexadecimal so that they come back exactly.
 */
#include "game/replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/game_app.h"
#include "platform/platform.h"
#include "services/service_settings.h"

namespace wl {

namespace {

// Fits the 16-bit screen fields of a frame, so the casts in load() cut nothing off.
constexpr long kMaxScreen = 16384;

// Keys and values may hold anything; escape what would break a line or a field.
std::string escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '\\') o += "\\\\";
        else if (c == '\n') o += "\\n";
        else if (c == '\r') o += "\\r";
        else if (c == ' ') o += "\\s";
        else if (c == '\t') o += "\\t";
        else o += c;
    }
    // An empty text needs a visible field, or it would vanish when the line is split at blanks. No
    // other text gives this one: a real backslash is doubled, so a backslash followed by 0 comes
    // out as three characters.
    return o.empty() ? "\\0" : o;
}

// Undoes escape(), so a\sb becomes "a b". After a backslash a character with no special meaning
// stands for itself, and a lone backslash at the end of the text is kept.
std::string unescape(const std::string& s) {
    if (s == "\\0") return {};
    std::string o;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            o += s[i];
            continue;
        }
        char n = s[++i];
        o += n == 'n' ? '\n' : n == 'r' ? '\r' : n == 's' ? ' ' : n == 't' ? '\t' : n;
    }
    return o;
}

// The fields of a line, split at spaces and tabs.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    // The views point into the caller's line and hold only until that string changes; load()
    // reuses one string, so whatever outlives a line is copied.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // Blanks at the end of the line leave `j` at `i`, which must not add an empty field.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole text has to be a number: `end` exposes trailing characters and errno a value out of
// range. The copy is needed because strtol wants a terminating zero, which a view does not have.
bool toLong(std::string_view s, long& out) {
    std::string t(s);
    char* end = nullptr;
    errno = 0;
    out = std::strtol(t.c_str(), &end, 10);
    return !t.empty() && *end == '\0' && errno == 0;
}

bool toU64(std::string_view s, uint64_t& out) {
    // strtoull would skip leading blanks and accept a minus sign, turning "-1" into the largest
    // value, so a digit is required first.
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    std::string t(s);
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(t.c_str(), &end, 10);
    return *end == '\0' && errno == 0;
}

// A finite number (hexadecimal as written, or decimal).
bool toFloat(std::string_view s, float& out) {
    std::string t(s);
    char* end = nullptr;
    // errno is not consulted: an overflow gives infinity, which isfinite() refuses, and a tiny
    // value that underflows is still usable.
    out = std::strtof(t.c_str(), &end);
    return !t.empty() && *end == '\0' && std::isfinite(out);
}

// Reads one line of at most `max` bytes without its line feed. False at the end of the file;
// `whole` says whether the line ended with a line feed, `tooLong` that it passed the bound.
bool readLine(std::FILE* f, std::string& line, bool& whole, bool& tooLong, size_t max) {
    line.clear();
    whole = tooLong = false;
    int c;
    // Reading byte by byte keeps `line` within `max` bytes, so a file without line feeds cannot
    // fill the memory.
    while ((c = getc_unlocked(f)) != EOF) {
        if (c == '\n') {
            whole = true;
            return true;
        }
        if (line.size() == max) {
            tooLong = true;
            return true;
        }
        line.push_back(char(c));
    }
    // Text without its line feed still counts as a line, with `whole` false, so load() can tell a
    // cut line from the plain end of the file.
    return !line.empty();
}

std::string hexDouble(double v) {
    char num[48];
    // %a writes the binary value without rounding, so strtod gives back the same double.
    std::snprintf(num, sizeof num, "%a", v);
    return num;
}

// The lines of ReplayStart, in the header after the preferences.
std::string startLines(const ReplayStart& s) {
    // A line is written only for what is set. A new field needs a line here, a branch in
    // readStartLine() and a term in the recorder's test for version 3.
    std::string h;
    if (!s.dataHash.empty()) h += "data " + escape(s.dataHash) + "\n";
    if (s.random) {
        char num[64];
        std::snprintf(num, sizeof num, "random %016llx %016llx\n", (unsigned long long)s.random->a,
                      (unsigned long long)s.random->b);
        h += num;
    }
    if (s.clock)
        h += "clock " + std::to_string(s.clock->frames) + " " + hexDouble(s.clock->seconds) + " " +
             hexDouble(double(s.clock->timeScale)) + " " + hexDouble(double(s.clock->fixedDeltaTime)) + "\n";
    if (!s.prior.empty()) {
        h += "prior";
        for (auto& b : s.prior) h += " " + escape(b);
        h += "\n";
    }
    if (s.loadInFirstFrame) h += "load first-frame\n";
    if (!s.ads.empty()) h += "ads " + escape(s.ads) + "\n";
    return h;
}

bool toHex64(std::string_view s, uint64_t& out) {
    // Sixteen digits are exactly 64 bits. The isxdigit() test below refuses a leading sign or
    // blank, which strtoull would accept.
    if (s.empty() || s.size() > 16) return false;
    std::string t(s);
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(t.c_str(), &end, 16);
    return *end == '\0' && errno == 0 && std::isxdigit((unsigned char)t[0]);
}

// One line of ReplayStart: "-" when `kind` is not one of them, else what is wrong (empty: read).
std::string readStartLine(ReplayStart& s, std::string_view kind, const std::vector<std::string_view>& f) {
    // `f[0]` is the kind itself, so a line with one value has two fields.
    if (kind == "data") {
        if (f.size() != 2) return "data needs the data folder's hash";
        s.dataHash = unescape(std::string(f[1]));
    } else if (kind == "random") {
        Random::State st;
        if (f.size() != 3 || !toHex64(f[1], st.a) || !toHex64(f[2], st.b) || (st.a == 0 && st.b == 0))
            return "random needs two 64-bit hexadecimal numbers, not both 0";
        s.random = st;
    } else if (kind == "clock") {
        ReplayStart::Clock c;
        // The seconds are parsed before the field count is checked, hence the empty text when they
        // are missing. The condition below tests the count first, so the other fields are read
        // only when they exist.
        std::string t(f.size() > 2 ? f[2] : std::string_view());
        char* end = nullptr;
        c.seconds = std::strtod(t.c_str(), &end);
        const bool secondsOk = !t.empty() && *end == '\0' && std::isfinite(c.seconds) && c.seconds >= 0;
        if (f.size() != 5 || !toU64(f[1], c.frames) || !secondsOk || !toFloat(f[3], c.timeScale) ||
            !toFloat(f[4], c.fixedDeltaTime) || c.timeScale < 0 || c.timeScale > 100 || !(c.fixedDeltaTime > 0) ||
            c.fixedDeltaTime > 1)
            return "clock needs FRAMES SECONDS TIMESCALE STEP (a scale of 0 to 100, a step above 0 up to 1 s)";
        s.clock = c;
    } else if (kind == "prior") {
        // The kind came from `f[0]`, so there is at least one field and the subtraction cannot
        // wrap.
        if (f.size() - 1 > Replay::kMaxButtons) return "more than " + std::to_string(Replay::kMaxButtons) + " prior buttons";
        // A later "prior" line replaces an earlier one instead of adding to it.
        s.prior.clear();
        for (size_t i = 1; i < f.size(); ++i) s.prior.push_back(unescape(std::string(f[i])));
    } else if (kind == "ads") {
        if (f.size() != 2 || (f[1] != "on" && f[1] != "off" && f[1] != "desktop" && f[1] != "record"))
            return "ads takes on, off, desktop or record";
        s.ads = std::string(f[1]);
    } else if (kind == "load") {
        if (f.size() != 2 || f[1] != "first-frame") return "load takes first-frame";
        s.loadInFirstFrame = true;
    } else {
        // Not an error: load() goes on to the kinds it handles itself when it gets this.
        return "-";
    }
    return {};
}

}  // namespace

ReplayRecorder::ReplayRecorder(const std::string& path, uint64_t seed, int scene, const Prefs& prefs,
                               std::string& error)
    : ReplayRecorder(path, seed, scene, prefs, ReplayStart{}, error) {}

ReplayRecorder::ReplayRecorder(const std::string& path, uint64_t seed, int scene, const Prefs& prefs,
                               const ReplayStart& start, std::string& error)
    : path_(path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        // With no file open, write() does nothing and finish() returns this same error.
        error = error_ = "cannot write " + path + ": " + std::strerror(errno);
        return;
    }
    // Version 3 only when a line of it is there, so plain recordings stay readable by version 2 readers.
    const bool v3 = !start.dataHash.empty() || start.random || start.clock || !start.prior.empty() ||
                    start.loadInFirstFrame || !start.ads.empty();
    // load() accepts nothing before the version line, so it has to come first.
    std::string h = std::string("wreckline-replay ") + (v3 ? "3" : "2") + "\nseed " + std::to_string(seed) +
                    "\nscene " + std::to_string(scene) + "\n";
    for (auto& e : prefs.entries()) h += "pref " + escape(e.key) + " " + e.type + " " + escape(e.value) + "\n";
    h += startLines(start);
    write(h);
    // write() reports only through `error_`; the copy hands a failed header to the caller, or
    // empties `error` when all went well.
    error = error_;
}

// A recorder destroyed without finish() still writes "end", so a file lacking it comes from a run
// that was killed or a write that failed.
ReplayRecorder::~ReplayRecorder() { finish(); }

void ReplayRecorder::write(const std::string& text) {
    // After the first error nothing more is written, so the file never continues behind a gap.
    if (!file_ || !error_.empty()) return;
    // Written through at once: what a killed run leaves is every frame written before it.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
        error_ = "cannot write " + path_ + ": " + std::strerror(errno);
}

std::string ReplayRecorder::finish() {
    // The file is gone after the first call, so calling again, as the destructor does, only
    // returns the same result.
    if (!file_) return error_;
    write("end\n");
    // Closing can fail as well; an error found earlier is kept because it came first.
    if (std::fclose(file_) != 0 && error_.empty()) error_ = "cannot write " + path_ + ": " + std::strerror(errno);
    file_ = nullptr;
    return error_;
}

// GameApp calls this after feeding the input and before the scenes tick, so it records what the
// scenes are about to see. Button and screen lines go before the frame line that relies on them.
void ReplayRecorder::frame(float dt, GameApp& app) {
    if (!ok()) return;
    const Input& in = app.services().input;
    std::string out;
    char num[64];
    // Buttons are written by name the first time they are seen, then by number.
    for (size_t i = known_.size(); i < in.buttonCount(); ++i) {
        // Ids are taken in order from 0 without gaps, which load() insists on.
        known_.push_back(in.buttonName(Input::ButtonId(i)));
        out += "button " + std::to_string(i) + " " + escape(known_.back()) + "\n";
    }
    // The reader keeps the last size for the frames that follow, so a line is needed only when the
    // size changes.
    if (app.screenWidth() != screenWidth_ || app.screenHeight() != screenHeight_) {
        screenWidth_ = app.screenWidth();
        screenHeight_ = app.screenHeight();
        out += "screen " + std::to_string(screenWidth_) + " " + std::to_string(screenHeight_) + "\n";
    }
    // For example "f 0x1p-6 0x0p+0 0 2" is a step of 1/64 s with the axis at rest, escape up and
    // button 2 held.
    std::snprintf(num, sizeof num, "f %a %a %d", double(dt), double(in.axis("Horizontal")), in.escapePressed() ? 1 : 0);
    out += num;
    for (size_t i = 0; i < known_.size(); ++i)
        if (in.held(Input::ButtonId(i))) out += " " + std::to_string(i);
    out += "\n";
    // A touch line names no frame: load() gives it to the latest frame line, so these must follow
    // directly.
    for (auto& t : in.touches()) {
        std::snprintf(num, sizeof num, "t %d %a %a %d\n", t.id, double(t.position.x), double(t.position.y), int(t.phase));
        out += num;
    }
    write(out);
    ++frames_;
}

void ReplayRecorder::line(const std::string& text) {
    // A line break inside the text would make two lines of it, so such a text is dropped whole.
    if (text.find_first_of("\r\n") != std::string::npos) return;
    write(text + "\n");
}

void ReplayRecorder::event(const ReplayEvent& e) {
    // Only of a frame already written: the reader refuses any other.
    if (!ok() || e.frame >= frames_) return;
    write("event " + std::to_string(e.frame) + " " + escape(e.kind) + " " + std::to_string(e.value) + "\n");
}

// A line that breaks a rule gives nullopt with the path and line number in `error`. A recording
// that merely stops early is returned, with `cutShort` saying where.
std::optional<Replay> Replay::load(const std::string& path, std::string& error) {
    // Not blocking on a pipe or a device while it is looked at: only a regular file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot open the file: " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    // The open descriptor is examined rather than the path, so the file checked is the very file
    // that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + ": not a recording: not a regular file";
        return std::nullopt;
    }
    std::FILE* file = ::fdopen(fd, "r");
    if (!file) {
        ::close(fd);
        error = path + ": cannot open the file: " + std::strerror(errno);
        return std::nullopt;
    }
    // Closes the stream, and the descriptor with it, on each of the returns below.
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{file};

    Replay r;
    // The size given to frames that come before any screen line.
    int screenW = kDefaultScreenWidth, screenH = kDefaultScreenHeight;
    std::string line;
    size_t n = 0, lastWhole = 0;
    bool header = false, ended = false, whole = false, tooLong = false, cutLine = false;
    // Returns nullopt itself, so a check can set the message and leave load() in one statement.
    auto bad = [&](const std::string& what) {
        error = path + ":" + std::to_string(n) + ": " + what;
        return std::nullopt;
    };
    while (readLine(file, line, whole, tooLong, kMaxLine)) {
        ++n;
        if (tooLong) return bad("line longer than " + std::to_string(kMaxLine) + " bytes");
        // The last line of a run that was killed while writing it: not read, the frames before it are.
        if (!whole) {
            cutLine = true;
            break;
        }
        lastWhole = n;
        std::vector<std::string_view> f = fieldsOf(line);
        // A blank line gets an empty kind: it is passed over after the header but is refused as
        // the first line.
        std::string_view kind = f.empty() ? std::string_view() : f[0];
        if (!header) {
            long version = 0;
            if (kind != "wreckline-replay" || f.size() < 2 || !toLong(f[1], version))
                return bad("not a wreckline recording");
            // Version 1 had no screen lines: those runs were shown at the default size.
            if (version < 1 || version > 3)
                return bad("recording version " + std::to_string(version) + " is not known (1, 2 or 3)");
            header = true;
            continue;
        }
        if (kind == "seed") {
            if (f.size() < 2 || !toU64(f[1], r.seed)) return bad("seed needs a number");
        } else if (kind == "scene") {
            long s = -1;
            if (f.size() < 2 || !toLong(f[1], s) || s < 0 || s > 2) return bad("scene needs 0, 1 or 2");
            r.scene = int(s);
        } else if (kind == "pref") {
            Prefs::Entry e;
            if (f.size() < 4 || (f[2] != "int" && f[2] != "float" && f[2] != "string"))
                return bad("pref needs KEY int|float|string VALUE");
            e.key = unescape(std::string(f[1]));
            e.type = std::string(f[2]);
            e.value = unescape(std::string(f[3]));
            r.prefs.push_back(std::move(e));
        } else if (kind == "button") {
            long i = -1;
            // The number must equal the count so far, because frame lines use it as an index into
            // `buttons`.
            if (f.size() < 3 || !toLong(f[1], i) || i != long(r.buttons.size()))
                return bad("buttons are numbered in order from 0");
            if (r.buttons.size() >= kMaxButtons) return bad("more than " + std::to_string(kMaxButtons) + " buttons");
            r.buttons.push_back(unescape(std::string(f[2])));
        } else if (kind == "screen") {
            long w = 0, h = 0;
            if (f.size() != 3 || !toLong(f[1], w) || !toLong(f[2], h) || w < 1 || h < 1 || w > kMaxScreen ||
                h > kMaxScreen)
                return bad("screen needs a width and a height in pixels, 1 to " + std::to_string(kMaxScreen));
            screenW = int(w);
            screenH = int(h);
        } else if (kind == "f") {
            long esc = 0;
            if (f.size() < 4 || !toLong(f[3], esc)) return bad("a frame needs its time step, axis and escape");
            Frame fr;
            if (!toFloat(f[1], fr.dt) || !(fr.dt >= 0) || fr.dt > 10)
                return bad("bad time step \"" + std::string(f[1]) + "\"");
            if (!toFloat(f[2], fr.horizontal) || !(fr.horizontal >= -1 && fr.horizontal <= 1))
                return bad("bad axis value");
            fr.escape = esc != 0;
            // Each frame keeps the size in force when it was read, so input() can build any frame
            // without going back through the file.
            fr.screenWidth = uint16_t(screenW);
            fr.screenHeight = uint16_t(screenH);
            // The fields after escape are held buttons, each declared on an earlier line.
            for (size_t k = 4; k < f.size(); ++k) {
                long b = -1;
                if (!toLong(f[k], b) || b < 0) return bad("bad button list");
                if (size_t(b) >= r.buttons.size()) return bad("button " + std::to_string(b) + " was not declared");
                r.held_.push_back(uint16_t(b));
            }
            // Only the end of a frame's part is stored; it starts where the frame before ends.
            // Frames holding buttons 0 and 2, then none, then 1 give `held_` = 0, 2, 1 with ends
            // 2, 2, 3.
            fr.heldEnd = uint32_t(r.held_.size());
            fr.touchEnd = uint32_t(r.touches_.size());
            r.frames_.push_back(fr);
        } else if (kind == "t") {
            if (r.frames_.empty()) return bad("a touch before the first frame");
            Touch t;
            long id = 0, phase = -1;
            if (f.size() != 5 || !toLong(f[1], id) || !toFloat(f[2], t.position.x) || !toFloat(f[3], t.position.y) ||
                !toLong(f[4], phase) || phase < 0 || phase > 3 || id < INT32_MIN || id > INT32_MAX)
                return bad("a touch needs id x y phase");
            t.id = int(id);
            t.phase = Touch::Phase(phase);
            r.touches_.push_back(t);
            // The frame was stored before its touches were read, so its end moves on with each
            // one. This works because the newest frame's part is always the tail of `touches_`.
            r.frames_.back().touchEnd = uint32_t(r.touches_.size());
        } else if (std::string what = readStartLine(r.start, kind, f); what != "-") {
            // An empty text means the line was recognised and stored.
            if (!what.empty()) return bad(what);
        } else if (kind == "result") {
            // A kept run's entry in the list of kept runs (JSON), for that list to be made again from.
            r.result = line.size() > 7 ? line.substr(7) : std::string();
        } else if (kind == "event") {
            ReplayEvent e;
            long frame = -1, value = 0;
            if (f.size() != 4 || !toLong(f[1], frame) || !toLong(f[3], value) || value < INT32_MIN || value > INT32_MAX)
                return bad("an event needs FRAME KIND VALUE");
            // Written after its frame ran: a frame still to come is not one it can name.
            if (frame < 0 || size_t(frame) >= r.frames_.size()) return bad("an event of a frame not recorded yet");
            e.frame = uint32_t(frame);
            e.kind = unescape(std::string(f[2]));
            e.value = int32_t(value);
            r.events.push_back(std::move(e));
        } else if (kind == "end") {
            // Whatever follows this line is not read.
            ended = true;
            break;
        } else if (!kind.empty()) {
            return bad("unknown line \"" + std::string(kind) + "\"");
        }
        // Frames keep their ends in 32 bits, so reading stops before an index no longer fits. A
        // touch line adds one entry but a frame line adds one for every held button, hence the
        // wider margin for `held_`.
        if (r.held_.size() > UINT32_MAX - 256 || r.touches_.size() > UINT32_MAX - 1)
            return bad("too many buttons and touches for one recording");
    }
    // getc_unlocked() returns EOF on a read error too, which would otherwise pass for a recording
    // cut short.
    if (std::ferror(file)) return bad(std::string("cannot read the file: ") + std::strerror(errno));
    if (!header) return bad(n == 0 ? "empty file" : "not a wreckline recording");
    if (!ended) {
        r.cutShort = path + ":" + std::to_string(lastWhole) + ": the recording stops without \"end\"" +
                     (cutLine ? " (line " + std::to_string(lastWhole + 1) + " is cut off)" : std::string()) +
                     "; its " + std::to_string(r.frames_.size()) +
                     (r.frames_.size() == 1 ? " complete frame plays" : " complete frames play");
    }
    return r;
}

FrameInput Replay::input(size_t i) const {
    // at() throws when `i` is not a recorded frame, before `i - 1` is used as an index below.
    const Frame& f = frames_.at(i);
    FrameInput in;
    in.dt = f.dt;
    in.horizontal = f.horizontal;
    in.escape = f.escape;
    in.screenWidth = f.screenWidth;
    in.screenHeight = f.screenHeight;
    // The part begins at the end of the frame before, or at 0 for the first. Buttons are handed on
    // by name, so a replay does not depend on the numbers they had while recording.
    for (uint32_t k = i ? frames_[i - 1].heldEnd : 0; k < f.heldEnd; ++k) in.held.push_back(buttons[held_[k]]);
    const uint32_t t0 = i ? frames_[i - 1].touchEnd : 0;
    in.touches.assign(touches_.begin() + t0, touches_.begin() + f.touchEnd);
    return in;
}

// Gives the ad host a recording has to name, or nothing when the preferences alone lead to the
// same one. It is also empty while the app has no platform or preferences.
std::string adHostToName(GameApp& app) {
    Services& s = app.services();
    if (!s.platform || !s.prefs) return {};
    const std::string& own = s.platform->options().ads;
    // What a replay would pick from the recorded preferences, with no host named.
    // (Its warning about a bad setting was said when this game started.)
    Log quiet;
    // Discards the log lines of this second look at the settings.
    quiet.setSink([](std::string_view) {});
    return own == platformOptions(*s.prefs, quiet, true, "").ads ? std::string() : own;
}

}  // namespace wl
