/*
 * Counts the unbought items that the saved total can pay for and shows the number on the badge
 * object, hiding it at zero. This runs at start and then only when RefreshPurchase is called.
 */
#include "menus/purchase_badge.h"

#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/ui/text_label.h"
#include "run/game_controller.h"
#include "run/pref_keys.h"

namespace wl {

void PurchaseBadge::onStart() {
    _gController = scene().find<GameController>();
    if (_push) _push->setActive(false);
    RefreshPurchase();
}

void PurchaseBadge::RefreshPurchase() {
    _avaliable = 0;
    // The saved total, not the controller's: the badge counts what the store holds.
    if (auto t = prefs().find(keys::totalScore)) _totalScore = *t;
    for (size_t i = 0; i < price.size(); ++i) {
        // With prefix "level" and firstItem 2, price[0] belongs to "level2".
        const std::string key = prefix_ + std::to_string(int64_t(firstItem) + int64_t(i));
        if (prefs().get(keys::bought(key)) != 0) continue;
        // Each price is compared with the whole total: 100 saved against prices 60 and 80 counts
        // 2, though the total covers only one of them.
        if (_totalScore >= price[i]) ++_avaliable;
    }
    if (!_push) return;
    if (_avaliable <= 0) {
        _push->setActive(false);
        return;
    }
    _push->setActive(true);
    if (auto* t = _push->getInChildren<TextLabel>()) t->setText(std::to_string(_avaliable));
}

}  // namespace wl
