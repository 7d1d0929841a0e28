/*
 * Checks how template and scene JSON turns into live objects, and what message a bad text gives.
 * The fixture registers one component class with fields of many types, makes a fresh data folder
 * and points a loader at it. Tests parse text directly or write files into that folder first, then
 * look at the objects in the fixture's scene. Template calls return something that tests false on
 * failure and put the message in err, while a scene load returns the message itself, empty on
 * success.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/content_loader.h"
#include "support/test_scene.h"

using namespace wl;

namespace {

// The component that the JSON in these tests fills. A field can be set from content only under the
// name describe gives it.
struct Part : Component {
    WL_COMPONENT(Part)
    float mass = 1;
    int hits = 0;
    bool hang = false;
    std::string label;
    Vec3 offset;
    Color tint;
    std::vector<float> limits;
    Ref<SceneObject> bone;
    Ref<Part> buddy;
    TemplateRef spawns;
    Curve curve;
    static void describe(Describer<Part>& d) {
        // Keep mass first: the unknown-field case expects a message whose list of fields starts
        // with it.
        d.field("mass", &Part::mass)
            .field("hits", &Part::hits)
            .field("hang", &Part::hang)
            .field("label", &Part::label)
            .field("offset", &Part::offset)
            .field("tint", &Part::tint)
            .field("limits", &Part::limits)
            .field("bone", &Part::bone)
            .field("buddy", &Part::buddy)
            .field("spawns", &Part::spawns)
            .field("curve", &Part::curve);
        // Registers Hit under the text that an action looks it up by.
        d.method("Hit", &Part::Hit);
    }
    // Adds instead of setting, so the total shows that several calls all arrived.
    void Hit(int n) { hits += n; }
};

// ts is declared before loader, so it is built first and destroyed last, and the loader never
// outlives the services it was given.
struct Loader : ::testing::Test {
    test::TestScene ts;
    std::filesystem::path dir;
    std::unique_ptr<ContentLoader> loader;
    Loader() {
        ts.services.types.add<Part>();
        // The test's own name keeps tests that run side by side out of each other's files. A
        // parameterized test's name ends in a slash and an index, so its folder lies one level
        // deeper.
        dir = std::filesystem::temp_directory_path() /
              ("wl-content-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, which could otherwise stand in for
        // a file the test expects to be missing.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "templates");
        loader = std::make_unique<ContentLoader>(ts.services, dir.string());
    }
    ~Loader() override { std::filesystem::remove_all(dir); }
    // Takes the path without its extension, as references do. The folder must already exist, and
    // only templates does. The temporary stream closes at the end of the statement, so the file is
    // complete before a loader opens it.
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / (rel + ".json")) << text;
    }
    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    std::string templateError(const std::string& text) {
        std::string err;
        auto t = loader->parseTemplate(text, "figure.json", err);
        EXPECT_FALSE(t) << "should have failed: " << text;
        return err;
    }
};

// In a reference the path after # starts at the template's root and a component follows the colon.
// So "#:Part" on Arm means the root's Part, not Arm's own, and the root's "#Arm:Part" points ahead
// to a child written later in the text.
const char* kFigure = R"({
  "name": "Figure", "tag": "Enemy", "layer": 9,
  "components": [ { "type": "Part", "mass": 2.5, "buddy": "#Arm:Part", "bone": "#Arm/Bone" } ],
  "children": [
    { "name": "Arm", "position": [1, 0], "rotation": 45,
      "components": [ { "type": "Part", "tint": "#ff000080", "limits": [-30, 60], "buddy": "#:Part",
                        "curve": [[0, 1], [1, 3]] } ],
      "children": [ { "name": "Bone", "active": false } ] }
  ]
})";

}  // namespace

TEST_F(Loader, TemplateFieldsAndInnerReferencesPointIntoEachCopy) {
    std::string err;
    auto t = loader->parseTemplate(kFigure, "figure.json", err);
    ASSERT_TRUE(t) << err;
    TemplateRef ref{"figure", t};
    SceneObject* a = ts.scene->spawn(ref, Vec3{10, 0, 0}, 0.0f);
    SceneObject* b = ts.scene->spawn(ref, Vec3{-10, 0, 0}, 0.0f);
    ASSERT_TRUE(a && b);
    auto* pa = a->get<Part>();
    EXPECT_EQ(pa->mass, 2.5f);
    EXPECT_EQ(a->tag(), "Enemy");
    EXPECT_EQ(a->layer(), 9);
    SceneObject* arm = a->findChild("Arm");
    ASSERT_TRUE(arm);
    // Spawned at x 10 without rotation, the root puts Arm's local x of 1 at 11.
    EXPECT_NEAR(arm->position().x, 11, 1e-5);
    EXPECT_EQ(pa->buddy.get(), arm->get<Part>()) << "references resolve inside the copy";
    EXPECT_EQ(pa->bone.get(), a->findChild("Arm/Bone"));
    EXPECT_EQ(arm->get<Part>()->buddy.get(), pa);
    EXPECT_NE(b->get<Part>()->buddy.get(), pa->buddy.get()) << "each copy is independent";
    EXPECT_FALSE(a->findChild("Arm/Bone")->activeSelf());
    auto* pArm = arm->get<Part>();
    // The last two digits of "#ff000080" are alpha: hex 80 is 128 of 255.
    EXPECT_NEAR(pArm->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(pArm->limits, (std::vector<float>{-30, 60}));
    // Halfway between the keys (0, 1) and (1, 3) the value is halfway too: 2.
    EXPECT_FLOAT_EQ(pArm->curve.evaluate(0.5f), 2.0f);
}

// Line and column count from 1.
struct BadFile {
    const char* text;
    int line, column;
    const char* what;
};

// Loader already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LoaderErrors : public Loader, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LoaderErrors, NameFileLineColumnAndWhatWasExpected) {
    auto c = GetParam();
    std::string err = templateError(c.text);
    std::string at = "figure.json:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": ";
    // rfind from position 0 can match only at the start, so the message must begin with the place.
    EXPECT_EQ(err.rfind(at, 0), 0u) << err;
    EXPECT_NE(err.find(c.what), std::string::npos) << err;
}

// The place is where the offending value starts, even when its key is at fault: for "colour" it is
// column 25, the 1, not column 15, the key. For broken syntax it is the unexpected token, here the
// quote at column 14 where a comma was due.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderErrors,
    ::testing::Values(
        BadFile{"{\"name\": \"F\",\n \"components\": [{\"type\": \"Prt\"}]}", 2, 26, "unknown component type \"Prt\""},
        BadFile{"{\"name\": \"F\", \"components\": [\n  {\"type\": \"Part\", \"mas\": 1}]}", 2, 27,
                "unknown field \"mas\" of Part (its fields: mass"},
        BadFile{"{\"name\": \"F\", \"components\": [{\"type\": \"Part\",\n \"hits\": 1.5}]}", 2, 10, "whole number"},
        BadFile{"{\"name\": \"F\", \"components\": [{\"type\": \"Part\", \"hang\": \"yes\"}]}", 1, 55, "boolean"},
        BadFile{"{\"name\": \"F\", \"components\": [{\"type\": \"Part\", \"bone\": \"#Nope\"}]}", 1, 55,
                "no object \"Nope\""},
        BadFile{"{\"name\": \"F\", \"components\": [{\"type\": \"Part\", \"buddy\": \"#:Nope\"}]}", 1, 56,
                "has no component Nope"},
        BadFile{"{\"name\": \"F\", \"components\": [{\"type\": \"Part\", \"spawns\": \"@templates/missing\"}]}", 1, 57,
                "cannot open"},
        BadFile{"{\"name\": \"F\", \"colour\": 1}", 1, 25, "unknown member \"colour\""},
        BadFile{"{\"name\": \"F\", \"layer\": 40}", 1, 24, "0 to 31"},
        BadFile{"{\"name\": \"F\",\n  \"children\": [ {\"name\": 3} ]}", 2, 26, "\"name\" string"},
        BadFile{"{\"name\": \"F\" \"children\": []}", 1, 14, "expected ',' or '}'"}));

// The object is found here, but a Ref<Part> needs a Part on it, even though the reference names no
// component.
TEST_F(Loader, AReferenceToAComponentThatIsNotThereIsAnError) {
    std::string err = templateError(
        R"({"name": "F", "components": [{"type": "Part", "buddy": "#Child"}], "children": [{"name": "Child"}]})");
    EXPECT_NE(err.find("has no component"), std::string::npos) << err;
}

// Manager refers to Rider before Rider appears in the file, and to a child that only the template
// supplies, so references can resolve only once the objects exist. In "fields", ":Part" is the
// root's component, "Arm:Part" a child's component, and plain "Arm" the child object itself.
TEST_F(Loader, SceneFilesResolveReferencesAcrossTopLevelObjectsAndOverrideTemplateFields) {
    write("templates/figure", kFigure);
    std::string err = loader->loadSceneText(*ts.scene, R"({"objects": [
        {"name": "Manager", "components": [{"type": "Part", "bone": "#Rider/Arm", "spawns": "@templates/figure"}]},
        {"template": "@templates/figure", "name": "Rider", "position": [5, 1],
         "fields": {":Part": {"hang": true}, "Arm:Part": {"mass": 7}, "Arm": {"rotation": -20, "position": [2, 1]}}}
    ]})", "level.json");
    ASSERT_EQ(err, "");
    SceneObject* rider = ts.scene->findPath("Rider");
    ASSERT_TRUE(rider);
    EXPECT_TRUE(rider->get<Part>()->hang);
    EXPECT_EQ(rider->findChild("Arm")->get<Part>()->mass, 7.0f);
    EXPECT_EQ(rider->findChild("Arm")->localRotation(), -20.0f) << "a pose moves the parts of an instance";
    EXPECT_EQ(rider->findChild("Arm")->localPosition(), (Vec3{2, 1, 0}));
    EXPECT_EQ(rider->get<Part>()->mass, 2.5f) << "fields not overridden keep the template's value";
    auto* m = ts.scene->findPath("Manager")->get<Part>();
    EXPECT_EQ(m->bone.get(), rider->findChild("Arm"));
    EXPECT_TRUE(m->spawns);
    EXPECT_NEAR(rider->position().x, 5, 1e-6);
}

// Without a colon the key means the object, and mass belongs to its Part. Column 87 is where the
// value 3 starts.
TEST_F(Loader, ObjectOverridesTakeOnlyTheObjectsOwnValues) {
    write("templates/figure", kFigure);
    std::string err = loader->loadSceneText(*ts.scene, R"({"objects": [
        {"template": "@templates/figure", "name": "Rider", "fields": {"Arm": {"mass": 3}}}
    ]})", "level.json");
    EXPECT_NE(err.find("level.json:2:87: an object override takes"), std::string::npos) << err;
}

TEST_F(Loader, ABrokenSceneLeavesNothingBehind) {
    std::string err = loader->loadSceneText(*ts.scene, R"({"objects": [
        {"name": "A", "components": [{"type": "Part"}]},
        {"name": "B", "components": [{"type": "Part", "bone": "#C"}]}
    ]})", "level.json");
    EXPECT_NE(err.find("level.json:3:"), std::string::npos) << err;
    EXPECT_EQ(ts.scene->objectCount(), 0u);
    EXPECT_EQ(ts.scene->find<Part>(), nullptr);
}

// A "spawns" field only refers to a template, so naming itself ends; a child entry is built as
// part of its parent, so a template inside itself would never end and is stopped by a depth limit.
// A path that climbs out of the data folder is refused as well.
TEST_F(Loader, TemplatesMayNameThemselvesButNotContainThemselves) {
    write("templates/self", R"({"name": "S", "components": [{"type": "Part", "spawns": "@templates/self"}]})");
    std::string err;
    auto t = loader->loadTemplate("templates/self", err);
    ASSERT_TRUE(t) << err;
    write("templates/loop", R"({"name": "L", "children": [{"template": "@templates/loop"}]})");
    SceneObject* root = ts.scene->createObject("root");
    (void)root;
    EXPECT_FALSE(loader->loadTemplate("templates/loop", err));
    EXPECT_NE(err.find("too deeply"), std::string::npos) << err;
    EXPECT_FALSE(loader->loadTemplate("../etc/passwd", err));
    EXPECT_NE(err.find("inside the data folder"), std::string::npos);
}

// The number 2 and the text "3" both reach Hit as integers, giving 5. An unknown name adds nothing
// and is reported in the log.
TEST_F(Loader, ActionsCallOperationsByName) {
    write("templates/t", R"({"name": "T", "components": [{"type": "Part"}]})");
    std::string err;
    auto t = loader->parseTemplate(R"({"name": "T", "components": [{"type": "Part"}]})", "t.json", err);
    ASSERT_TRUE(t);
    SceneObject* o = ts.scene->spawn(TemplateRef{"t", t});
    ActionList actions;
    actions.add(o->get<Part>(), "Hit", JsonValue::makeNumber(2));
    actions.add(o->get<Part>(), "Hit", JsonValue::makeString("3"));
    actions.add(o->get<Part>(), "Nope");
    actions.invoke();
    EXPECT_EQ(o->get<Part>()->hits, 5);
    EXPECT_TRUE(ts.services.log.contains("no operation \"Nope\" on Part"));
}
