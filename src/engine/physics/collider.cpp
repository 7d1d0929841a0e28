/*
 * Turns collider components into Box2D fixtures on the nearest RigidBody's body, or on a static
 * body the collider owns. Enabling runs build(), which drops the old fixtures, picks the body and
 * hands a FixtureSink to the subclass's buildShapes(). The sink checks each shape in the body's
 * frame and records the fixtures it creates in fixtures_. Trigger and offset changes go through
 * rebuild(), while material and filter changes work on the existing fixtures. The field codecs
 * check shape numbers earlier, as they are read and before any scale applies.
 */
#include "engine/physics/collider.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_geometry.h"
#include "engine/physics/rigid_body.h"

namespace wl {

namespace {

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Relies on FixtureSink having stored the collider's address in the fixture's user data.
Collider* colliderOfFixture(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// Builds fixtures on one body for one collider, refusing anything Box2D would assert on.
class FixtureSink : public ShapeSink {
  public:
    FixtureSink(Collider& c, b2Body* body, SceneObject& bodyObject, bool ground, const PhysicsMaterial& m,
                std::vector<b2Fixture*>& out)
        : c_(c), body_(body), ground_(ground), out_(out) {
        Vec3 p = bodyObject.position();
        origin_ = p.xy();
        rot_ = bodyObject.rotation();
        def_.friction = m.friction;
        def_.restitution = m.bounciness;
        def_.density = 1;
        def_.isSensor = c.isTrigger();
        def_.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    }

    // Goes through world space: the collider's full transform first, then the body's translation
    // and rotation undone. Scale stays in the points because a b2Body has none. With the body at
    // (10, 0) turned 90 degrees, world point (10, 2) becomes (0, 2) and then (2, 0).
    Vec2 toBody(Vec2 local) const override {
        Vec2 w = c_.object().transformPoint(local);
        return (w - origin_).rotated(-rot_);
    }
    Vec2 scale() const override {
        Vec3 s = c_.object().lossyScale();
        return {s.x, s.y};
    }
    // A chain has no inside, so a trigger made of one would notice only what crosses its outline.
    bool staticGround() const override { return ground_ && !c_.isTrigger(); }

    bool addCircle(Vec2 center, float radius) override {
        if (!finite(center) || !std::isfinite(radius))
            return fail("a circle with a coordinate that is not a finite number"), false;
        if (radius < kMinSize)
            return fail("a circle of radius " + std::to_string(radius) + " (it must be at least 0.001)"),
                   false;
        b2CircleShape s;
        s.m_p.Set(center.x, center.y);
        s.m_radius = radius;
        add(s);
        return true;
    }

    bool addConvex(const Vec2* pts, int n) override {
        std::vector<Vec2> v(pts, pts + n);
        if (!polygon::allFinite(v))
            return fail("a shape with a coordinate that is not a finite number"), false;
        // Box2D merges points closer than half a slop, then needs three or more hull points with area.
        std::vector<Vec2> hull = polygon::convexHull(v, 0.5f * b2_linearSlop);
        // signedArea2 is twice the area, hence the doubled limit.
        if (hull.size() < 3 || polygon::signedArea2(hull) < 2 * kMinArea)
            return fail("a shape with no area (all its points on one line or one spot)"), false;
        // Counts hull corners, not the points passed in, and must come before the copy into bv,
        // which has room for just this many.
        if (hull.size() > size_t(b2_maxPolygonVertices))
            return fail("a convex piece with more than " + std::to_string(b2_maxPolygonVertices) +
                        " corners"),
                   false;
        b2Vec2 bv[b2_maxPolygonVertices];
        for (size_t i = 0; i < hull.size(); ++i) bv[i].Set(hull[i].x, hull[i].y);
        b2PolygonShape s;
        s.Set(bv, int32(hull.size()));
        add(s);
        return true;
    }

    bool addLoop(const Vec2* pts, int n) override {
        std::vector<Vec2> v(pts, pts + n);
        if (!polygon::allFinite(v))
            return fail("an outline with a coordinate that is not a finite number"), false;
        // Box2D asserts that neighbouring chain vertices lie more than b2_linearSlop apart, so the
        // outline is cleaned with twice that distance before it is checked for faults.
        v = polygon::clean(v, 2 * b2_linearSlop);
        if (const char* fault = polygon::pathFault(v, 2 * kMinArea))
            return fail(std::string("an outline: ") + fault), false;
        // Loops collide on their outer side when counter-clockwise: the ground is inside.
        if (polygon::signedArea2(v) < 0) std::reverse(v.begin(), v.end());
        std::vector<b2Vec2> bv(v.size());
        for (size_t i = 0; i < v.size(); ++i) bv[i].Set(v[i].x, v[i].y);
        b2ChainShape s;
        s.CreateLoop(bv.data(), int32(bv.size()));
        add(s);
        return true;
    }

    void fail(std::string_view what) override {
        c_.log().error("physics: " + std::string(c_.typeName()) + " on \"" + c_.object().path() +
                       "\" refused " + std::string(what));
    }

    static constexpr float kMinSize = 0.001f;
    static constexpr float kMinArea = 1e-5f;

  private:
    // CreateFixture clones the shape, so pointing def_ at a caller's local is enough for the call.
    // It returns null while the world is locked in a step, and then nothing is recorded.
    void add(const b2Shape& s) {
        def_.shape = &s;
        if (b2Fixture* f = body_->CreateFixture(&def_)) out_.push_back(f);
    }

    Collider& c_;
    b2Body* body_;
    bool ground_;
    // The collider's own fixtures_, so hasShapes() turns true with the first fixture added.
    std::vector<b2Fixture*>& out_;
    Vec2 origin_;
    float rot_ = 0;
    b2FixtureDef def_;
};

}  // namespace

// Starts at the object itself and climbs, so the closest body wins. A body marked gone_ is passed
// over and the search goes on to the ancestors.
RigidBody* Collider::nearestBody(SceneObject& o) {
    for (SceneObject* p = &o; p; p = p->parent())
        for (auto& c : p->components())
            if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && !rb->gone_) return rb;
    return nullptr;
}

// The field is written only after both checks pass, so a refused value leaves the old one in
// place.
bool FieldCodec<ShapeSize>::read(ShapeSize& f, const JsonValue& v, BindContext& ctx) {
    Vec2 s;
    if (!FieldCodec<Vec2>::read(s, v, ctx)) return false;
    if (!finite(s) || !(s.x > 0) || !(s.y > 0)) {
        ctx.error(v, "a shape size must have both sides above zero, found [" + std::to_string(s.x) + ", " +
                         std::to_string(s.y) + "]");
        return false;
    }
    f.v = s;
    return true;
}

bool FieldCodec<ShapeRadius>::read(ShapeRadius& f, const JsonValue& v, BindContext& ctx) {
    float r = 0;
    if (!FieldCodec<float>::read(r, v, ctx)) return false;
    if (!std::isfinite(r) || !(r > 0)) {
        ctx.error(v, "a radius must be above zero, found " + std::to_string(r));
        return false;
    }
    f.v = r;
    return true;
}

bool FieldCodec<ShapePaths>::read(ShapePaths& f, const JsonValue& v, BindContext& ctx) {
    std::vector<std::vector<Vec2>> paths;
    if (!FieldCodec<std::vector<std::vector<Vec2>>>::read(paths, v, ctx)) return false;
    for (size_t i = 0; i < paths.size(); ++i) {
        // The cleaned copy serves the checks alone; the field receives the paths as they were
        // read.
        std::vector<Vec2> p = polygon::clean(paths[i], 1e-6f);
        const JsonValue& at = v.array[i];
        if (!polygon::allFinite(p))
            return ctx.error(at, "path " + std::to_string(i) + " has a point that is not a finite number"),
                   false;
        if (const char* fault = polygon::pathFault(p, 1e-9f))
            return ctx.error(at, "path " + std::to_string(i) + ": " + fault), false;
    }
    f.v = std::move(paths);
    return true;
}

Collider::Collider() {
    dropHooks(kFrame | kPhysicsStep);
    wantEvents(0);
}
Collider::~Collider() = default;

int Collider::layer() const {
    return object().layer();
}

// build() registers the collider again, so addCollider() has to accept one it already knows.
void Collider::onCreate() {
    scene().module<PhysicsWorld>().addCollider(this);
}

void Collider::onEnable() {
    build();
}

void Collider::onDisable() {
    destroyShapes();
}

// The fixtures go before the body that holds them: DestroyBody frees a body's fixtures, and
// fixtures_ would be left with dangling pointers. Clearing built_ makes a later rebuild() do
// nothing.
void Collider::onRemove() {
    destroyShapes();
    if (!world_) return;
    if (ownStatic_) {
        world_->b2world().DestroyBody(ownStatic_);
        ownStatic_ = nullptr;
    }
    world_->removeCollider(this);
    built_ = false;
}

// Takes the fixtures off but leaves ownStatic_ alone, so ground that is disabled and enabled again
// reuses its body.
void Collider::destroyShapes() {
    if (!fixtures_.empty() && body_) {
        // Whatever rested on these shapes wakes up and falls.
        for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next)
            if (e->contact->IsTouching() && (colliderOfFixture(e->contact->GetFixtureA()) == this ||
                                             colliderOfFixture(e->contact->GetFixtureB()) == this))
                e->other->SetAwake(true);
        // Destroying a touching fixture fires the end-contact callback. Emptying fixtures_ first
        // means that code called from there already sees a collider without shapes.
        std::vector<b2Fixture*> list;
        list.swap(fixtures_);
        for (b2Fixture* f : list) body_->DestroyFixture(f);
        // DestroyFixture makes Box2D recompute the mass from the remaining fixtures, so the
        // RigidBody applies its mass again. This is skipped when the body is going away or now has
        // a different b2Body.
        if (rigidBody_ && rigidBody_->body_ == body_ && !rigidBody_->gone_) rigidBody_->applyMass();
    }
    fixtures_.clear();
}

