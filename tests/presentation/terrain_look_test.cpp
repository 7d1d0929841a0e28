// The ground's looks: layers by depth in the terrain's palette, read back from rendered pixels, and
// the stones, roots and tufts scattered in and on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "presentation/terrain.h"
#include "support/test_scene.h"

using namespace wl;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << c.r << "," << c.g << "," << c.b; }

Rgb rgbOf(Color c) {
    auto ch = [](float v) { return int(clampf(v, 0, 1) * 255 + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

// Flat ground at y = 0 with a low hill between x = 0 and 8, seen by a camera 20 units wide.
struct LookScene : test::TestScene {
    static constexpr int kW = 400, kH = 200;
    static constexpr float kPx = 20;  // pixels per unit
    Vec2 centre{0, -3};
    SceneObject* ground = nullptr;
    Terrain* terrain = nullptr;

    LookScene() {
        services.dataDir = WRECKLINE_SOURCE_DATA;  // the game's own sprites
        SceneObject* cam = object("Camera");
        cam->setTag("MainCamera");
        cam->setLocalPosition({centre.x, centre.y, -10});
        auto* c = cam->add<Camera>();
        c->orthographicSize = float(kH) / kPx / 2;
        c->background = {0, 0, 0, 1};
    }
    // A terrain with a palette no two parts of which share a colour, nothing scattered.
    Terrain& make(std::vector<Vec2> outline) {
        ground = scene->createDetached("Ground");
        terrain = ground->add<Terrain>();
        terrain->outline = std::move(outline);
        terrain->topColor = {0.8f, 0, 0, 1};
        terrain->topDepth = 1;
        terrain->strataColors = {{0, 0.8f, 0, 1}, {0, 0, 0.8f, 1}};
        terrain->strataDepth = 2;
        terrain->strataWave = 0;
        terrain->fillColor = {0.8f, 0.8f, 0, 1};
        terrain->outlineColor = {1, 0, 1, 1};
        terrain->outlineWidth = 0.1f;
        terrain->stoneDensity = terrain->rootDensity = terrain->tuftDensity = 0;
        return *terrain;
    }
    void attach() { scene->attach(ground); }
    SurfacePtr render() {
        std::string err;
        SurfacePtr s = renderToSurface(*scene, kW, kH, &err);
        EXPECT_TRUE(s) << err;
        return s;
    }
    // The pixel whose centre is nearest the world point.
    Rgb at(SDL_Surface* s, float x, float y) const {
        const int px = int(std::floor((x - centre.x) * kPx + kW / 2.0f));
        const int py = int(std::floor(kH / 2.0f - (y - centre.y) * kPx));
        if (px < 0 || py < 0 || px >= s->w || py >= s->h) return {-1, -1, -1};
        Uint32 v = static_cast<const Uint32*>(s->pixels)[py * (s->pitch / 4) + px];
        Uint8 r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return {r, g, b};
    }
};

const std::vector<Vec2> kHill = {{-30, 0}, {0, 0}, {4, 1.5f}, {8, 0}, {30, 0}, {30, -40}, {-30, -40}};

TEST(TerrainLook, LayersFollowTheSurfaceDownInThePaletteColours) {
    LookScene ts;
    Terrain& t = ts.make(kHill);
    ts.attach();
    SurfacePtr s = ts.render();
    const Rgb top = rgbOf(t.topColor), lip = rgbOf({0.8f * 0.8f, 0, 0, 1}), first = rgbOf(t.strataColors[0]),
              second = rgbOf(t.strataColors[1]), fill = rgbOf(t.fillColor), sky = {0, 0, 0},
              edge = rgbOf(t.outlineColor);
    // Depths below the surface: the strip (0..0.82), its lip (0.82..1), the strata (1..3, 3..5),
    // the fill below.
    struct Probe {
        float depth;
        Rgb colour;
    } probes[] = {{-0.5f, sky}, {0, edge}, {0.4f, top}, {0.92f, lip}, {2, first}, {4, second}, {5.6f, fill}};
    // On the flat, and on the hill's top and its slope: the layers follow the surface.
    for (float x : {-8.0f, -3.0f, 4.0f, 6.0f}) {
        const float surface = x <= 0 || x >= 8 ? 0 : (x <= 4 ? x * 1.5f / 4 : (8 - x) * 1.5f / 4);
        for (const Probe& p : probes) {
            if (p.depth == 0 && x > 0 && x < 8) continue;  // the stroke on a slope is not a pixel row
            EXPECT_EQ(ts.at(s.get(), x, surface - p.depth), p.colour) << "x " << x << ", depth " << p.depth;
        }
    }
}

TEST(TerrainLook, WithoutStrataOrStripTheFillReachesTheSurface) {
    struct Case {
        const char* name;
        float topDepth;
        int strata;
        float depth;  // where the fill begins below the surface
    } cases[] = {{"NoStrata", 1, 0, 1}, {"NoStrip", 0, 2, 4}, {"Neither", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LookScene ts;
        Terrain& t = ts.make(kHill);
        t.topDepth = c.topDepth;
        t.strataColors.resize(size_t(c.strata));
        ts.attach();
        EXPECT_EQ(ts.ground->findChild("Top") != nullptr, c.topDepth > 0);
        EXPECT_EQ(ts.ground->findChild("Stratum0") != nullptr, c.strata > 0);
        SurfacePtr s = ts.render();
        EXPECT_EQ(ts.at(s.get(), -5, -c.depth - 0.3f), rgbOf(t.fillColor));
        if (c.depth > 0) {
            EXPECT_NE(ts.at(s.get(), -5, -c.depth + 0.3f), rgbOf(t.fillColor));
        }
    }
}

std::vector<Vec3> positions(SceneObject* group) {
    std::vector<Vec3> out;
    if (group)
        for (SceneObject* c : group->children()) out.push_back(c->position());
    return out;
}

TEST(TerrainLook, StonesRootsAndTuftsAreScatteredByTheSeedAndStayInTheirPlaces) {
    auto build = [](LookScene& ts, int seed) {
        Terrain& t = ts.make(kHill);
        t.stoneDensity = 4;
        t.stoneSize = 1;
        t.rootDensity = 3;
        t.tuftDensity = 3;
        t.detailDepth = 12;
        t.seed = seed;
        ts.attach();
        return &t;
    };
    LookScene a, b, c;
    Terrain* ta = build(a, 0);
    build(b, 0);
    build(c, 1);
    for (const char* group : {"Stones", "Roots", "Tufts"}) {
        SCOPED_TRACE(group);
        const auto pa = positions(a.ground->findChild(group)), pb = positions(b.ground->findChild(group)),
                   pc = positions(c.ground->findChild(group));
        ASSERT_FALSE(pa.empty());
        EXPECT_EQ(pa, pb) << "the same outline and seed scatter the same way";
        EXPECT_NE(pa, pc) << "another seed scatters anew";
    }
    // About as many stones as the ground within reach holds: 60 x 12 square units at 4 per 100,
    // less those that would stick out of the hill's slopes or the strip.
    const auto stones = a.ground->findChild("Stones")->children();
    EXPECT_GT(stones.size(), 15u);
    EXPECT_LE(stones.size(), 29u);
    auto surface = [](float x) { return x <= 0 || x >= 8 ? 0.0f : (x <= 4 ? x * 1.5f / 4 : (8 - x) * 1.5f / 4); };
    for (SceneObject* st : stones) {
        const Vec3 p = st->position(), sc = st->lossyScale();
        // The looks are a unit wide and 0.62 high: wholly under the strip, above the bottom.
        const float halfW = 0.5f * sc.x, halfH = 0.31f * sc.y;
        EXPECT_LE(p.y + halfH, std::min(surface(p.x - halfW), surface(p.x + halfW)) - ta->topDepth) << p.x;
        EXPECT_GE(p.y - halfH, -40.0f);
        EXPECT_GE(p.y, -ta->detailDepth - ta->topDepth - 1.0f) << "within reach of the surface";
        EXPECT_EQ(st->get<Sprite>()->sortingOrder, ta->sortingOrder);
    }
    for (SceneObject* r : a.ground->findChild("Roots")->children())
        EXPECT_NEAR(r->position().y, surface(r->position().x) - ta->topDepth + 0.08f, 1e-3f) << "under the strip";
    for (SceneObject* tf : a.ground->findChild("Tufts")->children()) {
        EXPECT_NEAR(tf->position().y, surface(tf->position().x) - 0.08f, 1e-3f) << "on the surface";
        EXPECT_GT(tf->get<Sprite>()->sortingOrder, ta->sortingOrder) << "over the edge's stroke";
    }
    // Nothing moves between frames.
    a.frames(3);
    EXPECT_EQ(positions(a.ground->findChild("Stones")), positions(b.ground->findChild("Stones")));
}

TEST(TerrainLook, StonesAreDrawnOverTheLayers) {
    LookScene ts;
    Terrain& t = ts.make(kHill);
    t.stoneDensity = 6;
    t.stoneSize = 1.2f;
    t.stoneColor = {1, 1, 1, 1};
    ts.attach();
    SurfacePtr s = ts.render();
    const Rgb layers[] = {rgbOf(t.topColor), rgbOf(t.strataColors[0]), rgbOf(t.strataColors[1]), rgbOf(t.fillColor)};
    int seen = 0;
    for (SceneObject* st : ts.ground->findChild("Stones")->children()) {
        const Vec3 p = st->position();
        const Rgb px = ts.at(s.get(), p.x, p.y);
        if (px.r < 0) continue;  // off screen
        ++seen;
        for (const Rgb& l : layers) EXPECT_NE(px, l) << "a stone at " << p.x << "," << p.y;
    }
    EXPECT_GT(seen, 3);
    EXPECT_FALSE(ts.services.log.contains("no sprite named")) << "every stone look exists";
}

}  // namespace
