/*
 * Checks how ground becomes solid. The second mesh filter under a Terrain2D gets a
 * ColliderCreator, which turns that mesh's vertices into the closed path of a PolygonCollider, and
 * its object ends up tagged Concrete on layer 11. TerrainScene builds such objects detached, in a
 * fixed child order, and attaches them whole; the tests then step two frames before they read the
 * collider. Falling bodies prove the result in the physics step, and the failure cases read the
 * log for the reason. The Terrain test starts one stage earlier, with the meshes generated from a
 * list of points.
 */
#include "presentation/terrain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "presentation/collider_creator.h"
#include "presentation/terrain_2d.h"
#include "support/test_scene.h"

using namespace wl;

namespace {

struct TerrainScene : test::TestScene {
    TerrainScene() {
        // Equal to the frame length the tests pass, so one frame carries one fixed step's worth of
        // time.
        services.time.fixedDeltaTime = 0.02f;
        services.dataDir = WRECKLINE_SOURCE_DATA;  // the game's own physics settings and materials
    }

    // A terrain object as the drawing tool leaves it: fill mesh, outline mesh, then whatever else.
    SceneObject* terrain(const char* name, std::vector<Vec3> outline, const char* material = "Ground",
                         bool withTerrain2D = true) {
        // Stays detached until the children and their vertices are in place, so the components
        // first run on the finished tree.
        SceneObject* t = scene->createDetached(name);
        if (withTerrain2D) t->add<Terrain2D>()->_mat = MaterialRef{material};
        SceneObject* fill = scene->createDetached("Fill");
        fill->setParent(t, false);
        // Values unlike the Concrete and 11 given to the outline, so a test can tell that the fill
        // was left alone.
        fill->setTag("Decor");
        fill->setLayer(3);
        // The fill takes a copy; the outline mesh below takes the vector itself, so this line has
        // to come first.
        fill->add<MeshFilter>()->vertices = outline;
        SceneObject* edge = scene->createDetached("Edge");
        edge->setParent(t, false);
        edge->add<MeshFilter>()->vertices = std::move(outline);
        SceneObject* grass = scene->createDetached("Grass");
        grass->setParent(t, false);
        // Three corners would make a valid path. That this mesh gets no collider shows the outline
        // is picked by its place in the order, not by its shape.
        grass->add<MeshFilter>()->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        scene->attach(t);
        return t;
    }
};

// A slab 10 wide and 5 deep with its top at y = 0. The last point does not repeat the first, so
// the closing point in a path comes from the collider's creation.
const std::vector<Vec3> kBlock = {{0, 0, 0}, {10, 0, 0}, {10, -5, 0}, {0, -5, 0}};

// Keeps the tag and layer of whatever its object touched last. An empty tag and layer -1 mean no
// contact came.
struct GroundProbe : Component {
    WL_COMPONENT(GroundProbe)
    std::string tag;
    int layer = -1;
    void onContactBegin(const Contact& c) override {
        tag = c.otherObject->tag();
        layer = c.otherObject->layer();
    }
};

}  // namespace

TEST(Terrain2D, OutlineBecomesAClosedPathOnConcreteGround) {
    TerrainScene ts;
    SceneObject* t = ts.terrain("Level", kBlock);
    ts.frame(0.02f);
    ts.frame(0.02f);
    SceneObject* edge = t->findChild("Edge");
    ASSERT_NE(edge->get<ColliderCreator>(), nullptr);
    auto* poly = edge->get<PolygonCollider>();
    ASSERT_NE(poly, nullptr);
    // Four vertices give five points: the first one is repeated at the end to close the loop.
    EXPECT_EQ(poly->path(0), (std::vector<Vec2>{{0, 0}, {10, 0}, {10, -5}, {0, -5}, {0, 0}}));
    EXPECT_EQ(poly->sharedMaterial().name, "Ground");
    EXPECT_TRUE(poly->hasShapes());
    // Both sides come from the loaded settings, so retuning the friction in the data does not
    // break the test; a lost material name does.
    EXPECT_FLOAT_EQ(ts.scene->module<PhysicsWorld>().materialFor(*poly).friction,
                    ts.scene->module<PhysicsWorld>().settings().material("Ground")->friction);
    EXPECT_EQ(poly->attachedRigidbody(), nullptr) << "static ground";
    EXPECT_EQ(edge->tag(), "Concrete");
    EXPECT_EQ(edge->layer(), 11);
    SceneObject* fill = t->findChild("Fill");
    EXPECT_EQ(fill->tag(), "Decor") << "the fill keeps its own tag and layer";
    EXPECT_EQ(fill->layer(), 3);
    EXPECT_EQ(fill->get<PolygonCollider>(), nullptr);
    EXPECT_EQ(t->findChild("Grass")->get<PolygonCollider>(), nullptr);
    // Every mesh filter is collected, grass included, though only the one at index 1 is made
    // solid.
    EXPECT_EQ(t->get<Terrain2D>()->_filter.size(), 3u);
    // Whatever lands on it sees concrete on layer 11.
    SceneObject* box = ts.scene->createDetached("Box");
    box->setLocalPosition({5, 3});
    box->add<RigidBody>();
    box->add<BoxCollider>();
    auto* probe = box->add<GroundProbe>();
    ts.scene->attach(box);
    ts.run(2, 0.02f);
    // The box's centre rests half its height above the ground's top at y = 0.
    EXPECT_NEAR(box->position().y, 0.5f, 0.05f);
    EXPECT_EQ(probe->tag, "Concrete");
    EXPECT_EQ(probe->layer, 11);
}

