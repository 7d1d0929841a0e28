// The hosts that stand in for the phone's: what they accept, what they answer, and when.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "engine/ui/escape_layer.h"
#include "platform/ad_host.h"
#include "platform/ad_network.h"
#include "platform/desktop_ad_host.h"

namespace wl {
namespace {

// One message as a host sends it, in the order the messenger receives its three strings: target
// object, method, argument.
struct Sent {
    std::string object, method, arg;
};

// Routes a host's messages into a vector and returns it emptied. The vector is static inside a
// template, so there is one per Host type and thread: wiring a second host of the same type clears
// and shares the first one's record, while RecordingAdHost and SilentAdHost keep theirs apart.
template <class Host>
std::vector<Sent>& wire(Host& h) {
    static thread_local std::vector<Sent> sent;
    sent.clear();
    // The lambda needs no capture because sent has static storage. It resolves to the vector of
    // whichever thread runs the lambda, so a message sent from another thread would not show up in
    // the caller's vector.
    h.setMessenger([](std::string o, std::string m, std::string a) { sent.push_back({o, m, a}); });
    return sent;
}

TEST(AdHosts, TakeExactlyTheHostMethodsWithTheirArguments) {
    RecordingAdHost rec;
    SilentAdHost silent;
    // The casts give both pointers one type, which the braced list needs to be deduced.
    for (AdHost* h : {static_cast<AdHost*>(&rec), static_cast<AdHost*>(&silent)}) {
        for (std::string_view m : kAdHostMethods) {
            // Both directions are tried for each method: the reward method must be refused without
            // its argument, and the others must be refused with one.
            if (m == kRewardMethod) {
                EXPECT_NO_THROW(h->call(m, "Reward"));
                EXPECT_THROW(h->call(m, std::nullopt), AdHostError);
            } else {
                EXPECT_NO_THROW(h->call(m, std::nullopt)) << m;
                EXPECT_THROW(h->call(m, "x"), AdHostError) << m;
            }
        }
        // The names the game's side uses differ from these two host methods.
        EXPECT_THROW(h->call("ADShowMoreExciting", std::nullopt), AdHostError);
        EXPECT_THROW(h->call("CloseNativeAd", std::nullopt), AdHostError);
        EXPECT_EQ(h->platformName(), "VIVO");
    }
    EXPECT_EQ(rec.calls.size(), kAdHostMethods.size()) << "only accepted calls are kept";
    // The loop calls the methods in the order of kAdHostMethods, so index 2 holds only while
    // ADShowReward is the third name there. Reordering that list breaks these two lines.
    EXPECT_EQ(rec.calls[2].method, "ADShowReward");
    EXPECT_EQ(rec.calls[2].arg, std::optional<std::string>("Reward"));
}

TEST(AdHosts, AnswerEachRewardedVideoOnceToTheAdManager) {
    RecordingAdHost rec("OPPO");
    auto& sent = wire(rec);
    rec.call("ADShowReward", "Reward");
    rec.call("ADShowChaPing", std::nullopt);
    // Two calls were accepted but only the rewarded video is answered, hence one message and not
    // two.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].object, "ADManager");
    EXPECT_EQ(sent[0].method, "ReceiveRewardFromAndroid");
    EXPECT_EQ(sent[0].arg, "Reward");
    EXPECT_EQ(rec.platformName(), "OPPO");
    // With no answer set, the host still accepts the call but sends nothing, so the count stays at
    // the one message from before.
    rec.rewardAnswer.reset();
    rec.call("ADShowReward", "Reward");
    EXPECT_EQ(sent.size(), 1u) << "a quiet host";

    SilentAdHost silent;
    auto& quiet = wire(silent);
    silent.call("ADShowReward", "Reward");
    silent.call("ADShowBanner", std::nullopt);
    ASSERT_EQ(quiet.size(), 1u);
    // Silent does not mean unanswered: a rewarded video still gets one reply, a failure, so a game
    // waiting on it can go on.
    EXPECT_NE(quiet[0].arg.find("fail"), std::string::npos);
}

// The desktop host in a game's kept-across-loads scene, with frames of real time.
class DesktopHost : public ::testing::Test {
  protected:
    // Scene 1 is loaded before the host is made, and the host's objects are later looked up under
    // the persistent scene. The loader stub adds nothing to the scene it is handed.
    void SetUp() override {
        services.log.capture(true);
        scenes = std::make_unique<SceneManager>(services);
        scenes->setLoader([](Scene&, int) { return std::string(); });
        scenes->loadNow(1);
        host = std::make_unique<DesktopAdHost>(services, "MI");
        sent = &wire(*host);
    }
    // The host goes first, while the scene manager that holds its objects still exists.
    void TearDown() override {
        host.reset();
        scenes.reset();
    }
    // Turns a duration into whole frames of 1/60 s, rounded to the nearest: seconds(1) ticks 60
    // times, seconds(0.1f) 6 times.
    void seconds(float s) {
        for (int i = 0, n = int(s * 60 + 0.5f); i < n; ++i) scenes->tick(1.0f / 60);
    }
    // Finds a button on the sheet by its object name. It gives null when the object is missing or
    // hidden, so a test that clicks the result directly relies on the sheet being up.
    Button* sheetButton(const char* name) {
        SceneObject* o = scenes->persistent().findPath(std::string("DesktopAdHost/Sheet/Card/") + name);
        return o && o->activeInHierarchy() ? o->get<Button>() : nullptr;
    }
    // Declared first so that it is destroyed last: the scene manager and the host are both built
    // on it.
    Services services;
    std::unique_ptr<SceneManager> scenes;
    std::unique_ptr<DesktopAdHost> host;
    // Points at the static vector of wire<DesktopAdHost>, which every SetUp empties, so messages
    // do not leak from one test into the next.
    std::vector<Sent>* sent = nullptr;
};

TEST_F(DesktopHost, ARewardedVideoWatchedToTheEndAnswersRewardOnceEvenWhilePaused) {
    // A scale of zero stops game time, but seconds() still passes real frame lengths to tick. The
    // video has to count those, or it would never end in a paused game.
    services.time.timeScale = 0;  // the game waits for the video
    host->call("ADShowReward", "Reward");
    EXPECT_TRUE(host->showing("rewarded"));
    // Stops half a second short of the end, where no answer may have come yet. The full second
    // after it lands half a second past the end.
    seconds(DesktopAdHost::kVideoSeconds - 0.5f);
    EXPECT_TRUE(sent->empty());
    seconds(1);
    ASSERT_EQ(sent->size(), 1u);
    EXPECT_EQ(sent->back().arg, "Reward");
    // Closing the finished video answers nothing more.
    ASSERT_NE(sheetButton("ButtonA"), nullptr);
    sheetButton("ButtonA")->click();
    // Gives a late second answer time to appear before the count is checked again.
    seconds(6);
    EXPECT_EQ(sent->size(), 1u);
    EXPECT_FALSE(host->showing("rewarded"));
}

// Each round starts a new video, breaks it off after one second in a different way, and expects
// the one failure text that belongs to that way.
TEST_F(DesktopHost, ASkippedClosedOrPushedAsideVideoFailsOnce) {
    struct Case {
        const char* how;
        const char* answer;
    };
    for (const Case& c : {Case{"skip", "fail: skipped"}, Case{"close", "fail: closed"},
                          Case{"interstitial", "fail: interrupted by another advertisement"}}) {
        sent->clear();
        host->call("ADShowReward", "Reward");
        seconds(1);
        // ButtonA skips while the video is still running. Once the video has ended, the same
        // button just closes it, as the test above shows.
        if (std::string(c.how) == "skip") sheetButton("ButtonA")->click();
        else if (std::string(c.how) == "close") sheetButton("Close")->click();
        else host->call("ADShowChaPing", std::nullopt);
        // Runs past the moment the video would have ended by itself. A countdown left running
        // would add a second message, a Reward, and fail the size check.
        seconds(DesktopAdHost::kVideoSeconds + 1);
        ASSERT_EQ(sent->size(), 1u) << c.how;
        EXPECT_EQ(sent->front().arg, c.answer);
        // An interstitial that pushed the video aside may still be up, so it is closed before
        // anything else is shown.
        host->press("close");
    }
}

TEST_F(DesktopHost, ShowsAndHidesTheBannerNativeCardAndSheets) {
    host->call("ADShowBanner", std::nullopt);
    EXPECT_TRUE(host->showing("banner"));
    host->call("DisableShowBanner", std::nullopt);
    EXPECT_FALSE(host->showing("banner"));
    // Enabling brings the banner back without another ADShowBanner call.
    host->call("EnableShowBanner", std::nullopt);
    EXPECT_TRUE(host->showing("banner"));

    host->call("ADShowChaPing", std::nullopt);
    EXPECT_TRUE(host->showing("interstitial"));
    sheetButton("ButtonA")->click();
    EXPECT_FALSE(host->showing("interstitial"));

    // Every third paced request shows the card, the first included.
    std::vector<bool> shown;
    // Requests 0 and 3 show the card, 1 and 2 do not. The card is destroyed after every request,
    // since one left up would make the next request look as if it had been granted.
    for (int i = 0; i < 4; ++i) {
        host->call("ADShowNative_IntervalNumber", std::nullopt);
        shown.push_back(host->showing("native"));
        host->call("DestroyNativeAd", std::nullopt);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true}));
    // At most one card per interval of real time.
    host->call("ADShowNative_IntervalTime", std::nullopt);
    // The loop above showed a card a moment ago, yet the first timed request is granted: the two
    // kinds of pacing are kept apart.
    EXPECT_TRUE(host->showing("native"));
    host->call("DestroyNativeAd", std::nullopt);
    // One second into the interval the request is refused, although the earlier card is already
    // gone. What counts is the time since it was shown, not whether it is still up.
    seconds(1);
    host->call("ADShowNative_IntervalTime", std::nullopt);
    EXPECT_FALSE(host->showing("native"));
    seconds(DesktopAdHost::kNativeIntervalSeconds);
    host->call("ADShowNative_IntervalTime", std::nullopt);
    EXPECT_TRUE(host->showing("native"));

