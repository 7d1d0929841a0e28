/*
 * Checks two components that keep or hide their object by a saved number: ShowOnLevels looks for
 * the current level in a list, and ShowWhenWorn compares the worn skin with its card. Each case
 * saves first, sets the fields on a detached object and then attaches it. No frame runs before
 * activeSelf is read, so the choice has to be made while attaching.
 */
#include "menus/show_on_levels.h"
#include "menus/show_when_worn.h"

#include <gtest/gtest.h>

#include "support/test_scene.h"
#include "run/pref_keys.h"

namespace wl::test {
namespace {

TEST(ShowOnLevels, OnlyTheListedLevelsKeepTheObject) {
    struct Case {
        int saved;  // -1: none saved
        int fallback;
        bool shown;
    } cases[] = {{1, 0, true}, {3, 0, true}, {0, 0, false}, {2, 0, false}, {-1, 0, false}, {-1, 3, true}};
    for (const Case& c : cases) {
        TestScene ts;
        if (c.saved >= 0) ts.services.prefs->set(keys::curLevel, c.saved);
        SceneObject* o = ts.scene->createDetached("Builder");
        auto* s = o->add<ShowOnLevels>();
        s->levels = {1, 3};
        // The fallback replaces only a missing save: with none saved, 3 is in the list and shows
        // the object, while 0 does not.
        s->fallbackLevel = c.fallback;
        ts.scene->attach(o);
        EXPECT_EQ(o->activeSelf(), c.shown) << c.saved << " " << c.fallback;
    }
}

}  // namespace
}  // namespace wl::test

namespace wl::test {
namespace {

TEST(ShowWhenWorn, OnlyTheWornSkinsCardKeepsItsMark) {
    struct Case {
        int saved;  // -1: none saved (the plain look)
        int card;
        bool shown;
    } cases[] = {{3, 3, true}, {3, 0, false}, {0, 0, true}, {-1, 0, true}, {-1, 2, false}, {5, 4, false}};
    for (const Case& c : cases) {
        TestScene ts;
        // With no entry the worn skin counts as 0, so card 0 keeps its mark and card 2 loses it.
        if (c.saved >= 0) ts.services.prefs->set(keys::skin, c.saved);
        SceneObject* o = ts.scene->createDetached("Worn");
        o->add<ShowWhenWorn>()->skin = c.card;
        ts.scene->attach(o);
        EXPECT_EQ(o->activeSelf(), c.shown) << c.saved << " " << c.card;
    }
}

}  // namespace
}  // namespace wl::test
