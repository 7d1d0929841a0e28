// The renderer draws headless onto a surface; these tests read its pixels back.
#include "engine/render/renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/camera.h"
#include "engine/render/geometry.h"
#include "engine/render/line.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/render/vignette.h"
#include "support/test_scene.h"

namespace wl {
namespace {

constexpr const char* kSprites = R"({
  "redBox":    { "shapes": [ { "type": "box", "size": [2, 2], "fill": "#ff0000" } ] },
  "redCircle": { "shapes": [ { "type": "circle", "radius": 1, "fill": "#ff0000" } ] },
  "whiteBox":  { "shapes": [ { "type": "box", "size": [2, 2], "fill": "#ffffff" } ] },
  "arrow":     { "shapes": [ { "type": "polygon", "points": [[-1, -1], [1, 0], [-1, 1]], "fill": "#ff0000" } ] },
  "ringed":    { "shapes": [ { "type": "circle", "radius": 1, "fill": "#ff0000", "outline": "#0000ff", "outlineWidth": 0.5 } ] },
  "stripe":    { "shapes": [ { "type": "box", "size": [1, 0.5], "fill": "#0000ff" } ] },
  "rimmed":    { "outline": "#ffff00", "outlineWidth": 0.5, "outlineTint": false,
                 "shapes": [ { "type": "circle", "radius": 1, "fill": "#ffffff" },
                             { "type": "box", "size": [1, 1], "center": [4, 0], "fill": "#ffffff", "outlineTint": true } ] }
})";

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

// Bounding box of the pixels that are pure red.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

Box redPixels(SDL_Surface* s) {
    Box b;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (pixel(s, x, y) == Rgb{255, 0, 0}) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
                ++b.count;
            }
    return b;
}

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto lib = std::make_shared<SpriteLibrary>();
        ASSERT_EQ(lib->addJson(kSprites, "test.json"), "");
        installSpriteLibrary(ts.services, lib);
        camObj = ts.object("Camera");
        camObj->setTag("MainCamera");
        cam = camObj->add<Camera>();
        cam->orthographicSize = 5;  // 10 units high: 10 pixels per unit at 200x100
        cam->background = {0, 0, 0, 1};
    }
    SurfacePtr render() {
        std::string err;
        SurfacePtr s = renderToSurface(*ts.scene, 200, 100, &err);
        EXPECT_TRUE(s) << err;
        return s;
    }
    Sprite* addSprite(const char* name, Vec3 pos) {
        SceneObject* o = ts.object(name);
        o->setLocalPosition(pos);
        auto* s = o->add<Sprite>();
        s->sprite = SpriteRef{name};
        return s;
    }
    test::TestScene ts;
    SceneObject* camObj = nullptr;
    Camera* cam = nullptr;
};

TEST_F(RenderTest, RedBoxLandsWhereTheCameraPutsItAndNowhereElse) {
    addSprite("redBox", {3, 1, 0});
    SurfacePtr s = render();
    // Centre (3, 1) -> pixel (130, 40); 2 units -> 20 pixels.
    Box b = redPixels(s.get());
    EXPECT_EQ(b.x0, 120);
    EXPECT_EQ(b.x1, 139);
    EXPECT_EQ(b.y0, 30);
    EXPECT_EQ(b.y1, 49);
    EXPECT_EQ(b.count, 400);
    // Outside the box and its one-pixel soft edge nothing but background.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            if (x >= 118 && x <= 141 && y >= 28 && y <= 51) continue;
            ASSERT_EQ(pixel(s.get(), x, y), (Rgb{0, 0, 0})) << x << "," << y;
        }
}

TEST_F(RenderTest, HalvingTheCameraSizeDoublesTheBoxOnScreen) {
    addSprite("redBox", {0, 0, 0});
    Box before = redPixels(render().get());
    cam->orthographicSize = 2.5f;
    Box after = redPixels(render().get());
    EXPECT_EQ(before.width(), 20);
    EXPECT_EQ(after.width(), 2 * before.width());
    EXPECT_EQ(after.height(), 2 * before.height());
    EXPECT_EQ(after.count, 4 * before.count);
}

