#pragma once
// What the level badge and the vehicle badge share: how many items of a price list are not bought yet
// and could be bought with the saved total now. Item N (counted from `firstItem`) is saved under the
// badge's prefix followed by N; any non-zero value means bought. Each badge is its own component
// type; this base is not one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class GameController;

class PurchaseBadge : public Component {
  public:
    PurchaseBadge() {
        wantHooks(0);
        wantEvents(0);
    }
    Ref<SceneObject> _push;
    std::vector<int32_t> price;  // price of item firstItem + i at index i
    int32_t _avaliable = 0;
    Ref<GameController> _gController;
    int32_t _totalScore = 0;
    // The number of the list's first item. A free first item that is never sold has no place in the
    // list: the level badge starts at 2.
    int32_t firstItem = 1;

    void RefreshPurchase();
    void onStart() override;

  protected:
    explicit PurchaseBadge(const char* prefix) : PurchaseBadge() { prefix_ = prefix; }
    template <class T>
    static void describeBadge(Describer<T>& d) {
        d.template field<Ref<SceneObject>>("_push", &T::_push)
            .template field<std::vector<int32_t>>("price", &T::price)
            .template field<int32_t>("firstItem", &T::firstItem);
        d.method("RefreshPurchase", &T::RefreshPurchase);
    }

  private:
    std::string prefix_;
};

}  // namespace wl