    host->call("ADShowQuit", std::nullopt);
    EXPECT_TRUE(host->showing("quit"));
    // ButtonB answers the quit question with staying and ButtonA with leaving; only the latter may
    // raise the quit request.
    sheetButton("ButtonB")->click();
    EXPECT_FALSE(scenes->quitRequested());
    host->call("ADShowQuit", std::nullopt);
    sheetButton("ButtonA")->click();
    EXPECT_TRUE(scenes->quitRequested());
    EXPECT_TRUE(sent->empty()) << "only rewarded videos are answered";
}

TEST_F(DesktopHost, EscapeClosesTheSheetShownAsItsOwnCloseWouldAndStaysInTheGameOnTheQuitQuestion) {
    // Looks the layer up afresh on each use, because it exists only while a sheet is up. More than
    // one layer also gives null, so the check for a non-null result below rejects duplicates too.
    auto layer = [&]() -> EscapeLayer* {
        auto all = scenes->persistent().findAll<EscapeLayer>();
        return all.size() == 1 ? all[0] : nullptr;
    };
    EXPECT_EQ(layer(), nullptr) << "nothing to close while no sheet is up";
    struct Case {
        const char* method;
        const char* kind;
    };
    for (const Case& c : {Case{"ADShowReward", "rewarded"}, Case{"ADShowChaPing", "interstitial"},
                          Case{"ADShowKaiPing", "splash"}, Case{"ADShowQuit", "quit"}, Case{"MoreExciting", "page"}}) {
        sent->clear();
        // Only the rewarded video takes an argument; the other methods are called without one.
        host->call(c.method, std::string(c.method) == "ADShowReward" ? std::optional<std::string_view>("Reward")
                                                                     : std::nullopt);
        ASSERT_TRUE(host->showing(c.kind)) << c.kind;
        ASSERT_NE(layer(), nullptr) << c.kind;
        EXPECT_GT(layer()->priority, 100) << "above the game's own dialogs";
        // Closing through the layer must match the sheet's Close button, so the video answers
        // "fail: closed" and not "fail: skipped".
        layer()->close();
        EXPECT_FALSE(host->showing(c.kind)) << c.kind;
        // Waits out a full video length so that a second or misplaced answer would be seen.
        seconds(DesktopAdHost::kVideoSeconds + 1);
        if (std::string(c.kind) == "rewarded") {
            ASSERT_EQ(sent->size(), 1u);
            EXPECT_EQ(sent->front().arg, "fail: closed");
        } else {
            EXPECT_TRUE(sent->empty()) << c.kind;
        }
    }
    // The quit question was among the sheets closed, so escape must have counted as staying.
    EXPECT_FALSE(scenes->quitRequested());
}

