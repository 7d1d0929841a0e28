#include "game/run_report.h"

#include <string>

#include "engine/core/json.h"
#include "game/game_app.h"
#include "run/i_game_manager.h"

namespace wl {

std::string runReportJson(GameApp& app, uint64_t frames, double seconds) {
    Scene* scene = app.scene();
    IGameManager* gm = scene ? scene->find<IGameManager>() : nullptr;
    IGameManager none;  // zeros and false when the scene has no game manager
    const IGameManager& g = gm ? *gm : none;
    auto b = [](bool v) { return v ? "true" : "false"; };
    std::string s = "{";
    s += "\"scene\":" + std::to_string(scene ? scene->buildIndex() : -1);
    s += ",\"frames\":" + std::to_string(frames);
    s += ",\"seconds\":" + jsonFloat(float(seconds));
    s += ",\"curLevel\":" + std::to_string(g.curLevel);
    s += ",\"curTransport\":" + std::to_string(g.curTransport);
    s += std::string(",\"play\":") + b(g.play);
    s += std::string(",\"finish\":") + b(g.finish);
    s += ",\"curentScore\":" + std::to_string(g.curentScore);
    s += ",\"scoreUdary\":" + std::to_string(g.scoreUdary);
    s += ",\"scorePerelomy\":" + std::to_string(g.scorePerelomy);
    s += ",\"scoreBodyParts\":" + std::to_string(g.scoreBodyParts);
    s += ",\"scoreInFly\":" + std::to_string(g.scoreInFly);
    s += ",\"flyTime\":" + jsonFloat(g.flyTime);
    s += ",\"totalScore\":" + std::to_string(g.totalScore);
    s += "}";
    return s;
}

}  // namespace wl
