#include "run/finish_flow.h"

#include "engine/core/scene.h"
#include "run/camera_follow.h"
#include "run/game_controller.h"
#include "run/i_game_manager.h"
#include "run/pref_keys.h"

namespace wl {

bool FinishFlow::run(Scene& scene) const {
    IGameManager* gm = scene.find<IGameManager>();
    if (!gm) {
        scene.services().log.write("finish: no game manager in the scene");
        return false;
    }
    if (gm->finish) return false;

    GameController* gc = scene.find<GameController>();
    if (CameraFollow* follow = scene.find<CameraFollow>()) follow->setEnabled(false);
    if (gm->_scoreTable) gm->_scoreTable->setActive(true);
    scene.services().log.write("游戏结束");
    if (onInterstitialRequest) onInterstitialRequest(scene);

    if (gc) {
        // Added to the total as stored now, not as this game read it: another game sharing the
        // store may have finished or bought since. Stops at the top of the range.
        gc->totalScore = scene.services().prefs->add(keys::totalScore, gm->curentScore);
    } else {
        scene.services().log.write("finish: no game controller, the crash score is not added");
    }
    // Marked even without a controller, so a second finish line cannot repeat the table and the ad.
    gm->finish = true;
    return true;
}

bool runFinish(Scene& scene, std::function<void(Scene&)> onInterstitialRequest) {
    return FinishFlow{std::move(onInterstitialRequest)}.run(scene);
}

}  // namespace wl