void Collider::build() {
    destroyShapes();
    PhysicsWorld& w = scene().module<PhysicsWorld>();
    w.addCollider(this);
    // Set before the early returns below, so that a rebuild() after a failed attempt tries again.
    built_ = true;
    listenStamp_ = -1;
    RigidBody* rb = nearestBody(object());
    b2Body* target = nullptr;
    SceneObject* frame = &object();
    if (rb) {
        if (!rb->ensureBody()) {
            // The body is out of the simulation (or its object not live): nothing to hold the shapes.
            rigidBody_ = rb;
            body_ = nullptr;
            return;
        }
        // The collider was ground until now and has gained a RigidBody: it leaves the static list
        // and gives up its own body. Its fixtures are already gone, removed at the top.
        if (ownStatic_) {
            std::erase(w.staticColliders_, this);
            w.b2world().DestroyBody(ownStatic_);
            ownStatic_ = nullptr;
        }
        target = rb->body_;
        frame = &rb->object();
    } else {
        if (ownStatic_ && object().codeMoves() != seenMoves_) {
            // Moved by code since the last step and rebuilt before it: the shapes go where the object is
            // now (the move would otherwise be taken as seen and lost).
            Vec3 p = object().position();
            float r = object().rotation();
            if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r))
                ownStatic_->SetTransform(b2Vec2(p.x, p.y), r * kDeg2Rad);
        }
        if (!ownStatic_) {
            Vec3 p = object().position();
            float r = object().rotation();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(r)) {
                log().error("physics: " + std::string(typeName()) + " on \"" + object().path() +
                            "\" is not made: its position is not a finite number");
                return;
            }
            // No user data is set, so code that reads a body's user data as a RigidBody gets null
            // for ground.
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(p.x, p.y);
            def.angle = r * kDeg2Rad;
            ownStatic_ = w.b2world().CreateBody(&def);
            w.staticColliders_.push_back(this);
        }
        // Counts the object's moves so far as taken in; the next build repositions the body only
        // if the count has changed since.
        seenMoves_ = object().codeMoves();
        target = ownStatic_;
    }
    rigidBody_ = rb;
    body_ = target;
    FixtureSink sink(*this, target, *frame, rb == nullptr, w.materialFor(*this), fixtures_);
    buildShapes(sink);
    // Fixtures are created with density 1, which makes Box2D recompute the body's mass each time,
    // so applyMass() has to follow the last of them.
    if (rb) rb->applyMass();
    // A sleeping body does not notice new shapes; wake it so they take part at once.
    if (!fixtures_.empty()) target->SetAwake(true);
}

