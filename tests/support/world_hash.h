#pragma once
// A hash of a physics world's state: FNV-1a over the raw bits of every body's position, angle and
// velocities as Box2D holds them, in Box2D's own body list. Nothing but the state of the simulation
// goes in (no names, addresses or timings), so two runs, or two builds, that simulate alike hash
// alike and any drift in any bit shows.
#include <box2d/box2d.h>

#include <cstdint>
#include <cstring>

namespace wl::test {

inline uint64_t worldHash(const b2World& w) {
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        h = (h ^ u) * 1099511628211ULL;
    };
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
        mix(b->GetPosition().x);
        mix(b->GetPosition().y);
        mix(b->GetAngle());
        mix(b->GetLinearVelocity().x);
        mix(b->GetLinearVelocity().y);
        mix(b->GetAngularVelocity());
    }
    return h;
}

}  // namespace wl::test
