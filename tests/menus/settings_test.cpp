/*
 * Tests the settings controls: two sliders, the sound and blood switches, the accessibility
 * options and the Escape key. Except for Escape, the pattern is to put saved values in the store
 * or leave it empty, build the control, run a frame so it takes them up, and compare what it shows
 * with what it saves. SettingsRig builds the slider panel; the other tests build their objects in
 * place. Changes made through a control are checked without another frame, so they must act at
 * once. The Escape test instead sends one key press per frame and watches which layer closes.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "menus/accessibility_options.h"
#include "menus/blood_btn.h"
#include "menus/escape_key.h"
#include "engine/ui/escape_layer.h"
#include "menus/game_settings.h"
#include "menus/sound_options.h"
#include "run/game_controller.h"
#include "run/pref_keys.h"
#include "support/test_scene.h"

namespace wl::test {
namespace {

// cam and slow stay null until panel() has run.
struct SettingsRig {
    SettingsRig() : ts(1) {}
    // Ranges and listeners are in place before the panel is attached, so the first values shown
    // already meet the real limits. The listeners are bound by method name, and each test adds
    // GameSettings to services.types before calling this.
    GameSettings* panel() {
        SceneObject* o = ts.scene->createDetached("Settings");
        auto* gs = o->add<GameSettings>();
        // Looping over the addresses of the two members lets one body create both sliders and
        // store the pointers.
        for (Slider** s : {&cam, &slow}) {
            SceneObject* so = ts.scene->createDetached("Slider");
            so->setParent(o, false);
            *s = so->add<Slider>();
        }
        cam->minValue = 9, cam->maxValue = 25;
        slow->minValue = 1, slow->maxValue = 1.95f;
        gs->_sliderCam = cam;
        gs->_sliderSlowMo = slow;
        cam->onValueChanged.add(gs, "ChangeCamZoom");
        slow->onValueChanged.add(gs, "ChangeSlowMo");
        ts.scene->attach(o);
        ts.frame();
        return gs;
    }
    TestScene ts;
    Slider *cam = nullptr, *slow = nullptr;
};

TEST(GameSettings, AFreshStoreGetsTheDefaultsAndEachSliderSavesAsItMoves) {
    SettingsRig r;
    r.ts.services.types.add<GameSettings>();
    GameSettings* gs = r.panel();
    // The fallback -1 lies outside both slider ranges, so a default that was never saved cannot
    // pass.
    EXPECT_EQ(r.ts.services.prefs->find(keys::sliderCam).value_or(-1.0f), 17.0f);
    EXPECT_EQ(r.ts.services.prefs->find(keys::sliderSlowMo).value_or(-1.0f), 1.7f);
    EXPECT_EQ(r.cam->value(), 17.0f);
    EXPECT_EQ(r.slow->value(), 1.7f);
    // Moving the slider calls ChangeCamZoom through onValueChanged, which updates the panel and
    // the store together.
    r.cam->setValue(20);
    EXPECT_EQ(gs->_camZoom, 20.0f);
    EXPECT_EQ(r.ts.services.prefs->find(keys::sliderCam).value_or(-1.0f), 20.0f);
    r.slow->setValue(1.2f);
    EXPECT_EQ(r.ts.services.prefs->find(keys::sliderSlowMo).value_or(-1.0f), 1.2f);
    // Dragged past either end, the slider keeps to its range.
    r.slow->setValue(3);
    EXPECT_EQ(r.ts.services.prefs->find(keys::sliderSlowMo).value_or(-1.0f), 1.95f);
}

TEST(GameSettings, SavedValuesAreShownWithoutBeingWrittenBack) {
    SettingsRig r;
    r.ts.services.types.add<GameSettings>();
    // Both values differ from the defaults 17 and 1.7, so a panel that ignored the store would
    // fail.
    r.ts.services.prefs->set(keys::sliderCam, 12.0f);
    r.ts.services.prefs->set(keys::sliderSlowMo, 1.5f);
    GameSettings* gs = r.panel();
    EXPECT_EQ(gs->_camZoom, 12.0f);
    EXPECT_EQ(r.cam->value(), 12.0f);
    EXPECT_EQ(r.slow->value(), 1.5f);
}

TEST(GameSettings, SavedValuesOutsideTheRangesComeBackInside) {
    // A finite value goes to the nearer end, 40 to 25 and -5 to 9, and inf goes to the upper end.
    // nan has no nearer end, so the camera falls back to its default of 17.
    struct Case {
        const char *cam, *slow;
        float camShown, slowShown;
    } cases[] = {{"40", "3", 25, 1.95f}, {"-5", "-1", 9, 1}, {"nan", "inf", 17, 1.95f}};
    for (const Case& c : cases) {
        // A new rig for each case keeps saved values from carrying over.
        SettingsRig r;
        r.ts.services.types.add<GameSettings>();
        EXPECT_EQ(r.ts.services.prefs->setEntry({"sliderCam", "float", c.cam}), "");
        r.ts.services.prefs->setEntry({"sliderSlowMo", "float", c.slow});
        GameSettings* gs = r.panel();
        EXPECT_EQ(gs->_camZoom, c.camShown) << c.cam;
        EXPECT_EQ(r.cam->value(), c.camShown) << c.cam;
        EXPECT_EQ(r.slow->value(), c.slowShown) << c.slow;
        // Slow motion never stops time: 2 minus the strength stays above 0.
        EXPECT_GT(2 - gs->_slowMo, 0.0f);
    }
}

TEST(SoundOptions, EachPressFlipsTheSoundThePictureAndTheSave) {
    TestScene ts(1);
    SceneObject* o = ts.scene->createDetached("Sound");
    auto* so = o->add<SoundOptions>();
    so->img = o->add<Image>();
    so->_spOn = SpriteRef{"icon/soundOn"};
    so->_spOff = SpriteRef{"icon/soundOff"};
    ts.scene->attach(o);
    ts.frame();
    // Nothing was saved, so the sound starts switched on.
    EXPECT_EQ(so->img->sprite.name, "icon/soundOn");
    EXPECT_EQ(ts.services.audio.masterVolume, 1.0f);
    so->ChangeSound();
    EXPECT_EQ(so->img->sprite.name, "icon/soundOff");
    EXPECT_EQ(ts.services.audio.masterVolume, 0.0f);
    // The saved flag runs opposite to the volume: 1 is stored when the sound is off and 0 when it
    // is on.
    EXPECT_EQ(ts.services.prefs->find(keys::sound).value_or(-1), 1);
    so->ChangeSound();
    EXPECT_EQ(so->img->sprite.name, "icon/soundOn");
    EXPECT_EQ(ts.services.audio.masterVolume, 1.0f);
    EXPECT_EQ(ts.services.prefs->find(keys::sound).value_or(-1), 0);
}

TEST(BloodBtn, TheSavedChoiceShowsAndAPressActsAtOnce) {
    // A saved choice wins over the scene's value, as in the first two cases; the scene's value
    // decides only when nothing is saved.
    struct Case {
        int saved;  // -1 none
        bool sceneValue, shown;
    } cases[] = {{0, true, false}, {1, false, true}, {-1, false, false}, {-1, true, true}};
    for (const Case& c : cases) {
        TestScene ts(2);
        if (c.saved >= 0) ts.services.prefs->set(keys::blood, c.saved);
        auto* gc = ts.object("GameManager")->add<GameController>();
        SceneObject* o = ts.scene->createDetached("Blood");
        TextLabel* label = ts.scene->createDetached("Label")->add<TextLabel>();
        label->object().setParent(o, false);
        auto* b = o->add<BloodBtn>();
        // In this component slowMo carries the blood choice, and ChangeSlowMo below flips it.
        b->slowMo = c.sceneValue;
        ts.scene->attach(o);
        ts.frame();
        EXPECT_EQ(label->text, c.shown ? "on" : "off") << c.saved;
        EXPECT_EQ(gc->onBlood, c.shown) << c.saved;
        b->ChangeSlowMo();
        EXPECT_EQ(label->text, c.shown ? "off" : "on");
        // One press has to change the label, the controller and the store together, with no frame
        // in between.
        EXPECT_EQ(gc->onBlood, !c.shown);
        EXPECT_EQ(ts.services.prefs->find(keys::blood).value_or(-1), c.shown ? 0 : 1);
    }
}

TEST(AccessibilityOptions, TextSizeScalesEveryLabelFromItsOwnSizeAndIsSaved) {
    TestScene ts(1);
    ts.services.prefs->set(keys::textSize, 1);
    TextLabel* a = ts.object("A")->add<TextLabel>();
    a->fontSize = 20;
    SceneObject* hidden = ts.object("Hidden");
    TextLabel* b = ts.object("B", hidden)->add<TextLabel>();
    b->fontSize = 40;
    // A label on an inactive object must be scaled as well, or it would have the wrong size when
    // shown later.
    hidden->setActive(false);
    auto* opt = ts.object("Options")->add<AccessibilityOptions>();
    ts.frame();
    // The saved step 1 scales by 1.15, so 20 becomes 23 and 40 becomes 46. The next step is 1.3 of
    // the original size, giving 26; applied to the 23 it would give 29.9.
    EXPECT_FLOAT_EQ(a->fontSize, 23);
    EXPECT_FLOAT_EQ(b->fontSize, 46);
    opt->NextTextSize();
    EXPECT_FLOAT_EQ(a->fontSize, 26);
    opt->NextTextSize();  // back round to normal, not compounding
    EXPECT_FLOAT_EQ(a->fontSize, 20);
    EXPECT_EQ(ts.services.prefs->find(keys::textSize).value_or(-1), 0);
    EXPECT_FALSE(opt->reducedFlashing);
    EXPECT_EQ(opt->flashAmount(), 1.0f);
    opt->ToggleReducedFlashing();
    EXPECT_EQ(ts.services.prefs->find(keys::reducedFlashing).value_or(-1), 1);
    EXPECT_LT(opt->flashAmount(), 0.5f);
}

TEST(EscapeKey, ClosesTheTopmostLayerFirstAndRunsTheScenesOwnActionWhenNoneIsOpen) {
    TestScene ts(2);
    // The scene is a parameter because one layer has to live in the persistent scene.
    auto layer = [&](const char* name, int priority, Scene& in) {
        SceneObject* o = in.createObject(name);
        o->add<EscapeLayer>()->priority = priority;
        return o;
    };
    SceneObject* pause = layer("Pause", 10, *ts.scene);
    SceneObject* dialog = layer("Dialog", 20, *ts.scene);
    // Ad has the same priority as Dialog, so the number alone cannot decide which closes first.
    SceneObject* ad = layer("Ad", 20, ts.manager->persistent());
    auto* key = ts.object("Escape")->add<EscapeKey>();
    int opened = 0;
    key->whenNothingOpen.add([&] { ++opened; });
    ts.frame();
    // Each press is a single frame with the key down, and it may close one layer at most.
    auto press = [&] { ts.frame(FrameInput{.escape = true}); };
    press();
    EXPECT_FALSE(ad->activeSelf());  // kept across loads, on top of the scene
    EXPECT_TRUE(dialog->activeSelf());
    press();
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(pause->activeSelf());
    press();
    EXPECT_FALSE(pause->activeSelf());
    // The press that closes the last layer must not also run the scene's own action; that takes a
    // further press.
    EXPECT_EQ(opened, 0);
    press();
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace wl::test
