/*
 * Fills the registry it is given with the run's component types. Each is named by hand, so a new
 * component needs both its header above and a line below; the registry belongs to the caller.
 */
#include "run/run_types.h"

#include "engine/core/reflect.h"
#include "run/camera_focus.h"
#include "run/camera_follow.h"
#include "run/crash_tally.h"
#include "run/effect_manager.h"
#include "run/game_controller.h"
#include "run/i_game_manager.h"
#include "run/level_manager.h"
#include "run/player_pose.h"
#include "run/pre_loader.h"
#include "run/score_total.h"
#include "run/sound_manager.h"
#include "run/transport_manager.h"

namespace wl {

void registerRunTypes(TypeRegistry& r) {
    r.add<IGameManager>();
    r.add<GameController>();
    r.add<PreLoader>();
    r.add<LevelManager>();
    r.add<TransportManager>();
    r.add<PlayerPose>();
    r.add<ScoreTotal>();
    r.add<CameraFollow>();
    r.add<CameraFocus>();
    r.add<EffectManager>();
    r.add<SoundManager>();
    r.add<CrashTally>();
}

}  // namespace wl