TEST_F(RenderTest, CameraMovesTheWorldTheOtherWay) {
    addSprite("redBox", {0, 0, 0});
    camObj->setLocalPosition({2, 0, -10});
    Box b = redPixels(render().get());
    EXPECT_EQ(b.x0, 70);  // the box (x -1..1) now stands 2 units left of the middle
    EXPECT_EQ(b.x1, 89);
}

TEST_F(RenderTest, SpriteSwapChangesTheDrawnShape) {
    Sprite* sp = addSprite("redBox", {0, 0, 0});
    SurfacePtr box = render();
    // A corner of the box lies outside the circle of the same width.
    EXPECT_EQ(pixel(box.get(), 91, 41), (Rgb{255, 0, 0}));
    sp->sprite = SpriteRef{"redCircle"};
    SurfacePtr circle = render();
    EXPECT_EQ(pixel(circle.get(), 91, 41), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(circle.get(), 100, 50), (Rgb{255, 0, 0}));
    Box b = redPixels(circle.get());
    EXPECT_NEAR(b.count, 314, 25);  // pi r^2 with r = 10 pixels
    // The name changed in place, then a library where the box is white: what is drawn follows both.
    sp->sprite.name = "redBox";
    EXPECT_EQ(pixel(render().get(), 91, 41), (Rgb{255, 0, 0}));
    auto other = std::make_shared<SpriteLibrary>();
    ASSERT_EQ(
        other->addJson(R"({"redBox": {"shapes": [{"type": "box", "size": [2, 2], "fill": "#ffffff"}]}})",
                       "o.json"),
        "");
    installSpriteLibrary(ts.services, other);
    EXPECT_EQ(pixel(render().get(), 91, 41), (Rgb{255, 255, 255}));
}

