#pragma once
// An explosive crate. It goes off when hit hard enough, when it enters a "Fire" trigger, when a crate
// near it goes off, or, for `pickup` crates, when "Boom" is pressed. The blast shows its explosion,
// puffs smoke, bangs, turns every figure with a part within 30 units into a limp ragdoll, breaks
// fixed joints in range (not the vehicle's) and pulses the crate's push field for a tenth of a second.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace wl {

class RigidBody;
class Sprite;
class PushField;

class ItemsTnt : public Component {
    WL_COMPONENT(ItemsTnt)
  public:
    ItemsTnt() {
        wantHooks(kFrame);
        wantEvents(kContactBegin | kTriggerBegin);
    }
    float maxForce = 0;  // compared with squared speeds: strictly above it sets the crate off
    Ref<RigidBody> _body;
    Ref<SceneObject> _explosion;  // the explosion effect, inactive until the blast
    Ref<Sprite> _sprite;
    bool _on = false;  // gone off; set once
    Ref<AudioSource> _audio;
    bool pickup = false;        // goes off when "Boom" is pressed
    bool is_main_menu = false;  // silent (the main menu's show)

    static constexpr float kRadius = 30;
    static constexpr float kRemoveSeconds = 2;
    static constexpr float kSmokeSeconds = 5;
    static constexpr float kPulseSeconds = 0.1f;
    static constexpr int kPriority = 200;

    // The blast. A chain of crates goes off within this one call, each crate's blast in full at the
    // moment the crate before it finds it, however long the chain.
    void Boom();

    void onStart() override;
    void onFrame() override;
    void onContactBegin(const Contact& c) override;
    void onTriggerBegin(Collider& other) override;

    static void describe(Describer<ItemsTnt>& d);

  private:
    struct Blast;
    // Steps of the blast before the crate looks around it: hides the crate, shows the explosion,
    // bangs and smokes.
    void goOff();
    void prepare();
    // The push field pulse.
    Routine IExplosion();
    PushField* findPushField() const;

    bool prepared_ = false;
    Input::ButtonId boom_ = -1;
};

}  // namespace wl
