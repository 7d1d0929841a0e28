#pragma once
// The badge over the main menu's level buttons: how many locked ones the saved total could buy now.
#include "menus/purchase_badge.h"

namespace wl {

class PushLevel : public PurchaseBadge {
    WL_COMPONENT(PushLevel)
  public:
    PushLevel() : PurchaseBadge("level") {}
    static void describe(Describer<PushLevel>& d) { describeBadge(d); }
};

}  // namespace wl