TEST_F(DesktopHost, SurvivesSceneLoads) {
    host->call("ADShowBanner", std::nullopt);
    // The load is only requested here; the six ticks that follow give it time to happen.
    scenes->load(2);
    seconds(0.1f);
    EXPECT_TRUE(host->showing("banner"));
}

// Writes down the order of the callbacks as words. Only the closing flag is kept, to tell a video
// watched through from one broken off; the other arguments are dropped.
struct Recorder : RewardedVideoListener {
    std::vector<std::string> seen;
    void onRewardedVideoLoaded(bool) override { seen.push_back("loaded"); }
    void onRewardedVideoFailedToLoad() override { seen.push_back("failed"); }
    void onRewardedVideoShown() override { seen.push_back("shown"); }
    void onRewardedVideoFinished(double, std::string) override { seen.push_back("finished"); }
    void onRewardedVideoClosed(bool f) override { seen.push_back(f ? "closed finished" : "closed early"); }
};

TEST(LocalAdNetwork, LoadsWhatTheMaskNamesOnceInitialisedWithAWellFormedKey) {
    std::vector<std::string> warnings;
    LocalAdNetwork net({}, [&](std::string_view w) { warnings.emplace_back(w); });
    Recorder r;
    net.setRewardedVideoListener(&r);
    EXPECT_FALSE(net.isLoaded(adtype::kInterstitial));
    // The refusal costs one warning and one "failed" callback, and it leaves the network free to
    // be initialised again below.
    net.initialize("0123456789ABCDEF0123456789abcdef0123456789abcdef", 135);  // upper case: refused
    net.pump();
    EXPECT_FALSE(net.isLoaded(adtype::kInterstitial));
    EXPECT_EQ(r.seen, (std::vector<std::string>{"failed"}));
    ASSERT_EQ(warnings.size(), 1u);

    // Keys that pass here are 48 lower-case hexadecimal characters.
    const std::string key(48, 'a');
    net.initialize(key, adtype::kInterstitial | adtype::kBanner | adtype::kRewardedVideo);
    net.initialize(key, adtype::kBanner);  // a second start changes nothing
    // 135 is the three flags of the first call combined. The second call named the banner alone
    // and must not narrow the mask.
    EXPECT_EQ(net.adTypes(), 135);
    EXPECT_TRUE(net.isLoaded(adtype::kInterstitial));
    EXPECT_TRUE(net.isLoaded(adtype::kBanner));
    EXPECT_TRUE(net.isLoaded(adtype::kRewardedVideo));
    // 135 is 128 + 4 + 2 + 1, so the bit 8 is not in it and nothing is loaded for that type.
    EXPECT_FALSE(net.isLoaded(8));

    r.seen.clear();
    net.pump();
    EXPECT_EQ(r.seen, (std::vector<std::string>{"loaded"}));
    r.seen.clear();
    EXPECT_TRUE(net.show(adtype::kRewardedVideo));
    EXPECT_TRUE(r.seen.empty()) << "nothing is told inside the call";
    net.pump();
    // No presenter was given, so the video plays through by itself. The last "loaded" is the next
    // video, ready as soon as this one closed.
    EXPECT_EQ(r.seen, (std::vector<std::string>{"shown", "finished", "closed finished", "loaded"}));
    r.seen.clear();
    EXPECT_TRUE(net.show(adtype::kInterstitial));
    net.pump();
    // Interstitials are counted by shown() but tell the rewarded video listener nothing.
    EXPECT_TRUE(r.seen.empty());
    EXPECT_EQ(net.shown(adtype::kInterstitial), 1);
}

