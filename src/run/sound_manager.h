#pragma once
// The figures' cries and the explosion sound, shared by the scene; and the sounds of a figure's
// damage (a hit, a fracture, a part torn off), played louder for harder knocks but never more than
// a few at once, so a pile of parts coming down does not deafen.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class SoundManager : public Component {
    WL_COMPONENT(SoundManager)
  public:
    std::vector<ClipRef> _audioCry;
    ClipRef _boom;  // taken by the explosive crates
    ClipRef _hit, _fracture, _tearOff;

    static constexpr int kDamagePerFrame = 2;       // damage sounds started in one frame at most
    static constexpr int kDamageWindowFrames = 12;  // and within this many frames ...
    static constexpr int kDamagePerWindow = 5;      // ... at most this many
    static constexpr float kQuietest = 0.2f;        // volume of the lightest knock that is heard

    // One damage sound on `_audio` at `loudness` (0 to 1, kept in that range). False when it was
    // held back because enough of them are sounding already, or there is no clip or source.
    bool PlayDamage(AudioSource* _audio, const ClipRef& clip, float loudness);

    // Every clip it holds is made (or read) while the scene loads, not the first time it plays in
    // the middle of a crash.
    void onCreate() override;

    // A random cry on `_audio`: replaces its clip and restarts it.
    void PlayCry(AudioSource* _audio);

    static void describe(Describer<SoundManager>& d);

  private:
    uint64_t frame_ = ~0ull;
    int inFrame_ = 0;
    uint64_t recent_[kDamagePerWindow] = {};  // frames of the latest damage sounds, oldest first
    int recentCount_ = 0;
};

}  // namespace wl
