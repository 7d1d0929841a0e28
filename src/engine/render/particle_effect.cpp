#include "engine/render/particle_effect.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace wl {

void ParticleEffect::describe(Describer<ParticleEffect>& d) {
    d.field("preset", &ParticleEffect::preset)
        .field("playOnCreate", &ParticleEffect::playOnCreate)
        .field("looping", &ParticleEffect::looping)
        .field("duration", &ParticleEffect::duration)
        .field("rate", &ParticleEffect::rate)
        .field("burst", &ParticleEffect::burst)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("speed", &ParticleEffect::speed)
        .field("spread", &ParticleEffect::spread)
        .field("direction", &ParticleEffect::direction)
        .field("sizeStart", &ParticleEffect::sizeStart)
        .field("sizeEnd", &ParticleEffect::sizeEnd)
        .field("colorStart", &ParticleEffect::colorStart)
        .field("colorEnd", &ParticleEffect::colorEnd)
        .field("gravity", &ParticleEffect::gravity)
        .field("maxParticles", &ParticleEffect::maxParticles)
        .field("sortingOrder", &ParticleEffect::sortingOrder)
        .field("simulationSpeed", &ParticleEffect::simulationSpeed);
    d.method("play", &ParticleEffect::play).method("stop", &ParticleEffect::stop);
}

void ParticleEffect::applyPreset() {
    if (presetApplied_) return;
    presetApplied_ = true;
    // Presets only fill the look; fields given in data still win because they were set before.
    if (preset == "blood") {
        if (burst == 20) burst = 24;
        colorStart = {0.55f, 0.02f, 0.02f, 1};
        colorEnd = {0.35f, 0.0f, 0.0f, 0};
        gravity = 20;
        speed = 6;
        lifetime = 0.9f;
    } else if (preset == "dust") {
        colorStart = {0.75f, 0.68f, 0.55f, 0.8f};
        colorEnd = {0.75f, 0.68f, 0.55f, 0};
        speed = 1.5f;
        sizeStart = 0.25f;
        sizeEnd = 0.7f;
    } else if (preset == "smoke") {
        colorStart = {0.35f, 0.35f, 0.35f, 0.7f};
        colorEnd = {0.6f, 0.6f, 0.6f, 0};
        speed = 1.2f;
        gravity = -1.5f;
        sizeStart = 0.5f;
        sizeEnd = 1.6f;
        lifetime = 2;
    } else if (preset == "fire") {
        colorStart = {1, 0.85f, 0.2f, 1};
        colorEnd = {0.9f, 0.15f, 0.0f, 0};
        looping = true;
        rate = rate > 0 ? rate : 40;
        speed = 1.5f;
        spread = 40;
        gravity = -4;
        lifetime = 0.6f;
    } else if (preset == "muzzle") {
        colorStart = {1, 0.95f, 0.6f, 1};
        colorEnd = {1, 0.4f, 0.1f, 0};
        speed = 8;
        spread = 30;
        direction = 0;
        lifetime = 0.15f;
    } else if (preset == "explosion") {
        burst = burst == 20 ? 60 : burst;
        colorStart = {1, 0.8f, 0.3f, 1};
        colorEnd = {0.3f, 0.1f, 0.05f, 0};
        speed = 12;
        sizeStart = 0.8f;
        sizeEnd = 0.2f;
        lifetime = 0.8f;
    }
}

void ParticleEffect::onCreate() {
    applyPreset();
    if (playOnCreate) play();
}

void ParticleEffect::play() {
    applyPreset();
    playing_ = true;
    elapsed_ = 0;
    emit(burst);
}

void ParticleEffect::stop() { playing_ = false; }

void ParticleEffect::emit(int n) {
    Vec2 origin = object().position().xy();
    for (int i = 0; i < n && int(particles_.size()) < maxParticles; ++i) {
        // A private generator: effects must not disturb the game's seeded random numbers.
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 7;
        seed_ ^= seed_ << 17;
        float u = float(seed_ & 0xFFFFFF) / float(0xFFFFFF);
        float w = float((seed_ >> 24) & 0xFFFFFF) / float(0xFFFFFF);
        float ang = (direction + object().rotation() + (u - 0.5f) * spread) * kDeg2Rad;
        float sp = speed * (0.5f + w);
        particles_.push_back(Particle{origin, {std::cos(ang) * sp, std::sin(ang) * sp}, 0, lifetime * (0.7f + 0.6f * u)});
    }
}

void ParticleEffect::onFrame() {
    float dt = time().deltaTime * simulationSpeed;
    if (dt <= 0) return;
    if (playing_) {
        elapsed_ += dt;
        if (rate > 0) {
            emitCarry_ += rate * dt;
            int n = int(emitCarry_);
            emitCarry_ -= float(n);
            emit(n);
        }
        if (!looping && elapsed_ >= duration) playing_ = false;
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.vel.y -= gravity * dt;
        p.pos += p.vel * dt;
        ++i;
    }
}

}  // namespace wl
