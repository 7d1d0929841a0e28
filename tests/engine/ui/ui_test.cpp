// Interface widgets: layout on a scaling canvas, text in three scripts, buttons, sliders, pointer
// events, and the on-screen virtual buttons fed from synthetic SDL events.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fps_counter.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/sdl_input.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/virtual_button.h"
#include "support/test_scene.h"

namespace wl {
namespace {

// Records the operations called on it by name, as a scene's script would be.
class Recorder : public Component {
    WL_COMPONENT(Recorder)
  public:
    std::string log;
    std::vector<float> values;
    void A() { log += "A"; }
    void B() { log += "B"; }
    void C() { log += "C"; }
    void Changed(float v) { values.push_back(v); }
    static void describe(Describer<Recorder>& d) {
        d.method("A", &Recorder::A).method("B", &Recorder::B).method("C", &Recorder::C);
        d.method("Changed", &Recorder::Changed);
    }
};

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ts.services.types.add<Recorder>();
        SceneObject* cam = ts.object("Camera");
        cam->setTag("MainCamera");
        cam->add<Camera>()->background = {0, 0, 0, 1};
        canvasObj = ts.object("Canvas");
        canvas = canvasObj->add<Canvas>();
        canvas->referenceWidth = 200;
        canvas->referenceHeight = 100;
        setUiScreenSize(*ts.scene, 200, 100);
        rec = ts.object("Recorder")->add<Recorder>();
    }
    // A control with its rectangle in reference pixels (origin bottom-left).
    SceneObject* control(const char* name, Vec2 pos, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject* o = ts.object(name, parent ? parent : canvasObj);
        auto* r = o->add<UiRect>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->pivot = {0, 0};
        r->position = pos;
        r->size = size;
        return o;
    }
    // One frame with these touches (positions in pixels, origin bottom-left).
    void touch(std::vector<Touch> t) {
        ts.frame(FrameInput{.touches = std::move(t), .screenWidth = 200, .screenHeight = 100});
    }
    void tap(Vec2 down, Vec2 up) {
        touch({{0, down, Touch::Phase::Began}});
        touch({{0, up, Touch::Phase::Ended}});
        touch({});
    }
    test::TestScene ts;
    SceneObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
    Recorder* rec = nullptr;
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndTheWindowScale) {
    SceneObject* o = ts.object("Corner", canvasObj);
    auto* r = o->add<UiRect>();
    r->anchorMin = r->anchorMax = {1, 0};  // bottom right
    r->pivot = {1, 0};
    r->position = {-10, 10};
    r->size = {40, 20};
    SceneObject* child = ts.object("Fill", o);  // no rectangle: fills its parent
    SceneObject* bar = ts.object("Bar", canvasObj);
    bar->add<UiRect>()->setAnchors({0, 1}, {1, 1});
    bar->get<UiRect>()->pivot = {0.5f, 1};
    bar->get<UiRect>()->size = {-20, 10};  // full width less 20, 10 high, along the top

    struct Case {
        int w, h;
        UiBox corner, top;
    } cases[] = {
        {200, 100, {150, 70, 190, 90}, {10, 0, 190, 10}},
        {400, 200, {300, 140, 380, 180}, {20, 0, 380, 20}},  // twice the size: everything doubles
    };
    for (auto& c : cases) {
        UiBox b, f, t;
        ASSERT_TRUE(canvas->screenRect(*o, c.w, c.h, b));
        ASSERT_TRUE(canvas->screenRect(*child, c.w, c.h, f));
        ASSERT_TRUE(canvas->screenRect(*bar, c.w, c.h, t));
        EXPECT_FLOAT_EQ(b.x0, c.corner.x0) << c.w;
        EXPECT_FLOAT_EQ(b.y0, c.corner.y0) << c.w;
        EXPECT_FLOAT_EQ(b.x1, c.corner.x1) << c.w;
        EXPECT_FLOAT_EQ(b.y1, c.corner.y1) << c.w;
        EXPECT_FLOAT_EQ(f.x0, b.x0);
        EXPECT_FLOAT_EQ(f.y1, b.y1);
        EXPECT_FLOAT_EQ(t.x0, c.top.x0) << c.w;
        EXPECT_FLOAT_EQ(t.x1, c.top.x1) << c.w;
        EXPECT_FLOAT_EQ(t.y1, c.top.y1) << c.w;
    }
    // A wider window with the same height: halfway between fitting width and height.
    EXPECT_NEAR(canvas->scaleFactor(400, 100), std::sqrt(2.0f), 1e-5f);
    // The object's scale shrinks it about its pivot (a pressed button's effect).
    o->setLocalScale({0.5f, 0.5f, 1});
    UiBox b;
    ASSERT_TRUE(canvas->screenRect(*o, 200, 100, b));
    EXPECT_FLOAT_EQ(b.x1, 190);
    EXPECT_FLOAT_EQ(b.y1, 90);
    EXPECT_FLOAT_EQ(b.x0, 170);
    EXPECT_FLOAT_EQ(b.y0, 80);
}

