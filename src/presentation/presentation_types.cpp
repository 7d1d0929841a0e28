#include "presentation/presentation_types.h"

#include "engine/core/reflect.h"
#include "presentation/collider_creator.h"
#include "presentation/terrain.h"
#include "presentation/terrain_2d.h"

namespace wl {

void registerPresentationTypes(TypeRegistry& r) {
    r.add<Terrain2D>();
    r.add<ColliderCreator>();
    r.add<Terrain>();
}

}  // namespace wl
