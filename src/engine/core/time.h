#pragma once
// Game time: the scaled frame time, the real one, the time scale and the fixed physics step.
#include <cstdint>

namespace wl {

struct Time {
    float deltaTime = 0;          // scaled frame time, seconds
    float unscaledDeltaTime = 0;  // real frame time, seconds
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // physics step length in game seconds
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer stall is cut here so physics does not spiral
    double time = 0;           // scaled seconds since the scene loaded
    double unscaledTime = 0;   // real seconds since the app started
    uint64_t frameCount = 0;
    bool inPhysicsStep = false;
    // While in a physics step, deltaTime reads as the step length (as the step hooks expect).
};

}  // namespace wl