TEST_F(RenderTest, ColourIsMultipliedAndOrderSortsAndNegativeScaleFlips) {
    Sprite* white = addSprite("whiteBox", {0, 0, 0});
    white->color = {0, 1, 0, 1};
    white->sortingOrder = 1;
    Sprite* red = addSprite("redBox", {0.5f, 0, 0});
    red->sortingOrder = 0;
    SurfacePtr s = render();
    EXPECT_EQ(pixel(s.get(), 105, 50), (Rgb{0, 255, 0}));  // green drawn over red
    EXPECT_EQ(pixel(s.get(), 113, 50), (Rgb{255, 0, 0}));  // red sticks out on the right

    white->object().setActive(false);
    red->object().setLocalPosition({0, 0, 0});
    red->sprite = SpriteRef{"arrow"};  // points right
    SurfacePtr a = render();
    EXPECT_EQ(pixel(a.get(), 104, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(a.get(), 92, 44), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(a.get(), 108, 44), (Rgb{0, 0, 0}));
    red->object().setLocalScale({-1, 1, 1});  // now points left
    SurfacePtr f = render();
    EXPECT_EQ(pixel(f.get(), 96, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(f.get(), 108, 44), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(f.get(), 92, 44), (Rgb{0, 0, 0}));
    red->object().setLocalScale({1, 1, 1});
    red->flipX = true;  // the sprite's own flip does the same
    EXPECT_EQ(pixel(render().get(), 92, 44), (Rgb{0, 0, 0}));
}

TEST_F(RenderTest, OutlineIsDrawnOutsideTheFill) {
    addSprite("ringed", {0, 0, 0});
    SurfacePtr s = render();
    EXPECT_EQ(pixel(s.get(), 100, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(s.get(), 112, 50), (Rgb{0, 0, 255}));  // 1.2 units out: in the 0.5 wide outline
    EXPECT_EQ(pixel(s.get(), 117, 50), (Rgb{0, 0, 0}));
}

// A sprite's outline can keep its own colour under the tint (a dark figure with a light rim); a
// shape can ask for its outline to be tinted again, and the tint's alpha fades the kept colour too.
TEST_F(RenderTest, AnUntintedOutlineKeepsItsColourUnderADarkTint) {
    Sprite* s = addSprite("rimmed", {0, 0, 0});
    s->color = {0.2f, 0.2f, 0.2f, 1};
    SurfacePtr a = render();
    EXPECT_EQ(pixel(a.get(), 100, 50), (Rgb{51, 51, 51}));    // the fill takes the tint
    EXPECT_EQ(pixel(a.get(), 112, 50), (Rgb{255, 255, 0}));   // its rim does not
    EXPECT_EQ(pixel(a.get(), 146, 50), (Rgb{51, 51, 0}));     // the box's outline is tinted again
    s->color = {0.2f, 0.2f, 0.2f, 0};
    EXPECT_EQ(pixel(render().get(), 112, 50), (Rgb{0, 0, 0})) << "a hidden sprite hides its rim";
}

TEST_F(RenderTest, MeshFillsItsOutlineAndPatternScrollsWithTheOffset) {
    SceneObject* o = ts.object("Ground");
    auto* mf = o->add<MeshFilter>();
    // An L-shaped outline (concave), no triangles: the renderer cuts it itself.
    mf->vertices = {{-10, -5, 0}, {0, -5, 0}, {0, 0, 0}, {-5, 0, 0}, {-5, 5, 0}, {-10, 5, 0}};
    auto* mr = o->add<MeshRenderer>();
    mr->color = {1, 0, 0, 1};
    SurfacePtr s = render();
    EXPECT_EQ(pixel(s.get(), 60, 75), (Rgb{255, 0, 0}));  // lower arm
    EXPECT_EQ(pixel(s.get(), 30, 25), (Rgb{255, 0, 0}));  // upper arm
    EXPECT_EQ(pixel(s.get(), 80, 25), (Rgb{0, 0, 0}));    // the notch of the L
    EXPECT_EQ(pixel(s.get(), 150, 50), (Rgb{0, 0, 0}));

    // Blue stripes one unit wide every two units, cut to the mesh.
    mr->pattern = SpriteRef{"stripe"};
    mr->patternSize = {2, 2};
    SurfacePtr p0 = render();
    EXPECT_EQ(pixel(p0.get(), 10, 80), (Rgb{0, 0, 255}));  // world (-9, -3): a stripe centre
    EXPECT_EQ(pixel(p0.get(), 10, 70), (Rgb{255, 0, 0}));  // world (-9, -2): between stripes
    EXPECT_EQ(pixel(p0.get(), 110, 80), (Rgb{0, 0, 0}));   // pattern stays inside the mesh
    mr->textureOffset = {0, 0.5f};                         // half a tile: stripes move by one unit
    SurfacePtr p1 = render();
    EXPECT_EQ(pixel(p1.get(), 10, 80), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(p1.get(), 10, 70), (Rgb{0, 0, 255}));
}

TEST_F(RenderTest, LongMeshIsCutIntoCellsWithoutCracks) {
    SceneObject* o = ts.object("Terrain");
    auto* mf = o->add<MeshFilter>();
    // A long wavy strip reaching far off both sides, as a level's ground does.
    for (int i = 0; i <= 400; ++i)
        mf->vertices.push_back({-200 + float(i), 0.5f * std::sin(float(i) * 0.7f), 0});
    mf->vertices.push_back({200, -40, 0});
    mf->vertices.push_back({-200, -40, 0});
    auto* mr = o->add<MeshRenderer>();
    mr->color = {1, 0, 0, 1};
    auto& g = mr->geometry(*mf);
    float area = 0;
    for (auto& [first, n] : g.pieces) area += signedArea2(g.vertices.data() + first, n) * 0.5f;
    EXPECT_NEAR(std::fabs(area), 400 * 40, 50);  // the pieces cover the outline exactly once
    for (size_t t = 0; t + 2 < g.triangles.size(); t += 3) {
        Vec2 a = g.vertices[size_t(g.triangles[t])], b = g.vertices[size_t(g.triangles[t + 1])],
             c = g.vertices[size_t(g.triangles[t + 2])];
        ASSERT_LE(std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x}), MeshRenderer::kCell + 1e-3f);
    }
    SurfacePtr s = render();
    for (int y = 56; y < 100; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(pixel(s.get(), x, y), (Rgb{255, 0, 0})) << x << "," << y;
}

TEST_F(RenderTest, LongMeshIsWholeWhereverTheCameraLooksAndHoweverItIsTurned) {
    // Drawn by the cell columns the screen shows: none may go missing at the screen's edges, far
    // along the mesh, or when the mesh's own x runs up the screen.
    struct Case {
        float camX, camY, rotation, scale;
    } cases[] = {{0, 0, 0, 1},     {-197, -1, 0, 1}, {-3.9f, 2, 0, 1}, {57.3f, 0, 0, 1},
                 {197, -2, 0, 1},  {0, 0, 90, 1},    {1, 63, 90, 1},   {26, 15, 30, 0.5f}};
    SceneObject* o = ts.object("Strip");
    auto* mf = o->add<MeshFilter>();
    mf->vertices = {{-200, -3, 0}, {200, -3, 0}, {200, 2, 0}, {-200, 2, 0}};
    auto* mr = o->add<MeshRenderer>();
    mr->color = {1, 0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.camX << "," << c.camY << " turned " << c.rotation);
        camObj->setLocalPosition({c.camX, c.camY, -10});
        o->setLocalRotation(c.rotation);
        o->setLocalScale({c.scale, c.scale, 1});
        SurfacePtr s = render();
        const float cs = std::cos(c.rotation * kDeg2Rad), sn = std::sin(c.rotation * kDeg2Rad);
        int red = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                // The pixel's centre in the strip's own units.
                const float wx = c.camX + (float(x) + 0.5f - 100) / 10, wy = c.camY + (50 - float(y) - 0.5f) / 10;
                const float lx = (cs * wx + sn * wy) / c.scale, ly = (-sn * wx + cs * wy) / c.scale;
                const float margin = 0.15f / c.scale;
                const bool inside = lx > -200 + margin && lx < 200 - margin && ly > -3 + margin && ly < 2 - margin;
                const bool outside = lx < -200 - margin || lx > 200 + margin || ly < -3 - margin || ly > 2 + margin;
                const Rgb p = pixel(s.get(), x, y);
                if (inside) {
                    ASSERT_EQ(p, (Rgb{255, 0, 0})) << x << "," << y;
                }
                if (outside) {
                    ASSERT_EQ(p, (Rgb{0, 0, 0})) << x << "," << y;
                }
                red += p == Rgb{255, 0, 0};
            }
        EXPECT_GT(red, 0);
    }
}

