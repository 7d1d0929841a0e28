#pragma once
// The main menu's tractor: once it has lain on its body with neither wheel on the ground for more
// than a second, it asks for one fresh tractor behind a black blink.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "vehicles/chassis_connect.h"

namespace wl {

class TracktorMenu : public Component {
    WL_COMPONENT(TracktorMenu)
  public:
    TracktorMenu() {
        wantHooks(kFrame);
        wantEvents(kContactBegin | kContactEnd);
    }
    bool isFly = false;
    std::vector<Ref<ChassisConnect>> _chassis;  // below this object's parent; the first two at the wheels
    bool _onGround = false;
    bool resp = false;  // asked for its respawn; never cleared
    float tmpTimer = 0;

    static constexpr float kTippedSeconds = 1;

    void onStart() override;
    void onFrame() override;
    void onContactBegin(const Contact& c) override;
    void onContactEnd(const Contact& c) override;

    static void describe(Describer<TracktorMenu>& d);

  private:
    bool wheelOnGround(size_t i) const { return i < _chassis.size() && _chassis[i] && _chassis[i]->_onGround; }
};

}  // namespace wl
