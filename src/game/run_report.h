#pragma once
#include <cstdint>
#include <string>

namespace wl {
class GameApp;
// One line of JSON with the state of the run: the scene, frames and seconds run, and the game
// manager's counters (zeros and false when the scene has none), the number of level and vehicle
// templates, the vehicle's parts still attached, the rider's parts still joined together and the
// shells the tank fired.
std::string runReportJson(GameApp& app, uint64_t frames, double seconds);
}  // namespace wl