TEST(LocalAdNetwork, AVideoClosedEarlyPaysNothingAndAnotherWaitsUntilItIsOver) {
    std::function<void(bool)> finish;
    // This presenter only stores the done callback, so the video stays up until the test calls
    // finish, with true for watched to the end and false for closed early.
    LocalAdNetwork net([&](int, std::function<void(bool)> done) { finish = std::move(done); }, {});
    Recorder r;
    net.setRewardedVideoListener(&r);
    net.initialize(std::string(48, '7'), 135);
    ASSERT_TRUE(net.show(adtype::kRewardedVideo));
    EXPECT_FALSE(net.isLoaded(adtype::kRewardedVideo)) << "one at a time";
    // The video on screen blocks other types too, not just a second video.
    EXPECT_FALSE(net.show(adtype::kInterstitial));
    finish(false);
    net.pump();
    // The first "loaded" dates from initialize and was waiting for this pump; the second is the
    // replacement video. There is no "finished" in between, which is what keeps an early close
    // from paying.
    EXPECT_EQ(r.seen, (std::vector<std::string>{"loaded", "shown", "closed early", "loaded"}));
    net.setRewardedVideoListener(nullptr);
    ASSERT_TRUE(net.show(adtype::kRewardedVideo));
    finish(true);
    net.pump();  // nobody listens: nothing to tell, nothing breaks
    EXPECT_EQ(r.seen.size(), 4u);
}

}  // namespace
}  // namespace wl
