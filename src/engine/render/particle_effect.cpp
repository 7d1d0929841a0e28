/*
 * Runs a particle effect without moving its particles every frame. onFrame emits, ages and removes
 * particles and records the frame's motion as one Step; catchUp plays the recorded steps back when
 * someone reads the particles or when too many steps pile up. particles_ and firstStep_ are
 * parallel arrays, so whatever adds, moves or removes an entry in one must do the same in the
 * other. The effect draws its randomness from its own seed, mixed in onCreate, so the order of
 * rand01 calls decides how a spray looks.
 */
#include "engine/render/particle_effect.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace wl {

void ParticleEffect::describe(Describer<ParticleEffect>& d) {
    d.field("playOnCreate", &ParticleEffect::playOnCreate)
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

void ParticleEffect::onCreate() {
    // Two effects spawned apart should not throw identical sprays; the mix stays deterministic.
    Vec3 p = object().position();
    // Takes the raw bits of the three coordinates, so even a tiny difference in position gives
    // another seed.
    uint32_t bits[3];
    std::memcpy(bits, &p, sizeof bits);
    for (uint32_t b : bits) seed_ = (seed_ ^ b) * 0x100000001B3ull;
    seed_ ^= time().frameCount * 0x9E3779B97F4A7C15ull;
    // Zero must not get through: shifts and xors of zero stay zero, and rand01 would return 0 for
    // good.
    if (seed_ == 0) seed_ = 0x2545F4914F6CDD1Dull;
    // shapeKind also answers Circle for names it does not know, so the name itself is compared
    // before complaining.
    if (shapeKind() == Shape::Circle && shape != "circle")
        log().write("particle effect on " + object().path() + ": unknown shape \"" + shape +
                    "\" (circle, square, streak); drawn as circles");
    if (playOnCreate) play();
}

// Restarts the clock and throws the burst; particles still in flight stay and count towards
// maxParticles.
void ParticleEffect::play() {
    playing_ = true;
    elapsed_ = 0;
    emit(burst);
}

// Ends emission only: onFrame goes on ageing the particles already out until they die.
void ParticleEffect::stop() {
    playing_ = false;
}

float ParticleEffect::rand01() {
    // A private generator: effects must not disturb the game's seeded random numbers.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 7;
    seed_ ^= seed_ << 17;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return float(seed_ >> 40) / float(1ull << 24);
}

void ParticleEffect::emit(int n) {
    Vec2 origin = object().position().xy();
    float rot = object().rotation();
    for (int i = 0; i < n && int(particles_.size()) < maxParticles; ++i) {
        // With direction 90, spread 360 and an unrotated object the angle runs from -90 to 270
        // degrees.
        float ang = (direction + rot + (rand01() - 0.5f) * spread) * kDeg2Rad;
        float sp = speed * (0.5f + rand01());
        Vec2 pos = origin;
        if (radius > 0) {
            // The square root spreads the points evenly over the disc; a plain random radius would
            // crowd them at the centre.
            float a = rand01() * 2 * kPi, r = radius * std::sqrt(rand01());
            pos += Vec2{std::cos(a) * r, std::sin(a) * r};
        }
        float life = lifetime * (0.7f + 0.6f * rand01());
        float scale = 1 + sizeRandom * (rand01() * 2 - 1);
        particles_.push_back(Particle{pos, {std::cos(ang) * sp, std::sin(ang) * sp}, 0, life, scale});
        // A newborn skips the steps recorded before it existed. onFrame emits before it records
        // its own step, so particles born there do take that frame's motion.
        firstStep_.push_back(uint32_t(steps_.size()));
    }
}

void ParticleEffect::catchUp() const {
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        for (size_t k = firstStep_[i]; k < steps_.size(); ++k) {
            const Step& s = steps_[k];
            // Gravity, then drag, then the move: another order would give different paths.
            p.vel.y -= s.fall;
            if (s.dragged) p.vel = p.vel * s.keep;
            p.pos += p.vel * s.dt;
        }
        firstStep_[i] = 0;
    }
    steps_.clear();
}

void ParticleEffect::onFrame() {
    float dt = time().deltaTime * simulationSpeed;
    if (dt <= 0) return;
    if (playing_) {
        elapsed_ += dt;
        if (rate > 0) {
            // The fraction is carried over: at rate 30 and dt 0.02 each frame adds 0.6, so frames
            // emit 0, 1, 0, 1, 1 particles or so.
            emitCarry_ += rate * dt;
            int n = int(emitCarry_);
            emitCarry_ -= float(n);
            emit(n);
        }
        if (!looping && elapsed_ >= duration) playing_ = false;
    }
    // Those that live through this frame take its step when they are next read.
    if (!particles_.empty()) {
        // Exponential decay makes drag independent of the frame rate: two steps of dt/2 leave the
        // same share of speed as one of dt.
        steps_.push_back(Step{dt, gravity * dt, drag > 0 ? std::exp(-drag * dt) : 1.0f, drag > 0});
        for (size_t i = 0; i < particles_.size();) {
            Particle& p = particles_[i];
            p.age += dt;
            if (p.age >= p.life) {
                // The last particle fills the gap, and i stays put so that the one moved in is
                // aged as well. Order in the array is not kept.
                particles_[i] = particles_.back();
                particles_.pop_back();
                firstStep_[i] = firstStep_.back();
                firstStep_.pop_back();
                continue;
            }
            ++i;
        }
    }
    if (particles_.empty())
        steps_.clear();
    else if (steps_.size() >= kMaxSteps)
        catchUp();
}

}  // namespace wl