TEST_F(RenderTest, PatternOnAConvexMeshStaysInsideAndTakesANewColourAtOnce) {
    SceneObject* o = ts.object("Band");
    auto* mf = o->add<MeshFilter>();
    // A band across the screen, longer than it: as a backdrop's layer is.
    mf->vertices = {{-30, -2, 0}, {30, -2, 0}, {30, 2, 0}, {-30, 2, 0}};
    auto* mr = o->add<MeshRenderer>();
    mr->color = {0, 0, 0, 0};
    mr->pattern = SpriteRef{"stripe"};
    mr->patternSize = {2, 2};
    mr->patternColor = {1, 1, 1, 1};
    SurfacePtr a = render();
    // Stripes one unit high every two units: world y in [-1.5, -0.5] and [0.5, 1.5].
    EXPECT_EQ(pixel(a.get(), 37, 61), (Rgb{0, 0, 255}));  // world (-6.25, -1.15)
    EXPECT_EQ(pixel(a.get(), 37, 50), (Rgb{0, 0, 0}));    // world (-6.25, -0.05): between
    EXPECT_EQ(pixel(a.get(), 150, 41), (Rgb{0, 0, 255}));  // world (5.05, 0.85)
    for (int x = 0; x < 200; ++x) {
        ASSERT_EQ(pixel(a.get(), x, 25), (Rgb{0, 0, 0})) << x;  // world y 2.45: above the band
        ASSERT_EQ(pixel(a.get(), x, 75), (Rgb{0, 0, 0})) << x;  // world y -2.55: below it
    }
    mr->patternColor = {1, 0, 0, 1};  // blue times red: the stripes go black
    SurfacePtr b = render();
    EXPECT_EQ(pixel(b.get(), 37, 61), (Rgb{0, 0, 0}));
    mr->patternColor = {1, 1, 1, 1};
    EXPECT_EQ(pixel(render().get(), 37, 61), (Rgb{0, 0, 255}));
}

