#include "ragdoll/ragdoll_types.h"

#include "engine/core/reflect.h"
#include "ragdoll/body.h"
#include "ragdoll/enemy.h"

namespace wl {

void registerRagdollTypes(TypeRegistry& r) {
    r.add<Enemy>();
    r.add<Body>();
}

}  // namespace wl
