#include "game/replay.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "game/game_app.h"

namespace wl {

namespace {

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
    return o.empty() ? "\\0" : o;
}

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

}  // namespace

ReplayRecorder::ReplayRecorder(const std::string& path, uint64_t seed, int scene, const Prefs& prefs,
                               std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return;
    }
    std::fprintf(file_, "wreckline-replay 2\nseed %llu\nscene %d\n", (unsigned long long)seed, scene);
    for (auto& e : prefs.entries())
        std::fprintf(file_, "pref %s %s %s\n", escape(e.key).c_str(), e.type.c_str(), escape(e.value).c_str());
}

ReplayRecorder::~ReplayRecorder() {
    if (file_) {
        std::fprintf(file_, "end\n");
        std::fclose(file_);
    }
}

void ReplayRecorder::frame(float dt, GameApp& app) {
    if (!file_) return;
    const Input& in = app.services().input;
    // Buttons are written by name the first time they are seen, then by number.
    for (size_t i = known_.size(); i < in.buttonCount(); ++i) {
        known_.push_back(in.buttonName(Input::ButtonId(i)));
        std::fprintf(file_, "button %zu %s\n", i, escape(known_.back()).c_str());
    }
    if (app.screenWidth() != screenWidth_ || app.screenHeight() != screenHeight_) {
        screenWidth_ = app.screenWidth();
        screenHeight_ = app.screenHeight();
        std::fprintf(file_, "screen %d %d\n", screenWidth_, screenHeight_);
    }
    std::fprintf(file_, "f %a %a %d", double(dt), double(in.axis("Horizontal")), in.escapePressed() ? 1 : 0);
    for (size_t i = 0; i < known_.size(); ++i)
        if (in.held(Input::ButtonId(i))) std::fprintf(file_, " %zu", i);
    std::fprintf(file_, "\n");
    for (auto& t : in.touches())
        std::fprintf(file_, "t %d %a %a %d\n", t.id, double(t.position.x), double(t.position.y), int(t.phase));
}

std::optional<Replay> Replay::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the file";
        return std::nullopt;
    }
    Replay r;
    std::vector<std::string> names;
    int screenW = GameApp::kDefaultScreenWidth, screenH = GameApp::kDefaultScreenHeight;
    std::string line;
    int n = 0;
    bool header = false, ended = false;
    auto bad = [&](const std::string& what) {
        error = path + ":" + std::to_string(n) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++n;
        std::istringstream ls(line);
        std::string kind;
        ls >> kind;
        if (!header) {
            int version = 0;
            if (kind != "wreckline-replay" || !(ls >> version)) return bad("not a wreckline recording");
            // Version 1 had no screen lines: those runs were shown at the default size.
            if (version != 1 && version != 2)
                return bad("recording version " + std::to_string(version) + " is not known (1 or 2)");
            header = true;
            continue;
        }
        if (kind == "seed") {
            if (!(ls >> r.seed)) return bad("seed needs a number");
        } else if (kind == "scene") {
            if (!(ls >> r.scene) || r.scene < 0 || r.scene > 2) return bad("scene needs 0, 1 or 2");
        } else if (kind == "pref") {
            Prefs::Entry e;
            std::string k, v;
            if (!(ls >> k >> e.type >> v) || (e.type != "int" && e.type != "float" && e.type != "string"))
                return bad("pref needs KEY int|float|string VALUE");
            e.key = unescape(k);
            e.value = unescape(v);
            r.prefs.push_back(e);
        } else if (kind == "button") {
            size_t i;
            std::string name;
            if (!(ls >> i >> name) || i != names.size()) return bad("buttons are numbered in order from 0");
            names.push_back(unescape(name));
        } else if (kind == "screen") {
            long w = 0, h = 0;
            std::string rest;
            if (!(ls >> w >> h) || (ls >> rest) || w < 1 || h < 1 || w > kMaxScreen || h > kMaxScreen)
                return bad("screen needs a width and a height in pixels, 1 to " + std::to_string(kMaxScreen));
            screenW = int(w);
            screenH = int(h);
        } else if (kind == "f") {
            std::string dts, hs;
            int esc = 0;
            if (!(ls >> dts >> hs >> esc)) return bad("a frame needs its time step, axis and escape");
            ReplayFrame f;
            char* end = nullptr;
            f.dt = std::strtof(dts.c_str(), &end);
            if (*end || !(f.dt >= 0) || f.dt > 10) return bad("bad time step \"" + dts + "\"");
            f.horizontal = std::strtof(hs.c_str(), &end);
            if (*end || !(f.horizontal >= -1 && f.horizontal <= 1)) return bad("bad axis value");
            f.escape = esc != 0;
            f.screenWidth = screenW;
            f.screenHeight = screenH;
            size_t b;
            while (ls >> b) {
                if (b >= names.size()) return bad("button " + std::to_string(b) + " was not declared");
                f.held.push_back(names[b]);
            }
            if (!ls.eof()) return bad("bad button list");
            r.frames.push_back(std::move(f));
        } else if (kind == "t") {
            if (r.frames.empty()) return bad("a touch before the first frame");
            Touch t;
            std::string xs, ys;
            int phase = 0;
            if (!(ls >> t.id >> xs >> ys >> phase) || phase < 0 || phase > 3) return bad("a touch needs id x y phase");
            t.position = {std::strtof(xs.c_str(), nullptr), std::strtof(ys.c_str(), nullptr)};
            t.phase = Touch::Phase(phase);
            r.frames.back().touches.push_back(t);
        } else if (kind == "end") {
            ended = true;
            break;
        } else if (!kind.empty()) {
            return bad("unknown line \"" + kind + "\"");
        }
    }
    if (!header) return bad("empty file");
    if (!ended) return bad("the recording ends early (no \"end\" line)");
    return r;
}

float Replay::feed(size_t i, GameApp& app) const {
    const ReplayFrame& f = frames.at(i);
    app.setScreenSize(f.screenWidth, f.screenHeight);
    Input& in = app.services().input;
    in.beginFeed();
    for (auto& b : f.held) in.setDown(b);
    if (f.horizontal != 0) in.addHorizontal(f.horizontal);
    if (f.escape) in.pressEscape();
    in.setTouches(f.touches);
    in.endFeed();
    return f.dt;
}

}  // namespace wl
