/*
 * Plays random cries and rate-limited damage sounds on sources the callers supply. PlayDamage puts
 * a request through two gates, a count for the current frame and a sliding window of start frames.
 * Only sounds that really start are recorded, so refused ones do not lengthen the wait.
 */
#include "run/sound_manager.h"

#include "engine/audio/clip_library.h"
#include "engine/core/services.h"
#include "engine/core/time.h"

namespace wl {

void SoundManager::describe(Describer<SoundManager>& d) {
    d.field("_audioCry", &SoundManager::_audioCry)
        .field("_boom", &SoundManager::_boom)
        .field("_hit", &SoundManager::_hit)
        .field("_fracture", &SoundManager::_fracture)
        .field("_tearOff", &SoundManager::_tearOff);
}

void SoundManager::onCreate() {
    ClipLibrary* lib = clipLibrary(services());
    if (!lib) return;
    for (const ClipRef& c : _audioCry)
        if (c) lib->get(c.name);
    for (const ClipRef* c : {&_boom, &_hit, &_fracture, &_tearOff})
        if (*c) lib->get(c->name);
}

void SoundManager::PlayCry(AudioSource* _audio) {
    if (!_audio || _audioCry.empty()) return;
    const int i = random().range(0, int(_audioCry.size()));
    _audio->clip = _audioCry[size_t(i)];
    _audio->play();
}

bool SoundManager::PlayDamage(AudioSource* _audio, const ClipRef& clip, float loudness) {
    if (!_audio || !clip) return false;
    const uint64_t now = time().frameCount;
    if (now != frame_) {
        frame_ = now;
        inFrame_ = 0;
    }
    if (inFrame_ >= kDamagePerFrame) return false;
    // The window holds the frames of the last few sounds; the oldest one must have left it.
    if (recentCount_ == kDamagePerWindow && now - recent_[0] < uint64_t(kDamageWindowFrames)) return false;
    // Makes room before the append, so recent_ is never overrun. After starts at frames 100, 100,
    // 101, 101 and 102, the sixth sound must wait for frame 112.
    if (recentCount_ == kDamagePerWindow) {
        for (int i = 1; i < kDamagePerWindow; ++i) recent_[i - 1] = recent_[i];
        --recentCount_;
    }
    recent_[recentCount_++] = now;
    ++inFrame_;
    const float v = loudness < 0 ? 0 : (loudness > 1 ? 1 : loudness);
    // Loudness 0 plays at 0.2, and 0.5 at 0.2 + 0.8 * 0.5 = 0.6.
    _audio->playOnce(clip, kQuietest + (1 - kQuietest) * v);
    return true;
}

}  // namespace wl
