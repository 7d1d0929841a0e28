/*
 * Builds one overlay canvas on first use and drives its banner, native card and sheet by switching
 * them on and off. call() turns a host method into a change to one of these. All full-screen
 * placeholders share the single sheet: showSheet() ends the one that is up and resets its texts
 * and buttons, and the caller then adds its own buttons. The outcome travels through sheetDone_,
 * which is emptied before it is called, so a sheet is answered at most once. A component on the
 * overlay feeds frame time to tick(), which pays out when a countdown reaches zero.
 */
#include "platform/desktop_ad_host.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/escape_layer.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "platform/ad_network.h"

namespace wl {

namespace {

constexpr const char* kRootName = "DesktopAdHost";
constexpr const char* kBadge = "ADVERTISEMENT PLACEHOLDER";

SceneObject* place(Scene& s, SceneObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                   Vec2 position, Vec2 size) {
    SceneObject* o = s.createObject(name, parent);
    auto* r = o->add<UiRect>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->position = position;
    r->size = size;
    return o;
}

Image* fill(SceneObject* o, Color c, bool catchesPointers = true) {
    auto* img = o->add<Image>();
    img->color = c;
    img->raycastTarget = catchesPointers;
    return img;
}

TextLabel* label(SceneObject* o, std::string text, float size, Color c, const char* align = "center",
                 bool wrap = false) {
    auto* t = o->add<TextLabel>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = c;
    t->alignment = align;
    t->wrap = wrap;
    return t;
}

// One point serves as both anchors and as the pivot, so the position is an offset between matching
// corners: anchor {1, 0} with position {-24, 24} sets the button 24 units in from that corner on
// both axes. The label starts empty; setButton() or the caller fills it.
SceneObject* button(Scene& s, SceneObject* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                    Color c, float textSize) {
    SceneObject* b = place(s, parent, name, anchor, anchor, anchor, position, size);
    fill(b, c);
    label(b, "", textSize, {1, 1, 1, 1});
    b->add<Button>();
    return b;
}

const Color kInk{0.17f, 0.13f, 0.09f, 1};
const Color kPaper{0.96f, 0.94f, 0.9f, 1};
const Color kAccent{0.85f, 0.22f, 0.18f, 1};
const Color kBlue{0.16f, 0.42f, 0.7f, 1};

}  // namespace

// Runs the sheet's countdown on real time.
class DesktopAdHost::Countdown : public Component {
  public:
    explicit Countdown(DesktopAdHost& host) : host_(host) {
        wantHooks(kFrame);
        wantEvents(0);
    }
    void onFrame() override { host_.tick(time().unscaledDeltaTime); }

