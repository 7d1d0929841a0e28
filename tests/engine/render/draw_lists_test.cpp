// The lists a scene keeps of what it draws: who is in them as components are enabled, disabled,
// moved in the tree and removed, the order they are drawn in, and which camera is the main one.
#include "engine/render/draw_lists.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/line.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_overlay.h"
#include "engine/render/sprite.h"
#include "support/test_scene.h"

namespace wl {
namespace {

// Stands for an interface canvas: an overlay from its creation to its removal.
class TestOverlay : public Component, public ScreenOverlay {
    WL_COMPONENT(TestOverlay)
  public:
    int order = 0;
    int drawn = 0;
    int overlayOrder() const override { return order; }
    void drawOverlay(Painter&, int, int) override { ++drawn; }
    void onCreate() override { scene().module<DrawLists>().addOverlay(*this, *this); }
    void onRemove() override { scene().module<DrawLists>().removeOverlay(*this); }
};

class DrawListsTest : public ::testing::Test {
  protected:
    Sprite* sprite(const char* name, SceneObject* parent = nullptr, int order = 0, float z = 0) {
        SceneObject* o = ts.object(name, parent);
        o->setLocalPosition({0, 0, z});
        auto* s = o->add<Sprite>();
        s->sortingOrder = order;
        return s;
    }
    // The drawing order as "object:Type" names.
    std::string order() {
        std::string out;
        for (const DrawItem& it : ts.scene->module<DrawLists>().inDrawOrder()) {
            if (!out.empty()) out += " ";
            out += it.c->object().name() + ":" + it.c->typeName();
        }
        return out;
    }
    test::TestScene ts;
};

TEST_F(DrawListsTest, OrderIsSortingOrderThenFartherFirstThenTreeOrder) {
    Sprite* a = sprite("A");
    sprite("B");
    sprite("D", nullptr, -1);
    Sprite* e = sprite("E", nullptr, 0, 5);  // farther away
    a->object().add<Line>();                 // after A's sprite on the same object
    // Made last but a child of A: tree order puts it before B.
    Sprite* c = sprite("C", &a->object());
    EXPECT_EQ(order(), "D:Sprite E:Sprite A:Sprite A:Line C:Sprite B:Sprite");

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* expect;
    } steps[] = {
        {"disabled", [&] { c->setEnabled(false); }, "D:Sprite E:Sprite A:Sprite A:Line B:Sprite"},
        {"enabled again", [&] { c->setEnabled(true); },
         "D:Sprite E:Sprite A:Sprite A:Line C:Sprite B:Sprite"},
        {"re-parented", [&] { a->object().setParent(ts.scene->findPath("B")); },
         "D:Sprite E:Sprite B:Sprite A:Sprite A:Line C:Sprite"},
        {"sorting order moved", [&] { e->sortingOrder = 1; },
         "D:Sprite B:Sprite A:Sprite A:Line C:Sprite E:Sprite"},
        {"depth moved",
         [&] {
             c->object().setLocalPosition({0, 0, 1});
         },
         "D:Sprite C:Sprite B:Sprite A:Sprite A:Line E:Sprite"},
        {"object deactivated", [&] { a->object().setActive(false); }, "D:Sprite B:Sprite E:Sprite"},
        {"object back", [&] { a->object().setActive(true); },
         "D:Sprite C:Sprite B:Sprite A:Sprite A:Line E:Sprite"},
        {"component removed", [&] { ts.scene->remove(a); }, "D:Sprite C:Sprite B:Sprite A:Line E:Sprite"},
        {"object removed", [&] { ts.scene->remove(ts.scene->findPath("B")); }, "D:Sprite E:Sprite"},
    };
    for (auto& s : steps) {
        s.change();
        ts.frame();  // removals happen at the end of a frame
        EXPECT_EQ(order(), s.expect) << s.what;
    }
}

TEST_F(DrawListsTest, WhatLiesAtOrBelowAnOverlayIsNotTheWorldsToDraw) {
    sprite("World");
    SceneObject* ui = ts.object("Ui");
    ui->add<Sprite>();
    sprite("Icon", ui);
    EXPECT_EQ(order(), "World:Sprite Ui:Sprite Icon:Sprite");
    auto* overlay = ui->add<TestOverlay>();
    EXPECT_EQ(order(), "World:Sprite");
    overlay->setEnabled(false);  // still the overlay's: a hidden canvas hides its content
    EXPECT_EQ(order(), "World:Sprite");
    SceneObject* icon = ts.scene->findPath("Ui/Icon");
    icon->setParent(nullptr);  // moved out from under it
    EXPECT_EQ(order(), "World:Sprite Icon:Sprite");
    ts.scene->remove(overlay);
    ts.frame();
    EXPECT_EQ(order(), "World:Sprite Ui:Sprite Icon:Sprite");
}

TEST_F(DrawListsTest, MainCameraIsTheTaggedOneThenTheFirstInTreeOrder) {
    EXPECT_EQ(mainCamera(*ts.scene), nullptr);
    Camera* first = ts.object("First")->add<Camera>();
    Camera* second = ts.object("Second")->add<Camera>();
    EXPECT_EQ(mainCamera(*ts.scene), first);
    second->object().setTag("MainCamera");
    EXPECT_EQ(mainCamera(*ts.scene), second);
    second->setEnabled(false);
    EXPECT_EQ(mainCamera(*ts.scene), first);
    second->setEnabled(true);
    second->object().setTag("Untagged");
    EXPECT_EQ(mainCamera(*ts.scene), first);
    // Tree order, not the order they were made in.
    first->object().setParent(&second->object());
    EXPECT_EQ(mainCamera(*ts.scene), second);
    second->object().setActive(false);
    EXPECT_EQ(mainCamera(*ts.scene), nullptr);  // the first went with it, below it
}

TEST_F(DrawListsTest, ObjectsKeptAcrossLoadsTakeTheirListsAlong) {
    Sprite* kept = sprite("Kept");
    auto* overlay = kept->object().add<TestOverlay>();
    sprite("Left");
    EXPECT_EQ(order(), "Left:Sprite");
    Scene& persistent = ts.manager->persistent();
    ts.manager->keepAcrossLoads(&kept->object());
    EXPECT_EQ(order(), "Left:Sprite");
    EXPECT_EQ(ts.scene->module<DrawLists>().members(DrawKind::Sprite).size(), 1u);
    ASSERT_TRUE(persistent.findModule<DrawLists>());
    EXPECT_EQ(persistent.module<DrawLists>().members(DrawKind::Sprite).size(), 1u);
    // A new level: the old scene and its lists go, the kept overlay is still drawn over the new one.
    ts.manager->loadNow(2);
    ts.scene = ts.manager->active();
    EXPECT_EQ(order(), "");
    std::string err;
    ASSERT_TRUE(renderToSurface(*ts.scene, 16, 16, &err)) << err;
    EXPECT_EQ(overlay->drawn, 1);
    kept->setEnabled(false);
    EXPECT_TRUE(persistent.module<DrawLists>().members(DrawKind::Sprite).empty());
}

}  // namespace
}  // namespace wl
