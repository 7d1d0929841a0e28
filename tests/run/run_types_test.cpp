#include "run/run_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "run/i_game_manager.h"

namespace wl::test {
namespace {

// Scene files name fields and operations exactly; a misspelt name here means a level that cannot load.
TEST(RunTypesTest, EveryTypeOffersItsFieldsAndOperationsByName) {
    TypeRegistry r;
    registerRunTypes(r);
    struct Case {
        const char* type;
        std::vector<const char*> fields;
        std::vector<std::pair<const char*, bool>> methods;  // name, takes an argument
    };
    const Case cases[] = {
        {"IGameManager",
         {"slowMo",
          "_pause",
          "finish",
          "_scoreTable",
          "totalScore",
          "curentScore",
          "scoreUdary",
          "scorePerelomy",
          "scoreBodyParts",
          "scoreInFly",
          "flyTime",
          "_txttotalScore",
          "_txtcurentScore",
          "_txtscoreUdary",
          "_txtscorePerelomy",
          "_txtscoreBodyParts",
          "_txtscoreInFly",
          "_btnTurn",
          "_btnPanel",
          "_btnFire",
          "_slowMo",
          "mute",
          "play",
          "isMainMenu",
          "_levelManager",
          "_transport",
          "curLevel",
          "curTransport"},
         {{"OnPause", true},
          {"PlaySlowMo", false},
          {"ClearSave", false},
          {"NextPose", false},
          {"BackPose", false}}},
        {"GameController", {"totalScore", "currentScore", "_iManager", "_pause", "onBlood"}, {}},
        {"PreLoader", {"zapusk"}, {}},
        {"LevelManager", {"levels", "_level", "curLevel"}, {{"AddLevel", true}}},
        {"TransportManager", {"transport", "curPlayer"}, {{"AddCar", true}, {"AddCarPose", true}}},
        {"PlayerPose", {"_pose", "curPose"}, {{"NextPose", false}, {"BackPose", false}, {"ShowPose", true}}},
        {"ScoreTotal",
         {"_gController", "_totalScore", "_currentScore", "_txt", "score_space", "isCurrentScore"},
         {}},
        {"CameraFollow",
         {"target", "damping", "lookAheadFactor", "lookAheadReturnSpeed", "lookAheadMoveThreshold",
          "m_OffsetZ", "m_LastTargetPosition", "m_CurrentVelocity", "m_LookAheadPos", "isMainMenu",
          "_camZoom"},
         {}},
        {"CameraFocus", {"FocusTarget"}, {}},
        {"EffectManager",
         {"_blood", "_dust", "_smoke", "_stickFire", "_vechicleFair", "_hitFire", "_explosion", "_bullet"},
         {}},
        {"SoundManager", {"_audioCry", "_boom"}, {}},
    };
    for (const Case& c : cases) {
        const TypeInfo* t = r.find(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_EQ(t->fields.size(), c.fields.size()) << c.type;
        for (const char* f : c.fields) EXPECT_NE(t->field(f), nullptr) << c.type << "." << f;
        EXPECT_EQ(t->methods.size(), c.methods.size()) << c.type;
        for (auto& [m, arg] : c.methods) {
            const MethodInfo* mi = t->method(m);
            ASSERT_NE(mi, nullptr) << c.type << "." << m;
            EXPECT_EQ(mi->takesArg, arg) << c.type << "." << m;
        }
        auto made = t->create();
        EXPECT_STREQ(made->typeName(), c.type);
    }
    EXPECT_EQ(r.all().size(), std::size(cases));
}

// Calls by name, as buttons and messages make them.
TEST(RunTypesTest, OperationsRunThroughTheRegistry) {
    TypeRegistry r;
    registerRunTypes(r);
    auto gm = r.find("IGameManager")->create();
    EXPECT_EQ(r.call(*gm, "OnPause", JsonValue::makeBool(true)), "");
    EXPECT_TRUE(static_cast<IGameManager&>(*gm)._pause);
}

}  // namespace
}  // namespace wl::test
