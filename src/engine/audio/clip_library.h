#pragma once
// Sound clips by name: the built-in synthesised ones, and WAV files in data/sounds (a file named
// like a built-in replaces it). Clips are made or read when first asked for, so knowing the names
// (for the content loader's checks) costs nothing.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace wl {

struct Services;

class ClipLibrary {
  public:
    explicit ClipLibrary(int sampleRate = 44100) : rate_(sampleRate) {}
    // Every *.wav under `dir` becomes a clip named by its path below `dir` without the extension
    // ("hits/thud2"). A missing folder is no error.
    void addDirectory(const std::string& dir);
    void add(ClipPtr clip);
    bool has(std::string_view name) const;
    // Null for an unknown name or an unreadable file (`error` says why).
    ClipPtr get(std::string_view name, std::string* error = nullptr);
    std::vector<std::string> names() const;
    // With `on`, clips the game makes itself (not files) are handed out deferred: their length is
    // known at once, their samples are made when first read. For a mixer without a device, which
    // only times its voices unless asked how loud they were.
    void deferSynthesis(bool on) { defer_ = on; }

  private:
    int rate_;
    bool defer_ = false;
    std::map<std::string, std::string, std::less<>> files_;
    std::map<std::string, ClipPtr, std::less<>> cache_;
};

// Reads a WAV file into a mono clip at the file's own rate. Returns an error text, empty on success.
std::string loadWav(const std::string& path, AudioClip& out);

// The clip library of these services, installed so that the asset catalogue's clip check answers.
void installClipLibrary(Services& s, std::shared_ptr<ClipLibrary> lib);
// A library of the built-in clips and <dataDir>/sounds, installed.
void loadClipLibrary(Services& s);
ClipLibrary* clipLibrary(const Services& s);

}  // namespace wl