TEST_F(RenderTest, LineParticlesAndVignetteShow) {
    SceneObject* rope = ts.object("Rope");
    auto* line = rope->add<Line>();
    line->points = {{-8, 3, 0}, {8, 3, 0}};
    line->width = 0.6f;
    line->color = {1, 0, 0, 1};
    Box b = redPixels(render().get());
    EXPECT_EQ(b.y0, 17);
    EXPECT_EQ(b.y1, 22);

    rope->setActive(false);
    SceneObject* fx = ts.object("Burst");
    auto* pe = fx->add<ParticleEffect>();
    pe->colorStart = pe->colorEnd = {1, 0, 0, 1};
    pe->sizeStart = pe->sizeEnd = 0.8f;
    pe->burst = 30;
    pe->play();
    ts.frame(0.5f);
    EXPECT_GT(pe->particles().size(), 20u);
    EXPECT_GT(redPixels(render().get()).count, 20);

    fx->setActive(false);
    cam->background = {1, 1, 1, 1};
    auto* vig = camObj->add<Vignette>();
    vig->intensity = 0.5f;
    SurfacePtr v = render();
    EXPECT_EQ(pixel(v.get(), 100, 50), (Rgb{255, 255, 255}));  // the middle stays clear
    EXPECT_LT(pixel(v.get(), 0, 0).r, 40);                     // the corners darken
    vig->intensity = 1;
    EXPECT_EQ(pixel(render().get(), 100, 50), (Rgb{0, 0, 0}));
}

// One red particle that stays where it was made, on an object of its own at the origin.
ParticleEffect* still(Scene& scene, float size, const char* shape = "circle", SceneObject* parent = nullptr) {
    SceneObject* o = scene.createDetached("Puff");
    auto* pe = o->add<ParticleEffect>();
    pe->burst = 1;
    pe->speed = 0;
    pe->sizeRandom = 0;
    pe->lifetime = 100;
    pe->sizeStart = pe->sizeEnd = size;
    pe->colorStart = pe->colorEnd = {1, 0, 0, 1};
    pe->shape = shape;
    scene.attach(o, parent);
    return pe;
}

TEST_F(RenderTest, ParticlesAreDrawnAtTheirObjectsScale) {
    // Scaled after the burst, as a puff is scaled by the hit that made it.
    struct Case {
        Vec3 parent, own;
        float k;  // how much wider the particle should be
    } cases[] = {
        {{1, 1, 1}, {1, 1, 1}, 1},       {{1, 1, 1}, {3, 3, 1}, 3},
        {{2, 2, 1}, {1.5f, 1.5f, 1}, 3},  // the parent's scale counts too
        {{1, 1, 1}, {-2, 2, 1}, 2},       // mirrored
        {{1, 1, 1}, {4, 1, 1}, 4},        // uneven: the larger
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.k);
        SceneObject* holder = ts.object("Holder");
        holder->setLocalScale(c.parent);
        ParticleEffect* pe = still(*ts.scene, 1, "circle", holder);
        ASSERT_EQ(pe->particles().size(), 1u);
        pe->object().setLocalScale(c.own);
        Box b = redPixels(render().get());
        // 1 unit is 10 pixels; a circle of diameter 10k around the middle of the screen.
        EXPECT_NEAR(b.width(), 10 * c.k, 1.5);
        EXPECT_NEAR((b.x0 + b.x1) / 2.0, 100, 1);
        EXPECT_NEAR((b.y0 + b.y1) / 2.0, 50, 1);
        EXPECT_NEAR(b.count, kPi * 25 * c.k * c.k, 0.15 * kPi * 25 * c.k * c.k);
        ts.scene->remove(holder);
        ts.frame();
    }
}

