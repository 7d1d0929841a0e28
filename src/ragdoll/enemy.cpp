#include "ragdoll/enemy.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/saturating.h"
#include "engine/core/scene.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/distance_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"
#include "ragdoll/body.h"
#include "ragdoll/score_pops.h"
#include "run/effect_manager.h"
#include "run/i_game_manager.h"
#include "run/names.h"
#include "run/sound_manager.h"

namespace wl {

void Enemy::describe(Describer<Enemy>& d) {
    d.field("sleep", &Enemy::sleep)
        .field("live", &Enemy::live)
        .field("sedan", &Enemy::sedan)
        .field("anim", &Enemy::anim)
        .field("hang", &Enemy::hang)
        .field("_audio", &Enemy::_audio)
        .field("noStatic", &Enemy::noStatic)
        .field("_fallen", &Enemy::_fallen)
        .field("is_super_hero", &Enemy::is_super_hero)
        .field("offRun", &Enemy::offRun);
    d.method("WakeUpEnemy", &Enemy::WakeUpEnemy)
        .method("OffRun", &Enemy::OffRun)
        .method("OffHang", &Enemy::OffHang)
        .method("UpStandStick", &Enemy::UpStandStick)
        .method("OnAwake", &Enemy::OnAwake);
}

void Enemy::onCreate() {
    _eManager = scene().find<EffectManager>();
    _iManager = scene().find<IGameManager>();
    _sManager = scene().find<SoundManager>();
    pops_ = scene().find<ScorePops>();
    // The voice comes before the part table: adding it changes the tree the table is built from.
    _audio = object().get<AudioSource>();
    if (!_audio) {
        AudioSource* a = object().add<AudioSource>();
        a->playOnCreate = false;
        a->priority = kPriority;
        _audio = a;
    }
    if (_iManager && _iManager->isMainMenu) _audio->mute = true;
    IgnoreBody();
    if (!_fallen) live = true;
    FindBody();
    if (!noStatic) WakeUpEnemy(true);
    if (sedan) {
        WakeUpEnemy(false);
        sleep = true;
    }
    if (hang) WakeUpEnemy(false);
    // A runner's own body goes back to being pushed around; its gravity stays as set above.
    if (auto* rb = object().get<RigidBody>()) rb->setKinematic(false);
}

void Enemy::onFrame() {
    _pitch = clampf(time().timeScale, kMinPitch, 1.0f);
    if (_audio) _audio->pitch = _pitch;
}

const FigureParts& Enemy::parts() {
    if (!partsBuilt_ || partsBuiltAt_ != object().treeChanges()) {
        parts_.build(object());
        partsBuilt_ = true;
        partsBuiltAt_ = object().treeChanges();
    }
    return parts_;
}

void Enemy::IgnoreBody() {
    // Inactive pieces too: an accessory shown later must not kick its own figure apart.
    const std::vector<Ref<Collider>>& all = parts().colliders();
    if (all.size() < 2) return;
    PhysicsWorld& world = scene().module<PhysicsWorld>();
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) world.ignoreCollision(all[i].get(), all[j].get(), true);
}

void Enemy::FindBody() {
    for (const FigurePart& p : parts().parts()) {
        p.body->_enemy = this;
        p.body->_kind = p.kind;
    }
}

void Enemy::WakeUpEnemy(bool _on) {
    for (const Ref<RigidBody>& r : parts().bodies()) {
        RigidBody* rb = r.get();
        if (!rb || rb->object().layer() == names::kLayerOwnPhysics) continue;
        rb->setKinematic(_on);
        rb->setGravityScale(_on ? 0.0f : 1.0f);
        // A knocked figure's pile with others would never sleep by Box2D's rule alone.
        rb->setGroupSleep(!_on);
    }
}

void Enemy::animationOff() {
    if (auto* a = object().get<Animator>()) a->setEnabled(false);
    anim = false;
}

void Enemy::OffRun() {
    if (offRun) return;
    animationOff();
    WakeUpEnemy(false);
    sleep = true;
    if (auto* c = object().get<CapsuleCollider>()) c->setEnabled(false);
    if (auto* rb = object().get<RigidBody>()) scene().remove(rb);
    offRun = true;
}

void Enemy::OffHang() {
    // Switched off at once so the rider drops in this very step; the components go at the frame's end.
    std::vector<SceneObject*> holders;
    for (const Ref<Joint>& r : parts().holders()) {
        Joint* j = r.get();
        if (!j) continue;
        j->setEnabled(false);
        scene().remove(j);
        // A bare body that only held the figure (no shape, not a part) would fall for ever once let go.
        SceneObject& o = j->object();
        if (&o != &object() && o.get<RigidBody>() && !o.get<Body>() && o.getAllInChildren<Collider>(true).empty() &&
            std::find(holders.begin(), holders.end(), &o) == holders.end())
            holders.push_back(&o);
    }
    for (SceneObject* o : holders) {
        o->setActive(false);
        scene().remove(o);
    }
    hang = false;
}

void Enemy::UpStandStick() {
    if (sleep) return;
    WakeUpEnemy(false);
    OffRun();
    sleep = true;
}

void Enemy::knock() {
    if (sleep) return;
    animationOff();
    WakeUpEnemy(false);
    OffRun();
    sleep = true;
}

void Enemy::OnAwake() {
    knock();
}

void Enemy::onTriggerBegin(Collider& other) {
    SceneObject& o = other.object();
    if (o.layer() == names::kLayerNoHit || o.tag() == names::kTagConcrete || o.tag() == names::kTagEnemy)
        return;
    if (live) {
        if (_iManager) _iManager->scoreUdary = saturatingAdd(_iManager->scoreUdary, 1);
        if (pops_) pops_->Pop(object().position().xy(), 1, ScorePops::Kind::Hit);
        if (_sManager) _sManager->PlayCry(_audio.get());
        if (_iManager) _iManager->PlaySlowMo();
        live = false;
    }
    knock();
}

}  // namespace wl
