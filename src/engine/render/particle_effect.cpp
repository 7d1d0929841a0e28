#include "engine/render/particle_effect.h"

#include <cmath>
#include <cstring>

#include "engine/core/log.h"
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
        .field("simulationSpeed", &ParticleEffect::simulationSpeed)
        .field("drag", &ParticleEffect::drag)
        .field("radius", &ParticleEffect::radius)
        .field("sizeRandom", &ParticleEffect::sizeRandom)
        .field("additive", &ParticleEffect::additive)
        .field("shape", &ParticleEffect::shape);
    d.method("play", &ParticleEffect::play).method("stop", &ParticleEffect::stop);
}

namespace {
// The class defaults: a preset fills exactly the fields that data left at these.
constexpr float kDuration = 1, kRate = 0, kLifetime = 1, kSpeed = 3, kSpread = 360, kDirection = 90;
constexpr float kSizeStart = 0.3f, kSizeEnd = 0.1f, kGravity = 0, kDrag = 0, kRadius = 0;
constexpr int kBurst = 20, kMax = 200;
constexpr Color kColorStart{1, 1, 1, 1}, kColorEnd{1, 1, 1, 0};

struct Preset {
    const char* name;
    bool looping;
    float duration, rate;
    int burst;
    float lifetime, speed, spread, direction, sizeStart, sizeEnd;
    Color colorStart, colorEnd;
    float gravity, drag, radius;
    int maxParticles;
    bool additive;
    const char* shape;
};

// Blood is dark and capped in amount; fire and flashes add light.
constexpr Preset kPresets[] = {
    {"blood",
     false,
     0.1f,
     0,
     18,
     0.9f,
     6,
     140,
     90,
     0.22f,
     0.12f,
     {0.5f, 0.02f, 0.02f, 1},
     {0.3f, 0, 0, 0},
     20,
     0.5f,
     0.05f,
     40,
     false,
     "circle"},
    {"dust",
     false,
     0.1f,
     0,
     10,
     0.8f,
     1.5f,
     160,
     90,
     0.25f,
     0.9f,
     {0.78f, 0.7f, 0.56f, 0.8f},
     {0.78f, 0.7f, 0.56f, 0},
     -0.3f,
     2,
     0.2f,
     60,
     false,
     "circle"},
    {"smoke",
     false,
     0.2f,
     0,
     12,
     2,
     1.2f,
     120,
     90,
     0.5f,
     1.8f,
     {0.3f, 0.3f, 0.3f, 0.7f},
     {0.6f, 0.6f, 0.6f, 0},
     -1.5f,
     1,
     0.3f,
     80,
     false,
     "circle"},
    {"fire",
     true,
     1,
     40,
     0,
     0.6f,
     1.5f,
     40,
     90,
     0.55f,
     0.15f,
     {1, 0.82f, 0.25f, 0.95f},
     {0.85f, 0.15f, 0, 0},
     -4,
     0.5f,
     0.2f,
     80,
     false,
     "circle"},
    {"muzzle",
     false,
     0.1f,
     0,
     14,
     0.15f,
     8,
     30,
     0,
     0.35f,
     0.1f,
     {1, 0.95f, 0.6f, 1},
     {1, 0.4f, 0.1f, 0},
     0,
     2,
     0.05f,
     40,
     true,
     "streak"},
    {"explosion",
     false,
     0.2f,
     0,
     45,
     0.7f,
     16,
     360,
     90,
     1.1f,
     0.35f,
     {1, 0.78f, 0.25f, 1},
     {0.75f, 0.18f, 0.05f, 0},
     -2,
     4,
     0.4f,
     200,
     false,
     "circle"},
};
}  // namespace

void ParticleEffect::applyPreset() {
    if (presetApplied_) return;
    presetApplied_ = true;
    if (preset.empty()) return;
    const Preset* p = nullptr;
    for (auto& q : kPresets)
        if (preset == q.name) p = &q;
    if (!p) {
        log().write("particle effect on " + object().path() + ": unknown preset \"" + preset +
                    "\" (blood, dust, smoke, fire, muzzle, explosion)");
        return;
    }
    if (!looping) looping = p->looping;
    if (duration == kDuration) duration = p->duration;
    if (rate == kRate) rate = p->rate;
    if (burst == kBurst) burst = p->burst;
    if (lifetime == kLifetime) lifetime = p->lifetime;
    if (speed == kSpeed) speed = p->speed;
    if (spread == kSpread) spread = p->spread;
    if (direction == kDirection) direction = p->direction;
    if (sizeStart == kSizeStart) sizeStart = p->sizeStart;
    if (sizeEnd == kSizeEnd) sizeEnd = p->sizeEnd;
    if (colorStart == kColorStart) colorStart = p->colorStart;
    if (colorEnd == kColorEnd) colorEnd = p->colorEnd;
    if (gravity == kGravity) gravity = p->gravity;
    if (drag == kDrag) drag = p->drag;
    if (radius == kRadius) radius = p->radius;
    if (maxParticles == kMax) maxParticles = p->maxParticles;
    if (!additive) additive = p->additive;
    if (shape == "circle") shape = p->shape;
}

void ParticleEffect::onCreate() {
    // Two effects spawned apart should not throw identical sprays; the mix stays deterministic.
    Vec3 p = object().position();
    uint32_t bits[3];
    std::memcpy(bits, &p, sizeof bits);
    for (uint32_t b : bits) seed_ = (seed_ ^ b) * 0x100000001B3ull;
    seed_ ^= time().frameCount * 0x9E3779B97F4A7C15ull;
    if (seed_ == 0) seed_ = 0x2545F4914F6CDD1Dull;
    applyPreset();
    if (playOnCreate) play();
}

void ParticleEffect::play() {
    applyPreset();
    playing_ = true;
    elapsed_ = 0;
    emit(burst);
}

void ParticleEffect::stop() {
    playing_ = false;
}

float ParticleEffect::rand01() {
    // A private generator: effects must not disturb the game's seeded random numbers.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 7;
    seed_ ^= seed_ << 17;
    return float(seed_ >> 40) / float(1ull << 24);
}

void ParticleEffect::emit(int n) {
    Vec2 origin = object().position().xy();
    float rot = object().rotation();
    for (int i = 0; i < n && int(particles_.size()) < maxParticles; ++i) {
        float ang = (direction + rot + (rand01() - 0.5f) * spread) * kDeg2Rad;
        float sp = speed * (0.5f + rand01());
        Vec2 pos = origin;
        if (radius > 0) {
            float a = rand01() * 2 * kPi, r = radius * std::sqrt(rand01());
            pos += Vec2{std::cos(a) * r, std::sin(a) * r};
        }
        float life = lifetime * (0.7f + 0.6f * rand01());
        float scale = 1 + sizeRandom * (rand01() * 2 - 1);
        particles_.push_back(Particle{pos, {std::cos(ang) * sp, std::sin(ang) * sp}, 0, life, scale});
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
        if (drag > 0) p.vel = p.vel * std::exp(-drag * dt);
        p.pos += p.vel * dt;
        ++i;
    }
}

}  // namespace wl
