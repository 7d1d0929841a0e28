/*
 * Checks how the level, the vehicle and the rider's pose are chosen, spawned, saved and restored.
 * The fixture registers three levels and three vehicles as code templates, then attaches an object
 * with both managers, which spawn their choices during the attach. Tests put saved values in the
 * store before that step and afterwards compare three things: the recorded spawn calls, the pose
 * shown on the current vehicle and the saved indices. Some tests add a game manager rig to drive
 * the same steps through its pose buttons. Replaced vehicles stay in the scene until the frame
 * ends, so counts of what is left are taken after a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/level_manager.h"
#include "run/player_pose.h"
#include "run/run_fixture.h"
#include "run/transport_manager.h"
#include "run/pref_keys.h"

namespace wl::test {
namespace {

class SelectionTest : public ::testing::Test {
  protected:
    SelectionTest() {
        // Has to be set before build(), because the managers spawn as soon as their object is
        // attached.
        ts.services.spawner = &templates;
        for (int i = 0; i < 3; ++i) {
            levels.push_back(templates.add("level" + std::to_string(i),
                                           [](Scene&, SceneObject& root) { root.setLocalRotation(5); }));
            // A vehicle laid out around the origin, turned by its own 15 degrees, with three rider poses.
            vehicles.push_back(templates.add("vehicle" + std::to_string(i), [](Scene& s, SceneObject& root) {
                // The spawner sets a rotation only when it is given one, so this turn survives on
                // the spawned car and the first-launch test can read it back.
                root.setLocalRotation(15);
                auto* pose = root.add<PlayerPose>();
                // The order of the names sets the indices: 0, 1 and 2.
                for (const char* name : {"Seated", "Standing", "Hanging"})
                    pose->_pose.push_back(child(s, root, name));
            }));
        }
    }
    // The managers as the level scene carries them; `configure` sets their scene values.
    void build(int sceneLevel = 0, int scenePlayer = 0, bool withLevels = true, bool withVehicles = true) {
        // Built detached so that the indices and template lists are in place before any start hook
        // reads them. The level manager is added first, and the tests expect the level as the
        // first spawn call and the vehicle as the second.
        SceneObject* o = ts.scene->createDetached("Managers");
        lm = o->add<LevelManager>();
        tm = o->add<TransportManager>();
        lm->curLevel = sceneLevel;
        tm->curPlayer = scenePlayer;
        if (withLevels) lm->levels = levels;
        if (withVehicles) tm->transport = vehicles;
        ts.scene->attach(o);
    }
    // Index of the only pose shown on a vehicle, -1 if none or several.
    static int shownPose(SceneObject* car) {
        // A null car or one without the pose component counts as no pose shown.
        auto* pose = car ? car->get<PlayerPose>() : nullptr;
        if (!pose) return -1;
        int shown = -1;
        for (size_t i = 0; i < pose->_pose.size(); ++i)
            if (pose->_pose[i]->activeSelf()) {
                // A second visible pose gives -1, so a step that shows the new pose but forgets to
                // hide the old one fails the test.
                if (shown >= 0) return -1;
                shown = int(i);
            }
        return shown;
    }
    // A key that was never saved reads as -99, which no test expects, so it cannot pass for a real
    // index.
    int savedInt(const IntKey& key) { return ts.services.prefs->find(key).value_or(-99); }

    TestScene ts;
    CodeTemplates templates;
    std::vector<TemplateRef> levels, vehicles;
    LevelManager* lm = nullptr;
    TransportManager* tm = nullptr;
};

TEST_F(SelectionTest, FirstLaunchBuildsTheSceneValuesAndSavesThem) {
    GameManagerRig rig(*ts.scene);
    build(1, 2);
    // No frame has run yet: both spawns happened inside build().
    ASSERT_EQ(templates.calls.size(), 2u);
    EXPECT_EQ(templates.calls[0].path, "level1");
    EXPECT_EQ(templates.calls[1].path, "vehicle2");
    for (auto& c : templates.calls) {
        // At the origin, turned as the template itself is.
        ASSERT_TRUE(c.position.has_value());
        // The position is passed explicitly even though it is zero, while the rotation is left out
        // so that the template keeps its own.
        EXPECT_EQ(*c.position, (Vec3{0, 0, 0}));
        EXPECT_FALSE(c.rotation.has_value());
    }
    EXPECT_FLOAT_EQ(tm->curCar->rotation(), 15.0f);
    EXPECT_EQ(lm->_level.get(), templates.calls[0].result);
    EXPECT_EQ(savedInt(keys::curLevel), 1);
    EXPECT_EQ(savedInt(keys::curPlayer), 2);
    EXPECT_EQ(savedInt(keys::curPose), 0);
    EXPECT_EQ(shownPose(tm->curCar.get()), 0);

    // The game manager picks up the managers' indices during a frame, not at the moment they
    // change.
    ts.frame();
    EXPECT_EQ(rig.gm->curLevel, 1);
    EXPECT_EQ(rig.gm->curTransport, 2);
    tm->curPlayer = 0;
    ts.frame();
    EXPECT_EQ(rig.gm->curTransport, 0);  // followed every frame
}

// Level and vehicle come from the store, here 2 and 1 against scene values of 0. The saved pose 2
// is not restored but overwritten with 0.
TEST_F(SelectionTest, SavedChoicesWinOverTheSceneValuesAndANewVehicleStartsInPoseZero) {
    ts.services.prefs->set(keys::curLevel, 2);
    ts.services.prefs->set(keys::curPlayer, 1);
    ts.services.prefs->set(keys::curPose, 2);
    build(0, 0);
    EXPECT_EQ(templates.calls.at(0).path, "level2");
    EXPECT_EQ(templates.calls.at(1).path, "vehicle1");
    EXPECT_EQ(lm->curLevel, 2);
    EXPECT_EQ(tm->curPlayer, 1);
    EXPECT_EQ(shownPose(tm->curCar.get()), 0);
    EXPECT_EQ(savedInt(keys::curPose), 0);
}

TEST_F(SelectionTest, SavedIndicesOutsideTheTemplatesAreClampedWithALogLine) {
    // The saved values that go in, the templates that must be spawned, and the indices that must
    // be in the store afterwards.
    struct Case {
        int savedLevel, savedPlayer;
        const char *level, *vehicle;
        int storedLevel, storedPlayer;
    };
    // With three templates the valid range is 0 to 2. In the first case 3 lies one past the end
    // and 9 far beyond, and both become 2; in the second, -1 and -4 become 0.
    const Case cases[] = {{3, 9, "level2", "vehicle2", 2, 2}, {-1, -4, "level0", "vehicle0", 0, 0}};
    for (const Case& c : cases) {
        // Each case gets its own scene, store and spawner, so corrected values and spawn calls
        // from one case do not reach the next.
        TestScene t;
        CodeTemplates tpl;
        t.services.spawner = &tpl;
        std::vector<TemplateRef> lv, vh;
        for (int i = 0; i < 3; ++i) {
            lv.push_back(tpl.add("level" + std::to_string(i), [](Scene&, SceneObject&) {}));
            vh.push_back(tpl.add("vehicle" + std::to_string(i), [](Scene&, SceneObject&) {}));
        }
        t.services.prefs->set(keys::curLevel, c.savedLevel);
        t.services.prefs->set(keys::curPlayer, c.savedPlayer);
        SceneObject* o = t.scene->createDetached("Managers");
        o->add<LevelManager>()->levels = lv;
        auto* transport = o->add<TransportManager>();
        transport->transport = vh;
        t.scene->attach(o);
        ASSERT_EQ(tpl.calls.size(), 2u);
        EXPECT_EQ(tpl.calls[0].path, c.level);
        EXPECT_EQ(tpl.calls[1].path, c.vehicle);
        // The corrected index is written back, so the next start finds a valid one.
        EXPECT_EQ(t.services.prefs->get(keys::curLevel), c.storedLevel);
        EXPECT_EQ(t.services.prefs->get(keys::curPlayer), c.storedPlayer);
        EXPECT_EQ(transport->curPlayer, c.storedPlayer);
        // The log line must name the key and the value as it was saved, not the corrected one.
        EXPECT_TRUE(t.services.log.contains("\"curLevel\" " + std::to_string(c.savedLevel)));
        EXPECT_TRUE(t.services.log.contains("\"curPlayer\" " + std::to_string(c.savedPlayer)));
    }
}

TEST_F(SelectionTest, EmptyTemplateListsSpawnNothing) {
    ts.services.prefs->set(keys::curLevel, 4);
    build(0, 0, false, false);
    EXPECT_TRUE(templates.calls.empty());
    EXPECT_FALSE(lm->_level);
    EXPECT_FALSE(tm->curCar);
    EXPECT_EQ(savedInt(keys::curLevel), 4);  // nothing was built, so the choice is kept
    EXPECT_TRUE(ts.services.log.contains("level list is empty"));
    EXPECT_TRUE(ts.services.log.contains("vehicle list is empty"));
    // A frame must also pass without trouble when there is no level and no car.
    ts.frame();
}

TEST_F(SelectionTest, PoseStepsCycleBothWaysAndAreSaved) {
    build();
    PlayerPose* pose = tm->curCar->get<PlayerPose>();
    // Starting on the last pose makes the very first NextPose wrap round, from 2 to 0.
    pose->curPose = 2;
    pose->ShowPose(2);
    struct Step {
        bool next;
        int expected;
    };
    // Starting at 2: next wraps to 0, back wraps to 2, two more steps back give 1 and 0, and two
    // steps forward give 1 and 2. Both ends are crossed, one in each direction.
    const Step steps[] = {{true, 0}, {false, 2}, {false, 1}, {false, 0}, {true, 1}, {true, 2}};
    for (const Step& s : steps) {
        if (s.next)
            pose->NextPose();
        else
            pose->BackPose();
        EXPECT_EQ(pose->curPose, s.expected);
        EXPECT_EQ(shownPose(tm->curCar.get()), s.expected);
        EXPECT_EQ(savedInt(keys::curPose), s.expected);
    }
}

TEST_F(SelectionTest, PoseComponentShowsTheSavedPoseWhenItBecomesActive) {
    build();
    SceneObject* car = tm->curCar.get();
    // The saved pose changes while the car is inactive, so showing pose 1 afterwards proves that
    // the store is read again on activation.
    car->setActive(false);
    ts.services.prefs->set(keys::curPose, 1);
    car->setActive(true);
    EXPECT_EQ(shownPose(car), 1);
}

TEST_F(SelectionTest, GameManagerPoseButtonsRespawnTheVehicleAndStepThePoseOnTheNewOne) {
    ts.services.prefs->set(keys::curPlayer, 1);
    GameManagerRig rig(*ts.scene);
    build();
    ts.frame();
    // These raw pointers stay usable after the respawn because removal waits for the end of the
    // frame. They must not be used after the next ts.frame().
    SceneObject* old = tm->curCar.get();
    PlayerPose* oldPose = old->get<PlayerPose>();

    rig.gm->NextPose();
    SceneObject* fresh = tm->curCar.get();
    ASSERT_NE(fresh, old);
    EXPECT_EQ(templates.calls.back().path, "vehicle1");  // the saved vehicle
    EXPECT_TRUE(old->removing());                        // still there until the end of the frame...
    EXPECT_EQ(oldPose->curPose, 0);                      // ...and untouched
    // The button replaces the vehicle and then steps from the saved pose 0 to 1 on the new one.
    EXPECT_EQ(shownPose(fresh), 1);
    EXPECT_EQ(savedInt(keys::curPose), 1);

    // A second press in the same frame steps from the newest vehicle again.
    rig.gm->NextPose();
    // The pose carries on from 1 to 2 although the vehicle was replaced again in between.
    EXPECT_EQ(shownPose(tm->curCar.get()), 2);
    ts.frame();
    // Three vehicles were spawned by now; after the frame just the newest is left.
    EXPECT_EQ(ts.scene->findAll<PlayerPose>().size(), 1u);

    rig.gm->BackPose();
    EXPECT_EQ(shownPose(tm->curCar.get()), 1);
    rig.gm->BackPose();
    rig.gm->BackPose();
    // Two presses from pose 1 go to 0 and then wrap to 2.
    EXPECT_EQ(shownPose(tm->curCar.get()), 2);
    EXPECT_EQ(savedInt(keys::curPose), 2);
    EXPECT_EQ(savedInt(keys::curPlayer), 1);
}

TEST_F(SelectionTest, ChoosingAnotherVehicleResetsThePose) {
    build();
    tm->curCar->get<PlayerPose>()->ShowPose(2);
    // ShowPose also saves the index, which gives AddCar below a value other than zero to reset.
    ASSERT_EQ(savedInt(keys::curPose), 2);
    tm->AddCar(1);
    EXPECT_EQ(templates.calls.back().path, "vehicle1");
    EXPECT_EQ(*templates.calls.back().position, (Vec3{0, 0, 0}));
    EXPECT_EQ(shownPose(tm->curCar.get()), 0);
    EXPECT_EQ(tm->curPlayer, 1);
    EXPECT_EQ(savedInt(keys::curPlayer), 1);
    EXPECT_EQ(savedInt(keys::curPose), 0);
    ts.frame();
    EXPECT_EQ(ts.scene->findAll<PlayerPose>().size(), 1u);
}

TEST_F(SelectionTest, RespawningTheSameVehicleKeepsThePose) {
    build();
    tm->curCar->get<PlayerPose>()->ShowPose(2);
    // Unlike AddCar, AddCarPose leaves the saved pose alone, so the new vehicle comes up in pose
    // 2, even when the index names another vehicle as in the next call.
    tm->AddCarPose(0);
    EXPECT_EQ(shownPose(tm->curCar.get()), 2);
    tm->AddCarPose(1);
    EXPECT_EQ(shownPose(tm->curCar.get()), 2);
    EXPECT_EQ(savedInt(keys::curPlayer), 1);
    EXPECT_EQ(tm->curPlayer, 0);  // only the saved index follows
}

TEST_F(SelectionTest, OutOfRangePoseIsClampedAndAnEmptyPoseListIsHarmless) {
    build();
    PlayerPose* pose = tm->curCar->get<PlayerPose>();
    // Three poses make 2 the last valid index, so 7 becomes 2, and the store gets the corrected
    // value too.
    pose->ShowPose(7);
    EXPECT_EQ(shownPose(tm->curCar.get()), 2);
    EXPECT_EQ(savedInt(keys::curPose), 2);

    // A pose component without poses. Stepping either way has no index to move to and must end in
    // a log line instead of an access to the list.
    SceneObject* bare = ts.scene->createDetached("Bare");
    auto* empty = bare->add<PlayerPose>();
    ts.scene->attach(bare);
    empty->NextPose();
    empty->BackPose();
    EXPECT_TRUE(ts.services.log.contains("pose list is empty"));
}

}  // namespace
}  // namespace wl::test
