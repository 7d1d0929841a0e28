// The run core's components as a scene file sets them up: a value written in the file reaches what
// the component does, and a name the component does not offer is refused with its place.
#include "run/run_types.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/content_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_types.h"
#include "run/game_controller.h"
#include "run/i_game_manager.h"
#include "run/pref_keys.h"
#include "run/sound_manager.h"
#include "support/test_scene.h"

namespace wl::test {
namespace {

// Loads scene text through the real content loader into a test scene. The members are public
// because the check functions in the table below are free lambdas that use them.
class RunTypesTest : public ::testing::Test {
  public:
    void SetUp() override {
        TypeRegistry& types = ts.services.types;
        // Scene text names its component types as strings, so these registrations have to come
        // before the first load.
        registerRenderTypes(types);
        registerUiTypes(types);
        registerAudioTypes(types);
        registerRunTypes(types);
        loader = std::make_unique<ContentLoader>(ts.services, WRECKLINE_SOURCE_DATA);
    }
    // The error of loading a scene file with these top-level objects ("" when it loads).
    std::string load(const std::string& objects) {
        return loader->loadSceneText(*ts.scene, "{ \"objects\": [\n" + objects + "\n] }", "binding.json");
    }
    template <class T>
    T& the() {
        T* t = ts.scene->find<T>();
        EXPECT_TRUE(t);
        return *t;
    }

