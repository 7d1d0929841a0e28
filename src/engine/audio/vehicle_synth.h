#pragma once
// The vehicles' running sounds, each a pair of seamless loops played together: the base sound at
// low speed and its revved-up layer, with more grit and a higher harmonic, that a vehicle blends in
// as it goes faster (the car's base is the built-in "engine"):
//   "engineRev"             the car
//   "chain", "chainFast"    the bicycle: a chain running over its sprockets, no engine at all
//   "rocket", "rocketRev"   the rocket cart: a burner's roar and its turbine whine
//   "tank", "tankRev"       the tank: a slow, low diesel rumble and its tracks clanking
//   "quad", "quadRev"       the quad bike: a single cylinder thumping
//   "gyro", "gyroRev"       the gyro cart: a small two-stroke buzzing under the rotor's chop
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace wl {

const std::vector<std::string>& vehicleClipNames();
// Null for a name that is not one of them. The same name always gives the same samples.
ClipPtr synthesizeVehicleClip(std::string_view name, int sampleRate = 44100);
// How many samples synthesizeVehicleClip makes for `name`, without making them; 0 for another name.
size_t vehicleClipFrames(std::string_view name, int sampleRate = 44100);

}  // namespace wl
