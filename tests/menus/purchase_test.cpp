/*
 * Drives the buying path of the menus, from a lock button through the shared dialog to the
 * controller's total, the preference store and the badges that count affordable items.
 * PurchaseTest builds the controller and dialog in start(), which has to run before total() is
 * read, and then adds items one by one. A test runs a frame after that setup so the components
 * pick up the total, and calls Buy, ConfirmBuy or the dialog's button directly. BadgeTest has no
 * controller, so its badges work from the store alone. The last fixture puts both together, to
 * check that a purchase reaches a badge.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/render/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "menus/button_level.h"
#include "menus/buy_level.h"
#include "menus/push_level.h"
#include "menus/push_vehicle.h"
#include "run/game_controller.h"
#include "support/test_scene.h"
#include "run/pref_keys.h"

namespace wl::test {
namespace {

// A scene with a game controller, the shared dialog and buy buttons over items of their own.
class PurchaseTest : public ::testing::Test {
  protected:
    // The build index is a parameter so that a derived fixture can reuse start() and item() in
    // another scene; LevelScenePurchaseTest passes 2.
    explicit PurchaseTest(int buildIndex = 1) : ts(buildIndex) {}

    void SetUp() override {}

    // The total is stored before the controller is added, because the controller takes its
    // totalScore from the store. The dialog is put together detached and attached last, so _okBuy
    // and _panelBuy are already set when it enters the scene. The panel starts hidden, which makes
    // its opening by ConfirmBuy visible to a test.
    void start(int32_t total) {
        ts.services.prefs->set(keys::totalScore, total);
        gc = ts.object("GameManager")->add<GameController>();
        SceneObject* dialog = ts.scene->createDetached("Dialog");
        dialogPanel = ts.scene->createDetached("Panel");
        dialogPanel->setParent(dialog, false);
        SceneObject* okObj = ts.scene->createDetached("Ok");
        okObj->setParent(dialogPanel, false);
        ok = okObj->add<Button>();
        buy = dialog->add<BuyLevel>();
        buy->_okBuy = ok;
        buy->_panelBuy = dialogPanel;
        dialogPanel->setActive(false);
        ts.scene->attach(dialog);
    }

    struct Item {
        Button* own;
        ButtonLevel* lock;
        Button* lockButton;
        Animator* anim;
        TextLabel* price;
    };
    // The name is also what the purchase is saved under, through keys::bought(name), while the
    // item's root object gets "Item" appended. Price label and animator sit below the Lock object,
    // so hiding the lock after a purchase hides them too. Name and price are set before attaching.
    // The returned pointers own nothing.
    Item item(const std::string& name, int32_t price) {
        SceneObject* itemObj = ts.scene->createDetached(name + "Item");
        Button* own = itemObj->add<Button>();
        SceneObject* lockObj = ts.scene->createDetached("Lock");
        lockObj->setParent(itemObj, false);
        Button* lockButton = lockObj->add<Button>();
        auto* bl = lockObj->add<ButtonLevel>();
        bl->Name = name;
        bl->price = price;
        SceneObject* label = ts.scene->createDetached("Price");
        label->setParent(lockObj, false);
        TextLabel* t = label->add<TextLabel>();
        Animator* a = label->add<Animator>();
        ts.scene->attach(itemObj);
        return Item{own, bl, lockButton, a, t};
    }
    int32_t total() { return gc->totalScore; }
    // No test expects -99, so a key that was never written fails its comparison instead of passing
    // as 0.
    int32_t saved(const IntKey& key) { return ts.services.prefs->find(key).value_or(-99); }

    TestScene ts;
    GameController* gc = nullptr;
    BuyLevel* buy = nullptr;
    Button* ok = nullptr;
    SceneObject* dialogPanel = nullptr;
};

TEST_F(PurchaseTest, ALockedItemCanBeBoughtOnlyOnceTheTotalReachesItsPrice) {
    start(499);
    Item a = item("level3", 500);
    ts.frame();
    EXPECT_EQ(a.price->text, "500");
    EXPECT_FALSE(a.own->interactable);
    EXPECT_FALSE(a.lockButton->interactable);
    EXPECT_FALSE(a.anim->enabled());
    a.lock->Buy();  // not clickable, but called anyway: nothing changes
    ts.frame();
    EXPECT_EQ(total(), 499);
    EXPECT_FALSE(ts.services.prefs->has(keys::bought("level3")));
    EXPECT_FALSE(a.lock->purchased);
    EXPECT_TRUE(a.lock->object().activeSelf());

    // add() returns the new stored sum, 499 + 1 = 500, and assigning it keeps the controller level
    // with the store. A total equal to the price is enough to buy.
    gc->totalScore = ts.services.prefs->add(keys::totalScore, 1);  // a reward reaches the price
    ts.frame();
    EXPECT_TRUE(a.lockButton->interactable);
    EXPECT_TRUE(a.anim->enabled());
    a.lock->ConfirmBuy();
    EXPECT_TRUE(dialogPanel->activeSelf());
    // No frame runs between the click and the checks, so the charge, the saved flag, the unlocked
    // button and the closed panel must all be done within the click.
    ok->click();
    EXPECT_EQ(total(), 0);
    EXPECT_EQ(saved(keys::totalScore), 0);
    EXPECT_EQ(saved(keys::bought("level3")), 1);
    EXPECT_TRUE(a.own->interactable);
    EXPECT_FALSE(a.lock->object().activeSelf());
    EXPECT_FALSE(dialogPanel->activeSelf());
    EXPECT_EQ(buy->_audio.get(), nullptr);  // no audio source: the click is skipped, not a crash
}

// Another game on the same store spent the total since this menu read it: the purchase is refused
// and the menu shows what is stored.
TEST_F(PurchaseTest, APurchaseIsChargedAgainstTheTotalAsStoredNow) {
    start(800);
    Item a = item("level3", 500);
    ts.frame();
    ASSERT_TRUE(a.lockButton->interactable);
    // The store drops from 800 to 200 while the controller still says 800, so the lock button goes
    // on looking affordable.
    ts.services.prefs->spend(keys::totalScore, 600);  // the other game
    a.lock->Buy();
    EXPECT_FALSE(a.lock->purchased);
    EXPECT_FALSE(ts.services.prefs->has(keys::bought("level3")));
    EXPECT_EQ(saved(keys::totalScore), 200);
    // The refusal itself brings the controller down to the stored 200; only the lock button waits
    // for the next frame to follow.
    EXPECT_EQ(total(), 200);
    ts.frame();
    EXPECT_FALSE(a.lockButton->interactable);
}

TEST_F(PurchaseTest, BuyingTwiceOrTwoItemsInOneFrameNeverOverspends) {
    start(500);
    Item a = item("level2", 500), b = item("level3", 300);
    ts.frame();
    a.lock->Buy();
    a.lock->Buy();
    // B's copy of the total is still this frame's 500; the controller's is 0.
    b.lock->Buy();
    EXPECT_EQ(total(), 0);
    EXPECT_EQ(saved(keys::totalScore), 0);
    EXPECT_FALSE(b.lock->purchased);
    EXPECT_FALSE(ts.services.prefs->has(keys::bought("level3")));
    ts.frame();
    // Only the controller gets the 800; the store still holds 0. A repeated Buy that went on to
    // the store would show up here, as a total pulled back to 0.
    gc->totalScore = 800;
    ts.frame();
    a.lock->Buy();  // bought already: hidden and never charged again
    EXPECT_EQ(total(), 800);
}

TEST_F(PurchaseTest, TheDialogBuysTheItemWhoseButtonOpenedItLast) {
    start(1000);
    Item a = item("level2", 100), b = item("level3", 200);
    ts.frame();
    a.lock->ConfirmBuy();
    // Cancelling only hides the panel, so the listeners from the first opening are not removed by
    // it.
    dialogPanel->setActive(false);  // cancel
    b.lock->ConfirmBuy();
    EXPECT_EQ(ok->onClick.size(), 2u);
    ok->click();
    // Only the second item is charged, 1000 - 200 = 800. If the first item were still hooked to
    // the button, the click would buy both and leave 700.
    EXPECT_EQ(total(), 800);
    EXPECT_FALSE(a.lock->purchased);
    EXPECT_TRUE(b.lock->purchased);
    EXPECT_FALSE(ts.services.prefs->has(keys::bought("level2")));
}

TEST_F(PurchaseTest, SomePurchasesUnlockBuilderKinds) {
    // The value is set, not raised: level4 takes 3 down to 2. Names are matched whole and by case,
    // since level20 leaves 4 alone instead of acting like level2, and Level2 does nothing.
    struct Case {
        const char* name;
        int32_t before, after;
    } cases[] = {{"level2", 0, 1}, {"level4", 3, 2}, {"level6", 0, 3}, {"level8", 1, 4},
                 {"level3", 2, 2}, {"vehicle2", 1, 1}, {"level20", 4, 4}, {"Level2", 0, 0}};
    // One total has to pay for all eight purchases of 10 each.
    start(std::numeric_limits<int32_t>::max());
    for (const Case& c : cases) {
        ts.services.prefs->set(keys::openIcon, c.before);
        Item it = item(c.name, 10);
        ts.frame();
        it.lock->Buy();
        EXPECT_EQ(saved(keys::openIcon), c.after) << c.name;
    }
}

// The flags are saved before the items are attached, so each button meets them on its first frame.
// The stored 2 leaves level3 locked here, whereas a badge takes any non-zero value as bought.
TEST_F(PurchaseTest, OnlyASavedOneMeansBoughtToTheButton) {
    ts.services.prefs->set(keys::bought("level2"), 1);
    ts.services.prefs->set(keys::bought("level3"), 2);
    start(0);
    Item two = item("level2", 100), three = item("level3", 100);
    ts.frame();
    EXPECT_TRUE(two.own->interactable);
    EXPECT_FALSE(two.lock->object().activeSelf());
    EXPECT_FALSE(three.own->interactable);
    EXPECT_TRUE(three.lock->object().activeSelf());
}

// Spending -50 would add 50 and give 150, so the unchanged 100 shows that the price was refused
// before any charge.
TEST_F(PurchaseTest, ANegativePriceIsNeverCharged) {
    start(100);
    Item a = item("level5", -50);
    ts.frame();
    a.lock->Buy();
    EXPECT_EQ(total(), 100);
    EXPECT_FALSE(a.lock->purchased);
    EXPECT_TRUE(ts.services.log.contains("a price below 0"));
}

class BadgeTest : public ::testing::Test {
  protected:
    // Builds a badge of type B whose prices[i] belongs to item number firstItem + i. It is
    // attached only when its fields are set. The fixture's push and count are overwritten by each
    // call and refer to the latest badge.
    template <class B>
    B* badge(std::vector<int32_t> prices, int32_t firstItem = 1) {
        SceneObject* o = ts.scene->createDetached("Badge");
        push = ts.scene->createDetached("Push");
        push->setParent(o, false);
        SceneObject* label = ts.scene->createDetached("Count");
        label->setParent(push, false);
        count = label->add<TextLabel>();
        B* b = o->add<B>();
        b->_push = push;
        b->price = std::move(prices);
        b->firstItem = firstItem;
        ts.scene->attach(o);
        return b;
    }
    TestScene ts{1};
    SceneObject* push = nullptr;
    TextLabel* count = nullptr;
};

TEST_F(BadgeTest, CountsTheItemsNotBoughtThatTheSavedTotalReaches) {
    ts.services.prefs->set(keys::totalScore, 1500);
    auto* b = badge<PushLevel>({0, 1000, 3000});
    ts.frame();
    EXPECT_EQ(b->_avaliable, 2);
    EXPECT_TRUE(push->activeSelf());
    EXPECT_EQ(count->text, "2");

    // Any non-zero value counts as bought; a controller's total that was never saved does not count.
    ts.services.prefs->set(keys::bought("level2"), 2);
    // A stored 0 is the same as no entry, so level1 still counts and only level2 drops out of the
    // earlier 2.
    ts.services.prefs->set(keys::bought("level1"), 0);
    b->RefreshPurchase();
    EXPECT_EQ(b->_avaliable, 1);
    // Now only level3 is left, and 1500 does not reach its 3000. A count of 0 hides the push
    // object.
    ts.services.prefs->set(keys::bought("level1"), 1);
    b->RefreshPurchase();
    EXPECT_EQ(b->_avaliable, 0);
    EXPECT_FALSE(push->activeSelf());
}

TEST_F(BadgeTest, ListsCanStartAfterAFreeFirstItem) {
    ts.services.prefs->set(keys::totalScore, 250);
    ts.services.prefs->set(keys::bought("vehicle2"), 1);
    auto* b = badge<PushVehicle>({100, 200, 300}, 2);  // vehicles 2, 3 and 4
    ts.frame();
    // With 250 saved, vehicle2 is bought already and vehicle4 at 300 is too dear, which leaves
    // vehicle3.
    EXPECT_EQ(b->_avaliable, 1);
    EXPECT_EQ(count->text, "1");
    // Without a saved total the badge keeps the total it read last.
    ts.services.prefs->erase(keys::totalScore);
    ts.services.prefs->erase(keys::bought("vehicle2"));
    b->RefreshPurchase();
    // The remembered 250 reaches 100 and 200. Had the missing total been read as 0, the count
    // would be 0.
    EXPECT_EQ(b->_avaliable, 2);
}

class LevelScenePurchaseTest : public PurchaseTest {
  protected:
    LevelScenePurchaseTest() : PurchaseTest(2) {}
};

TEST_F(LevelScenePurchaseTest, AVehiclePurchaseRefreshesTheVehicleBadgeAtOnce) {
    start(600);
    SceneObject* o = ts.scene->createDetached("Badge");
    SceneObject* push = ts.scene->createDetached("Push");
    push->setParent(o, false);
    push->add<TextLabel>();
    auto* badge = o->add<PushVehicle>();
    badge->_push = push;
    badge->price = {500, 550};
    badge->firstItem = 2;
    ts.scene->attach(o);
    Item v = item("vehicle2", 500);
    ts.frame();
    // Each price is held against the whole 600 by itself, so both count although together they
    // cost 1050.
    EXPECT_EQ(badge->_avaliable, 2);
    v.lock->Buy();
    // No frame runs after Buy, so the purchase has to refresh the badge itself. vehicle2 is
    // bought, and the 100 left does not reach 550.
    EXPECT_EQ(badge->_avaliable, 0);
    EXPECT_FALSE(push->activeSelf());
}

}  // namespace
}  // namespace wl::test
