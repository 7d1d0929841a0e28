/*
 * Finds clips by name and keeps each one it hands out. A lookup tries the cache, then the WAV
 * files found by addDirectory, then the synthesised families, so the earlier place wins. Files are
 * only listed at first and are decoded on the first get(). The library reaches the rest of the
 * engine inside the asset catalogue's clip check, from which clipLibrary() takes it back.
 */
#include "engine/audio/clip_library.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/audio/impact_synth.h"
#include "engine/audio/synth.h"
#include "engine/audio/vehicle_synth.h"
#include "engine/core/services.h"

namespace wl {

void ClipLibrary::addDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    for (auto& e : fs::recursive_directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (ext != ".wav") continue;
        fs::path rel = fs::relative(e.path(), dir, ec);
        rel.replace_extension();
        std::string name = rel.generic_string();
        files_[name] = e.path().string();
        // Drops a clip already cached under this name, so the next get() reads the file instead.
        cache_.erase(name);
    }
}

void ClipLibrary::add(ClipPtr clip) {
    // The cache is searched first, so an added clip hides a file or built-in of the same name.
    if (clip) cache_[clip->name] = std::move(clip);
}

namespace {

// The families of clips the game makes itself: their names, their lengths and their samples.
struct Synthesized {
    const std::vector<std::string>& (*names)();
    size_t (*frames)(std::string_view, int);
    ClipPtr (*make)(std::string_view, int);
};
// Each family must give a length of 0 or a null clip for names it does not know, as get() goes on
// to the next one on that.
constexpr Synthesized kSynthesized[] = {{builtinClipNames, builtinClipFrames, synthesizeClip},
                                        {vehicleClipNames, vehicleClipFrames, synthesizeVehicleClip},
                                        {impactClipNames, impactClipFrames, synthesizeImpactClip}};

}  // namespace

// Reads and makes nothing, so true for a file does not promise that it decodes.
bool ClipLibrary::has(std::string_view name) const {
    if (files_.count(name) || cache_.count(name)) return true;
    for (const Synthesized& s : kSynthesized) {
        const std::vector<std::string>& v = s.names();
        if (std::find(v.begin(), v.end(), name) != v.end()) return true;
    }
    return false;
}

ClipPtr ClipLibrary::get(std::string_view name, std::string* error) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    ClipPtr clip;
    if (auto f = files_.find(name); f != files_.end()) {
        auto c = std::make_shared<AudioClip>();
        std::string err = loadWav(f->second, *c);
        if (!err.empty()) {
            // A failure is not cached: the next get() tries the file again. A broken file does not
            // fall back to the built-in of its name.
            if (error) *error = err;
            return nullptr;
        }
        c->name = std::string(name);
        clip = c;
    } else {
        for (const Synthesized& s : kSynthesized) {
            if (!defer_) {
                if ((clip = s.make(name, rate_))) break;
            } else if (size_t frames = s.frames(name, rate_)) {
                // The rate has the same floor of 8000 that the impact clips apply, so length and
                // rate agree: asked for 4000, both use 8000. The closure owns a copy of the name,
                // because the caller's view may be gone when the samples are made.
                clip = std::make_shared<AudioClip>(std::string(name), std::max(8000, rate_), frames,
                                                   [make = s.make, n = std::string(name), r = rate_] {
                                                       return make(n, r)->samples;
                                                   });
                break;
            }
        }
        if (!clip) {
            if (error) *error = "no sound clip named \"" + std::string(name) + "\"";
            return nullptr;
        }
    }
    cache_.emplace(std::string(name), clip);
    return clip;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const Synthesized& s : kSynthesized) out.insert(out.end(), s.names().begin(), s.names().end());
    for (auto& [n, f] : files_) out.push_back(n);
    for (auto& [n, c] : cache_) out.push_back(n);
    std::sort(out.begin(), out.end());
    // unique only removes equal neighbours, hence the sort; a file that was already read is in
    // both maps.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string loadWav(const std::string& path, AudioClip& out) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) return path + ": " + SDL_GetError();
    SDL_AudioCVT cvt;
    // Source and target rate are the same: only the format and channels change.
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, wav.freq) < 0) {
        SDL_FreeWAV(buf);
        return path + ": " + SDL_GetError();
    }
    // SDL converts in place, so the buffer needs room for the largest stage. 1000 bytes of 16-bit
    // mono become 2000 bytes of floats.
    std::vector<Uint8> work(size_t(len) * size_t(std::max(1, cvt.len_mult)));
    std::copy(buf, buf + len, work.begin());
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = int(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return path + ": " + SDL_GetError();
    // When no conversion is needed the bytes are mono floats already, and len_cvt is not filled in
    // by a conversion.
    int bytes = cvt.needed ? cvt.len_cvt : int(len);
    out.sampleRate = wav.freq;
    out.samples.resize(size_t(bytes) / sizeof(float));
    std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(float));
    if (out.samples.empty()) return path + ": no samples";
    return {};
}

namespace {
// A named type rather than a lambda, so that clipLibrary() can ask the stored function for it. Its
// shared pointer keeps the library alive while installed.
struct ClipCatalogCheck {
    std::shared_ptr<ClipLibrary> lib;
    bool operator()(std::string_view name) const { return lib && lib->has(name); }
};
}  // namespace

void installClipLibrary(Services& s, std::shared_ptr<ClipLibrary> lib) {
    s.assets.clip = ClipCatalogCheck{std::move(lib)};
}

void loadClipLibrary(Services& s) {
    auto lib = std::make_shared<ClipLibrary>();
    lib->addDirectory((s.dataDir.empty() ? std::string("data") : s.dataDir) + "/sounds");
    installClipLibrary(s, lib);
}

ClipLibrary* clipLibrary(const Services& s) {
    // Null when nothing or another kind of check is installed. The pointer is borrowed: replacing
    // the check may destroy the library.
    if (auto* c = s.assets.clip.target<ClipCatalogCheck>()) return c->lib.get();
    return nullptr;
}

}  // namespace wl
