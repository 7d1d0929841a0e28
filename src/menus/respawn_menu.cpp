/*
 * Replaces a vehicle in two separate steps. onTriggerBegin starts a black blink, once per vehicle
 * root, and RespawnTracktor does the actual swap of the figure and the tractor. asked_ guards the
 * first step against repeats, the removing() check the second.
 */
#include "menus/respawn_menu.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/polygon_collider.h"
#include "menus/cam_effect.h"
#include "run/camera_follow.h"
#include "run/names.h"

namespace wl {

void RespawnMenu::describe(Describer<RespawnMenu>& d) {
    d.field("zomb", &RespawnMenu::zomb)
        .field("_point", &RespawnMenu::_point)
        .field("_zombie", &RespawnMenu::_zombie)
        .field("_tractor", &RespawnMenu::_tractor);
}

void RespawnMenu::onTriggerBegin(Collider& other) {
    SceneObject& o = other.object();
    if (o.tag() != names::kTagVechicle) return;
    SceneObject* root = o.root();
    // Several colliders of one vehicle can enter the zone, so the root is compared, not the part.
    for (auto& r : asked_)
        if (r == root) return;
    // Handles of removed objects read as null; dropping them keeps the list from growing with
    // every respawn.
    std::erase_if(asked_, [](const Ref<SceneObject>& r) { return !r; });
    asked_.push_back(root);
    if (auto* fx = scene().find<CamEffect>()) fx->PlayScreenBlack(&o);
}

void RespawnMenu::RespawnTracktor(SceneObject* _go) {
    // A tractor that is gone already (replaced by an earlier blink) is not replaced again.
    if (!_go) return;
    SceneObject* root = _go->root();
    // A removed object stays until the end of the frame, so a second call before then must stop
    // here.
    if (root->removing()) return;
    if (zomb) scene().remove(zomb.get());
    zomb = _zombie ? scene().spawn(_zombie) : nullptr;
    scene().remove(root);
    if (!_tractor) return;
    SceneObject* copy = scene().spawn(_tractor);
    if (!copy) return;
    if (auto* follow = scene().find<CameraFollow>()) {
        // The camera follows the part that carries the polygon collider, not the copy's root.
        if (auto* poly = copy->getInChildren<PolygonCollider>(true)) follow->target = &poly->object();
    }
    if (_point) {
        const Vec3 p = _point->position();
        copy->setPosition(Vec3{p.x, p.y, 0});
        copy->setRotation(_point->rotation());
    }
}

}  // namespace wl
