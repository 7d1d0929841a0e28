/*
 * Start-up sizes the link list from the line's points and spawns a chain of child objects, each
 * hinged to its predecessor; from then on every frame copies the links' local positions back into
 * the line.
 */
#include "hazards/rope.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/distance_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line.h"

namespace wl {

void Rope::describe(Describer<Rope>& d) {
    d.field("_empty", &Rope::_empty)
        .field("_target", &Rope::_target)
        .field("stepX", &Rope::stepX)
        .field("stepY", &Rope::stepY);
    d.method("AddRope", &Rope::AddRope).method("RefreshPosition", &Rope::RefreshPosition);
}

void Rope::onStart() {
    _line = object().get<Line>();
    _count = _line ? _line->pointCount() : 0;
    // Sized before AddRope, which can return without links: RefreshPosition indexes up to `_count`
    // and must find empty handles there.
    units.assign(size_t(_count), {});
    AddRope();
}

void Rope::onFrame() {
    RefreshPosition();
}

void Rope::AddRope() {
    if (_count > 0 && !_empty) {
        log().error("Rope on " + object().path() + ": no link template (_empty); the rope has no links");
        return;
    }
    units.resize(size_t(_count));
    const Vec3 base = object().localPosition();
    const Vec2 up = object().up(), right = object().right();
    for (int i = 0; i < _count; ++i) {
        // With 4 links and both steps 1, link 0 is offset 4 up and 4 right, link 3 only 1 and 1.
        const Vec2 offset = up * (float(_count) - stepY * float(i)) + right * (float(_count) - stepX * float(i));
        // Spawned where it belongs, so a hinge to the world is made at the link's own place.
        SceneObject* link = scene().spawn(_empty, Vec3{base.x + offset.x, base.y + offset.y, base.z}, std::nullopt,
                                          &object());
        // The slot stays empty, so the next link finds no previous body and keeps its template's
        // hinge.
        if (!link) continue;
        units[size_t(i)] = link;
        RigidBody* body = link->get<RigidBody>();
        if (i > 0) {
            SceneObject* prev = units[size_t(i - 1)].get();
            RigidBody* prevBody = prev ? prev->get<RigidBody>() : nullptr;
            if (auto* hinge = link->get<HingeJoint>(); hinge && prevBody) hinge->setConnectedBody(prevBody);
        }
        // A one-link rope is first and last at once: it keeps its template's hinge and is hooked
        // to the target too.
        if (i == _count - 1 && _target && body) _target->setConnectedBody(body);
    }
}

void Rope::RefreshPosition() {
    if (!_line) return;
    for (int i = 0; i < _count && i < _line->pointCount(); ++i)
        if (SceneObject* u = units[size_t(i)].get()) _line->setPoint(i, u->localPosition());
}

}  // namespace wl