TEST_F(UiTest, TextInAllThreeScriptsHasEveryGlyphAndDraws) {
    FontSet fonts;
    ASSERT_TRUE(fonts.ok()) << "no font with Chinese found";
    const char* texts[] = {"12 (3 个零件)", "81 (2 秒.)",   "观看视频获得奖励",
                           "Счёт: 1 115",   "Score: 1 115", "游戏结束"};
    for (const char* t : texts) {
        auto missing = fonts.missingGlyphs(t);
        EXPECT_TRUE(missing.empty()) << t << " lacks U+" << std::hex
                                     << (missing.empty() ? 0 : uint32_t(missing[0]));
    }
    // A character no font of ours has shows up as missing, so the check can fail.
    EXPECT_FALSE(fonts.missingGlyphs("\xF0\x9F\x82\xA1").empty());

    // Drawn through a canvas: each label puts light pixels into its own rectangle only.
    SceneObject* a = control("Chinese", {0, 60}, {200, 40});
    a->add<TextLabel>()->text = "观看视频获得奖励";
    a->get<TextLabel>()->fontSize = 20;
    SceneObject* b = control("Cyrillic", {0, 0}, {200, 40});
    b->add<TextLabel>()->text = "Привет";
    b->get<TextLabel>()->fontSize = 20;
    SurfacePtr s = renderToSurface(*ts.scene, 200, 100);
    ASSERT_TRUE(s);
    auto lit = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 200; ++x) {
                Uint8 r, g, bl;
                SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &bl);
                n += r > 128;
            }
        return n;
    };
    EXPECT_GT(lit(0, 40), 150);   // top band: the Chinese line
    EXPECT_GT(lit(60, 100), 60);  // bottom band: the Cyrillic line
    EXPECT_EQ(lit(44, 56), 0);    // nothing between them
}

TEST_F(UiTest, ALineTooWideForItsBoxIsDrawnSmallerInsideIt) {
    FontSet fonts;
    ASSERT_TRUE(fonts.ok());
    for (const char* align : {"center", "left", "right"}) {
        SceneObject* o = control("Long", {50, 30}, {100, 40});
        TextLabel* t = o->add<TextLabel>();
        t->text = "Бесплатные монеты";
        t->fontSize = 28;  // about 250 wide at this size
        t->alignment = align;
        SurfacePtr s = renderToSurface(*ts.scene, 200, 100);
        ASSERT_TRUE(s);
        int inside = 0, outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                Uint8 r, g, b;
                SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
                if (r > 128) ++(x >= 49 && x <= 151 ? inside : outside);
            }
        EXPECT_GT(inside, 100) << align;
        EXPECT_EQ(outside, 0) << align;
        ts.scene->remove(o);
        ts.frame();
    }
}

TEST(Utf8Test, DecodesAndFlagsBrokenBytes) {
    EXPECT_EQ(utf8Codepoints("a秒"), (std::vector<char32_t>{'a', 0x79D2}));
    EXPECT_EQ(utf8Codepoints("Ж"), (std::vector<char32_t>{0x416}));
    EXPECT_EQ(utf8Codepoints("\xE7\xA7"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));  // cut short
    EXPECT_EQ(utf8Codepoints("\xFFx"), (std::vector<char32_t>{0xFFFD, 'x'}));
}

