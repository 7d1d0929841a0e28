#pragma once
// The root of a stick figure (the player's rider or an enemy waiting in a level): whether it is frozen
// in its pose or knocked loose, still unhurt, hanging on by joints or running, and the operations that
// change that. Its parts carry `Body`, which does the damage; both raise the game manager's counters.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "ragdoll/figure_parts.h"

namespace wl {

class EffectManager;
class IGameManager;
class SoundManager;
class ScorePops;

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
    // The managers the figure and its parts report to, found once when the figure is created; the
    // parts copy them before their first frame. Nothing looks them up again per contact or hit.
    Ref<EffectManager> _eManager;
    Ref<IGameManager> _iManager;
    Ref<SoundManager> _sManager;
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
    // Tells every part which figure it belongs to and what kind of part it is.
    void FindBody();

    // The figure's part table (see figure_parts.h), built again first if the tree has changed shape
    // since it was last built. Take it when it is needed rather than keeping it.
    const FigureParts& parts();

    void onCreate() override;
    void onFrame() override;
    void onTriggerBegin(Collider& other) override;

    static void describe(Describer<Enemy>& d);

  private:
    // Knocks the figure loose unless it already is (the animation component goes off with it).
    void knock();
    void animationOff();

    FigureParts parts_;
    bool partsBuilt_ = false;
    Ref<ScorePops> pops_;  // the "+1" of a trigger hit
    uint32_t partsBuiltAt_ = 0;  // the tree's changes count when parts_ was built
};

}  // namespace wl
