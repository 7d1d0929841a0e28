/*
 * Handles one body part from its first frame: it gathers references, puts on the skin, then
 * answers contacts and triggers. onContactBegin measures a contact, settles tearing off and
 * release at once, and passes what is left to RedAlert, which books points first and then spends
 * its waits on the colour flash. The attack flag links the two: while it is set, a contact can
 * still tear the part off but books no hits and starts no second flash. References may be empty
 * and are checked before use.
 */
#include "ragdoll/body.h"

#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "menus/accessibility_options.h"
#include "ragdoll/enemy.h"
#include "ragdoll/score_pops.h"
#include "ragdoll/fatman.h"
#include "ragdoll/player_settings.h"
#include "run/effect_manager.h"
#include "run/game_controller.h"
#include "run/i_game_manager.h"
#include "run/names.h"
#include "run/sound_manager.h"

namespace wl {

namespace {

}  // namespace

void Body::describe(Describer<Body>& d) {
    d.field("_bone", &Body::_bone)
        .field("attack", &Body::attack)
        .field("silaUdara", &Body::silaUdara)
        .field("_forceBounce", &Body::_forceBounce)
        .field("_enemy", &Body::_enemy)
        .field("curRotZ", &Body::curRotZ)
        .field("hingeRot", &Body::hingeRot)
        .field("curLevel", &Body::curLevel)
        .field("curTransport", &Body::curTransport)
        .field("_skin", &Body::_skin)
        .field("_leftBody", &Body::_leftBody)
        .field("hz1", &Body::hz1)
        .field("hz2", &Body::hz2);
    d.method("HideBones", &Body::HideBones)
        .method("UpdateJoint", &Body::UpdateJoint)
        .method("AddDeadFoot", &Body::AddDeadFoot)
        .method("AddDeadHand", &Body::AddDeadHand);
}

int32_t Body::hitPoints(float velocity, int L, int T) {
    // The level and vehicle weight the hit as a whole-number sum; the rest is float, as it always was.
    const int64_t sum = int64_t(L) * L + int64_t(T) * T;
    return truncToInt32((0.15f * float(sum) + 1.0f) * (velocity / 5000.0f));
}

int32_t Body::fracturePoints(float velocity, int L, int T) {
    // At squared speed 2500 and vehicle 3, level 6 gives (36 + 3 + 1) * 0.5 = 20 points, while
    // level 7 gives (203 + 1) * 0.5 = 102.
    const int64_t K = L == kLevelOfBones ? int64_t(T) + 200 : int64_t(L) * L + T;
    return truncToInt32((velocity / 5000.0f) * float(K + 1));
}

void Body::onStart() {
    HideBones(false);
    _body = object().get<RigidBody>();
    _sprite = object().get<Sprite>();
    _forceBounce = kForceBounce;
    _joint = object().get<HingeJoint>();
    // Kept as laid out, because UpdateJoint later overwrites the limits on the joint itself.
    if (_joint) hingeRot = Vec2{_joint->limits().lower, _joint->limits().upper};
    if (_enemy) {
        _eManager = _enemy->_eManager;
        _iManager = _enemy->_iManager;
    } else {
        log().error("Body on \"" + object().path() + "\" is not below a figure (no Enemy above it)");
        _kind = partKindOf(object().name());
    }
    if (_iManager) {
        curLevel = _iManager->curLevel;
        curTransport = _iManager->curTransport;
        // Has to be set before takeSkin, which finds both the skin and the flash strength through
        // the controller.
        _game_controller = _iManager->_gController;
    }
    // Limited to one kind of part, so the rest of a fallen figure adds no push of its own.
    if (_enemy && _enemy->_fallen && _kind == PartKind::Spine1) {
        if (_body) _body->addForce(Vec2{0, kFallenPush});
        log().write("Here add 500f");
    }
    takeSkin();
    if (drawnInFront(_kind) && _sprite) _sprite->sortingOrder = 2;
    if (_enemy && _enemy->is_super_hero) applySkin();
    pops_ = scene().find<ScorePops>();
}

// The skin in force, from the skin holder beside the game controller.
void Body::takeSkin() {
    _pSet = _game_controller ? _game_controller->object().get<PlayerSettings>() : nullptr;
    auto* a = _game_controller ? _game_controller->object().get<AccessibilityOptions>() : nullptr;
    // Without options the flash shows at full strength.
    flashAmount_ = a ? a->flashAmount() : 1.0f;
    if (_pSet) _skin = _pSet->_skin;
}

// The skin on this part, in this order: the fat sprite, the base colour, the far-side colour, the
// skin's own group, the white chest piece, the spare hand and foot, the head's accessory, and last
// the mirroring of the head (which mirrors the accessory with it).
void Body::applySkin() {
    if (!_pSet) return;
    PlayerSettings::Look look;
    if (!_pSet->look(_skin, look)) return;
    if (_skin == 1) {
        _fatman = _pSet->_fatman;
        if (_fatman && _sprite) _fatman->ChangeSprite(*_sprite);
    }
    if (_sprite) {
        // Each later assignment overrides the earlier ones, so a part in the skin's own group
        // takes that colour even on the far side.
        _sprite->color = look.base;
        if (_leftBody) _sprite->color = look.farSide;
        if (look.hasPans && PlayerSettings::inPans(_skin, _kind)) _sprite->color = look.pans;
        if (_skin == 4 && _kind == PartKind::Spine2a) _sprite->color = Color{1, 1, 1, 1};
    }
    if (_skin == 5) {
        AddDeadFoot();
        AddDeadHand();
    }
    if (_kind != PartKind::Head) return;
    switch (_skin) {
        case 1: _pSet->HulkSkin(object()); break;
        case 2: _pSet->SpiderSkin(object()); break;
        case 3: _pSet->IronSkin(object()); break;
        case 4: _pSet->CapSkin(object()); break;
        case 5: _pSet->DeadSkin(object()); break;
        default: break;
    }
    if (_skin >= 2 && _skin <= 4) object().setLocalScale(Vec3{-1, 1, 0});
}

void Body::AddDeadFoot() {
    // The flag makes a repeated call harmless. It is set even when no copy was made, so a failed
    // attempt is not repeated.
    if (hz2 || !_pSet || !(_kind == PartKind::FootR || _kind == PartKind::FootL)) return;
    addSpare(_pSet->_deadFoot);
    hz2 = true;
}

void Body::AddDeadHand() {
    if (hz1 || !_pSet || !(_kind == PartKind::HandR2 || _kind == PartKind::HandL2)) return;
    addSpare(_pSet->_deadHand);
    hz1 = true;
}

void Body::addSpare(const TemplateRef& t) {
    if (!t) return;
    SceneObject* copy = scene().spawn(t, std::nullopt, object().rotation(), &object());
    if (!copy) return;
    // Set relative to the part, so the spare sits on the part's origin.
    copy->setLocalPosition(Vec3{0, 0, 0});
    copy->setLocalScale(Vec3{1, 1, 1});
}

bool Body::bloodOn() const {
    return _game_controller && _game_controller->onBlood;
}

bool Body::spawnEffect(const TemplateRef& t, Vec2 where) {
    if (!t) return false;
    if (SceneObject* fx = scene().spawn(t, Vec3{where, 0})) scene().remove(fx, kEffectSeconds);
    // True even if the spawn gave nothing; only a missing template counts as failure.
    return true;
}

void Body::onContactBegin(const Contact& c) {
    // Refreshed on every contact, so points follow a change of vehicle; the level is read only at
    // the start.
    if (_iManager) curTransport = _iManager->curTransport;
    // Only the speed along the contact normal counts, so a part sliding along a surface registers
    // little.
    if (!c.points.empty()) silaUdara = std::fabs(c.normal().dot(c.impactVelocity) * c.mass);
    const Vec2 at = c.points.empty() ? object().position().xy() : c.points[0].point;
    const bool blood = bloodOn();
    const std::string& tag = c.otherObject ? c.otherObject->tag() : std::string();
    // Static, so that the references below have a lasting object to bind to when there is no
    // effect manager.
    static const TemplateRef kNone;
    const TemplateRef& bloodFx = _eManager ? _eManager->_blood : kNone;
    const TemplateRef& dustFx = _eManager ? _eManager->_dust : kNone;

    if (tag == names::kTagSaw && blood) spawnEffect(bloodFx, at);

    // Anything but the ground knocks a frozen figure loose.
    if (tag != names::kTagConcrete && _enemy) _enemy->UpStandStick();

    // Tearing off needs a joint, and the reset below ensures that a part scores this only once.
    // The loudness passed on is a third at the threshold of 15 and 1 at a strength of 45. The same
    // contact then carries on to the release and hit checks.
    if (silaUdara > kTearOff && _joint) {
        _joint->setEnabled(false);
        if (blood && !spawnEffect(bloodFx, object().position().xy())) return;
        if (_iManager) _iManager->scoreBodyParts = saturatingAdd(_iManager->scoreBodyParts, 1);
        damageSound(&SoundManager::_tearOff, silaUdara / (3 * kTearOff));
        scorePop(1, int(ScorePops::Kind::Part));
        scene().remove(_joint.get());
        _joint.reset();
        scene().remove(&object(), kTornSeconds);
    }

    if (silaUdara > kRelease && _enemy && _enemy->hang) _enemy->OffHang();

    // With _forceBounce at 5, a strength up to 0.75 ends here, above 2.5 raises dust and above 5
    // also draws blood if that is on. A running flash holds back both effects.
    if (silaUdara <= 0.15f * _forceBounce) return;
    if (silaUdara > _forceBounce && !attack && blood && !spawnEffect(bloodFx, at)) return;
    if (silaUdara > 0.5f * _forceBounce && !attack) spawnEffect(dustFx, at);

    // The flash works from squared impact speed, without mass or direction, so its limits are not
    // comparable with those on silaUdara.
    startRoutine(RedAlert(c.impactVelocity.sqrLength()));
}

void Body::setColor(float r, Color base) {
    // A softened flash moves the red only part of the way.
    if (_sprite) _sprite->color = Color{base.r + (r - base.r) * flashAmount_, base.g, base.b, 1};
}

void Body::setBoneColor(Color c) {
    if (!_bone) return;
    // Scaling leaves an alpha of 0 at 0, so HideBones still gets a fully transparent overlay.
    c.a *= flashAmount_;
    if (auto* s = _bone->get<Sprite>()) s->color = c;
}

Routine Body::RedAlert(float velocity) {
    if (attack) co_return;
    // Set before the first wait, so that a contact arriving during the flash finds it and returns
    // above.
    attack = true;
    const int L = curLevel, T = curTransport;
    const int32_t hits = hitPoints(velocity, L, T);
    if (_iManager) _iManager->scoreUdary = saturatingAdd(_iManager->scoreUdary, hits);
    scorePop(hits, int(ScorePops::Kind::Hit));
    // A knock at 50 units a second is as loud as it gets.
    damageSound(&SoundManager::_hit, velocity / 2500.0f);
    // At _forceBounce 5 the limit is a squared speed of 100, that is a knock faster than 10 units
    // a second.
    if (velocity > 20.0f * _forceBounce) {
        const int32_t fractures = fracturePoints(velocity, L, T);
        if (_iManager) _iManager->scorePerelomy = saturatingAdd(_iManager->scorePerelomy, fractures);
        scorePop(fractures, int(ScorePops::Kind::Fracture));
        damageSound(&SoundManager::_fracture, velocity / 5000.0f);
        HideBones(true);
        // Clearing live keeps a later fracture on any part of the figure from starting slow motion
        // again.
        if (_enemy && _enemy->live) {
            if (_iManager) _iManager->PlaySlowMo();
            _enemy->live = false;
        }
    }

    // Taken while no other flash runs on this part, so it is the resting colour and not a half-red
    // one.
    const Color base = _sprite ? _sprite->color : Color{};
    // Float on purpose: 0.025 steps miss 0.35 on the 14th step, which sets the flash's length.
    float f = 0;
    setColor(f + 0.3f, base);
    co_await wait(kFlashStep);
    for (;;) {
        // First half: the bone fades in by 0.075 alpha a step while the red climbs. It is seen
        // only after a fracture, as that branch switches the overlay on.
        if (velocity > 1.5f * _forceBounce) setBoneColor(Color{1, 1, 1, 3 * f});
        f = f + 0.025f;
        if (!(f < 0.35f)) break;
        setColor(f + 0.3f, base);
        co_await wait(kFlashStep);
    }
    f = 0;
    setColor(0.6f - f, base);
    co_await wait(kFlashStep);
    for (;;) {
        // Second half: the bone fades out again as the red falls.
        if (velocity > 1.5f * _forceBounce) setBoneColor(Color{1, 1, 1, 1 - 3 * f});
        f = f + 0.025f;
        if (!(f < 0.35f)) break;
        setColor(0.6f - f, base);
        co_await wait(kFlashStep);
    }

    // A part still holding on by a fixed joint lets go once the flash of a real knock is over.
    if (silaUdara > 1) {
        if (auto* fj = object().get<FixedJoint>()) {
            fj->setEnabled(false);
            scene().remove(fj);
        }
    }
    if (_sprite) _sprite->color = base;
    HideBones(false);
    attack = false;
}

void Body::HideBones(bool off) {
    if (!_bone) return;
    // Made transparent before it is switched on, so the bone starts unseen and RedAlert fades it
    // in.
    setBoneColor(Color{0, 0, 0, 0});
    _bone->setActive(off);
}

void Body::onTriggerBegin(Collider& other) {
    if (other.object().tag() != names::kTagOil) return;
    // One flame at a time: touching more oil while _fire is set adds none.
    if (neverBurns(_kind) || _fire) return;
    if (!_eManager || !_eManager->_stickFire) return;
    SceneObject* fire = scene().spawn(_eManager->_stickFire, std::nullopt, std::nullopt, &object());
    if (!fire) return;
    fire->setLocalPosition(Vec3{0, 0, 0});
    _fire = fire;
    scene().remove(fire, kFireSeconds);
}

void Body::UpdateJoint() {
    if (!_joint) return;
    curRotZ = object().eulerZ();
    // Adds the rotation to the original limits, so repeated calls do not pile up. Limits of -30
    // and 30 at a rotation of 90 become 60 and 120.
    _joint->setLimits(AngleLimits{hingeRot.x + curRotZ, hingeRot.y + curRotZ});
}

void Body::damageSound(const ClipRef SoundManager::*clip, float loudness) {
    if (!_enemy || !_enemy->_sManager) return;
    SoundManager& sm = *_enemy->_sManager;
    // The caller names the clip by member pointer, and it is looked up in the figure's own sound
    // manager; a part outside a figure stays silent.
    sm.PlayDamage(_enemy->_audio.get(), sm.*clip, loudness);
}

void Body::scorePop(int32_t n, int kind) {
    // Points that truncated to 0 show no number.
    if (pops_ && n > 0) pops_->Pop(object().position().xy(), n, ScorePops::Kind(kind));
}

}  // namespace wl