TEST_F(UiTest, ClickActionsCanBeReplacedAndRunInOrder) {
    SceneObject* o = control("Ok", {50, 25}, {100, 50});
    auto* btn = o->add<Button>();
    btn->onClick.add(rec, "A");
    btn->onClick.add(rec, "B");
    btn->click();
    EXPECT_EQ(rec->log, "AB");
    // A dialog rewiring its OK button: clear, then add in a new order.
    btn->onClick.clear();
    btn->onClick.add(rec, "C");
    btn->onClick.add(rec, "A");
    rec->log.clear();
    btn->click();
    EXPECT_EQ(rec->log, "CA");
    // An action that rewires the very list it runs from still runs the list as it was.
    btn->onClick.clear();
    btn->onClick.add([&] {
        btn->onClick.clear();
        btn->onClick.add(rec, "C");
    });
    btn->onClick.add(rec, "B");
    rec->log.clear();
    btn->click();
    EXPECT_EQ(rec->log, "B");
    btn->click();
    EXPECT_EQ(rec->log, "BC");
}

TEST_F(UiTest, PointerClicksOnlyWhenReleasedOverTheSameInteractableButton) {
    SceneObject* o = control("Ok", {50, 25}, {100, 50});
    o->add<Image>();
    auto* btn = o->add<Button>();
    btn->onClick.add(rec, "A");
    auto* pe = o->add<PointerEvents>();
    pe->onPointerDown.add(rec, "B");
    pe->onPointerUp.add(rec, "C");

    struct Case {
        const char* what;
        bool interactable;
        Vec2 down, up;
        const char* expect;
    } cases[] = {
        {"tap on it", true, {100, 50}, {102, 52}, "BCA"},  // down, up, then the click
        {"slide off before lifting", true, {100, 50}, {10, 10}, "BC"},
        {"down beside it", true, {10, 10}, {100, 50}, ""},
        {"not interactable", false, {100, 50}, {100, 50}, "BC"},
    };
    for (auto& c : cases) {
        rec->log.clear();
        btn->interactable = c.interactable;
        tap(c.down, c.up);
        EXPECT_EQ(rec->log, c.expect) << c.what;
        EXPECT_FALSE(btn->pressed()) << c.what;
    }
    // While held the button reads as pressed (and is drawn darker).
    btn->interactable = true;
    touch({{3, {100, 50}, Touch::Phase::Began}});
    EXPECT_TRUE(btn->pressed());
    touch({});  // the touch vanished (focus lost): released, no click
    EXPECT_FALSE(btn->pressed());
    EXPECT_EQ(rec->log.find('A'), std::string::npos);
}

TEST_F(UiTest, TopmostControlTakesThePointerAndHiddenPanelsDoNot) {
    SceneObject* under = control("Under", {50, 25}, {100, 50});
    under->add<Button>()->onClick.add(rec, "A");
    SceneObject* dialog = control("Dialog", {0, 0}, {200, 100});
    dialog->add<Image>()->color = {0, 0, 0, 0.5f};  // a backdrop that blocks
    auto* panel = dialog->add<Panel>();
    tap({100, 50}, {100, 50});
    EXPECT_EQ(rec->log, "");
    panel->Hide();
    tap({100, 50}, {100, 50});
    EXPECT_EQ(rec->log, "A");
    // A fully transparent image (a fade at rest) lets clicks through.
    panel->Show();
    dialog->get<Image>()->color.a = 0;
    tap({100, 50}, {100, 50});
    EXPECT_EQ(rec->log, "AA");
}

TEST_F(UiTest, ControlsAddedChangedAndRemovedAfterTheFirstFrameCount) {
    SceneObject* a = control("A", {0, 0}, {100, 100});
    tap({50, 50}, {50, 50});
    EXPECT_EQ(rec->log, "");
    a->add<Button>()->onClick.add(rec, "A");  // on an object the canvas has laid out already
    tap({50, 50}, {50, 50});
    EXPECT_EQ(rec->log, "A");
    SceneObject* b = control("B", {0, 0}, {100, 100});  // on top of it
    b->add<Button>()->onClick.add(rec, "B");
    tap({50, 50}, {50, 50});
    EXPECT_EQ(rec->log, "AB");
    b->get<Button>()->setEnabled(false);  // and without a picture it no longer catches the pointer
    tap({50, 50}, {50, 50});
    EXPECT_EQ(rec->log, "ABA");
    b->get<Button>()->setEnabled(true);
    b->setParent(a);  // now a child of A, still drawn after it
    tap({50, 50}, {50, 50});
    EXPECT_EQ(rec->log, "ABAB");
    ts.scene->remove(b);
    ts.frame();
    tap({50, 50}, {50, 50});
    EXPECT_EQ(rec->log, "ABABA");
}