TEST_F(RenderTest, ParticleShapesAndAnUnknownShapeIsACircle) {
    auto area = [&](const char* shape) {
        ParticleEffect* pe = still(*ts.scene, 2, shape);
        int n = redPixels(render().get()).count;
        ts.scene->remove(&pe->object());
        ts.frame();
        return n;
    };
    const int circle = area("circle");
    EXPECT_NEAR(circle, kPi * 100, 0.1 * kPi * 100);
    EXPECT_NEAR(area("square"), 400, 45);
    EXPECT_FALSE(ts.services.log.contains("unknown shape"));
    EXPECT_EQ(area("sqaure"), circle);
    EXPECT_TRUE(ts.services.log.contains("unknown shape \"sqaure\""));
}

TEST_F(RenderTest, ScreenshotWritesAPngAndReportsBadInput) {
    addSprite("redBox", {0, 0, 0});
    std::string path = ::testing::TempDir() + "/shot.png";
    EXPECT_EQ(writeScreenshot(*ts.scene, 64, 32, path), "");
    SurfacePtr back(IMG_Load(path.c_str()));
    ASSERT_TRUE(back) << IMG_GetError();
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(back->h, 32);
    SurfacePtr argb(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    EXPECT_EQ(pixel(argb.get(), 32, 16), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(argb.get(), 2, 2), (Rgb{0, 0, 0}));
    EXPECT_NE(writeScreenshot(*ts.scene, 0, 32, path), "");
    EXPECT_NE(writeScreenshot(*ts.scene, 64, 32, "/nonexistent-dir/x.png"), "");
}

TEST(SpriteLibraryTest, BrokenDefinitionsNameFileLineAndWhat) {
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {R"({"a": {"shapes": [{"type": "hexagon"}]}})", "s.json:1:28: unknown shape type \"hexagon\""},
        {"{\"a\": {\"shapes\": [\n  {\"type\": \"box\", \"size\": [1]}]}}",
         "s.json:2:27: \"size\" must be [x, y]"},
        {R"({"a": {"shapes": [{"type": "polygon", "points": [[0,0],[1,0]]}]}})",
         "a polygon needs at least 3 points"},
        {R"({"a": {"shapes": [{"type": "box", "fill": "#12"}]}})", "\"fill\" must be"},
        {R"({"a": {"shapes": [{"type": "box", "colour": "#123456"}]}})", "unknown shape field \"colour\""},
        {R"({"a": {"shapes": []}})", "needs a non-empty \"shapes\""},
        {R"({"a": {"outlineTint": 0, "shapes": [{"type": "box"}]}})", "s.json:1:23: \"outlineTint\" must be true or false"},
        {R"({"a": {"shapes": [{"type": "box", "outlineTint": "no"}]}})", "\"outlineTint\" must be true or false"},
        {R"({"a": )", "s.json:1:"},
    };
    for (auto& c : cases) {
        SpriteLibrary lib;
        std::string err = lib.addJson(c.json, "s.json");
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.json << "\n  gave: " << err;
        EXPECT_EQ(lib.size(), 0u) << c.json;
    }
}

TEST(SpriteLibraryTest, ANameDefinedInTwoFilesIsAnErrorAndTheSecondFileAddsNothing) {
    SpriteLibrary lib;
    EXPECT_EQ(lib.addJson(R"({"a": {"shapes": [{"type": "circle"}]}})", "one.json"), "");
    std::string err = lib.addJson(
        R"({"b": {"shapes": [{"type": "box"}]}, "a": {"shapes": [{"type": "box"}]}})", "two.json");
    EXPECT_NE(err.find("two.json:1:"), std::string::npos) << err;
    EXPECT_NE(err.find("\"a\" is defined twice"), std::string::npos) << err;
    EXPECT_FALSE(lib.has("b"));
    EXPECT_EQ(lib.find("a")->shapes[0].kind, SpriteShape::Kind::Circle);
}

TEST(SpriteLibraryTest, ShippedSpritesLoadAndAnswerTheCatalogue) {
    Services s;
    s.dataDir = WRECKLINE_SOURCE_DATA;
    EXPECT_EQ(loadSpriteLibrary(s), "");
    ASSERT_TRUE(s.assets.sprite);
    EXPECT_TRUE(s.assets.sprite("box"));
    EXPECT_TRUE(s.assets.sprite("circle"));
    EXPECT_FALSE(s.assets.sprite("no such sprite"));
    ASSERT_NE(spriteLibrary(s), nullptr);
    EXPECT_GT(spriteLibrary(s)->size(), 5u);
}

}  // namespace
}  // namespace wl

