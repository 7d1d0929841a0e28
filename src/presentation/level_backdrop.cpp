/*
 * Picks a camera background and a backdrop template by the current level when the object starts,
 * and spawns the backdrop as its child at the local origin.
 */
#include "presentation/level_backdrop.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "run/level_manager.h"

namespace wl {

void LevelBackdrop::onStart() {
    int level = 0;
    if (auto* lm = scene().find<LevelManager>()) level = lm->curLevel;
    // Levels past the end reuse the last entry: with 3 entries, level 7 picks 2. The list must not
    // be empty, which both callers check.
    auto pick = [level](size_t n) { return size_t(std::clamp(level, 0, int(n) - 1)); };
    if (!skies.empty())
        if (auto* cam = object().get<Camera>()) cam->background = skies[pick(skies.size())];
    if (backdrops.empty()) return;
    const TemplateRef& t = backdrops[pick(backdrops.size())];
    if (!t) return;
    if (SceneObject* b = scene().spawn(t, std::nullopt, std::nullopt, &object())) {
        b->setLocalPosition(Vec3{0, 0, 0});
        b->setLocalRotation(0);
        spawned = b;
    }
}

}  // namespace wl