  private:
    DesktopAdHost& host_;
};

DesktopAdHost::DesktopAdHost(Services& services, std::string platform)
    : services_(services), platform_(std::move(platform)) {}

DesktopAdHost::~DesktopAdHost() {
    // The overlay holds a component that points here; it goes first, and an unanswered video is
    // not answered any more (nobody is left to hear it).
    sheetDone_ = nullptr;
    if (SceneObject* o = root_.get()) o->scene().remove(o);
}

// Returns the overlay, building it on the first call, and null when there is no scene manager, so
// callers have to check. The banner, the native card and the sheet all start switched off. The
// object names used here form the paths that other methods pass to findChild(), mostly without a
// null check, so renaming or moving one means changing those paths too.
SceneObject* DesktopAdHost::overlay() {
    if (SceneObject* o = root_.get()) return o;
    if (!services_.scenes) return nullptr;
    Scene& s = services_.scenes->persistent();
    SceneObject* root = s.createObject(kRootName);
    auto* canvas = root->add<Canvas>();
    canvas->sortingOrder = 1000;  // over every canvas of the game
    root->add<Countdown>(*this);
    root_ = root;

    SceneObject* banner = place(s, root, "Banner", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 4}, {728, 64});
    // The strip only shows: it never takes a touch meant for the game's own buttons.
    fill(banner, {0.1f, 0.16f, 0.24f, 0.92f}, false);
    SceneObject* bt = place(s, banner, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    label(bt, std::string(kBadge) + "  ·  banner", 24, {1, 1, 1, 1});
    banner->setActive(false);

    SceneObject* native = place(s, root, "Native", {1, 0}, {1, 0}, {1, 0}, {-16, 84}, {380, 140});
    fill(native, {0.98f, 0.96f, 0.88f, 0.97f});
    SceneObject* nb = place(s, native, "Badge", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 26});
    label(nb, kBadge, 18, kAccent);
    SceneObject* nt = place(s, native, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -10}, {-30, -60});
    label(nt, "Native advertisement", 28, kInk);
    SceneObject* nc = button(s, native, "Close", {1, 1}, {-6, -6}, {40, 40}, kInk, 24);
    nc->setName("Close");
    nc->get<TextLabel>()->text = "X";
    // The card is looked up through root_ at the time of the click, so the handler keeps no
    // pointer to a scene object.
    nc->get<Button>()->onClick.add([this] {
        if (SceneObject* r = root_.get())
            if (SceneObject* n = r->findChild("Native")) n->setActive(false);
    });
    native->setActive(false);

    SceneObject* sheet = place(s, root, "Sheet", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    fill(sheet, {0.03f, 0.03f, 0.05f, 0.86f});  // the backdrop keeps touches off the game behind
    SceneObject* card = place(s, sheet, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {780, 440});
    fill(card, kPaper);
    SceneObject* badge = place(s, card, "Badge", {0, 1}, {1, 1}, {0.5f, 1}, {0, -18}, {-40, 30});
    label(badge, kBadge, 22, kAccent);
    SceneObject* title = place(s, card, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -62}, {-60, 64});
    label(title, "", 46, kInk);
    SceneObject* body = place(s, card, "Body", {0, 1}, {1, 1}, {0.5f, 1}, {0, -140}, {-90, 120});
    label(body, "", 26, {0.3f, 0.25f, 0.2f, 1}, "center", true);
    SceneObject* count = place(s, card, "Countdown", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {-60, 56});
    label(count, "", 38, kBlue);
    // The "video": a bar that fills as it plays.
    SceneObject* bar = place(s, card, "Progress", {0, 0}, {1, 0}, {0.5f, 0}, {0, 106}, {-120, 12});
    fill(bar, {0.8f, 0.78f, 0.74f, 1});
    SceneObject* barFill = place(s, bar, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    fill(barFill, kBlue)->fillAmount = 0;
    bar->setActive(false);
    // These two buttons are shared by all sheets; setButton() gives them their text and action
    // each time a sheet goes up.
    button(s, card, "ButtonA", {1, 0}, {-24, 24}, {240, 72}, kBlue, 30);
    button(s, card, "ButtonB", {0, 0}, {24, 24}, {240, 72}, {0.45f, 0.42f, 0.38f, 1}, 30);
    SceneObject* x = button(s, card, "Close", {1, 1}, {-10, -10}, {48, 48}, kInk, 28);
    x->get<TextLabel>()->text = "X";
    x->get<Button>()->onClick.add([this] { press("close"); });
    // Escape closes the sheet before anything of the game's below it (a video closed early earns
    // nothing; the quit question stays in the game).
    auto* esc = sheet->add<EscapeLayer>();
    esc->priority = kEscapePriority;
    // The kind is read when Escape is pressed, not when the layer is built, as the same layer
    // serves every sheet: the quit question takes it as "no", the others as "close".
    esc->onEscape.add([this] { press(sheetKind_ == "quit" ? "no" : "close"); });
    sheet->setActive(false);
    return root;
}

// Gives a sheet button its text and action. An empty function hides the button, which is how
// showSheet() clears both of them. Without an overlay nothing happens.
void DesktopAdHost::setButton(std::string_view name, std::string_view text, std::function<void()> fn) {
    SceneObject* r = overlay();
    SceneObject* b = r ? r->findChild(std::string("Sheet/Card/") + std::string(name)) : nullptr;
    if (!b) return;
    b->setActive(bool(fn));
    b->get<TextLabel>()->text = std::string(text);
    Button* btn = b->get<Button>();
    // The action left by an earlier sheet is removed first; otherwise one click would run both.
    btn->onClick.clear();
    if (fn) btn->onClick.add(std::move(fn));
}