namespace wl {
namespace {

class ParticleTest : public ::testing::Test {
  protected:
    // Fields set before the effect comes to life, as the content loader does.
    ParticleEffect* make(const std::function<void(ParticleEffect&)>& set = {}) {
        SceneObject* o = ts.scene->createDetached("Fx");
        auto* e = o->add<ParticleEffect>();
        if (set) set(*e);
        ts.scene->attach(o);
        return e;
    }
    test::TestScene ts;
};

TEST_F(ParticleTest, StopEndsEmissionAndSimulationSpeedScalesTime) {
    ParticleEffect* fire = make([](ParticleEffect& e) {
        e.looping = true;
        e.burst = 0;
        e.rate = 100;
        e.lifetime = 0.6f;
    });
    ts.run(0.5f);
    size_t burning = fire->particles().size();
    EXPECT_GT(burning, 25u);
    fire->stop();
    ts.run(0.1f);
    EXPECT_LT(fire->particles().size(), burning);  // no new ones, old ones age out
    ts.run(1.0f);
    EXPECT_TRUE(fire->particles().empty());
    EXPECT_FALSE(fire->isPlaying());

    // Lifetime 1 s (0.7 to 1.3 each): at double speed all are gone after 0.7 s, at half speed none.
    auto burst = [&](float speed) {
        return make([speed](ParticleEffect& e) {
            e.lifetime = 1;
            e.burst = 30;
            e.simulationSpeed = speed;
        });
    };
    ParticleEffect* fast = burst(2);
    ParticleEffect* slow = burst(0.5f);
    ts.run(0.7f);
    EXPECT_TRUE(fast->particles().empty());
    EXPECT_EQ(slow->particles().size(), 30u);
    // Paused game (time scale 0): nothing moves.
    ts.services.time.timeScale = 0;
    Vec2 before = slow->particles()[0].pos;
    ts.run(0.5f);
    EXPECT_EQ(slow->particles()[0].pos, before);
}

// Particles only age each frame; their flight is worked out when they are read. An effect read
// every frame and its twin read now and then (past the frames kept between catch-ups too) must
// hold the same particles to the last bit, through changing frame lengths and slow motion.
TEST_F(ParticleTest, ParticlesReadNowAndThenAreWhereParticlesReadEveryFrameAre) {
    auto fire = [](ParticleEffect& e) {
        e.looping = true;
        e.burst = 12;
        e.rate = 90;
        e.lifetime = 2.5f;
        e.gravity = 4.5f;
        e.drag = 0.7f;
        e.radius = 0.3f;
    };
    ParticleEffect* watched = make(fire);
    ParticleEffect* unread = make(fire);
    auto same = [&](int frame) {
        const auto &a = watched->particles(), &b = unread->particles();
        ASSERT_EQ(a.size(), b.size()) << "frame " << frame;
        ASSERT_FALSE(a.empty()) << "frame " << frame;
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].pos, b[i].pos) << "frame " << frame << " particle " << i;
            ASSERT_EQ(a[i].vel, b[i].vel) << "frame " << frame << " particle " << i;
            ASSERT_EQ(a[i].age, b[i].age) << "frame " << frame << " particle " << i;
            ASSERT_EQ(a[i].life, b[i].life);
            ASSERT_EQ(a[i].scale, b[i].scale);
        }
    };
    const float frameLengths[] = {1 / 60.0f, 1 / 30.0f, 0.0071f, 1 / 60.0f};
    for (int f = 1; f <= 700; ++f) {
        ts.services.time.timeScale = (f / 100) % 2 ? 0.25f : 1.0f;
        ts.frame(frameLengths[f % 4]);
        (void)watched->particles();
        if (f == 1 || f == 37 || f == 300 || f == 301 || f == 700) same(f);
        if (f == 400) unread->play();  // a burst between frames takes the next frame's step
        if (f == 400) watched->play();
    }
}

}  // namespace
}  // namespace wl
