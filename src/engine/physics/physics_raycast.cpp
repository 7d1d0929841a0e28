// Ray queries of the physics world: kept apart from the step so queries can grow without touching it.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace wl {

std::optional<PhysicsWorld::RayHit> PhysicsWorld::raycast(
    Vec2 from, Vec2 to, const std::function<bool(Collider&)>& accept) const {
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
        return std::nullopt;
    // Box2D asserts on a segment of no length.
    if ((to - from).sqrLength() < 1e-12f) return std::nullopt;
    struct Cast : b2RayCastCallback {
        const std::function<bool(Collider&)>* accept = nullptr;
        std::optional<RayHit> best;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
            Collider* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
            if (!c || !(*accept)(*c)) return -1;  // look past it
            // Equal fractions (two shapes meeting at one edge): the older collider, so a run does
            // not depend on the order the tree hands them out.
            if (best && fraction == best->fraction && best->collider->id() < c->id()) return fraction;
            best = RayHit{c, Vec2{p.x, p.y}, Vec2{n.x, n.y}, fraction};
            return fraction;  // only nearer ones from now on
        }
    } cast;
    cast.accept = &accept;
    world_->RayCast(&cast, b2Vec2(from.x, from.y), b2Vec2(to.x, to.y));
    return cast.best;
}

}  // namespace wl