// Puts up a sheet of the given kind. A countdown above 0 starts the timed video with its progress
// bar and Skip button; with 0 the sheet stays until a control is pressed or another sheet replaces
// it. `done` may be empty, as it is for sheets whose outcome nobody needs.
void DesktopAdHost::showSheet(std::string kind, std::string title, std::string body, float countdown,
                              std::function<void(bool, std::string_view)> done) {
    // One sheet at a time: whatever was up ends, a video unwatched.
    if (!sheetKind_.empty()) endSheet(false, "fail: interrupted by another advertisement");
    SceneObject* r = overlay();
    if (!r) {
        // Answered inside the call, so that a reward request gets its reply even when nothing can
        // be shown.
        if (done) done(false, "fail: no screen to show it on");
        return;
    }
    // A non-empty kind is what marks a sheet as being up; press(), showing() and the next
    // showSheet() all go by it.
    sheetKind_ = std::move(kind);
    sheetDone_ = std::move(done);
    remaining_ = countdown;
    counting_ = countdown > 0;
    r->findChild("Sheet/Card/Title")->get<TextLabel>()->text = std::move(title);
    r->findChild("Sheet/Card/Body")->get<TextLabel>()->text = std::move(body);
    r->findChild("Sheet/Card/Countdown")->get<TextLabel>()->text.clear();
    r->findChild("Sheet/Card/Progress")->setActive(countdown > 0);
    total_ = countdown;
    r->findChild("Sheet/Card/Close")->setActive(true);
    // Both buttons are blanked here, so callers must add their own after showSheet() returns; set
    // earlier, they would be wiped.
    setButton("ButtonA", "", {});
    setButton("ButtonB", "", {});
    if (counting_) setButton("ButtonA", "Skip", [this] { press("skip"); });
    r->findChild("Sheet")->setActive(true);
    // Writes the first countdown text at once, "Reward in 5 s" for a 5-second video, without
    // waiting for a frame. Sheets without a countdown return from it straight away.
    tick(0);
}

// Takes the sheet down and reports the outcome. The callback is moved out and all state is cleared
// before it is called, so a callback that opens another sheet finds the place free and has nothing
// wiped afterwards. If tick() has already paid the reward, no callback is left and closing reports
// nothing.
void DesktopAdHost::endSheet(bool finished, std::string_view why) {
    auto done = std::move(sheetDone_);
    sheetDone_ = nullptr;
    sheetKind_.clear();
    counting_ = false;
    if (SceneObject* r = root_.get()) r->findChild("Sheet")->setActive(false);
    if (done) done(finished, why);
}

void DesktopAdHost::tick(float realDt) {
    if (!counting_) return;
    remaining_ -= realDt;
    SceneObject* r = root_.get();
    if (!r) return;
    TextLabel* count = r->findChild("Sheet/Card/Countdown")->get<TextLabel>();
    // With 3.2 s left of 5, the bar stands at 1 - 3.2 / 5 = 0.36 and the text, rounded up, says 4
    // s. Rounding up keeps "0 s" from showing while time remains, and the clamp keeps the bar at 1
    // when the last frame overshoots.
    r->findChild("Sheet/Card/Progress/Fill")->get<Image>()->fillAmount =
        total_ > 0 ? clampf(1 - remaining_ / total_, 0, 1) : 1;
    if (remaining_ > 0) {
        count->text = "Reward in " + std::to_string(int(std::ceil(remaining_))) + " s";
        return;
    }
    // Watched to the end: the reward goes out now; closing the sheet afterwards changes nothing.
    counting_ = false;
    count->text = "Reward earned";
    // Emptied here so that a later close, or another sheet pushing this one aside, cannot send a
    // second answer. sheetKind_ stays set, so the sheet remains up until then.
    auto done = std::move(sheetDone_);
    sheetDone_ = nullptr;
    // Skip becomes Close before the callback is called: the callback may open another sheet, whose
    // buttons this would otherwise overwrite.
    setButton("ButtonA", "Close", [this] { press("close"); });
    if (done) done(true, "Reward");
}

// Shared entry for button clicks, Escape and direct calls. With no sheet up it does nothing, and
// "yes" counts only for the quit question. The other controls end whichever sheet is up as not
// finished, and their reasons start with "fail", the text a reward request passes on as its reply.
void DesktopAdHost::press(std::string_view control) {
    if (sheetKind_.empty()) return;
    if (control == "skip") endSheet(false, "fail: skipped");
    else if (control == "close") endSheet(false, "fail: closed");
    else if (control == "yes" && sheetKind_ == "quit") {
        // The sheet is taken down before quitting, so its state is already cleared when quit()
        // runs.
        endSheet(true, "quit");
        if (services_.scenes) services_.scenes->quit();
    } else if (control == "no") {
        endSheet(false, "fail: declined");
    }
}

bool DesktopAdHost::showing(std::string_view what) const {
    // Reads root_ directly and not through overlay(), so asking never builds the overlay; before
    // the first use the answer is false.
    SceneObject* r = root_.get();
    if (!r) return false;
    if (what == "banner" || what == "native") {
        SceneObject* o = r->findChild(what == "banner" ? "Banner" : "Native");
        return o && o->activeSelf();
    }
    return sheetKind_ == what;
}

