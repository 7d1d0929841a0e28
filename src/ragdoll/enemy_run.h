#pragma once
// A running figure: while it is live and animated it moves to the left at `speed`, and while it is
// off the ground it is pulled down by a fixed 0.15 units a physics step (a figure frozen in its pose
// has no gravity on its root). Knocking the figure removes the root's body and the running stops.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace wl {

class Enemy;
class RigidBody;

class Enemy_run : public Component {
    WL_COMPONENT(Enemy_run)
  public:
    Enemy_run() { wantEvents(kContactBegin | kContactEnd); }
    float speed = 1.15f;  // units per second
    Ref<Enemy> _enemy;
    Ref<RigidBody> _body;
    bool onGround = false;  // touching something on layer 11

    static constexpr float kDrop = 0.15f;  // units per physics step while in the air

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onContactBegin(const Contact& c) override;
    void onContactEnd(const Contact& c) override;

    static void describe(Describer<Enemy_run>& d);
};

}  // namespace wl