TEST_F(UiTest, ASpriteInTheInterfaceIsDrawnInItsRectangleAndNotInTheWorld) {
    auto lib = std::make_shared<SpriteLibrary>();
    ASSERT_EQ(lib->addJson(R"({"dot": {"shapes": [{"type": "box", "size": [2, 2], "fill": "#ff0000"}]}})",
                           "t.json"),
              "");
    installSpriteLibrary(ts.services, lib);
    control("Icon", {0, 0}, {50, 50})->add<Sprite>()->sprite = SpriteRef{"dot"};
    auto redAt = [](SDL_Surface* s, int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
        return r == 255 && g == 0 && b == 0;
    };
    SurfacePtr shown = renderToSurface(*ts.scene, 200, 100);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(redAt(shown.get(), 25, 75));    // the bottom-left rectangle
    EXPECT_FALSE(redAt(shown.get(), 100, 50));  // not at the world's origin
    canvas->setEnabled(false);
    SurfacePtr hidden = renderToSurface(*ts.scene, 200, 100);
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(redAt(hidden.get(), 25, 75));
    EXPECT_FALSE(redAt(hidden.get(), 100, 50));
}

TEST_F(UiTest, SliderFiresValueChangedWithTheNewValue) {
    SceneObject* o = control("Zoom", {0, 40}, {200, 20});
    auto* s = o->add<Slider>();
    s->minValue = 9;
    s->maxValue = 25;
    s->setValueWithoutNotify(17);
    s->onValueChanged.add(rec, "Changed");  // no argument given: the slider passes its value
    s->setValue(20);
    s->setValue(20);  // unchanged: no second call
    s->setValue(99);  // clamped
    EXPECT_EQ(rec->values, (std::vector<float>{20, 25}));
    // Dragging: the handle's travel is the track less its radius at each end (8.4 px).
    rec->values.clear();
    float hr = 20 * 0.42f;
    float x = hr + (200 - 2 * hr) * 0.25f;
    touch({{0, {x, 50}, Touch::Phase::Began}});
    ASSERT_EQ(rec->values.size(), 1u);
    EXPECT_NEAR(rec->values[0], 13, 1e-3f);
    touch({{0, {200, 50}, Touch::Phase::Moved}});
    EXPECT_FLOAT_EQ(s->value(), 25);
    touch({{0, {200, 50}, Touch::Phase::Ended}});
    EXPECT_EQ(rec->values.size(), 2u);
}

TEST_F(UiTest, ImageFillAmountShowsPartFromTheLeft) {
    SceneObject* o = control("Cooldown", {0, 0}, {200, 100});
    auto* img = o->add<Image>();
    img->color = {1, 0, 0, 1};
    img->fillAmount = 0.25f;
    SurfacePtr s = renderToSurface(*ts.scene, 200, 100);
    ASSERT_TRUE(s);
    auto red = [&](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
        return r == 255 && g == 0;
    };
    EXPECT_TRUE(red(10, 50));
    EXPECT_TRUE(red(48, 50));
    EXPECT_FALSE(red(53, 50));
    EXPECT_FALSE(red(150, 50));
}

TEST_F(UiTest, StretchedImageKeepsItsOutlineEvenAndCornersRound) {
    auto lib = std::make_shared<SpriteLibrary>();
    ASSERT_EQ(lib->addJson(R"({"frame": {"shapes": [{"type": "roundedBox", "size": [1, 1], "radius": 0.3,
        "fill": "#ff0000", "outline": "#0000ff", "outlineWidth": 0.1}]}})",
                           "t.json"),
              "");
    installSpriteLibrary(ts.services, lib);
    control("Wide", {0, 25}, {200, 50})->add<Image>()->sprite = SpriteRef{"frame"};
    SurfacePtr s = renderToSurface(*ts.scene, 200, 100);
    ASSERT_TRUE(s);
    auto at = [&](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
        return r == 255 ? 'R' : b == 255 ? 'B' : (r == 0 && g == 0 && b == 0) ? '.' : '?';
    };
    // 1.2 units high in 50 pixels: the outline is 4 pixels all round, not stretched sideways.
    EXPECT_EQ(at(2, 50), 'B');
    EXPECT_EQ(at(8, 50), 'R');
    EXPECT_EQ(at(100, 27), 'B');
    EXPECT_EQ(at(100, 33), 'R');
    EXPECT_EQ(at(0, 25), '.');  // the corner is cut round
}

