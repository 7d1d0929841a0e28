#pragma once
// A particle effect described in data: emission rate and bursts, lifetime, speed and spread, size and
// colour over life, gravity and drag. play(), stop(), simulation speed. It simulates itself each frame
// (in scaled time, so headless runs match the window) and the renderer draws it, sized by its object's
// scale. The game's effects are templates in data/templates/effects; an instance changes any field
// through its "fields", and what data writes is what the effect uses.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/draw_lists.h"

namespace wl {

class ParticleEffect : public Drawable {
    WL_COMPONENT(ParticleEffect)
  public:
    ParticleEffect() : Drawable(DrawKind::Particles) {
        wantHooks(kFrame);
        wantEvents(0);
    }
    bool playOnCreate = true;
    bool looping = false;
    float duration = 1;
    float rate = 0;  // particles per second while playing
    int burst = 20;  // particles at play()
    float lifetime = 1;
    float speed = 3;
    float spread = 360;    // degrees around `direction`
    float direction = 90;  // degrees
    float sizeStart = 0.3f, sizeEnd = 0.1f;
    Color colorStart{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};
    float gravity = 0;  // units/s^2, down
    int maxParticles = 200;
    int sortingOrder = 5;
    float simulationSpeed = 1;
    float drag = 0;                // 1/s: velocity lost to the air
    float radius = 0;              // particles start anywhere within this circle around the object
    float sizeRandom = 0.3f;       // each particle's size varies by up to this fraction
    bool additive = false;         // light adds up (fire, flashes)
    std::string shape = "circle";  // "circle", "square" or "streak" (stretched along its flight)

    enum class Shape : uint8_t { Circle, Square, Streak };
    // What `shape` names; an unknown name is drawn as a circle (and logged when the effect comes to life).
    Shape shapeKind() const {
        return shape == "square" ? Shape::Square : shape == "streak" ? Shape::Streak : Shape::Circle;
    }

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    int createOrder() const override { return -1; }
    int drawOrder() const override { return sortingOrder; }
    void onCreate() override;
    void onFrame() override;

    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1;
        float scale = 1;
    };
    // Where the particles are now. Each frame only ages them (which ones live decides what may be
    // emitted); their flight is worked out here, when something reads them, step by step exactly
    // as the frames went: a run that never draws them never moves most of them.
    const std::vector<Particle>& particles() const {
        if (!steps_.empty()) catchUp();
        return particles_;
    }

    static void describe(Describer<ParticleEffect>& d);

  private:
    // One frame's motion, as every particle alive in it takes it.
    struct Step {
        float dt, fall;  // fall: the speed gravity takes away
        float keep;      // the share of its speed the air leaves it
        bool dragged;
    };
    // Frames kept before the particles are moved on anyway (bounds the memory of an unread effect).
    static constexpr size_t kMaxSteps = 256;
    void emit(int n);
    float rand01();
    void catchUp() const;
    bool playing_ = false;
    float elapsed_ = 0, emitCarry_ = 0;
    uint64_t seed_ = 0x2545F4914F6CDD1Dull;
    mutable std::vector<Particle> particles_;
    mutable std::vector<uint32_t> firstStep_;  // per particle: the first of steps_ it has yet to take
    mutable std::vector<Step> steps_;          // frames the particles have not been moved through
};

}  // namespace wl