void Collider::rebuild() {
    // On a collider that is disabled or was never built, a setter changes just the field, and the
    // build() run on enabling picks it up.
    if (world_ && built_ && isActiveAndEnabled()) build();
}

void Collider::shapeChanged() {
    rebuild();
}

// Refilter flags the existing contacts for a new filter check and touches the broad-phase proxies
// so that pairs filtered out earlier can form.
void Collider::refreshFilter() {
    for (b2Fixture* f : fixtures_) f->Refilter();
    // Sleeping bodies do not look at new pairs; wake this one so the change shows at the next step.
    if (body_ && !fixtures_.empty()) body_->SetAwake(true);
}

void Collider::setTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    // The flag feeds both isSensor and staticGround(), so the subclass may choose other shapes and
    // the fixtures are made anew.
    rebuild();
}

void Collider::setOffset(Vec2 o) {
    if (o == offset_) return;
    offset_ = o;
    rebuild();
}

// Friction and bounciness can change on live fixtures, so nothing is rebuilt. Without fixtures the
// material is just stored, and build() reads it through materialFor().
void Collider::setSharedMaterial(MaterialRef m) {
    material_ = std::move(m);
    if (!world_ || fixtures_.empty()) return;
    const PhysicsMaterial& mat = world_->materialFor(*this);
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(mat.friction);
        f->SetRestitution(mat.bounciness);
    }
    // Touching contacts keep their mixed values until they are made again; refresh them now.
    if (body_)
        for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
            e->contact->ResetFriction();
            e->contact->ResetRestitution();
        }
}

}  // namespace wl
