#pragma once
// The vehicle's own crash: when a part of the vehicle runs into something hard enough, its shell is
// heard, louder for a harder hit and only the hardest of a short while. How hard is the change of
// speed the hit gives the vehicle: the speed along the contact's normal, weighed by how much of it
// the other side takes (a limb against the hull barely counts, the ground takes it all). Resting and
// rolling never sound: only a contact's beginning does, and only above `minSpeed`. A part that has
// broken away is no longer heard as the vehicle.
//
// One lead per vehicle (with the clips and the voice, on the body) plays; the wheels and loose parts
// carry one with `_lead` set and hand their hits to it.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace wl {

struct Contact;
class Chassis;
class IGameManager;

class ImpactSound : public Component {
    WL_COMPONENT(ImpactSound)
  public:
    ImpactSound() {
        wantHooks(kFrame);
        wantEvents(kContactBegin);
    }
    Ref<ImpactSound> _lead;      // null on the lead itself
    std::vector<ClipRef> clips;  // the takes, one picked for each hit (lead only)
    Ref<AudioSource> _audio;     // the voice (lead only)
    float minSpeed = 3;          // units a second; softer hits are not heard
    float fullSpeed = 20;        // as loud as it gets from here on (lead's)
    float volume = 0.9f;         // at full loudness (lead's)
    float gap = 0.12f;           // seconds between two sounds at least (scaled time, lead's)

    static constexpr float kQuietest = 0.2f;  // share of `volume` at `minSpeed`
    static constexpr float kSpread = 0.06f;   // the pitch varies this much either way from hit to hit

    // How hard a hit was, in units a second: the normal speed between the two sides, weighed by the
    // share of it that moves a side of this `mass` (1 against the ground or a moving machine).
    static float hitSpeed(const Contact& c, float mass);
    // 0 below `minSpeed`, else the share of `volume` a hit at `speed` plays at.
    float loudness(float speed) const;

    // A hit of this strength reaches the lead (itself when it is one).
    void hit(float speed);
    // Sounds started so far.
    uint32_t played() const { return played_; }

    void onStart() override;
    void onFrame() override;
    void onContactBegin(const Contact& c) override;

    static void describe(Describer<ImpactSound>& d);

  private:
    SceneObject* root_ = nullptr;
    Ref<IGameManager> game_;
    Ref<Chassis> chassis_;
    float mass_ = 0;      // the main body's
    bool loose_ = false;  // broken away (as of the last frame)
    float pending_ = 0;   // the hardest hit since the last frame
    double quietUntil_ = -1;
    uint32_t played_ = 0;
};

}  // namespace wl
