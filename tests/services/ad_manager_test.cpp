// The ad manager: platform rules, one manager for the whole run, the dialogs, the reward reply, and
// its companions (plat, GameOver, LoadingImg, UIListener).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "services/ad_empty.h"
#include "services/loading_img.h"
#include "services/services_rig.h"
#include "services/ui_listener.h"

namespace wl {
namespace {

using test::ServicesRig;
namespace fs = std::filesystem;

// The real ad manager, an object shown only on OPPO, the game-over panel and a loading button.
constexpr const char* kScene = R"({ "objects": [
  { "template": "@templates/services/ad_manager" },
  { "name": "OppoOnly", "components": [ { "type": "plat" } ] },
  { "name": "GameOverPanel", "active": false, "components": [ { "type": "GameOver" } ] },
  { "name": "LoadingButton", "components": [ { "type": "LoadingImg" } ] }
] })";

// Runs the scene above on a rig whose host records each call it gets. A test calls open(), acts on
// the manager or its dialogs, then compares the recorded calls, the time scale and the dialogs'
// active state.
class AdManager : public ::testing::Test {
  protected:
    // Builds a new rig and drops the old one, so a test may call it again for another platform.
    // Objects fetched from the earlier rig are gone afterwards and must be looked up again.
    void open(std::string platformName = "VIVO") {
        rig = std::make_unique<ServicesRig>(platformName);
        // The same scene stands at indexes 0, 1 and 2, so loading any of them brings a second ad
        // manager along, and index 0 can serve as the start scene.
        for (int i : {0, 1, 2}) rig->scenes[i] = kScene;
        rig->start(1);
        rig->frame();
        ads = AdEmpty::Instance(rig->ts.services);
        ASSERT_NE(ads, nullptr);
    }
    // The host keeps quiet: the test sends each reply itself.
    void reply(const std::string& arg) {
        // The reply travels as a message addressed by object name and method name, so renaming
        // either one breaks this path without a compile error.
        rig->ts.manager->sendMessage("ADManager", "ReceiveRewardFromAndroid", arg);
        rig->frame();
    }
    SceneObject* dialog(const char* name) { return rig->find((std::string("ADManager/CustomCanvas/Panel/") + name).c_str()); }
    void click(const char* dialogName, const char* button) {
        SceneObject* b = dialog(dialogName)->findChild(button);
        // An ASSERT leaves only this helper, not the calling test, but it keeps a missing button
        // from being dereferenced on the next line.
        ASSERT_NE(b, nullptr);
        b->get<Button>()->click();
    }
    int count(const char* method) const { return rig->host->count(method); }

    std::unique_ptr<ServicesRig> rig;
    // Borrowed from the rig, which owns the scene objects; open() refreshes it.
    AdEmpty* ads = nullptr;
};

