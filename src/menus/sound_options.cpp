/*
 * Keeps the mute value, the button's picture and the master volume in step. Start applies the
 * saved value through show; a press flips the value, applies it the same way and saves it.
 */
#include "menus/sound_options.h"

#include "engine/core/prefs.h"
#include "engine/core/services.h"
#include "run/pref_keys.h"

namespace wl {

void SoundOptions::describe(Describer<SoundOptions>& d) {
    d.field("_spOn", &SoundOptions::_spOn).field("_spOff", &SoundOptions::_spOff).field("img", &SoundOptions::img);
    d.method("ChangeSound", &SoundOptions::ChangeSound);
}

void SoundOptions::show(int32_t value) {
    if (value == 0) {
        if (img) img->sprite = _spOn;
        services().audio.masterVolume = 1;
    } else if (value == 1) {
        if (img) img->sprite = _spOff;
        services().audio.masterVolume = 0;
    }
}

void SoundOptions::onStart() {
    if (auto s = prefs().find(keys::sound)) mute = *s;
    show(mute);
}

void SoundOptions::ChangeSound() {
    // Swaps 0 and 1. The subtraction is done in 64 bits because a very negative saved value would
    // overflow 32.
    const int32_t next = int32_t(1 - int64_t(mute));
    mute = next;
    show(next);
    prefs().set(keys::sound, next);
}

}  // namespace wl
