/*
 * Builds the scene's level from a list of templates. Creation picks the stored index, and AddLevel
 * then takes away the level standing, refuses a template with too many loose bodies, spawns any
 * other at the origin and stores its index for the next load.
 */
#include "run/level_manager.h"

#include "content/template_data.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/collider.h"
#include "run/names.h"
#include "run/pref_keys.h"
#include "run/spawn_helpers.h"

namespace wl {

void LevelManager::describe(Describer<LevelManager>& d) {
    d.field("levels", &LevelManager::levels)
        .field("_level", &LevelManager::_level)
        .field("curLevel", &LevelManager::curLevel);
    d.method("AddLevel", &LevelManager::AddLevel);
}

void LevelManager::onCreate() {
    // Into the list before anything uses it: the game manager copies it and scores by it.
    curLevel = prefs().index(keys::curLevel, curLevel, levels.size());
    AddLevel(curLevel);
}

void LevelManager::AddLevel(int _count) {
    // Done before the index is checked, so a call that builds nothing still takes the old level
    // away.
    if (_level) scene().remove(_level.get());
    const int index = clampIndex(_count, levels.size(), log(), "LevelManager", "level");
    if (index < 0) return;
    const TemplateRef& level = levels[size_t(index)];
    if (level.data && level.data->dynamicBodies > PhysicsWorld::kMaxLooseBodies) {
        log().error("LevelManager: level " + std::to_string(index) + " (" + level.path + ") has " +
                    std::to_string(level.data->dynamicBodies) + " loose bodies, more than the " +
                    std::to_string(PhysicsWorld::kMaxLooseBodies) +
                    " the physics can run in real time: it is not loaded");
        _level.reset();
        // Returning here leaves the stored index as it was, so a refused level is not the one
        // remembered.
        return;
    }
    _level = scene().spawn(level, Vec3{0, 0, 0});
    warnWithoutFinish(index);
    // The clamped index is what was built, so that is what the next load should build.
    prefs().set(keys::curLevel, index);
}

// Only warns: the level stays in place and playable. One trigger with the finish tag anywhere
// among the colliders found is enough.
void LevelManager::warnWithoutFinish(int index) {
    SceneObject* level = _level.get();
    if (!level) return;
    for (Collider* c : level->getAllInChildren<Collider>(true))
        if (c->isTrigger() && c->object().tag() == names::kTagFinish) return;
    log().warning("LevelManager: level " + std::to_string(index) + " (" + level->name() +
               ") has no trigger tagged \"Finish\": a run there cannot end");
}

}  // namespace wl
