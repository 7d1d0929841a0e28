/*
 * Cuts a part loose in two stages: the trigger switches off its hinge at once, then a routine
 * detaches it from the tree and moves it to the exit.
 */
#include "ragdoll/jernova.h"

#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/render/particle_effect.h"
#include "ragdoll/body.h"
#include "run/effect_manager.h"
#include "run/names.h"

namespace wl {

void Jernova::describe(Describer<Jernova>& d) {
    d.field("_exit", &Jernova::_exit);
}

void Jernova::onStart() {
    _eManager = scene().find<EffectManager>();
}

void Jernova::onTriggerBegin(Collider& other) {
    SceneObject& o = other.object();
    if (o.tag() != names::kTagEnemy || !o.get<Body>()) return;
    if (auto* hinge = o.get<HingeJoint>()) hinge->setEnabled(false);
    startRoutine(SpawnFlesh(&o));
}

// Takes a handle because the part may be removed during the wait; it then reads as null and the
// routine ends.
Routine Jernova::SpawnFlesh(Ref<SceneObject> go) {
    co_await wait(0);
    if (!go) co_return;
    go->setActive(true);
    go->setParent(nullptr);
    std::vector<HingeJoint*> hinges = go->getAllInChildren<HingeJoint>(true);
    // Hinged pieces below the part are unparented before it moves, so they are not carried along
    // to the exit.
    for (HingeJoint* h : hinges) {
        h->setEnabled(false);
        h->object().setParent(nullptr);
    }
    // Without an exit the part is still cut loose but stays where it was.
    if (!_exit) co_return;
    const Vec3 at = _exit->position();
    go->setPosition(at);
    if (_eManager && _eManager->_blood)
        if (SceneObject* blood = scene().spawn(_eManager->_blood, at)) scene().remove(blood, kBloodSeconds);
    if (auto* splash = _exit->get<ParticleEffect>()) splash->play();
}

}  // namespace wl
