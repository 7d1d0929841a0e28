#pragma once
// The root of a stick figure (the player's rider or an enemy waiting in a level): whether it is frozen
// in its pose or knocked loose, still unhurt, hanging on by joints or running, and the operations that
// change that. Its parts carry `Body`, which does the damage; both raise the game manager's counters.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace wl {

class EffectManager;
class IGameManager;

class Enemy : public Component {
    WL_COMPONENT(Enemy)
  public:
    Enemy() {
        wantHooks(kFrame);
        wantEvents(kTriggerBegin);
    }
    bool sleep = false;  // knocked loose into free ragdoll physics; never cleared
    bool live = false;   // not hit yet: the first trigger hit or fracture scores and clears it
    bool sedan = false;  // seated rider: free physics from creation, counted as knocked
    bool anim = false;   // animated (a runner runs); cleared when knocked
    bool hang = false;   // held by distance or fixed joints until OffHang
    Ref<AudioSource> _audio;
    bool noStatic = false;  // false: frozen in its pose at creation
    Ref<EffectManager> _eManager;
    Ref<IGameManager> _iManager;
    bool _fallen = false;        // starts on the ground: not live, and "spine1" gets a push up
    bool is_super_hero = false;  // wears the selected skin
    float _pitch = 0;
    bool offRun = false;  // OffRun has run (once per figure)

    // Voice never drops below this however slow the game runs.
    static constexpr float kMinPitch = 0.4f;
    static constexpr int kPriority = 200;

    // Frozen (kinematic, no gravity) when `_on`, free when not. Parts on layer 12 keep their settings.
    void WakeUpEnemy(bool _on);
    void OffRun();
    void OffHang();
    void UpStandStick();
    void OnAwake();

    // No two colliders of the figure ever collide.
    void IgnoreBody();
    // Tells every part which figure it belongs to.
    void FindBody();

    void onCreate() override;
    void onFrame() override;
    void onTriggerBegin(Collider& other) override;

    static void describe(Describer<Enemy>& d);

  private:
    // Knocks the figure loose unless it already is (the animation component goes off with it).
    void knock();
    void animationOff();
};

}  // namespace wl
