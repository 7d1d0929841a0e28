/*
 * Tests how colliders turn into Box2D fixtures: which shapes are refused, how an outline is built
 * on static ground and on a body, and how offset, scale and capsule direction show in where a body
 * comes to rest. Tests with a world build objects in a PhysicsScene and then read positions, the
 * log or the fixtures themselves. The last test calls the polygon helpers with no world, on the
 * same L outline of area 5 that an earlier test puts on a body.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/polygon_geometry.h"
#include "physics_fixture.h"

using namespace wl;
using wl::test::PhysicsScene;

namespace {

// Counts the fixtures whose user data points back at this collider, so those of other colliders on
// the same body are left out. The body is reached through the attached RigidBody, so a collider
// that is plain ground gives 0. The type, if asked for, is that of the last match and stays
// untouched when there is none.
int fixtureCount(const Collider& c, b2Shape::Type* type = nullptr) {
    int n = 0;
    b2Body* body = c.attachedRigidbody() ? c.attachedRigidbody()->b2body() : nullptr;
    for (b2Body* b = body; b;) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (reinterpret_cast<const Collider*>(f->GetUserData().pointer) == &c) {
                ++n;
                if (type) *type = f->GetType();
            }
        break;
    }
    return n;
}

// A ground outline of many points: a wavy top from x = 0 to 100, closed by a flat bottom at -10.
std::vector<Vec2> wavyGround(int n) {
    std::vector<Vec2> p;
    for (int i = 0; i <= n; ++i) {
        float x = 100.0f * float(i) / float(n);
        // The height stays between -2.5 and 2.5, far above the bottom at -10, so the outline
        // cannot cross itself.
        p.push_back({x, 2 * std::sin(x * 0.3f) + std::sin(x * 1.7f) * 0.5f});
    }
    p.push_back({100, -10});
    p.push_back({0, -10});
    return p;
}

}  // namespace

TEST(Shapes, BadShapesAreRefusedWithTheObjectNamedAndTheWorldRunsOn) {
    // The message is a part of the log line, which lets the NaN box case stop at "(nan".
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> add;
        const char* message;
    } cases[] = {
        {"ZeroBox",
         [](SceneObject& o) {
             o.add<BoxCollider>()->setSize({0, 1});
         },
         "refused a box of size (0.000000, 1.000000)"},
        {"NanBox",
         [](SceneObject& o) {
             o.add<BoxCollider>()->setSize({NAN, 1});
         },
         "refused a box of size (nan"},
        {"TinyCircle", [](SceneObject& o) { o.add<CircleCollider>()->setRadius(0); },
         "refused a circle of radius 0"},
        {"FlatCapsule",
         [](SceneObject& o) {
             o.add<CapsuleCollider>()->setSize({1, -2});
         },
         "refused a capsule of size"},
        {"LinePolygon",
         [](SceneObject& o) {
             o.add<PolygonCollider>()->setPath(0, {{0, 0}, {1, 1}, {2, 2}});
         },
         "path 0 (3 points): it has no area (all its points lie on one line)"},
        {"TwoPoints",
         [](SceneObject& o) {
             // Three points are given but two are equal, so the count alone would not catch it.
             o.add<PolygonCollider>()->setPath(0, {{0, 0}, {1, 0}, {1, 0}});
         },
         "path 0 (3 points): it has no area (fewer than three distinct points)"},
        {"BowTie",
         [](SceneObject& o) {
             // The edges (0, 0)-(2, 2) and (2, 0)-(0, 2) cross at (1, 1).
             o.add<PolygonCollider>()->setPath(0, {{0, 0}, {2, 2}, {2, 0}, {0, 2}});
         },
         "path 0 (4 points): it crosses itself"},
        {"NanPolygon",
         [](SceneObject& o) {
             o.add<PolygonCollider>()->setPath(0, {{0, 0}, {NAN, 2}, {2, 0}});
         },
         "a point is not a finite number"},
        {"ZeroScale",
         [](SceneObject& o) {
             o.setLocalScale({0, 1, 1});
             o.add<BoxCollider>();
         },
         "refused a shape with no area"},
    };
    // Each shape is tried with and without a body because outlines are built differently: static
    // ground becomes a chain, a body gets convex pieces. A fresh scene per case keeps the log free
    // of earlier refusals.
    for (bool onBody : {false, true}) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (onBody ? " on a body" : " as ground"));
            PhysicsScene ts;
            SceneObject* o = ts.scene->createObject(c.name);
            o->setLocalPosition({0, 5});
            if (onBody) o->add<RigidBody>();
            c.add(*o);
            ts.steps(3);
            EXPECT_TRUE(ts.services.log.contains(std::string("on \"") + c.name + "\" refused"));
            EXPECT_TRUE(ts.services.log.contains(c.message));
            // A refused collider stays on the object; it just holds no shapes.
            auto* col = o->get<Collider>();
            ASSERT_NE(col, nullptr);
            EXPECT_FALSE(col->hasShapes());
        }
    }
    // A bad path among good ones: the good ones still count.
    PhysicsScene ts;
    SceneObject* o = ts.scene->createObject("Mixed");
    auto* poly = o->add<PolygonCollider>();
    poly->setPaths({{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {{5, 0}, {6, 0}, {6, 1}}});
    EXPECT_TRUE(poly->hasShapes());
    EXPECT_TRUE(ts.services.log.contains("path 0 (4 points): it crosses itself"));
}

TEST(Shapes, LongConcaveGroundOutlineHoldsBoxesAllAlongIt) {
    PhysicsScene ts;
    SceneObject* ground = ts.scene->createObject("Terrain");
    auto* poly = ground->add<PolygonCollider>();
    std::vector<Vec2> outline = wavyGround(400);
    outline.push_back(outline.front());  // a closing point equal to the first is fine
    poly->setPath(0, outline);
    ASSERT_TRUE(poly->hasShapes());
    b2Shape::Type type{};
    b2Body* gb = nullptr;
    // The terrain has no RigidBody to ask for its b2Body, so the world's list is searched for a
    // static body that carries fixtures. The terrain is the one collider in the scene at this
    // point.
    for (b2Body* b = ts.world().b2world().GetBodyList(); b; b = b->GetNext())
        if (b->GetFixtureList() && b->GetType() == b2_staticBody) gb = b;
    ASSERT_NE(gb, nullptr);
    type = gb->GetFixtureList()->GetType();
    EXPECT_EQ(type, b2Shape::e_chain) << "static ground is one seamless loop";
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 10; ++i) boxes.push_back(ts.box({5.0f + i * 10, 6}, {0.5f, 0.5f}));
    ts.seconds(3);
    for (auto* b : boxes) {
        // The lowest ground is -2.5 and a box reaches at least 0.25 from its centre, so a centre
        // below -3.2 means it fell through.
        EXPECT_GT(b->position().y, -3.2f) << b->position().x;
        EXPECT_LT(b->position().y, 3.5f);
    }
    // The same outline the other way round (clockwise) is the same ground.
    PhysicsScene cw;
    std::vector<Vec2> rev(outline.rbegin(), outline.rend());
    cw.scene->createObject("Terrain")->add<PolygonCollider>()->setPath(0, rev);
    SceneObject* b = cw.box({20, 6}, {0.5f, 0.5f});
    cw.seconds(3);
    EXPECT_GT(b->position().y, -3.2f);
}

TEST(Shapes, ConcavePolygonOnABodyIsCutIntoConvexPieces) {
    PhysicsScene ts;
    ts.ground();
    // An L shape (concave) on a dynamic body, resting on the ground.
    SceneObject* o = ts.scene->createDetached("L");
    // Rotation is frozen so the L stays upright and heights can be measured from its origin.
    o->add<RigidBody>()->setFreezeRotation(true);
    auto* poly = o->add<PolygonCollider>();
    poly->setPath(0, {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    ts.scene->attach(o);
    int pieces = fixtureCount(*poly);
    EXPECT_GE(pieces, 2);
    float area = 0;
    for (b2Fixture* f = o->get<RigidBody>()->b2body()->GetFixtureList(); f; f = f->GetNext()) {
        auto* s = static_cast<b2PolygonShape*>(f->GetShape());
        b2MassData md;
        // With density 1 the mass equals the area, so the sum can be held against 3 x 1 + 1 x 2 =
        // 5. Overlapping pieces would give more, gaps less.
        s->ComputeMass(&md, 1);
        area += md.mass;
        EXPECT_LE(s->m_count, b2_maxPolygonVertices);
    }
    EXPECT_NEAR(area, 5, 1e-3f) << "the pieces cover the L exactly";
    ts.seconds(0.5f);
    // A box dropped into the notch lands on the short arm (top at 1), not on a hull across the notch.
    SceneObject* probe = ts.box({2.2f, 6}, {0.4f, 0.4f}, 0.1f, "Probe");
    ts.seconds(1.5f);
    // The arm's top at 1 plus half the probe's height gives 1.2. A hull would slope from (3, 1) to
    // (1, 3) and be 1.8 high at x = 2.2, holding the probe clearly higher.
    EXPECT_NEAR(probe->position().y - o->position().y, 1.2f, 0.05f);
    // A long dynamic outline (a 200-point star) still builds.
    std::vector<Vec2> star;
    for (int i = 0; i < 200; ++i) {
        float a = 2 * kPi * float(i) / 200;
        // Radii alternate between 2 and 1, which makes 100 inward corners. One cut can settle at
        // most two of them, so at least 51 convex pieces are needed and the bound of 50 below
        // holds for a correct division.
        float r = (i % 2) ? 1.0f : 2.0f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    SceneObject* s = ts.scene->createDetached("Star");
    s->setLocalPosition({10, 5});
    s->add<RigidBody>();
    auto* sp = s->add<PolygonCollider>();
    sp->setPath(0, star);
    ts.scene->attach(s);
    EXPECT_GE(fixtureCount(*sp), 50);
    // Covers the whole test: neither the L, the star nor the boxes may have been refused.
    EXPECT_FALSE(ts.services.log.contains("refused"));
}

TEST(Shapes, OffsetScaleAndCapsule) {
    PhysicsScene ts;
    ts.ground();
    SceneObject* o = ts.scene->createDetached("Scaled");
    o->setLocalPosition({0, 3});
    o->setLocalScale({2, 2, 1});
    o->add<RigidBody>();
    auto* box = o->add<BoxCollider>();
    box->setOffset({0, -0.25f});
    ts.scene->attach(o);
    ts.seconds(2);
    // Offset -0.25 scaled by 2 puts the box's bottom 1.5 below the object: it rests at y = 1.5.
    EXPECT_NEAR(o->position().y, 1.5f, 0.03f);
    SceneObject* c = ts.scene->createDetached("Capsule");
    c->setLocalPosition({5, 3});
    // Free to turn, the capsule could tip over from its round end and the height would no longer
    // tell its length.
    c->add<RigidBody>()->setFreezeRotation(true);
    auto* cap = c->add<CapsuleCollider>();
    cap->setSize({0.5f, 2});
    ts.scene->attach(c);
    EXPECT_EQ(fixtureCount(*cap), 1) << "one convex piece";
    ts.seconds(2);
    EXPECT_NEAR(c->position().y, 1, 0.03f) << "a 2 high capsule stands on its round end";
    // Size and direction change on a collider already in use, so its shape has to be rebuilt. No
    // step runs between the two calls, so the capsule is never simulated half changed.
    cap->setSize({2, 0.5f});
    cap->setDirection(CapsuleDirection::Horizontal);
    ts.seconds(2);
    EXPECT_NEAR(c->position().y, 0.25f, 0.03f) << "lying down it is 0.5 high";
    // The size is still 2 x 0.5, so the radius is 1 and the centre rests at 1. The shape grows
    // while the centre is at 0.25, so the ground must also push the body up.
    cap->setDirection(CapsuleDirection::Vertical);
    ts.seconds(2);
    EXPECT_NEAR(c->position().y, 1, 0.03f) << "upright but wider than high: a circle as wide as the capsule";
}

TEST(Shapes, PolygonHelpers) {
    std::vector<int> tris;
    std::vector<Vec2> l = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    ASSERT_TRUE(polygon::triangulate(l, tris));
    EXPECT_EQ(tris.size(), 12u) << "n - 2 triangles";
    float area = 0;
    for (size_t t = 0; t < tris.size(); t += 3) {
        Vec2 a = l[size_t(tris[t])], b = l[size_t(tris[t + 1])], c = l[size_t(tris[t + 2])];
        // The cross product is twice the signed area and positive for counter-clockwise corners,
        // hence the halving before it is summed.
        float cr = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(cr, 0) << "counter-clockwise";
        area += cr / 2;
    }
    EXPECT_NEAR(area, 5, 1e-5f);
    EXPECT_TRUE(polygon::isSimple(l));
    EXPECT_FALSE(polygon::isSimple({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
    EXPECT_FALSE(polygon::isSimple({{0, 0}, {2, 0}, {1, 0}, {1, 1}}))
        << "an edge that folds back on the one before";
    EXPECT_FALSE(polygon::isSimple({{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}})) << "a corner touching an edge";
    // The repeated start and the closing point both go, leaving three of five.
    EXPECT_EQ(polygon::clean({{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 0}}, 1e-4f).size(), 3u);
    // The only inward corner is (1, 1), so a single cut is enough.
    auto pieces = polygon::convexPieces(l, 8);
    EXPECT_EQ(pieces.size(), 2u) << "an L is two convex pieces";
}