    // Declared before the loader, which is given its services, so it is destroyed after it.
    TestScene ts;
    std::unique_ptr<ContentLoader> loader;
};

// One row of the table: a label for failures, the scene objects as text, and a check that runs
// after the scene has loaded and one frame has passed.
struct Binding {
    const char* what;
    const char* objects;
    std::function<void(RunTypesTest&, TestScene&)> check;
};

// A car far to the right of a camera at the origin, for the followers.
constexpr const char* kCarAt20 = R"({ "name": "Car", "position": [20, 4, 0] },)";

// The car moves on from 20 to 26: where the camera is a frame later.
std::function<void(RunTypesTest&, TestScene&)> cameraAfterTheCarMovesTo26(float x) {
    // x is captured by value because the returned function outlives this call. With damping of
    // 0.0001 the camera has practically arrived after one frame, so x is the car's 26 plus the
    // look-ahead: 26 + 0 = 26, or 26 + 4 = 30.
    return [x](RunTypesTest&, TestScene& ts) {
        ts.scene->findPath("Car")->setPosition({26, 4, 0});
        ts.frame();
        EXPECT_NEAR(ts.scene->findPath("Cam")->position().x, x, 1e-3);
    };
}

// Each row is loaded after the car's text and with the same saved total and blood switch, so a row
// can rely on them without setting them up. Its text must therefore continue an object list that
// already has one entry.
const Binding kBindings[] = {
    {"a main-menu game manager never slows time",
     R"({ "name": "GM", "components": [ { "type": "IGameManager", "isMainMenu": true }, { "type": "GameController" } ] })",
     [](RunTypesTest& t, TestScene& ts) {
         t.the<IGameManager>().PlaySlowMo();
         ts.frame();
         EXPECT_FLOAT_EQ(ts.services.time.timeScale, 1.0f);
     }},
    {"a level's game manager does",
     R"({ "name": "GM", "components": [ { "type": "IGameManager", "isMainMenu": false }, { "type": "GameController" } ] })",
     [](RunTypesTest& t, TestScene& ts) {
         t.the<IGameManager>().PlaySlowMo();
         ts.frame();
         // Same call as in the row above, with the flag turned round, so the difference comes from
         // the value in the file.
         EXPECT_NEAR(ts.services.time.timeScale, 0.3f, 1e-5);
     }},
    {"the game manager writes the labels and hides the table it is given",
     R"({ "name": "GM", "components": [ { "type": "IGameManager", "_txtscoreUdary": "#Udary:TextLabel",
          "_txtscoreBodyParts": "#Parts:TextLabel", "_scoreTable": "#Table" }, { "type": "GameController" } ] },
        { "name": "Udary", "components": [ { "type": "TextLabel" } ] },
        { "name": "Parts", "components": [ { "type": "TextLabel" } ] }, { "name": "Table" })",
     [](RunTypesTest& t, TestScene& ts) {
         t.the<IGameManager>().scoreUdary = 9;
         t.the<IGameManager>().scoreBodyParts = 2;
         ts.frame();
         EXPECT_EQ(ts.scene->findPath("Udary")->get<TextLabel>()->text, "9");
         // The label holds two numbers: the points, here 8, and in brackets the raw count of 2
         // that was set above.
         EXPECT_EQ(ts.scene->findPath("Parts")->get<TextLabel>()->text, "8 (2 个零件)");
         EXPECT_FALSE(ts.scene->findPath("Table")->activeSelf());
     }},
    {"blood stays off by the scene's default when the saved switch is neither 0 nor 1",
     R"({ "name": "GM", "components": [ { "type": "IGameManager" }, { "type": "GameController", "onBlood": false } ] })",
     [](RunTypesTest& t, TestScene&) { EXPECT_FALSE(t.the<GameController>().onBlood); }},
    {"and stays on the same way",
     R"({ "name": "GM", "components": [ { "type": "IGameManager" }, { "type": "GameController", "onBlood": true } ] })",
     [](RunTypesTest& t, TestScene&) { EXPECT_TRUE(t.the<GameController>().onBlood); }},
    {"a score display shows the total in groups of three",
     R"({ "name": "GM", "components": [ { "type": "IGameManager" }, { "type": "GameController" } ] },
        { "name": "Shown", "components": [ { "type": "TextLabel" }, { "type": "ScoreTotal" } ] })",
     [](RunTypesTest&, TestScene& ts) {
         // The number comes from the saved total of 1234567 that the test body stores before
         // loading.
         EXPECT_EQ(ts.scene->findPath("Shown")->get<TextLabel>()->text, "1 234 567");
     }},
    {"or this run's crash score when told to",
     R"({ "name": "GM", "components": [ { "type": "IGameManager" }, { "type": "GameController" } ] },
        { "name": "Shown", "components": [ { "type": "TextLabel" }, { "type": "ScoreTotal", "isCurrentScore": true } ] })",
     [](RunTypesTest& t, TestScene& ts) {
         t.the<IGameManager>().scoreUdary = 4321;
         // The score changes after the first frame has already run, so more frames are needed
         // before the label can show it.
         ts.frames(3);
         EXPECT_EQ(ts.scene->findPath("Shown")->get<TextLabel>()->text, "4 321");
     }},
    {"a camera follows its target without looking ahead",
     R"({ "name": "Cam", "components": [ { "type": "Camera" },
          { "type": "CameraFollow", "target": "#Car", "damping": 0.0001, "lookAheadFactor": 0 } ] })",
     cameraAfterTheCarMovesTo26(26)},
    {"or ahead of it by the look-ahead",
     R"({ "name": "Cam", "components": [ { "type": "Camera" },
          { "type": "CameraFollow", "target": "#Car", "damping": 0.0001, "lookAheadFactor": 4 } ] })",
     cameraAfterTheCarMovesTo26(30)},
    {"a main-menu camera takes the menu's zoom",
     R"({ "name": "Cam", "components": [ { "type": "Camera", "orthographicSize": 5 },
          { "type": "CameraFollow", "isMainMenu": true } ] })",
     [](RunTypesTest&, TestScene& ts) {
         // The menu's 17 replaces the size of 5 that the file gives the camera.
         EXPECT_FLOAT_EQ(ts.scene->findPath("Cam")->get<Camera>()->orthographicSize, 17);
     }},
    {"a plain follower closes 30 % of the way each frame",
     R"({ "name": "Cam", "components": [ { "type": "CameraFocus", "FocusTarget": "#Car" } ] })",
     [](RunTypesTest&, TestScene& ts) {
         // The car stands at x = 20. The frame run by the test body moves the follower from 0 to
         // 0.3 * 20 = 6, and the next one adds 0.3 * (20 - 6) = 4.2, giving 10.2.
         EXPECT_NEAR(ts.scene->findPath("Cam")->position().x, 6, 1e-4);
         ts.frame();
         EXPECT_NEAR(ts.scene->findPath("Cam")->position().x, 10.2f, 1e-4);
     }},
    {"a cry comes from the sound manager's list",
     R"({ "name": "Sounds", "components": [ { "type": "SoundManager", "_audioCry": ["onlyCry"] },
          { "type": "AudioSource" } ] })",
     [](RunTypesTest& t, TestScene& ts) {
         // With a single clip in the list, whichever entry is picked must be this one, so the
         // check does not depend on how the choice is made.
         AudioSource* voice = ts.scene->findPath("Sounds")->get<AudioSource>();
         t.the<SoundManager>().PlayCry(voice);
         EXPECT_EQ(voice->clip, ClipRef{"onlyCry"});
     }},
};

