/*
 * Hands the component classes of the figures to the type registry, one add call each. Nothing is
 * discovered automatically here, so a new component needs both its include and its own line in
 * this list before the registry learns of it from this function.
 */
#include "ragdoll/ragdoll_types.h"

#include "engine/core/reflect.h"
#include "ragdoll/body.h"
#include "ragdoll/create_stickman.h"
#include "ragdoll/enemy.h"
#include "ragdoll/fatman.h"
#include "ragdoll/hand_helper.h"
#include "ragdoll/player_settings.h"
#include "ragdoll/enemy_run.h"
#include "ragdoll/hero.h"
#include "ragdoll/ignore_2d.h"
#include "ragdoll/jernova.h"
#include "ragdoll/press.h"
#include "ragdoll/pyramide_stick.h"
#include "ragdoll/score_pops.h"
#include "ragdoll/trigger_add_enemy.h"

namespace wl {

void registerRagdollTypes(TypeRegistry& r) {
    r.add<Enemy>();
    r.add<Body>();
    r.add<PlayerSettings>();
    r.add<Fatman>();
    r.add<CreateStickman>();
    r.add<HandHelper>();
    r.add<Enemy_run>();
    r.add<TriggerAddEnemy>();
    r.add<PyramideStick>();
    r.add<Hero>();
    r.add<Ignore2D>();
    r.add<Press>();
    r.add<Jernova>();
    r.add<ScorePops>();
}

}  // namespace wl
