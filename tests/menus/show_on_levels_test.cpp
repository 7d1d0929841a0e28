#include "menus/show_on_levels.h"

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
        s->fallbackLevel = c.fallback;
        ts.scene->attach(o);
        EXPECT_EQ(o->activeSelf(), c.shown) << c.saved << " " << c.fallback;
    }
}

}  // namespace
}  // namespace wl::test
