#include "game/run_report.h"

#include <algorithm>
#include <string>

#include "engine/core/json.h"
#include "game/game_app.h"
#include "hazards/hazard_stats.h"
#include "platform/ad_host.h"
#include "ragdoll/enemy.h"
#include "run/i_game_manager.h"
#include "run/level_manager.h"
#include "run/transport_manager.h"
#include "vehicles/chassis.h"
#include "vehicles/shot_stats.h"

namespace wl {

namespace {

// Parts of the rider still held together: the largest group of its body parts joined by hinges
// that are still on (torn-off limbs form groups of their own).
int figureParts(SceneObject* vehicle) {
    if (!vehicle) return 0;
    int best = 0;
    for (Enemy* e : vehicle->getAllInChildren<Enemy>())
        best = std::max(best, e->parts().largestJoinedGroup());
    return best;
}

// Figures of the level knocked loose so far (the vehicle's own rider is not one of them).
int enemiesKnocked(Scene& scene, SceneObject* vehicle) {
    int n = 0;
    for (Enemy* e : scene.findAll<Enemy>())
        if (e->sleep && !(vehicle && e->object().isDescendantOf(vehicle))) ++n;
    return n;
}

int vehicleParts(SceneObject* vehicle) {
    if (!vehicle) return 0;
    int n = 0;
    for (Chassis* c : vehicle->getAllInChildren<Chassis>()) n += !c->_detach;
    return n;
}

}  // namespace

std::string runReportJson(GameApp& app) {
    Scene* scene = app.scene();
    IGameManager* gm = scene ? scene->find<IGameManager>() : nullptr;
    IGameManager none;  // zeros and false when the scene has no game manager
    const IGameManager& g = gm ? *gm : none;
    auto b = [](bool v) { return v ? "true" : "false"; };
    std::string s = "{";
    s += "\"scene\":" + std::to_string(scene ? scene->buildIndex() : -1);
    s += ",\"frames\":" + std::to_string(app.framesRun());
    s += ",\"seconds\":" + jsonFloat(float(app.secondsRun()));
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
    LevelManager* lm = scene ? scene->find<LevelManager>() : nullptr;
    TransportManager* tm = scene ? scene->find<TransportManager>() : nullptr;
    SceneObject* car = tm ? tm->curCar.get() : nullptr;
    s += ",\"levels\":" + std::to_string(lm ? lm->levels.size() : 0);
    s += ",\"vehicles\":" + std::to_string(tm ? tm->transport.size() : 0);
    s += ",\"vehicleParts\":" + std::to_string(vehicleParts(car));
    s += ",\"figureParts\":" + std::to_string(figureParts(car));
    HazardStats* hs = scene ? scene->findModule<HazardStats>() : nullptr;
    s += ",\"explosions\":" + std::to_string(hs ? hs->explosions : 0);
    s += ",\"enemiesKnocked\":" + std::to_string(scene ? enemiesKnocked(*scene, car) : 0);
    const ShotStats* shots = scene ? scene->findModule<ShotStats>() : nullptr;
    s += ",\"shots\":" + std::to_string(shots ? shots->shots : 0);
    // What the stand-in ad host was asked, in order, when it records (headless runs) and was asked anything.
    if (auto* host = dynamic_cast<const RecordingAdHost*>(app.platform().adHost.get()); host && !host->calls.empty()) {
        s += ",\"adRequests\":[";
        for (size_t i = 0; i < host->calls.size(); ++i) {
            const auto& c = host->calls[i];
            s += (i ? "," : "") + jsonQuote(c.arg ? c.method + ":" + *c.arg : c.method);
        }
        s += "]";
    }
    s += "}";
    return s;
}

}  // namespace wl
