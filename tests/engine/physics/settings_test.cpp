/*
 * Checks that physics settings and the fields of shapes and joints are read from JSON, and that
 * bad input is answered with a message giving its place. Settings are read three ways: from text,
 * from a file, and by a PhysicsWorld that finds physics.json in the scene's data folder. The last
 * test calls the field codecs directly, with a fake context that collects the error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "support/test_scene.h"

using namespace wl;

namespace {

// Writes a collisionMatrix of 32 rows of ones, with one row replaced on request. Row i lands on
// line i + 2 of the text and its quote in column 3, so row 3 is reported at 5:3. The default -1
// matches no row, so row may be null only then.
std::string matrix(int brokenRow = -1, const char* row = nullptr) {
    std::string m = "[\n";
    for (int i = 0; i < 32; ++i) {
        m += "  \"";
        m += (i == brokenRow) ? row : "11111111111111111111111111111111";
        m += i < 31 ? "\",\n" : "\"\n";
    }
    return m + "]";
}

}  // namespace

// Pins values of the file in the source data folder: changing gravity or the iteration counts
// there needs the same change here.
TEST(PhysicsSettings, TheGameFileReads) {
    auto r = loadPhysicsSettings(std::string(WRECKLINE_SOURCE_DATA) + "/physics.json");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.settings->gravity, (Vec2{0, -9.81f}));
    EXPECT_EQ(r.settings->velocityIterations, 8);
    EXPECT_EQ(r.settings->positionIterations, 3);
    ASSERT_NE(r.settings->material("Ground"), nullptr) << "the terrain's material";
    ASSERT_NE(r.settings->material(r.settings->defaultMaterial), nullptr);
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            EXPECT_EQ(r.settings->layersCollide(a, b), r.settings->layersCollide(b, a));
}

TEST(PhysicsSettings, MatrixRowsAndMaterials) {
    std::string m = "[\n";
    for (int i = 0; i < 32; ++i) {
        std::string row(32, '1');
        // Both halves of the pair are cleared, since a matrix that is not symmetric is refused.
        if (i == 9) row[11] = '0';
        if (i == 11) row[9] = '0';
        // The label's number has to equal the row index. The rest of the label and the bar between
        // the halves do not count as columns.
        m += "  \"" + std::to_string(i) + " L: " + row.substr(0, 16) + " | " + row.substr(16) +
             (i < 31 ? "\",\n" : "\"\n");
    }
    m += "]";
    auto r = parsePhysicsSettings(
        "{\"collisionMatrix\": " + m +
            ", \"materials\": {\"Ice\": {\"friction\": 0.02}, \"Default\": {\"bounciness\": 0.5}}}",
        "p.json");
    ASSERT_TRUE(r) << r.error;
    EXPECT_FALSE(r.settings->layersCollide(9, 11));
    EXPECT_FALSE(r.settings->layersCollide(11, 9));
    EXPECT_TRUE(r.settings->layersCollide(9, 9));
    // Members a material leaves out take defaults: bounciness 0 for Ice, friction 0.4 for Default.
    EXPECT_FLOAT_EQ(r.settings->material("Ice")->friction, 0.02f);
    EXPECT_FLOAT_EQ(r.settings->material("Ice")->bounciness, 0);
    EXPECT_FLOAT_EQ(r.settings->material("Default")->friction, 0.4f);
}

// Lines and columns count from 1 and point at the value, even when the member's name is at fault:
// in {"gravty": [0, 1]} column 12 is the bracket.
TEST(PhysicsSettings, ErrorsNameFileLineAndColumn) {
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"{\"gravity\": [0, -9.81,\n 3]}", "p.json:1:13: gravity must be [x, y]"},
        {"{\n\"velocityIterations\": 0}",
         "p.json:2:23: velocityIterations must be a whole number from 1 to 100"},
        {"{\"gravty\": [0, 1]}", "p.json:1:12: unknown member \"gravty\""},
        {"{\"collisionMatrix\": " + matrix(3, "1111") + "}",
         "p.json:5:3: row 3 of collisionMatrix has 4 columns, expected 32"},
        {"{\"collisionMatrix\": " + matrix(2, "01111111111111111111111111111111") + "}",
         "p.json:4:3: collisionMatrix is not symmetric: layer 2 with 0 differs"},
        {"{\"collisionMatrix\": " + matrix(5, "7 x: 11111111111111111111111111111111") + "}",
         "p.json:7:3: row 5 of collisionMatrix is labelled as layer 7"},
        {"{\"materials\": {\"Rubber\": {\"friction\": -1}}}", "p.json:1:39: friction must not be negative"},
        {"{\"materials\": {\"Rubber\": {\"grip\": 1}}}",
         "p.json:1:35: unknown member \"grip\" of material \"Rubber\""},
        {"{\"defaultMaterial\": \"Nope\"}",
         "p.json:1:21: defaultMaterial \"Nope\" is not among the materials"},
        {"{\"gravity\": [0, -9.81]", "p.json:1:"},
    };
    for (auto& c : cases) {
        auto r = parsePhysicsSettings(c.text, "p.json");
        EXPECT_FALSE(r);
        // Searching backwards from position 0 makes this a prefix test. The unclosed object needs
        // it, because its case gives only file and line and leaves the parser's wording open.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
    EXPECT_EQ(loadPhysicsSettings("/nonexistent/physics.json").error,
              "/nonexistent/physics.json: cannot open the file");
}

TEST(PhysicsSettings, WorldReadsTheDataFolderAndFallsBackWithAnError) {
    auto dir = std::filesystem::temp_directory_path() / "wl_physics_settings_test";
    std::filesystem::create_directories(dir);
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the world reads it.
        std::ofstream(dir / "physics.json")
            << "{\"gravity\": [1, -2], \"materials\": {\"Default\": {}, \"Mud\": {\"friction\": 2}}}";
        test::TestScene ts;
        // Gravity is checked without a step in between, so the folder has to be set before the
        // world is asked for.
        ts.services.dataDir = dir.string();
        PhysicsWorld& w = ts.scene->module<PhysicsWorld>();
        EXPECT_EQ(w.gravity(), (Vec2{1, -2}));
        EXPECT_NE(w.settings().material("Mud"), nullptr);
    }
    {
        // Opening the file again empties it first, so nothing of the good settings remains to be
        // read.
        std::ofstream(dir / "physics.json") << "{\"gravity\": 3}";
        test::TestScene ts;
        ts.services.dataDir = dir.string();
        PhysicsWorld& w = ts.scene->module<PhysicsWorld>();
        EXPECT_EQ(w.gravity(), (Vec2{0, -9.81f}));
        EXPECT_TRUE(ts.services.log.contains("physics.json:1:13: gravity must be [x, y]"));
    }
    std::filesystem::remove_all(dir);
}

namespace {

// What the content loader offers field readers, reduced to the error it is told.
struct FakeContext : BindContext {
    std::string err;
    void error(const JsonValue& at, const std::string& m) override {
        // Later errors are dropped, so a test sees the first problem reported; an empty string
        // means there was none.
        if (err.empty()) err = std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + m;
    }
    void deferRef(const JsonValue&, std::function<std::string(SceneObject&, std::string_view)>) override {}
    TemplateRef loadTemplate(const JsonValue&, std::string_view) override { return {}; }
    // Assets are always reported as present, so a missing one never shows up as an error here.
    bool spriteExists(std::string_view) override { return true; }
    bool clipExists(std::string_view) override { return true; }
    bool materialExists(std::string_view) override { return true; }
};

// Returns the error text, not the value read. The text must be valid JSON, because the parsed
// value is dereferenced after the check.
template <class T>
std::string readField(const char* text) {
    JsonError je;
    auto v = parseJson(text, je);
    EXPECT_TRUE(v) << je.message;
    FakeContext ctx;
    T f{};
    FieldCodec<T>::read(f, *v, ctx);
    return ctx.err;
}

}  // namespace

TEST(PhysicsSettings, ShapeAndJointFieldsAreCheckedAsDataIsRead) {
    EXPECT_EQ(readField<ShapeSize>("[0, 1]"),
              "1:1: a shape size must have both sides above zero, found [0.000000, 1.000000]");
    EXPECT_EQ(readField<ShapeSize>("[2, 1]"), "");
    EXPECT_EQ(readField<ShapeRadius>("-0.5"), "1:1: a radius must be above zero, found -0.500000");
    // The position is that of the bad path, not of the whole field: path 1 opens on the second
    // line, after one space. Paths count from 0.
    EXPECT_EQ(readField<ShapePaths>("[[[0,0],[1,0],[1,1]],\n [[0,0],[2,2],[2,0],[0,2]]]"),
              "2:2: path 1: it crosses itself");
    EXPECT_EQ(readField<ShapePaths>("[[[0,0],[1,1],[2,2]]]"),
              "1:2: path 0: it has no area (all its points lie on one line)");
    EXPECT_EQ(readField<AngleLimits>("[30, -30]"),
              "1:1: angle limits: the lower limit 30.000000 is above the upper limit -30.000000");
    // Limits may also be given as an object with named members, not just as a pair.
    EXPECT_EQ(readField<AngleLimits>("{\"lower\": -10, \"upper\": 45}"), "");
    EXPECT_EQ(readField<JointMotor>("{\"motorSpeed\": 1, \"maxMotorTorque\": -1}"),
              "1:37: maxMotorTorque must not be negative");
}