TEST(Terrain2D, VertexDepthDoesNotReachThePath) {
    TerrainScene ts;
    // The x and y of kBlock with a different z at each corner, so the expected path is the same as
    // for the flat block.
    SceneObject* t = ts.terrain("Level", {{0, 0, 3}, {10, 0, -7}, {10, -5, 0.5f}, {0, -5, 100}});
    ts.frames(2, 0.02f);
    EXPECT_EQ(t->findChild("Edge")->get<PolygonCollider>()->path(0),
              (std::vector<Vec2>{{0, 0}, {10, 0}, {10, -5}, {0, -5}, {0, 0}}));
}

TEST(Terrain2D, TwoTerrainsEachGetAColliderWithTheFirstTerrainsMaterial) {
    TerrainScene ts;
    SceneObject* a = ts.terrain("A", kBlock, "Ground");
    SceneObject* b = ts.terrain("B", {{20, 0, 0}, {30, 0, 0}, {30, -5, 0}, {20, -5, 0}}, "Ice");
    ts.frames(2, 0.02f);
    // The expected material is taken from whichever terrain the scene finds first, not assumed to
    // be A's.
    Terrain2D* first = ts.scene->find<Terrain2D>();
    ASSERT_NE(first, nullptr);
    for (SceneObject* t : {a, b}) {
        auto* poly = t->findChild("Edge")->get<PolygonCollider>();
        ASSERT_NE(poly, nullptr);
        // Holds for both terrains, so the outline of B does not get the Ice set on its own
        // Terrain2D.
        EXPECT_EQ(poly->sharedMaterial(), first->_mat);
    }
    // Only the material is shared: the path of B starts at its own x = 20, not at the 0 of A.
    EXPECT_EQ(b->findChild("Edge")->get<PolygonCollider>()->path(0)[0], (Vec2{20, 0}));
}

TEST(Terrain2D, FailuresAreLoggedAndLeaveNoCollider) {
    {
        TerrainScene ts;
        SceneObject* t = ts.scene->createDetached("OneMesh");
        t->add<Terrain2D>();
        // A mesh filter on the terrain object itself counts too; it is the 1 in the logged "found
        // 1".
        t->add<MeshFilter>()->vertices = kBlock;
        // A second mesh filter on an inactive child does not count.
        SceneObject* hidden = ts.scene->createDetached("Hidden");
        hidden->setParent(t, false);
        hidden->setActive(false);
        hidden->add<MeshFilter>()->vertices = kBlock;
        ts.scene->attach(t);
        ts.frames(2, 0.02f);
        EXPECT_TRUE(ts.services.log.contains("Terrain2D on \"OneMesh\": needs at least two mesh filters"));
        EXPECT_TRUE(ts.services.log.contains("found 1"));
        // The search includes inactive objects, so a collider put on the hidden child would show
        // up here.
        EXPECT_EQ(t->getInChildren<PolygonCollider>(true), nullptr);
        EXPECT_EQ(t->getInChildren<ColliderCreator>(true), nullptr);
        EXPECT_NE(t->tag(), "Concrete");
    }
    {
        TerrainScene ts;
        // Three mesh filters exist, so Terrain2D is satisfied and adds the creator. The failure
        // comes one stage later, when the creator finds no vertices to make a path from.
        SceneObject* t = ts.terrain("Empty", {});
        ts.frames(2, 0.02f);
        EXPECT_NE(t->findChild("Edge")->get<ColliderCreator>(), nullptr);
        EXPECT_EQ(t->findChild("Edge")->get<PolygonCollider>(), nullptr);
        EXPECT_TRUE(ts.services.log.contains("ColliderCreator on \"Empty/Edge\": the mesh has no vertices"));
    }
    {
        // Placed by hand on an object with a mesh, with no Terrain2D in the scene: a collider without a
        // named material.
        TerrainScene ts;
        SceneObject* o = ts.scene->createDetached("Ramp");
        o->add<MeshFilter>()->vertices = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}};
        o->add<ColliderCreator>();
        ts.scene->attach(o);
        ts.frames(2, 0.02f);
        ASSERT_NE(o->get<PolygonCollider>(), nullptr);
        // Three corners plus the closing point.
        EXPECT_EQ(o->get<PolygonCollider>()->path(0).size(), 4u);
        EXPECT_TRUE(o->get<PolygonCollider>()->sharedMaterial().name.empty());
    }
}

