/*
 * Checks how a figure's look follows the chosen skin number (part colours, head accessories,
 * swapped sprites, spare boots and claws) and how that choice is stored. A test calls holder
 * first, which builds the swap tables and a PlayerSettings full of known colours and templates.
 * dress then sets the number, spawns a figure and runs one frame so its parts take their look, and
 * the test reads sprites and children back from the returned root. The pointers gc, gm, ps and fat
 * are null until holder has run. The last test uses the plain RagdollTest fixture and covers the
 * softened hit flash instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/sprite.h"
#include "engine/render/vignette.h"
#include "menus/accessibility_options.h"
#include "menus/cam_effect.h"
#include "ragdoll/fatman.h"
#include "ragdoll/player_settings.h"
#include "ragdoll_fixture.h"
#include "run/pref_keys.h"

namespace wl::test {
namespace {

// Must equal the colour skinFigure writes into its JSON text, since an undressed part is
// recognised by still having it.
const Color kTemplate{0.5f, 0.5f, 0.5f, 1};

// The parts a skin tells apart, frozen in place (no bodies: only their looks matter here). Parts on
// the far side carry _leftBody.
std::string skinFigure(bool superHero) {
    // The names and left flags are repeated in the farSide map of the colour test, so a part added
    // or flipped here has to change there too.
    struct P {
        const char* name;
        bool left;
    } parts[] = {{"Head", false},    {"spine2a", false}, {"spine2", false},   {"foot_r", false},
                 {"foot_l", true},   {"foot_low", false}, {"foot_low2", true}, {"Hand_r", false},
                 {"Hand_l", true},   {"Hand_r2", false}, {"Hand_l2", true},   {"nice", false}};
    std::string s = R"({ "name": "Fig", "components": [ { "type": "Enemy", "is_super_hero": )" +
                    std::string(superHero ? "true" : "false") + R"( } ], "children": [)";
    bool first = true;
    for (const P& p : parts) {
        if (!first) s += ",";
        first = false;
        s += std::string(R"({ "name": ")") + p.name +
             R"(", "components": [ { "type": "Sprite", "sprite": "stickChest", "color": [0.5, 0.5, 0.5, 1] },
                 { "type": "Body", "_leftBody": )" +
             (p.left ? "true" : "false") + " } ] }";
    }
    return s + "] }";
}

// The managers() helper of the base is not used by these tests: holder sets gc and gm itself, and
// em and sm stay null.
class SkinTest : public RagdollTest {
  protected:
    // The game controller's object with the skin holder beside it; the stored "Skin" is read then.
    void holder() {
        fatObj = ts.scene->createDetached("Fat");
        fat = fatObj->add<Fatman>();
        // The two lists pair up by index: stickChest becomes stickChestFat, stickThigh becomes
        // stickThighFat. They are filled while the object is still detached, so the data is in
        // place before it joins the scene.
        fat->_sp_original = {SpriteRef{"stickChest"}, SpriteRef{"stickThigh"}};
        fat->_sp = {SpriteRef{"stickChestFat"}, SpriteRef{"stickThighFat"}};
        ts.scene->attach(fatObj);
        SceneObject* g = ts.scene->createDetached("GameManager");
        gc = g->add<GameController>();
        gm = g->add<IGameManager>();
        ps = g->add<PlayerSettings>();
        ps->_maleColor = {0.1f, 0.1f, 0.1f, 1};
        // Pointers to the colour fields in skin order, three per skin: base, far side, then pans.
        // The loop below relies on there being exactly fifteen.
        Color* cs[] = {&ps->_hulkColor, &ps->_hulkColor2,  &ps->_hulkPans,  &ps->_spiderColor, &ps->_spiderColor2,
                       &ps->_spiderPans, &ps->_ironColor, &ps->_ironColor2, &ps->_ironPans,   &ps->_capColor,
                       &ps->_capColor2, &ps->_capPans,   &ps->_deadColor, &ps->_deadColor2,  &ps->_deadPans};
        // Gives each field its own red, so a colour taken from the wrong skin or column fails the
        // comparison: _hulkPans, at index 2, gets 3/16 = 0.1875. Sixteenths are exact in a float,
        // and none equals the 0.1 of _maleColor.
        for (int i = 0; i < 15; ++i) *cs[i] = Color{float(i + 1) / 16, 0.25f, 0.75f, 1};
        ps->_hairHulk = parse(R"({ "name": "Hair" })", "hair");
        ps->_spiderEye = parse(R"({ "name": "Goggle" })", "goggle");
        ps->_ironHead = parse(R"({ "name": "Dummy" })", "dummy");
        ps->_capHead = parse(R"({ "name": "Helmet" })", "helmet");
        ps->_deadEye = parse(R"({ "name": "Lamp" })", "lamp");
        ps->_deadHand = parse(R"({ "name": "Claw" })", "claw");
        ps->_deadFoot = parse(R"({ "name": "Boot" })", "boot");
        ts.scene->attach(g);
    }
    // The number is set before the spawn because the parts take their look in the frame that
    // follows. Earlier figures stay in the scene, so look parts up through the returned root and
    // not by a scene-wide name.
    SceneObject* dress(int skin, bool superHero = true) {
        ps->_skin = skin;
        SceneObject* f = spawnFigure(skinFigure(superHero));
        ts.frame();
        return f;
    }
    static Sprite* sprite(SceneObject* f, const char* part) { return f->findChild(part)->get<Sprite>(); }
    static Color color(SceneObject* f, const char* part) { return sprite(f, part)->color; }
    // Counts direct children only; each name match adds 1. The part must exist, as the result of
    // findChild is used unchecked.
    static int extras(SceneObject* f, const char* part, const char* name) {
        int n = 0;
        for (SceneObject* c : f->findChild(part)->children()) n += c->name() == name;
        return n;
    }

    PlayerSettings* ps = nullptr;
    Fatman* fat = nullptr;
    SceneObject* fatObj = nullptr;
};

TEST_F(SkinTest, EachSkinColoursItsPartsInColumnOrder) {
    holder();
    struct Case {
        int skin;
        Color base, farSide, pans;
        std::vector<const char*> pansParts;
    } cases[] = {
        {0, ps->_maleColor, ps->_maleColor, ps->_maleColor, {}},
        {1, ps->_hulkColor, ps->_hulkColor2, ps->_hulkPans, {"foot_r", "foot_l", "spine2"}},
        {2, ps->_spiderColor, ps->_spiderColor2, ps->_spiderPans, {"foot_r", "foot_l", "Hand_r", "Hand_l"}},
        {3, ps->_ironColor, ps->_ironColor2, ps->_ironPans, {"foot_r", "foot_l", "Hand_r", "Hand_l"}},
        {4, ps->_capColor, ps->_capColor2, ps->_capPans, {"foot_low", "foot_low2", "Hand_l2", "Hand_r2"}},
        {5, ps->_deadColor, ps->_deadColor2, ps->_deadPans, {"foot_low2", "foot_low"}},
    };
    // Same flags as in skinFigure; a part marked true expects the far-side colour unless the skin
    // lists it among its pans.
    const std::map<std::string, bool> farSide = {{"Head", false},     {"spine2a", false}, {"spine2", false},
                                                  {"foot_r", false},   {"foot_l", true},   {"foot_low", false},
                                                  {"foot_low2", true}, {"Hand_r", false},  {"Hand_l", true},
                                                  {"Hand_r2", false},  {"Hand_l2", true},  {"nice", false}};
    for (const Case& c : cases) {
        SceneObject* f = dress(c.skin);
        for (auto& [part, left] : farSide) {
            bool inPans = false;
            for (const char* p : c.pansParts) inPans = inPans || part == p;
            // Pans win over the side. With skin 1, foot_l is on the far side but listed, so it
            // expects _hulkPans, while the unlisted Hand_l expects _hulkColor2.
            Color want = inPans ? c.pans : (left ? c.farSide : c.base);
            // The one exception to the three columns: the torso of skin 4 turns plain white
            // instead of _capColor.
            if (c.skin == 4 && part == "spine2a") want = Color{1, 1, 1, 1};
            EXPECT_EQ(color(f, part.c_str()), want) << "skin " << c.skin << " " << part;
        }
    }
}

TEST_F(SkinTest, HeadsAreDressedAndMirroredByTheirSkin) {
    holder();
    struct Case {
        int skin;
        const char* accessory;
        Vec3 position, scale;
        bool mirrored;
    } cases[] = {
        {0, nullptr, {}, {}, false},
        {1, "Hair", {0, 0.4f, 0}, {1.4f, 2, 0}, false},
        {2, "Goggle", {0.16f, 0.2f, 0}, {0.5f, 0.5f, 0}, true},
        {3, "Dummy", {0, 0, 0}, {0.9f, 0.9f, 1}, true},
        {4, "Helmet", {0, 0, 0}, {1, 1, 0}, true},
        {5, "Lamp", {-0.28f, 0.18f, 0}, {0.9f, 0.9f, 0}, false},
    };
    for (const Case& c : cases) {
        SceneObject* f = dress(c.skin);
        SceneObject* head = f->findChild("Head");
        // Mirroring flips x and also sets z to 0; an unmirrored head keeps its scale of one on all
        // axes.
        EXPECT_EQ(head->localScale(), c.mirrored ? (Vec3{-1, 1, 0}) : (Vec3{1, 1, 1})) << c.skin;
        if (!c.accessory) {
            EXPECT_TRUE(head->children().empty()) << c.skin;
            continue;
        }
        // An assert and not an expect, because the next line indexes the first child.
        ASSERT_EQ(head->children().size(), 1u) << c.skin;
        SceneObject* a = head->children()[0];
        EXPECT_EQ(a->name(), c.accessory);
        EXPECT_EQ(a->localPosition(), c.position) << c.skin;
        EXPECT_EQ(a->localScale(), c.scale) << c.skin;
        // Only the head is dressed.
        EXPECT_TRUE(f->findChild("spine2a")->children().empty()) << c.skin;
    }
}

TEST_F(SkinTest, TheBurlySkinSwapsSpritesForTheirFatVariants) {
    holder();
    // A chain of swaps follows the sprite shown at each step.
    fat->_sp_original.push_back(SpriteRef{"stickChestFat"});
    // Entry 0 turns stickChest into stickChestFat, and this entry then turns that into stickBelly.
    // Matching against the sprite the part started with would stop at stickChestFat.
    fat->_sp.push_back(SpriteRef{"stickBelly"});
    SceneObject* f = dress(1);
    EXPECT_EQ(sprite(f, "spine2a")->sprite.name, "stickBelly");
    SceneObject* g = dress(0);
    EXPECT_EQ(sprite(g, "spine2a")->sprite.name, "stickChest");
}

TEST_F(SkinTest, TheScrapperGetsOneSpareBootPerLegAndClawPerForearm) {
    holder();
    SceneObject* f = dress(5);
    for (const char* leg : {"foot_r", "foot_l"}) EXPECT_EQ(extras(f, leg, "Boot"), 1) << leg;
    for (const char* arm : {"Hand_r2", "Hand_l2"}) EXPECT_EQ(extras(f, arm, "Claw"), 1) << arm;
    for (const char* other : {"Hand_l", "Hand_r", "foot_low", "spine2"}) {
        EXPECT_EQ(extras(f, other, "Boot"), 0) << other;
        EXPECT_EQ(extras(f, other, "Claw"), 0) << other;
    }
    // Asking again by hand must not add a second boot or claw, so the counts below stay at 1.
    f->findChild("foot_r")->get<Body>()->AddDeadFoot();
    f->findChild("Hand_r2")->get<Body>()->AddDeadHand();
    EXPECT_EQ(extras(f, "foot_r", "Boot"), 1);
    EXPECT_EQ(extras(f, "Hand_r2", "Claw"), 1);
}

TEST_F(SkinTest, NumbersWithoutASkinAndFiguresThatWearNoneKeepTheirOwnLook) {
    holder();
    // 7 and -1 lie outside the skins 0 to 5, and the middle figure has a valid skin but
    // is_super_hero off. All three are built before the loop body runs.
    for (SceneObject* f : {dress(7), dress(3, false), dress(-1)}) {
        for (const char* part : {"Head", "foot_l", "Hand_r"}) EXPECT_EQ(color(f, part), kTemplate) << part;
        EXPECT_TRUE(f->findChild("Head")->children().empty());
        EXPECT_EQ(f->findChild("Head")->localScale(), (Vec3{1, 1, 1}));
    }
}

TEST_F(SkinTest, ChoosingStoresTheSkinAndClosesTheScreen) {
    SceneObject* cam = ts.scene->createDetached("Main Camera");
    cam->setTag("MainCamera");
    Vignette* vig = cam->add<Vignette>();
    cam->add<CamEffect>();
    ts.scene->attach(cam);
    holder();
    ts.frame();
    // ChangeSkin ignores arg and toggles: 0 goes to 1, anything else tried here goes to 0. BuySkin
    // stores its argument as given, even 7, which has no look.
    struct Step {
        int from;
        bool change;
        int arg, to;
    } steps[] = {{0, true, 0, 1}, {1, true, 0, 0}, {4, true, 0, 0}, {0, false, 7, 7}, {2, false, 5, 5}};
    for (const Step& s : steps) {
        ps->_skin = s.from;
        // Cleared for each step, so the check for 1 below proves this choice raised the vignette,
        // not an earlier one.
        vig->intensity = 0;
        if (s.change)
            ps->ChangeSkin();
        else
            ps->BuySkin(s.arg);
        EXPECT_EQ(ps->_skin, s.to);
        EXPECT_EQ(ts.services.prefs->find(keys::skin).value_or(-1), s.to);
        ts.frames(12);
        EXPECT_EQ(vig->intensity, 1.0f);
    }
}

TEST_F(SkinTest, AStoredSkinIsWornFromTheNextStart) {
    // Stored before holder, since _skin is checked right after it with no frame in between.
    ts.services.prefs->set(keys::skin, 3);
    holder();
    EXPECT_EQ(ps->_skin, 3);
    // Spawned directly because dress would overwrite the number read from the preferences.
    SceneObject* f = spawnFigure(skinFigure(true));
    ts.frame();
    EXPECT_EQ(color(f, "spine2a"), ps->_ironColor);
    EXPECT_EQ(f->findChild("Head")->children().size(), 1u);
}

}  // namespace
}  // namespace wl::test

namespace wl::test {
namespace {

TEST_F(RagdollTest, ASofterFlashMovesTheRedOnlyPartOfTheWayAndDimsTheBone) {
    managers();
    ts.services.prefs->set(keys::reducedFlashing, 1);
    gc->object().add<AccessibilityOptions>();
    figure();
    const float baseRed = arm->object().get<Sprite>()->color.r;
    // The routine runs up to its first wait inside startRoutine, so the red can be read without a
    // frame.
    arm->startRoutine(arm->RedAlert(1e6f));  // hard enough for a fracture: the bone shows
    const float red = arm->object().get<Sprite>()->color.r;
    // The full flash starts at red 0.3. The arm's own red is 0.1, so the softened one expects 0.1
    // + 0.2 x kSoftFlash.
    EXPECT_NEAR(red, baseRed + (0.3f - baseRed) * AccessibilityOptions::kSoftFlash, 1e-5f);
    for (int i = 0; i < 6; ++i) ts.frame(0.05f);
    const float boneAlpha = arm->_bone->get<Sprite>()->color.a;
    EXPECT_GT(boneAlpha, 0.0f);
    // The upper bound scales with kSoftFlash, and 1e-4 allows for rounding; the check above it
    // makes sure the bone is dimmed, not gone.
    EXPECT_LE(boneAlpha, 3 * 0.35f * AccessibilityOptions::kSoftFlash + 1e-4f);
}

}  // namespace
}  // namespace wl::test
