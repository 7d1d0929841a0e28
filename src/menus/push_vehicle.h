#pragma once
// The badge over the level scene's vehicle buttons: how many locked ones the saved total could buy now.
#include "menus/purchase_badge.h"

namespace wl {

class PushVehicle : public PurchaseBadge {
    WL_COMPONENT(PushVehicle)
  public:
    PushVehicle() : PurchaseBadge("vehicle") {}
    static void describe(Describer<PushVehicle>& d) { describeBadge(d); }
};

}  // namespace wl