// Synthetic SDL events through the platform input into the virtual buttons.
class VirtualButtonTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        jump = control("Gas", {150, 0}, {50, 50});
        jump->add<Image>();
        jump->add<VirtualButton>()->buttonName = "Jump";
        brake = control("Brake", {0, 0}, {50, 50});
        brake->add<Image>();
        brake->add<VirtualButton>()->buttonName = "Brake";
        sdl.setWindowSize(200, 100, 200, 100);
    }
    void send(SDL_Event e) { sdl.handle(e); }
    void frame() {
        FrameInput in{.screenWidth = 200, .screenHeight = 100};
        sdl.read(in);
        ts.frame(in);
        sdl.endFrame();
    }
    static SDL_Event key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        return e;
    }
    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
        }
        return e;
    }
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    Input& in() { return ts.services.input; }
    SdlInput sdl;
    SceneObject* jump = nullptr;
    SceneObject* brake = nullptr;
};

TEST_F(VirtualButtonTest, MouseHeldOnAButtonHoldsItsName) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 175, 75));  // window y down: the bottom-right button
    frame();
    EXPECT_TRUE(in().held("Jump"));
    EXPECT_TRUE(in().pressed("Jump"));
    EXPECT_FALSE(in().held("Brake"));
    frame();
    EXPECT_TRUE(in().held("Jump"));
    EXPECT_FALSE(in().pressed("Jump"));
    // Sliding onto the other pedal hands over.
    send(mouse(SDL_MOUSEMOTION, 25, 75));
    frame();
    EXPECT_FALSE(in().held("Jump"));
    EXPECT_TRUE(in().held("Brake"));
    EXPECT_TRUE(in().pressed("Brake"));
    send(mouse(SDL_MOUSEBUTTONUP, 25, 75));
    frame();
    EXPECT_FALSE(in().held("Brake"));
    // A click shorter than a frame still presses for one frame.
    send(mouse(SDL_MOUSEBUTTONDOWN, 175, 75));
    send(mouse(SDL_MOUSEBUTTONUP, 175, 75));
    frame();
    EXPECT_TRUE(in().pressed("Jump"));
    frame();
    EXPECT_FALSE(in().held("Jump"));
    // Not interactable: no press.
    jump->get<VirtualButton>()->interactable = false;
    send(mouse(SDL_MOUSEBUTTONDOWN, 175, 75));
    frame();
    EXPECT_FALSE(in().held("Jump"));
    send(mouse(SDL_MOUSEBUTTONUP, 175, 75));
    frame();
}

TEST_F(VirtualButtonTest, SeveralFingersHoldSeveralButtons) {
    send(finger(SDL_FINGERDOWN, 11, 0.9f, 0.8f));
    send(finger(SDL_FINGERDOWN, 12, 0.1f, 0.8f));
    send(finger(SDL_FINGERDOWN, 13, 0.5f, 0.2f));  // on nothing
    frame();
    EXPECT_TRUE(in().held("Jump"));
    EXPECT_TRUE(in().held("Brake"));
    ASSERT_EQ(in().touches().size(), 3u);
    EXPECT_EQ(in().touches()[0].id, 0);
    EXPECT_EQ(in().touches()[2].id, 2);
    EXPECT_FLOAT_EQ(in().touches()[2].position.y, 80);  // origin bottom-left
    send(finger(SDL_FINGERUP, 11, 0.9f, 0.8f));
    frame();
    EXPECT_FALSE(in().held("Jump"));
    EXPECT_TRUE(in().held("Brake"));
    EXPECT_FALSE(in().pressed("Brake"));
    frame();
    EXPECT_EQ(in().touches().size(), 2u);
    // A new finger takes the smallest free id.
    send(finger(SDL_FINGERDOWN, 14, 0.9f, 0.8f));
    frame();
    EXPECT_TRUE(in().pressed("Jump"));
    bool haveZero = false;
    for (auto& t : in().touches()) haveZero = haveZero || (t.id == 0 && t.phase == Touch::Phase::Began);
    EXPECT_TRUE(haveZero);
}

