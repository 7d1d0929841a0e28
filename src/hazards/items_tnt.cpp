#include "hazards/items_tnt.h"

#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/push_field.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "hazards/hazard_stats.h"
#include "ragdoll/body.h"
#include "ragdoll/enemy.h"
#include "run/effect_manager.h"
#include "run/names.h"
#include "run/sound_manager.h"

namespace wl {

void ItemsTnt::describe(Describer<ItemsTnt>& d) {
    d.field("maxForce", &ItemsTnt::maxForce)
        .field("_explosion", &ItemsTnt::_explosion)
        .field("_on", &ItemsTnt::_on)
        .field("pickup", &ItemsTnt::pickup)
        .field("is_main_menu", &ItemsTnt::is_main_menu);
    d.method("Boom", &ItemsTnt::Boom);
}

void ItemsTnt::prepare() {
    if (prepared_) return;
    prepared_ = true;
    _body = object().get<RigidBody>();
    _sprite = object().get<Sprite>();
    AudioSource* a = object().add<AudioSource>();
    a->mute = is_main_menu;
    a->playOnCreate = false;
    a->priority = kPriority;
    if (auto* sm = scene().find<SoundManager>()) a->clip = sm->_boom;
    _audio = a;
    boom_ = input().button(names::kButtonBoom);
}

void ItemsTnt::onStart() {
    prepare();
}

void ItemsTnt::onFrame() {
    if (pickup && input().pressed(boom_)) Boom();
    // Slow motion lowers the bang.
    if (_audio) _audio->pitch = time().timeScale;
}

void ItemsTnt::onContactBegin(const Contact& c) {
    if (_on) return;
    if (c.impactVelocity.sqrLength() > maxForce || c.relativeVelocity.sqrLength() > maxForce) Boom();
}

void ItemsTnt::onTriggerBegin(Collider& other) {
    if (_on) return;
    if (other.object().tag() == names::kTagFire) Boom();
}

void ItemsTnt::goOff() {
    prepare();
    if (auto* box = object().get<BoxCollider>()) box->setEnabled(false);
    if (_sprite) _sprite->setEnabled(false);
    if (_explosion) _explosion->setActive(true);
    scene().remove(&object(), kRemoveSeconds);
    if (_body) _body->setKinematic(true);
    _on = true;
    if (_audio) _audio->play();
    if (auto* em = scene().find<EffectManager>(); em && em->_smoke)
        if (SceneObject* smoke = scene().spawn(em->_smoke, object().position())) scene().remove(smoke, kSmokeSeconds);
    scene().module<HazardStats>().explosions += 1;
}

// One crate's look around it: what it found within the radius and how far it has gone through it.
struct ItemsTnt::Blast {
    ItemsTnt* crate;
    std::vector<Collider*> found;
    size_t next = 0;
    bool crateDone = false;  // the crate at `next` has had its own blast; the rest of its steps remain
    bool pulse = false;      // a body was in range: the push field pulses
};

// A crate met in the radius goes off at once and its own look around runs in full before this one
// goes on, as a nested call would; the chain is kept here instead of on the call stack, so a row of
// thousands of crates goes off in this frame without the stack growing with it.
void ItemsTnt::Boom() {
    if (_on) return;
    PhysicsWorld& world = scene().module<PhysicsWorld>();
    std::vector<Blast> chain;
    auto begin = [&](ItemsTnt* crate) {
        crate->goOff();
        Blast b{crate, {}};
        world.overlapCircle(crate->object().position().xy(), kRadius, b.found);
        chain.push_back(std::move(b));
    };
    begin(this);
    while (!chain.empty()) {
        Blast& b = chain.back();
        if (b.next >= b.found.size()) {
            if (b.pulse) b.crate->startRoutine(b.crate->IExplosion());
            chain.pop_back();
            continue;
        }
        SceneObject& o = b.found[b.next]->object();
        if (!o.get<RigidBody>()) {
            ++b.next;
            continue;
        }
        if (!b.crateDone) {
            if (ItemsTnt* other = o.get<ItemsTnt>(); other && !other->_on) {
                b.crateDone = true;
                begin(other);  // `b` may move: nothing below uses it before the loop comes round
                continue;
            }
        }
        b.crateDone = false;
        ++b.next;
        if (Body* part = o.get<Body>(); part && part->_enemy) {
            part->_enemy->sleep = true;
            part->_enemy->WakeUpEnemy(false);
        }
        if (o.layer() != names::kLayerVehicle) {
            if (FixedJoint* fixed = o.get<FixedJoint>(); fixed && !fixed->removing()) {
                fixed->setEnabled(false);  // lets go in this very step, not at the frame's end
                scene().remove(fixed);
            }
        }
        b.pulse = true;
    }
}

PushField* ItemsTnt::findPushField() const {
    return object().getInChildren<PushField>(false);
}

// Every body in range asks for the same pulse in the same frame: one routine gives it.
Routine ItemsTnt::IExplosion() {
    PushField* field = findPushField();
    if (!field) co_return;
    Ref<PushField> keep = field;
    field->setEnabled(true);
    co_await wait(kPulseSeconds);
    if (keep) keep->setEnabled(false);
}

}  // namespace wl
