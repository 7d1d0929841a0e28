#pragma once
// The sounds of a vehicle itself slamming into something, three takes of each so that a run of hits
// does not repeat one sample:
//   "slamCar1".."slamCar3"       sheet metal crumpling over a dull body thump
//   "slamBike1".."slamBike3"     a light frame rattling: a few quick ticks, no low end
//   "slamRocket1".."slamRocket3" a hollow tank ringing
//   "slamTank1".."slamTank3"     heavy armour: a deep thump and a long, hard clank
//   "slamQuad1".."slamQuad3"     a plastic-clad frame: a short, damped knock with some rattle
//   "slamGyro1".."slamGyro3"     a light, tinny cage
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace wl {

const std::vector<std::string>& impactClipNames();
// Null for a name that is not one of them. The same name always gives the same samples.
ClipPtr synthesizeImpactClip(std::string_view name, int sampleRate = 44100);
// How many samples synthesizeImpactClip makes for `name`, without making them; 0 for another name.
size_t impactClipFrames(std::string_view name, int sampleRate = 44100);

}  // namespace wl