class SceneFileBinding : public RunTypesTest, public ::testing::WithParamInterface<Binding> {};

TEST_P(SceneFileBinding, ValueWrittenInTheFileChangesWhatTheComponentDoes) {
    // The generated test names hold just an index, so the row's label is added to the failure
    // output here.
    SCOPED_TRACE(GetParam().what);
    // Saved values go in before the load, so components find them when they come to life. The
    // blood value 2 is neither on nor off, which leaves the file's onBlood in force for the two
    // rows that check it.
    ts.services.prefs->set(keys::totalScore, 1234567);
    ts.services.prefs->set(keys::blood, 2);
    // An empty string means the text loaded. The row's check would have no objects to look at
    // otherwise, so a load error ends the test here.
    ASSERT_EQ(load(std::string(kCarAt20) + GetParam().objects), "");
    // This frame counts for the rows: a check that runs one more frame sees the state after the
    // second.
    ts.frame();
    GetParam().check(*this, ts);
}

// Test names may hold only letters, digits and underscores, so the index is used instead of the
// row's label.
INSTANTIATE_TEST_SUITE_P(RunCore, SceneFileBinding, ::testing::ValuesIn(kBindings),
                         [](const ::testing::TestParamInfo<Binding>& i) { return "Case" + std::to_string(i.index); });

// The component's full JSON text, and the field name that the error has to quote.
struct Refused {
    const char* component;
    const char* field;
};

class RefusedField : public RunTypesTest, public ::testing::WithParamInterface<Refused> {};

// Names that look right but belong to another component, differ in case, or are the component's own
// state that a level designer does not set.
TEST_P(RefusedField, NameTheComponentDoesNotOfferIsAnErrorAtItsPlace) {
    const std::string err = load(std::string("{ \"name\": \"GM\", \"components\": [\n  ") + GetParam().component +
                                 " ] }");
    // rfind with start 0 can match only at the beginning, so this tests that the error starts with
    // the file name and line.
    EXPECT_EQ(err.rfind("binding.json:3:", 0), 0u) << err;
    EXPECT_NE(err.find(std::string("unknown field \"") + GetParam().field + "\""), std::string::npos) << err;
    EXPECT_TRUE(ts.scene->roots().empty()) << "a file that does not load leaves nothing behind";
}

// "Damping" differs from the field accepted in the camera rows above by its capital letter alone,
// so it shows that names are matched by case.
INSTANTIATE_TEST_SUITE_P(
    RunCore, RefusedField,
    ::testing::Values(Refused{R"({ "type": "IGameManager", "currentScore": 1 })", "currentScore"},
                      Refused{R"({ "type": "GameController", "curentScore": 1 })", "curentScore"},
                      Refused{R"({ "type": "IGameManager", "scorePart": 4 })", "scorePart"},
                      Refused{R"({ "type": "IGameManager", "_gController": "#GM:GameController" })", "_gController"},
                      Refused{R"({ "type": "CameraFollow", "Damping": 1 })", "Damping"},
                      Refused{R"({ "type": "TransportManager", "curCar": "#GM" })", "curCar"}));

// Calls by name, as buttons and messages make them.
TEST(RunTypesRegistry, OperationsRunThroughTheRegistry) {
    // A registry on its own is enough here: the component is created by name and called without a
    // scene or services.
    TypeRegistry r;
    registerRunTypes(r);
    auto gm = r.find("IGameManager")->create();
    // The argument travels as a JSON value and an empty result means the call went through. The
    // flag is then read from the object itself to show that the operation really ran.
    EXPECT_EQ(r.call(*gm, "OnPause", JsonValue::makeBool(true)), "");
    EXPECT_TRUE(static_cast<IGameManager&>(*gm)._pause);
}

}  // namespace
}  // namespace wl::test
