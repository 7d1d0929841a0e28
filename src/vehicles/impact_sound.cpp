#include "vehicles/impact_sound.h"

#include <cmath>

#include "engine/audio/clip_library.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "ragdoll/enemy.h"
#include "run/i_game_manager.h"
#include "vehicles/chassis.h"

namespace wl {

void ImpactSound::describe(Describer<ImpactSound>& d) {
    d.field("_lead", &ImpactSound::_lead)
        .field("clips", &ImpactSound::clips)
        .field("_audio", &ImpactSound::_audio)
        .field("minSpeed", &ImpactSound::minSpeed)
        .field("fullSpeed", &ImpactSound::fullSpeed)
        .field("volume", &ImpactSound::volume)
        .field("gap", &ImpactSound::gap);
}

float ImpactSound::hitSpeed(const Contact& c, float mass) {
    if (c.points.empty()) return 0;
    const float closing = std::fabs(c.normal().dot(c.relativeVelocity));
    const RigidBody* other = c.otherBody;
    // The ground and machines moved by code do not give way; a light loose thing gives way a lot.
    if (!other || other->isKinematic() || !(other->mass() > 0) || !(mass > 0)) return closing;
    return closing * other->mass() / (other->mass() + mass);
}

float ImpactSound::loudness(float speed) const {
    if (!(speed >= minSpeed)) return 0;
    const float t = fullSpeed > minSpeed ? clampf((speed - minSpeed) / (fullSpeed - minSpeed), 0, 1) : 1.0f;
    return volume * (kQuietest + (1 - kQuietest) * t);
}

void ImpactSound::onStart() {
    root_ = object().root();
    chassis_ = object().get<Chassis>();
    if (_lead.get() == this) _lead = nullptr;
    if (!_lead) {
        if (!_audio) _audio = object().get<AudioSource>();
        game_ = scene().find<IGameManager>();
        // Made (or, without a sound device, only sized) now, not at the first crash.
        if (ClipLibrary* lib = clipLibrary(services()))
            for (const ClipRef& c : clips)
                if (c) lib->get(c.name);
    }
    ImpactSound* lead = _lead ? _lead.get() : this;
    if (RigidBody* rb = lead->object().get<RigidBody>()) mass_ = rb->mass();
}

void ImpactSound::onContactBegin(const Contact& c) {
    // The vehicle's own parts and its rider are part of it; a part that broke away before this
    // frame is debris, no longer the vehicle (the hit that breaks it off still is).
    if (loose_ || (c.otherObject && c.otherObject->root() == root_)) return;
    // A part held on is jolted with the whole vehicle: the other side's share is of the main body.
    const float speed = hitSpeed(c, mass_ > 0 ? mass_ : c.mass);
    if (speed >= minSpeed) hit(speed);
}

void ImpactSound::hit(float speed) {
    if (ImpactSound* lead = _lead.get()) {
        lead->hit(speed);
        return;
    }
    pending_ = std::max(pending_, speed);
}

void ImpactSound::onFrame() {
    if (Chassis* part = chassis_.get()) loose_ = part->_detach;
    if (_lead) return;
    AudioSource* voice = _audio.get();
    // Slow motion lowers the crash, as it does the figures' voices.
    if (voice) voice->pitch = clampf(time().timeScale, Enemy::kMinPitch, 1.0f);
    if (!(pending_ > 0)) return;
    const float speed = pending_;
    pending_ = 0;
    if (!voice || clips.empty()) return;
    // Figures are not heard in the menu's show; neither are the vehicles there.
    if (IGameManager* gm = game_.get(); gm && gm->isMainMenu) return;
    const double now = time().time;
    if (now < quietUntil_) return;
    const float v = loudness(std::max(speed, minSpeed));
    if (!(v > 0)) return;
    quietUntil_ = now + gap;
    // The take and its pitch follow from the count of hits and their strength: no draw from the
    // game's random numbers, which the run's other chances come from.
    uint32_t h = (played_ + 1) * 2654435761u ^ uint32_t(speed * 1000.0f);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    const size_t take = h % clips.size();
    const float wobble = float((h >> 8) & 0xffff) / 65535.0f * 2 - 1;
    // Harder hits ring a little lower.
    const float hard = clampf((speed - minSpeed) / std::max(1.0f, fullSpeed - minSpeed), 0, 1);
    voice->playOnce(clips[take], v, 1 + kSpread * wobble - 0.05f * hard);
    ++played_;
}

}  // namespace wl