TEST_F(VirtualButtonTest, KeysMapToTheSameNamesAndTheAxis) {
    struct Case {
        SDL_Keycode key;
        const char* name;
        float axis;
    } cases[] = {
        {SDLK_RIGHT, "Jump", 1}, {SDLK_d, "Jump", 1},     {SDLK_LEFT, "Brake", -1},
        {SDLK_a, "Brake", -1},   {SDLK_SPACE, "Boom", 0}, {SDLK_t, "Turn", 0},
        {SDLK_F3, "Debug", 0},  // the debug overlays
    };
    for (auto& c : cases) {
        send(key(c.key, true));
        frame();
        EXPECT_TRUE(in().held(c.name)) << c.name;
        EXPECT_TRUE(in().pressed(c.name)) << c.name;
        EXPECT_FLOAT_EQ(in().axis("Horizontal"), c.axis) << c.name;
        frame();
        EXPECT_FALSE(in().pressed(c.name)) << c.name;
        send(key(c.key, false));
        frame();
        EXPECT_FALSE(in().held(c.name)) << c.name;
    }
    // Both directions at once cancel; Escape is a press of one frame.
    send(key(SDLK_RIGHT, true));
    send(key(SDLK_a, true));
    send(key(SDLK_ESCAPE, true));
    frame();
    EXPECT_FLOAT_EQ(in().axis("Horizontal"), 0);
    EXPECT_TRUE(in().escapePressed());
    frame();
    EXPECT_FALSE(in().escapePressed());
    // A key held through a lost focus is let go.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(focus);
    frame();
    EXPECT_FALSE(in().held("Jump"));
}

TEST_F(VirtualButtonTest, GamepadTriggersAndFaceButtonsFeedTheSameNames) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    e.caxis.value = 30000;
    send(e);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    send(b);
    frame();
    EXPECT_TRUE(in().held("Jump"));
    EXPECT_TRUE(in().pressed("Boom"));
    e.caxis.value = 0;
    send(e);
    frame();
    EXPECT_FALSE(in().held("Jump"));
    EXPECT_TRUE(in().held("Boom"));
}

TEST(FpsCounterTest, AveragesOverHalfSecondWindowsWithOneDecimal) {
    // Frame times that add up exactly in binary, so the windows close where the test says.
    FpsCounter f;
    EXPECT_EQ(f.text(), "FPS: 0.0");
    for (int i = 0; i < 31; ++i) f.frame(1.0 / 64);
    EXPECT_FALSE(f.ready());
    f.frame(1.0 / 64);
    EXPECT_EQ(f.text(), "FPS: 64.0");
    for (int i = 0; i < 3; ++i) f.frame(1.0 / 8);
    EXPECT_EQ(f.text(), "FPS: 64.0");  // held until the window closes
    f.frame(1.0 / 8);
    EXPECT_EQ(f.text(), "FPS: 8.0");
    // One long frame and many short ones in a window average to their count over its length.
    f.frame(0.25);
    for (int i = 0; i < 7; ++i) f.frame(1.0 / 32);
    EXPECT_EQ(f.text(), "FPS: 8.0");
    f.frame(1.0 / 32);
    EXPECT_EQ(f.text(), "FPS: 18.0");  // 9 frames in half a second
    // Uneven rates keep one decimal: 7 frames in 0.5625 s.
    for (int i = 0; i < 6; ++i) f.frame(1.0 / 16);
    f.frame(0.1875);
    EXPECT_EQ(f.text(), "FPS: 12.4");
}

// A scene is laid out again only when it changes: cameras and canvases that join later, or whose
// object wakes up, still get the screen size of the frame, and a new size reaches them all.
TEST(FrameFeedTest, CamerasAndCanvasesThatComeLaterGetTheFramesScreenSize) {
    test::TestScene ts;
    Canvas* first = ts.object("First")->add<Canvas>();
    const FrameInput small{.screenWidth = 640, .screenHeight = 480};
    ts.frame(small);
    EXPECT_EQ(first->screenWidth, 640);

    SceneObject* later = ts.object("Later");
    Camera* cam = later->add<Camera>();
    Canvas* canvas = later->add<Canvas>();
    SceneObject* asleep = ts.object("Asleep");
    asleep->setActive(false);
    Canvas* hidden = asleep->add<Canvas>();
    ts.frame(small);
    EXPECT_EQ(cam->viewportWidth, 640);
    EXPECT_EQ(cam->viewportHeight, 480);
    EXPECT_EQ(canvas->screenWidth, 640);
    EXPECT_EQ(canvas->screenHeight, 480);

    asleep->setActive(true);
    ts.frame(small);
    EXPECT_EQ(hidden->screenWidth, 640);

    ts.frame(FrameInput{.screenWidth = 800, .screenHeight = 600});
    for (Canvas* c : {first, canvas, hidden}) EXPECT_EQ(c->screenHeight, 600);
    EXPECT_EQ(cam->viewportWidth, 800);
}

}  // namespace
}  // namespace wl
