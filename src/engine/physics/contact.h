#pragma once
// What a contact handler gets: the other side, where and how the two touch, and how fast this body
// was going when it hit (before the solver pushed it back), which the damage rules need.
#include <cstddef>

#include "engine/core/math.h"

namespace wl {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vec2 point;            // world position
    Vec2 normal;           // unit, pointing from the other collider toward this one
    float separation = 0;  // negative when overlapping
};

// A small fixed list (a touching pair reports one or two points); no allocation per contact.
class ContactPoints {
  public:
    static constexpr size_t kCapacity = 4;
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const ContactPoint& operator[](size_t i) const { return points_[i]; }
    const ContactPoint* begin() const { return points_; }
    const ContactPoint* end() const { return points_ + count_; }
    void clear() { count_ = 0; }
    void push(const ContactPoint& p) {
        if (count_ < kCapacity) points_[count_++] = p;
    }

  private:
    ContactPoint points_[kCapacity];
    size_t count_ = 0;
};

// Valid for the duration of the handler call. Pointers are never null except `body` and
// `otherBody` (null on the side of static ground).
struct Contact {
    Collider* collider = nullptr;  // this side
    RigidBody* body = nullptr;     // this side's body
    Collider* otherCollider = nullptr;
    SceneObject* otherObject = nullptr;  // the other collider's object
    RigidBody* otherBody = nullptr;
    ContactPoints points;
    Vec2 relativeVelocity;  // the other body's velocity minus this one's, at impact (begin) or now
    Vec2 impactVelocity;    // this body's linear velocity at impact, before the solver resolved it
    float mass = 0;         // this body's mass; 0 for static ground

    // The normal of the first point, or (0, 0) when the contact reports none (a sensor-like touch).
    Vec2 normal() const { return points.empty() ? Vec2{} : points[0].normal; }
};

}  // namespace wl
