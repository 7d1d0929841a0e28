/*
 * Adds the render components to the registry handed in, through explicit calls instead of static
 * initialisers, so a further component type needs its own line here.
 */
#include "engine/render/render_types.h"

#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/line.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite.h"
#include "engine/render/vignette.h"

namespace wl {

void registerRenderTypes(TypeRegistry& r) {
    r.add<Sprite>();
    r.add<MeshFilter>();
    r.add<MeshRenderer>();
    r.add<Camera>();
    r.add<Vignette>();
    r.add<Line>();
    r.add<Animator>();
    r.add<ParticleEffect>();
}

}  // namespace wl