void DesktopAdHost::showNative() {
    if (SceneObject* r = overlay()) r->findChild("Native")->setActive(true);
}

// Checks the method and its argument first, then builds the overlay if needed, even for a method
// that matches no branch and so changes nothing. For "ADShowNative_IntervalNumber" the counter is
// compared before it goes up: with an interval of 3, the values 0, 3 and 6 pass, which are the
// first, fourth and seventh requests.
void DesktopAdHost::call(std::string_view method, std::optional<std::string_view> arg) {
    checkSignature(method, arg);
    SceneObject* r = overlay();
    if (method == "ADShowBanner" || method == "EnableShowBanner") {
        if (r) r->findChild("Banner")->setActive(true);
    } else if (method == "DisableShowBanner") {
        if (r) r->findChild("Banner")->setActive(false);
    } else if (method == "ADShowNative") {
        showNative();
    } else if (method == "ADShowNative_IntervalTime") {
        // At most one native card per interval of real time.
        const double now = services_.time.unscaledTime;
        // The last time starts at -1e9, so the first request passes. After a card at 100 s, a
        // request at 129 s is dropped and one at 130 s shows. Dropped requests do not move the
        // time, so frequent asking does not postpone the next card.
        if (now - lastIntervalNative_ >= kNativeIntervalSeconds) {
            lastIntervalNative_ = now;
            showNative();
        }
    } else if (method == "ADShowNative_IntervalNumber") {
        // Every few requests, the first included.
        if (intervalCalls_++ % kNativeIntervalCount == 0) showNative();
    } else if (method == "DestroyNativeAd") {
        if (r) r->findChild("Native")->setActive(false);
    } else if (method == "ADShowKaiPing") {
        showSheet("splash", "Splash advertisement", "Shown when the game opens.", 0, {});
        setButton("ButtonA", "Close", [this] { press("close"); });
    } else if (method == "ADShowChaPing") {
        showSheet("interstitial", "Interstitial advertisement", "A full-screen advertisement between screens.", 0,
                  {});
        setButton("ButtonA", "Close", [this] { press("close"); });
    } else if (method == "ADShowReward") {
        // The callback turns the outcome into the reply text: "Reward" after a full countdown,
        // otherwise the reason given to endSheet(), such as "fail: skipped". An interruption by
        // another sheet takes the same path.
        showSheet("rewarded", "Rewarded video", "Watch to the end to earn the reward.", kVideoSeconds,
                  [this](bool finished, std::string_view why) {
                      reply(std::string(kRewardReply), finished ? "Reward" : std::string(why));
                  });
    } else if (method == "ADShowQuit") {
        showSheet("quit", "Quit the game?", "The host asks before the game closes.", 0, {});
        setButton("ButtonA", "Quit", [this] { press("yes"); });
        setButton("ButtonB", "Stay", [this] { press("no"); });
    } else if (method == "YinSiZhengCe") {
        showSheet("page", "Privacy policy", "The host app shows its privacy policy here.", 0, {});
        setButton("ButtonA", "Close", [this] { press("close"); });
    } else if (method == "MoreExciting") {
        showSheet("page", "More games", "The host app lists more games here.", 0, {});
        setButton("ButtonA", "Close", [this] { press("close"); });
    } else if (method == "ADShowMobileType") {
        showSheet("page", "Device type", "Desktop (" + platform_ + ")", 0, {});
        setButton("ButtonA", "Close", [this] { press("close"); });
    }
}

// Matches the presenter signature of LocalAdNetwork. A rewarded video reports true when its
// countdown runs out, while its sheet is still up, and false if it is ended early. If there is no
// overlay, done(false) comes before this call returns.
void DesktopAdHost::presentNetworkAd(int adType, std::function<void(bool finished)> done) {
    if (adType == adtype::kRewardedVideo) {
        showSheet("rewarded", "Rewarded video (ad network)", "Watch to the end to earn the reward.", kVideoSeconds,
                  [done](bool finished, std::string_view) {
                      if (done) done(finished);
                  });
    } else {
        // Types other than the rewarded video all get this sheet. Closing it reports false, since
        // only a countdown that runs out counts as finished; LocalAdNetwork looks at that flag for
        // rewarded videos alone.
        showSheet("interstitial", "Interstitial (ad network)", "A full-screen advertisement from the ad network.", 0,
                  [done](bool finished, std::string_view) {
                      if (done) done(finished);
                  });
        setButton("ButtonA", "Close", [this] { press("close"); });
    }
}

}  // namespace wl
