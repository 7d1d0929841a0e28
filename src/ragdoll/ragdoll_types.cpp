#include "ragdoll/ragdoll_types.h"

#include "engine/core/reflect.h"
#include "ragdoll/body.h"
#include "ragdoll/enemy.h"
#include "ragdoll/fatman.h"
#include "ragdoll/player_settings.h"

namespace wl {

void registerRagdollTypes(TypeRegistry& r) {
    r.add<Enemy>();
    r.add<Body>();
    r.add<PlayerSettings>();
    r.add<Fatman>();
}

}  // namespace wl
