#include "run/sound_manager.h"

#include "engine/core/services.h"

namespace wl {

void SoundManager::describe(Describer<SoundManager>& d) {
    d.field("_audioCry", &SoundManager::_audioCry).field("_boom", &SoundManager::_boom);
}

void SoundManager::PlayCry(AudioSource* _audio) {
    if (!_audio || _audioCry.empty()) return;
    const int i = random().range(0, int(_audioCry.size()));
    _audio->clip = _audioCry[size_t(i)];
    _audio->play();
}

}  // namespace wl
