#pragma once
// The game's sounds made at start-up, so the game needs no sound files: an engine hum that loops
// seamlessly (its pitch follows the speed), cries on a vowel with vibrato, a deep explosion with a
// noise tail, a thud for hard hits, a button click, a gun shot, a bone crack, breaking wood, a fire's
// crackle (looping) and a press coming down.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace wl {

// "engine", "cryA", "cryE", "cryO", "cryOuch", "explosion", "thud", "click", "shot", "crack", "break",
// "burn", "press".
const std::vector<std::string>& builtinClipNames();
// Null for a name that is not built in. The same name always gives the same samples.
ClipPtr synthesizeClip(std::string_view name, int sampleRate = 44100);
// How many samples synthesizeClip makes for `name`, without making them; 0 for another name.
size_t builtinClipFrames(std::string_view name, int sampleRate = 44100);

}  // namespace wl
