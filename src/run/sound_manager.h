#pragma once
// The figures' cries and the explosion sound, shared by the scene.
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

    // A random cry on `_audio`: replaces its clip and restarts it.
    void PlayCry(AudioSource* _audio);

    static void describe(Describer<SoundManager>& d);
};

}  // namespace wl
