#pragma once
#include <cstdint>
#include <string>

namespace wl {
class GameApp;
// One line of JSON with the state of the run: the scene, the frames and seconds the app has run
// (GameApp::framesRun, secondsRun), and the game
// manager's counters (zeros and false when the scene has none), the number of level and vehicle
// templates, the vehicle's parts still attached and the rider's parts still joined together, the
// explosive crates gone off ("explosions"), the level's figures knocked loose ("enemiesKnocked") and
// the shells the tank fired ("shots"); and, when the stand-in ad host records, every request it
// received ("adRequests").
std::string runReportJson(GameApp& app);
}  // namespace wl