TEST_F(AdManager, ThePlatformDecidesWhereNativeAndInterstitialRequestsGo) {
    struct Case {
        const char* host;
        AdEmpty::platformName platform;
        int nativeWithoutApply;    // native requests from ADShowNative(false)
        const char* interstitial;  // what ADShowChaPing() asks for
        bool oppoObjectShown;
    };
    using P = AdEmpty::platformName;
    // Names are matched exactly: "oppo" in lower case, an unlisted name and an empty one all end
    // as VIVO. OPPO turns an interstitial request into a native one, and MI alone sends a native
    // request without apply.
    const Case cases[] = {
        {"OPPO", P::OPPO, 0, "ADShowNative", true},  {"MI", P::MI, 1, "ADShowChaPing", false},
        {"VIVO", P::VIVO, 0, "ADShowChaPing", false}, {"oppo", P::VIVO, 0, "ADShowChaPing", false},
        {"HUAWEI", P::VIVO, 0, "ADShowChaPing", false}, {"", P::VIVO, 0, "ADShowChaPing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        open(c.host);
        EXPECT_EQ(ads->CurrentPlatform(), c.platform);
        EXPECT_EQ(rig->find("OppoOnly")->activeSelf(), c.oppoObjectShown);
        ads->ADShowNative(false);
        EXPECT_EQ(count("ADShowNative"), c.nativeWithoutApply);
        ads->ADShowNative(true);
        AdEmpty::ADShowNative_Static(rig->ts.services);
        // The call with apply and the static call add one request each to what was there: MI goes
        // from 1 to 3, the others from 0 to 2.
        EXPECT_EQ(count("ADShowNative"), c.nativeWithoutApply + 2) << "on every platform";
        // On OPPO the interstitial is recorded as ADShowNative too, so the native calls made above
        // must go before the next check.
        rig->host->calls.clear();
        ads->ADShowChaPing();
        ASSERT_EQ(rig->host->calls.size(), 1u);
        EXPECT_EQ(rig->host->calls[0].method, c.interstitial);
        AdEmpty::ADShowChaPing_Static(rig->ts.services);
        EXPECT_EQ(rig->host->calls.back().method, "ADShowChaPing") << "the static twin has no platform rule";
        // The game-over panel asks for the interstitial each time it becomes active.
        SceneObject* over = rig->find("GameOverPanel");
        rig->host->calls.clear();
        // Switching the panel off in between makes the second activation a real change. Two
        // activations give two requests, and since the expected method is the platform's own, the
        // panel is shown to follow the platform rule.
        over->setActive(true);
        over->setActive(false);
        over->setActive(true);
        EXPECT_EQ(count(c.interstitial), 2);
    }
}

TEST_F(AdManager, AHostThatCannotNameItsPlatformLeavesTheDefault) {
    struct NoField : RecordingAdHost {
        std::string platformName() const override { throw AdHostError("no such field"); }
    };
    rig = std::make_unique<ServicesRig>();
    // The host is replaced before start(), because the manager learns its platform while the scene
    // comes up. That is why this test builds its rig by hand instead of calling open().
    rig->platform->setAdHost(std::make_unique<NoField>());
    rig->scenes[1] = kScene;
    rig->start(1);
    rig->frame();
    EXPECT_EQ(AdEmpty::Instance(rig->ts.services)->CurrentPlatform(), AdEmpty::platformName::VIVO);
}

TEST_F(AdManager, TheFirstManagerStaysForTheRunAndLaterOnesRemoveThemselves) {
    // MI differs from the default, so the platform check near the end would notice a manager that
    // had been replaced or had read its platform afresh.
    open("MI");
    ads->ShowRewardPanel("观看视频获得奖励", [] {});
    SceneObject* firstDialog = dialog("RewardDialog");
    ASSERT_TRUE(firstDialog->activeSelf());
    // Scene 2 is a change to another scene and scene 1 a return to the first; the surviving
    // manager must be the same object after both.
    for (int scene : {2, 1}) {
        rig->ts.manager->load(scene);
        // Two frames leave room for the load and for the newcomer's removal to take effect before
        // the checks.
        rig->frames(2);
        EXPECT_EQ(AdEmpty::Instance(rig->ts.services), ads);
        EXPECT_EQ(rig->scene().findPath("ADManager"), nullptr) << "the newcomer is gone";
        // The survivor lives among the persistent objects, outside the loaded scene, which is why
        // the scene search above finds nothing while this one finds exactly one.
        EXPECT_EQ(rig->ts.manager->persistent().findAll<AdEmpty>().size(), 1u);
    }
    EXPECT_EQ(ads->CurrentPlatform(), AdEmpty::platformName::MI);
    // The dialog opened before the loads still works: the same object comes back and only its text
    // changes.
    ads->ShowRewardPanel("again", [] {});
    EXPECT_EQ(dialog("RewardDialog"), firstDialog);
    EXPECT_EQ(firstDialog->findChild("Text_Dialog")->get<TextLabel>()->text, "again");
}

TEST_F(AdManager, OnlyAnExactRewardRunsThePendingActionOnceAndEveryReplyResumesTime) {
    open();
    // With no prepared answer the recording host stays silent, so the action remains pending until
    // reply() is called.
    rig->host->rewardAnswer.reset();
    int granted = 0;
    ads->ShowRewardPanel("", [&] { ++granted; });
    EXPECT_EQ(count("ADShowReward"), 1) << "an empty text asks at once";
    EXPECT_FALSE(dialog("RewardDialog")->activeSelf());
    struct Case {
        const char* reply;
        int grantedAfter;
    };
    // The replies run in this order against one pending action. Five near misses leave the count
    // at 0, so a wrong reply does not use the action up; the first exact "Reward" raises it to 1,
    // and the second finds nothing left to run.
    const Case cases[] = {{"fail", 0},   {"Reward fail", 0}, {"reward", 0}, {"", 0}, {"Rewards", 0},
                          {"Reward", 1}, {"Reward", 1},      {"fail", 1}};
    for (const Case& c : cases) {
        // Set away from 1 before each reply, so a scale of 1 afterwards can only come from
        // handling that reply.
        rig->ts.services.time.timeScale = 0.25f;
        reply(c.reply);
        EXPECT_EQ(granted, c.grantedAfter) << '"' << c.reply << '"';
        EXPECT_EQ(rig->ts.services.time.timeScale, 1) << '"' << c.reply << '"';
    }
    // A reply with nothing pending changes nothing else either.
    rig->host->calls.clear();
    reply("Reward");
    EXPECT_TRUE(rig->host->calls.empty());
}

TEST_F(AdManager, TheRewardDialogWaitsForThePlayerAndItsNoButtonKeepsTheReward) {
    open();
    rig->host->rewardAnswer.reset();
    int granted = 0;
    ads->ShowRewardPanel("观看视频获得奖励", [&] { ++granted; });
    SceneObject* d = dialog("RewardDialog");
    EXPECT_TRUE(d->activeSelf());
    EXPECT_EQ(d->findChild("Text_Dialog")->get<TextLabel>()->text, "观看视频获得奖励");
    EXPECT_EQ(count("ADShowReward"), 0) << "nothing is asked before the player chooses";

    // The no button closes the dialog and asks for an interstitial, but it does not clear the
    // action. A "Reward" that arrives later therefore still grants it, taking the count from 0 to
    // 1.
    click("RewardDialog", "Button_No");
    EXPECT_FALSE(d->activeSelf());
    EXPECT_EQ(count("ADShowChaPing"), 1);
    reply("Reward");
    EXPECT_EQ(granted, 1) << "the no button left the action in place";

    // Adding 10 tells this action from the first one: 1 + 10 gives 11, whereas running the old
    // action again would give 2.
    ads->ShowRewardPanel("观看视频获得奖励", [&] { granted += 10; });
    click("RewardDialog", "Button_Yes");
    EXPECT_FALSE(d->activeSelf());
    EXPECT_EQ(rig->ts.services.time.timeScale, 0);
    ASSERT_EQ(count("ADShowReward"), 1);
    // The request carries the word "Reward" as its argument, the same word the reply must match
    // exactly.
    EXPECT_EQ(rig->host->calls.back().arg, std::optional<std::string>("Reward"));
    // Frames keep running at a time scale of 0, so passing frames alone must not end the pause.
    rig->frames(30);
    EXPECT_EQ(rig->ts.services.time.timeScale, 0) << "paused until the host answers";
    reply("Reward");
    EXPECT_EQ(granted, 11);
    EXPECT_EQ(rig->ts.services.time.timeScale, 1);
}

TEST_F(AdManager, TheHostsRewardPanelAsksAtOnceAndItsTextGrantsNothing) {
    open();
    rig->host->rewardAnswer.reset();
    // The form without an action opens the dialog and sends the request in the same call, unlike
    // the two-argument form, which waits for the yes button when it has a text.
    ads->ShowRewardPanel(std::string("观看广告增加金币"));
    EXPECT_TRUE(dialog("RewardDialog")->activeSelf());
    EXPECT_EQ(count("ADShowReward"), 1);
    // A pending action is set even though the caller gave none; the reply has to run it and leave
    // the member empty.
    ASSERT_TRUE(ads->onReward);
    reply("Reward");
    EXPECT_FALSE(ads->onReward) << "run once and cleared";
    EXPECT_TRUE(dialog("RewardDialog")->activeSelf()) << "the dialog stays open";
}

TEST_F(AdManager, TheLoopDialogOpensOutsideTheStartSceneAndItsYesPausesForAnEmptyReward) {
    open();
    rig->host->rewardAnswer.reset();
    // Scene 0 counts as the start scene, where the loop dialog must neither open nor send its
    // native request.
    rig->ts.manager->load(0);
    rig->frame();
    ads->ShowLoopDialog();
    EXPECT_FALSE(dialog("LoopDialog")->activeSelf());
    // The list was never cleared, so this also shows that opening the scene and loading another
    // one sent nothing to the host.
    EXPECT_TRUE(rig->host->calls.empty());

    rig->ts.manager->load(2);
    rig->frame();
    ads->ShowLoopDialog();
    EXPECT_TRUE(dialog("LoopDialog")->activeSelf());
    EXPECT_EQ(count("ADShowNative"), 1) << "asked with apply, so even on VIVO";
    click("LoopDialog", "Button_Yes");
    EXPECT_FALSE(dialog("LoopDialog")->activeSelf());
    // The yes button stops time just as the reward dialog's does, and the reply sets it back to 1.
    EXPECT_EQ(rig->ts.services.time.timeScale, 0);
    EXPECT_EQ(count("ADShowReward"), 1);
    reply("Reward");
    EXPECT_EQ(rig->ts.services.time.timeScale, 1);
    EXPECT_FALSE(ads->onReward);

    // The dialog can be opened again after a yes. This time the no button closes it and asks for
    // an interstitial, which on VIVO goes out under its own name.
    ads->ShowLoopDialog();
    click("LoopDialog", "Button_No");
    EXPECT_FALSE(dialog("LoopDialog")->activeSelf());
    EXPECT_EQ(count("ADShowChaPing"), 1);
}

TEST_F(AdManager, AMissingDialogIsAnErrorThatStopsTheOperationAndGoesPastTheSilencedLog) {
    rig = std::make_unique<ServicesRig>();
    // A bare manager without child objects, so each dialog lookup fails while the manager itself
    // still starts.
    rig->scenes[1] = R"({ "objects": [ { "name": "ADManager", "components": [ { "type": "AdEmpty" } ] } ] })";
    rig->start(1);
    Log& log = rig->ts.services.log;
    // These lines are checked before the first frame, because that frame switches the log off;
    // what was written during start() stays readable.
    EXPECT_TRUE(log.contains("awake()..."));
    EXPECT_TRUE(log.contains("赋值自身instance"));
    rig->frame();
    AdEmpty* a = AdEmpty::Instance(rig->ts.services);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(log.enabled()) << "the game's chatter is off from the first frame";
    log.write("chatter");
    EXPECT_FALSE(log.contains("chatter"));

    a->ShowRewardPanel("text", [] {});
    // ShowRewardPanel looks the dialog up before it stores the action, so a failed lookup leaves
    // nothing pending that a later reply could run.
    EXPECT_FALSE(a->onReward) << "stopped at the lookup, before the action was taken";
    // The log is disabled by now and has just dropped an ordinary line, yet the error must still
    // be recorded.
    EXPECT_TRUE(log.contains("no dialog \"CustomCanvas/Panel/RewardDialog\""));
    // ShowLoopDialog works in the other order: it sends the native request first and looks for the
    // dialog afterwards, so one request is counted despite the failure.
    a->ShowLoopDialog();
    EXPECT_EQ(rig->host->count("ADShowNative"), 1) << "the request before the lookup still went out";
    EXPECT_TRUE(log.contains("no dialog \"CustomCanvas/Panel/LoopDialog\""));
}

TEST_F(AdManager, TheLoadingImageShowsThePanelForTwoSecondsOfRealTime) {
    open();
    SceneObject* panel = rig->find("ADManager/CustomCanvas/Loading");
    ASSERT_FALSE(panel->activeSelf());
    rig->find("LoadingButton")->get<LoadingImg>()->ShowLoadingImage();
    EXPECT_TRUE(panel->activeSelf());
    rig->ts.services.time.timeScale = 0;  // a paused game does not hold it up
    // The two runs bracket the limit: at 1.9 s the panel is still up, at 2.1 s it is gone.
    rig->ts.run(1.9f);
    EXPECT_TRUE(panel->activeSelf());
    rig->ts.run(0.2f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST(AdManagerTexts, TheStandardRewardTextsAreFoundByContainmentInOrder) {
    struct Case {
        const char* text;
        int kind;
    };
    // A text may have other words around the standard phrase, and 0 means that no phrase was
    // found. The fourth text holds two phrases and gives 1 although the coin phrase stands last,
    // so the order of the checks decides, not the position in the text.
    for (const Case& c : {Case{"观看广告增加金币", 1}, Case{"点击观看广告增加钻石吧", 3}, Case{"观看广告解锁地图", 8},
                          Case{"观看广告解锁角色观看广告增加金币", 1}, Case{"观看视频获得奖励", 0}, Case{"", 0}})
        EXPECT_EQ(AdEmpty::rewardTextKind(c.text), c.kind) << c.text;
}

// The path list file, read from the working directory when the listener is created.
class PathList : public ::testing::Test {
  protected:
    // The listener opens its file by a relative path, so the test moves the whole process into its
    // own directory. The process id keeps test programs that run at the same time apart.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("wl-uilistener-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Assets" / "Advertising - 2017-18");
        old = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        // The old directory is restored first, so that the process is not left standing in a
        // directory that is about to be removed.
        fs::current_path(old);
        fs::remove_all(dir);
    }
    // Native requests after clicking Canvas/Panel/Play and the inactive Canvas/Panel/Hidden once each.
    int nativesAfterClicks(const std::string* fileText, size_t* listSize) {
        // Binary mode keeps the line endings exactly as the case gives them. The temporary stream
        // closes at the end of this statement, so the file is complete before the listener is
        // created. A null text writes no file.
        if (fileText) std::ofstream(dir / "Assets" / "Advertising - 2017-18" / "NativeADButtonPath.txt", std::ios::binary) << *fileText;
        ServicesRig rig;
        rig.scenes[1] = R"({ "objects": [
          { "template": "@templates/services/ad_manager" },
          { "name": "Canvas", "components": [ { "type": "UIListener" } ], "children": [
            { "name": "Panel", "children": [
              { "name": "Play", "components": [ { "type": "Button" } ] },
              { "name": "Hidden", "active": false, "components": [ { "type": "Button" } ] } ] } ] } ] })";
        rig.start(1);
        rig.frame();
        *listSize = rig.scene().findPath("Canvas")->get<UIListener>()->ADButtonPathList.size();
        rig.scene().findPath("Canvas/Panel/Play")->get<Button>()->click();
        SceneObject* hidden = rig.scene().findPath("Canvas")->findChild("Panel/Hidden");
        // The button is switched on only now, so a request from it shows that the listener hooked
        // it while it was still inactive.
        hidden->setActive(true);
        hidden->get<Button>()->click();
        return rig.host->count("ADShowNative");
    }
    fs::path dir, old;
};