TEST(Terrain, BuildsFillThenOutlineAndTheGroundIsSolid) {
    TerrainScene ts;
    SceneObject* t = ts.scene->createDetached("Hills");
    auto* tool = t->add<Terrain>();
    // A concave outline: two hills with a valley, ground below.
    tool->outline = {{0, 0}, {5, 3}, {10, 0}, {15, 4}, {20, 0}, {20, -5}, {0, -5}};
    t->add<Terrain2D>()->_mat = MaterialRef{"Ground"};
    ts.scene->attach(t);
    // No frame has run yet: the meshes are built while the object is being attached.
    ASSERT_GE(t->children().size(), 2u);
    SceneObject* fill = t->children()[0];
    SceneObject* edge = t->children()[1];
    EXPECT_EQ(fill->name(), "Fill");
    EXPECT_EQ(edge->name(), "Outline");
    // The fill and the layers over it cover the outline's area exactly (no overlap, no gaps); every
    // one is a mesh of triangles in the order Terrain2D does not read past the outline.
    float area = 0;
    int layers = 0;
    for (SceneObject* c : t->children()) {
        auto* m = c->get<MeshFilter>();
        // The outline mesh has vertices but no triangles, so it would fail the check below; it is
        // tested on its own further down.
        if (!m || c == edge) continue;
        ++layers;
        EXPECT_EQ(m->triangles.empty(), m->vertices.empty()) << c->name();  // the fill is empty: 5 deep
        for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
            Vec3 a = m->vertices[size_t(m->triangles[i])], b = m->vertices[size_t(m->triangles[i + 1])],
                 c3 = m->vertices[size_t(m->triangles[i + 2])];
            // Half the cross product of two sides is the triangle's area; the absolute value makes
            // the winding irrelevant. An overlap raises the sum and a gap lowers it.
            area += std::fabs((b.x - a.x) * (c3.y - a.y) - (b.y - a.y) * (c3.x - a.x)) / 2;
        }
    }
    EXPECT_EQ(layers, 1 + 2 + int(tool->strataColors.size()));  // fill, strip and its lip, strata
    // The 20 by 5 base gives 100, the hill of height 3 gives 15 and the hill of height 4 gives 20:
    // 135 in all.
    EXPECT_NEAR(area, 20 * 5 + 0.5f * 10 * 3 + 0.5f * 10 * 4, 1e-2f);
    EXPECT_TRUE(edge->get<MeshFilter>()->triangles.empty());
    EXPECT_EQ(edge->get<MeshFilter>()->vertices.size(), 7u);
    EXPECT_NE(fill->get<MeshRenderer>(), nullptr);
    ts.frames(2, 0.02f);
    EXPECT_EQ(edge->tag(), "Concrete");
    ASSERT_NE(edge->get<PolygonCollider>(), nullptr);
    // Seven outline points plus the closing one.
    EXPECT_EQ(edge->get<PolygonCollider>()->path(0).size(), 8u);
    // Index 1 is the mesh Terrain2D makes solid, so Terrain has to create the outline as its
    // second child.
    EXPECT_EQ(t->get<Terrain2D>()->_filter[1], edge->get<MeshFilter>());
    // The looks are drawing only: nothing but the outline is solid.
    for (SceneObject* c : t->children()) {
        if (c == edge) continue;
        EXPECT_EQ(c->getInChildren<Collider>(true), nullptr) << c->name();
    }
    // A ball dropped into the valley rests in it, on the ground's surface.
    SceneObject* ball = ts.scene->createDetached("Ball");
    ball->setLocalPosition({10, 6});
    ball->add<RigidBody>();
    ball->add<BoxCollider>()->setSize({0.5f, 0.5f});
    ts.scene->attach(ball);
    ts.run(3, 0.02f);
    // The valley floor is at (10, 0) between slopes of 3/5 and 4/5. Staying near x = 10 with the
    // centre between 0 and 1.2 rules out both lying on a hill and falling through.
    EXPECT_NEAR(ball->position().x, 10, 0.5f);
    EXPECT_LT(ball->position().y, 1.2f);
    EXPECT_GT(ball->position().y, 0);
    // Too few points: an error and nothing built.
    SceneObject* bad = ts.scene->createDetached("Bad");
    bad->add<Terrain>()->outline = {{0, 0}, {1, 1}};
    ts.scene->attach(bad);
    EXPECT_TRUE(bad->children().empty());
    EXPECT_TRUE(ts.services.log.contains("Terrain on \"Bad\": an outline needs at least three points"));
}
