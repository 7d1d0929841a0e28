// Drawing straight into a surface: see-through shapes cut into triangles show no seams and no gaps,
// the clip holds, text images are tinted, and the frame is the same whatever the number of threads.
#include "engine/render/soft_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "support/test_scene.h"

namespace wl {
namespace {

// Owns a 64 x 48 ARGB surface for as long as it lives. The tests declare it before the SoftRaster
// that draws into it, so the raster is destroyed first; a copy would free the same surface twice.
struct Target {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    ~Target() { SDL_FreeSurface(s); }
    // The pitch is in bytes and may include padding, so a row is pitch / 4 pixels long. Nothing
    // checks the range: x must stay in 0..63 and y in 0..47.
    Uint32 at(int x, int y) const { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; }
    int red(int x, int y) const { return int((at(x, y) >> 16) & 255); }
};

SDL_Vertex vtx(float x, float y, SDL_Color c) {
    return SDL_Vertex{{x, y}, c, {0, 0}};
}

// Half-see-through red over black: a pixel covered once reads 128, twice 192, not at all 0.
TEST(SoftRaster, TrianglesSharingEdgesCoverEachPixelOnce) {
    const SDL_Color half{255, 0, 0, 128};
    struct Case {
        const char* name;
        std::vector<SDL_Vertex> v;
        // Triples of indices into v. In the quads both triangles use the diagonal 0-2; in the last
        // case vertex 0 is the centre and 0, 4, 1 closes the ring, so all four inner edges are
        // shared.
        std::vector<int> idx;
    } cases[] = {
        {"square from two triangles",
         {vtx(4, 4, half), vtx(20, 4, half), vtx(20, 20, half), vtx(4, 20, half)},
         {0, 1, 2, 0, 2, 3}},
        {"fan of a slanted quad, edges through pixel centres",
         {vtx(4.5f, 4.5f, half), vtx(30.5f, 8.5f, half), vtx(26.5f, 30.5f, half), vtx(6.5f, 24.5f, half)},
         {0, 1, 2, 0, 2, 3}},
        {"four triangles about a centre",
         {vtx(16, 16, half), vtx(4, 4, half), vtx(28, 4, half), vtx(28, 28, half), vtx(4, 28, half)},
         {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target t;
        SoftRaster r(t.s, 1);
        r.list().clear({0, 0, 0, 255});
        r.list().triangles(c.v.data(), int(c.v.size()), c.idx.data(), int(c.idx.size()));
        r.finish();
        int covered = 0;
        for (int y = 0; y < t.s->h; ++y)
            for (int x = 0; x < t.s->w; ++x) {
                const int v = t.red(x, y);
                // ASSERT leaves the test at the first bad pixel instead of reporting thousands.
                ASSERT_TRUE(v == 0 || v == 128) << x << "," << y << " reads " << v;
                covered += v == 128;
            }
        // Without this an empty picture would pass, since a pixel reading 0 is accepted above.
        EXPECT_GT(covered, 100);
    }
    // The square's pixel centres 4.5 .. 19.5 lie inside: exactly 16 x 16 pixels.
    Target t;
    SoftRaster r(t.s, 1);
    r.list().clear({0, 0, 0, 255});
    // The square has to stay first in the table: the counts 4 and 6 and the expected 256 belong to
    // it.
    auto& sq = cases[0];
    r.list().triangles(sq.v.data(), 4, sq.idx.data(), 6);
    r.finish();
    int n = 0;
    for (int y = 0; y < t.s->h; ++y)
        for (int x = 0; x < t.s->w; ++x) n += t.red(x, y) == 128;
    EXPECT_EQ(n, 256);
}

TEST(SoftRaster, SoftOutlinesDiscsAndImagesStayInsideTheClip) {
    Target t;
    SoftRaster r(t.s, 2);
    DrawList& l = r.list();
    l.clear({0, 0, 0, 255});
    SDL_Rect clip{10, 10, 20, 20};
    l.setClip(&clip);
    // Both shapes cover the whole clip. Its farthest corner is about 14.1 from (20, 20), well
    // within the disc's radius of 30, so green hides the red inside and any colour outside is a
    // leak.
    const Vec2 box[4] = {{0, 0}, {60, 0}, {60, 40}, {0, 40}};
    l.softConvex(box, 4, {255, 0, 0, 255});
    l.disc({20, 20}, 30, {0, 255, 0, 255}, true);
    r.finish();
    for (int y = 0; y < t.s->h; ++y)
        for (int x = 0; x < t.s->w; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30;
            ASSERT_EQ(t.at(x, y) & 0xffffff, inside ? 0x00ff00u : 0u) << x << "," << y;
        }

    // A white image with a clear hole, tinted yellow at half strength: the hole leaves what is under it.
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    // Index 5 in a four-pixel row is x 1, y 1, so with the image placed at (40, 2) the hole lands
    // on (41, 3).
    for (int i = 0; i < 16; ++i) static_cast<Uint32*>(img->pixels)[i] = i == 5 ? 0x00ffffffu : 0xffffffffu;
    // The clip set earlier would otherwise still apply, and x 40 lies outside its 10..29.
    l.setClip(nullptr);
    l.clear({0, 0, 255, 255});
    // The tint multiplies channel by channel: white times (255, 255, 0) is 0xffff00, and at alpha
    // 255 none of the blue below shows through.
    l.image(img, 40, 2, {255, 255, 0, 255});
    r.finish();
    EXPECT_EQ(t.at(40, 2) & 0xffffff, 0xffff00u);
    EXPECT_EQ(t.at(41, 3) & 0xffffff, 0x0000ffu) << "the clear pixel of the image";
    EXPECT_EQ(t.at(44, 2) & 0xffffff, 0x0000ffu) << "right of the image";
    // The image has to live until finish() has drawn the list.
    SDL_FreeSurface(img);
}

TEST(SoftRaster, SoftEdgeFadesOverOnePixel) {
    Target t;
    SoftRaster r(t.s, 1);
    r.list().clear({0, 0, 0, 255});
    const Vec2 box[4] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    r.list().softConvex(box, 4, {255, 0, 0, 255});
    r.list().disc({50, 20}, 6, {255, 0, 0, 255}, true);
    r.finish();
    EXPECT_EQ(t.red(10, 20), 255);  // centre 10.5: inside
    // The fade runs outward from the edge at x 30: half a pixel out leaves half of 255, rounded to
    // 128.
    EXPECT_EQ(t.red(30, 20), 128);  // centre 30.5: half a pixel out
    EXPECT_EQ(t.red(31, 20), 0);    // a pixel and a half out
    EXPECT_EQ(t.red(50, 20), 255);
    // The pixel centre is (56.5, 20.5), really about 6.52 from the disc's centre, so the test asks
    // for a range and not an exact value.
    EXPECT_GT(t.red(56, 20), 0);  // 6.5 from the centre: half a pixel out, faded
    EXPECT_LT(t.red(56, 20), 255);
    EXPECT_EQ(t.red(57, 20), 0);
}

TEST(SoftRaster, AFrameIsTheSameWhateverTheNumberOfThreads) {
    test::TestScene ts;
    auto lib = std::make_shared<SpriteLibrary>();
    ASSERT_EQ(lib->addJson(R"({"ball": {"outline": "#202020", "outlineWidth": 0.1,
                                        "shapes": [{"type": "capsule", "size": [0.5, 1.2], "fill": "#ff8040c0"}]}})",
                           "t.json"),
              "");
    installSpriteLibrary(ts.services, lib);
    SceneObject* camObj = ts.object("Camera");
    camObj->setTag("MainCamera");
    camObj->add<Camera>()->orthographicSize = 5;
    // Enough overlapping sprites that the list is drawn in parts side by side.
    for (int i = 0; i < 400; ++i) {
        SceneObject* o = ts.object("Ball");
        // Forty columns by ten rows, from -9 to 8.55 across and -4.5 to 3.6 up. The 0.45 step is
        // less than the capsule's 0.5 width, so neighbours overlap and the order of blending
        // matters.
        o->setLocalPosition({float(i % 40) * 0.45f - 9, float(i / 40) * 0.9f - 4.5f, 0});
        o->setLocalRotation(float(i * 17));
        o->add<Sprite>()->sprite = SpriteRef{"ball"};
    }
    SceneObject* fx = ts.object("Dust");
    auto* pe = fx->add<ParticleEffect>();
    pe->burst = 200;
    pe->sizeStart = pe->sizeEnd = 0.5f;
    pe->colorStart = pe->colorEnd = {0.8f, 0.7f, 0.5f, 0.5f};
    pe->play();
    // The scene advances once, before both draws, so the two pictures show the same particles.
    ts.frame(0.2f);
    auto draw = [&](int threads) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(s);
        {
            // The inner scope destroys the Renderer before the SDL renderer and the surface it was
            // given.
            Renderer renderer(sdl, s, threads);
            renderer.draw(*ts.scene, 320, 200);
            EXPECT_GT(renderer.stats().sprites, 300);
        }
        SDL_DestroyRenderer(sdl);
        // Copies the pixels before the surface is freed. Reading them as one block relies on rows
        // of exactly 320 pixels, with no padding.
        std::vector<Uint32> px(static_cast<Uint32*>(s->pixels), static_cast<Uint32*>(s->pixels) + 320 * 200);
        SDL_FreeSurface(s);
        return px;
    };
    const std::vector<Uint32> one = draw(1), four = draw(4);
    EXPECT_TRUE(one == four);
    // If every pixel equalled the first, the picture would be blank and the comparison above would
    // prove nothing.
    EXPECT_NE(std::count(one.begin(), one.end(), one[0]), long(one.size())) << "something was drawn";
}

}  // namespace
}  // namespace wl