TEST_F(PathList, OnlyLinesEndingInCarriageReturnAndLineFeedHookTheirButtons) {
    struct Case {
        std::string text;
        int natives;
        size_t lines;
    };
    // The second number counts requests and the third counts paths kept in the list. A path ending
    // in a bare line feed, or in nothing, is listed but hooks no button. Blank lines are skipped
    // and a repeated path is kept once, so one click sends one request. Paths that do not lead
    // from the root to the button are listed without effect.
    const Case cases[] = {
        {"Canvas/Panel/Play\r\n", 1, 1},
        {"Canvas/Panel/Play\n", 0, 1},
        {"Canvas/Panel/Play", 0, 1},
        {"\n\nCanvas/Panel/Play\r\nCanvas/Panel/Play\r\n\n", 1, 1},
        {"Canvas/Panel/Play\r\nCanvas/Panel/Hidden\r\n", 2, 2},
        {"Panel/Play\r\nCanvas/Play\r\n", 0, 2},
    };
    // Each case overwrites the same file and builds a new rig, so no path or hook carries over.
    for (const Case& c : cases) {
        size_t lines = 0;
        EXPECT_EQ(nativesAfterClicks(&c.text, &lines), c.natives) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST_F(PathList, NoFileHooksNothing) {
    // Starts at 9 so that the 0 checked below has to come from the listener's empty list.
    size_t lines = 9;
    EXPECT_EQ(nativesAfterClicks(nullptr, &lines), 0);
    EXPECT_EQ(lines, 0u);
}

}  // namespace
}  // namespace wl
