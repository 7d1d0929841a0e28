/*
 * Holds the dialog parts that the buy buttons pick up and rewire, and plays the click through the
 * audio source found at start, or nothing without one.
 */
#include "menus/buy_level.h"

namespace wl {

void BuyLevel::describe(Describer<BuyLevel>& d) {
    d.field("_okBuy", &BuyLevel::_okBuy)
        .field("_noBuy", &BuyLevel::_noBuy)
        .field("_panelBuy", &BuyLevel::_panelBuy)
        .field("_clip", &BuyLevel::_clip)
        .field("_txtPrice", &BuyLevel::_txtPrice);
    d.method("PlayClickSound", &BuyLevel::PlayClickSound).method("ButtonNo", &BuyLevel::ButtonNo);
}

void BuyLevel::onStart() { _audio = object().get<AudioSource>(); }

void BuyLevel::PlayClickSound() {
    if (_audio) _audio->playOnce(_clip);
}

}  // namespace wl
