#pragma once
// One part of a stick figure. Turns the part's contacts into the game's damage: blood and dust,
// hits, fractures and torn-off parts on the game manager, the release of a hanging figure, a short
// red flash with the bone showing through, and flames from oil.
#include <cstdint>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "ragdoll/part_kind.h"

namespace wl {

class RigidBody;
class Sprite;
class HingeJoint;
class EffectManager;
class GameController;
class IGameManager;
class Enemy;
class PlayerSettings;
class Fatman;
class ScorePops;
class SoundManager;
struct Contact;

class Body : public Component {
    WL_COMPONENT(Body)
  public:
    // A part hears how a contact starts (damage) and triggers it enters (oil), nothing more.
    Body() {
        wantHooks(0);
        wantEvents(kContactBegin | kTriggerBegin);
    }
    Ref<SceneObject> _bone;  // bone overlay drawn over the part; shown only while a fracture flashes
    Ref<RigidBody> _body;
    Ref<Sprite> _sprite;
    bool attack = false;  // the flash is running: a part flashes and scores once at a time
    Ref<SceneObject> _fire;
    float silaUdara = 0;     // strength of the latest contact: |normal . velocity at impact| x mass
    float _forceBounce = 1;  // every damage threshold is a multiple of it; 5 from the first frame
    Ref<EffectManager> _eManager;
    Ref<GameController> _game_controller;
    Ref<Enemy> _enemy;  // set by the figure when it is created
    Ref<IGameManager> _iManager;
    Ref<HingeJoint> _joint;
    float curRotZ = 0;  // degrees, recorded by UpdateJoint
    Vec2 hingeRot;      // the hinge's limits as laid out: x lower, y upper (degrees)
    int curLevel = 0;
    int curTransport = 0;

    // Skin state; the skins themselves are applied in applySkin().
    int _skin = 0;
    bool _leftBody = false;  // far side of the body: takes a skin's second colour
    Ref<PlayerSettings> _pSet;
    Ref<Fatman> _fatman;
    bool hz1 = false, hz2 = false;

    static constexpr float kForceBounce = 5.0f;
    static constexpr float kTearOff = 15.0f;  // above it the part leaves the figure
    static constexpr float kRelease = 2.0f;   // above it a hanging figure lets go
    static constexpr float kEffectSeconds = 1.5f;
    static constexpr float kTornSeconds = 5.0f;  // a torn-off part lies around this long
    static constexpr float kFireSeconds = 5.0f;
    static constexpr float kFallenPush = 500.0f;
    static constexpr float kFlashStep = 0.05f;  // seconds between flash steps
    static constexpr int kLevelOfBones = 7;     // the level whose fractures count far more

    // What kind of part this is, from its object's name: set by the figure when it is created (or
    // at the first frame for a part outside any figure), never looked up again.
    PartKind kind() const { return _kind; }

    // Points booked by one flash with squared speed `velocity` on level `L` with vehicle `T`.
    static int32_t hitPoints(float velocity, int L, int T);
    static int32_t fracturePoints(float velocity, int L, int T);

    // Colours the overlay fully transparent, then shows it (`off` true) or hides it.
    void HideBones(bool off);
    // Skin 5's spare foot on "foot_r" / "foot_l" and spare hand on "Hand_r2" / "Hand_l2", once each.
    void AddDeadFoot();
    void AddDeadHand();
    // Re-bases the hinge limits on the part's current rotation.
    void UpdateJoint();
    // The hit flash and its scoring, stepping every 0.05 s of game time.
    Routine RedAlert(float velocity);

    void onStart() override;
    void onContactBegin(const Contact& c) override;
    void onTriggerBegin(Collider& other) override;

    static void describe(Describer<Body>& d);

  private:
    friend class Enemy;  // sets _enemy and _kind when it builds its part table
    PartKind _kind = PartKind::Other;

    bool bloodOn() const;
    // A copy of an effect at `where`, removed 1.5 s later; false when there is no template.
    bool spawnEffect(const TemplateRef& t, Vec2 where);
    void setColor(float r, Color base);
    void setBoneColor(Color c);
    void takeSkin();
    void applySkin();
    void addSpare(const TemplateRef& t);
    float flashAmount_ = 1;  // how much of the hit flash shows (softer for players who ask)

    // What the player hears and sees when this part scores: a thud, crack or break on the figure's
    // voice (louder for harder knocks) and a "+N" rising from the part.
    void damageSound(const ClipRef SoundManager::*clip, float loudness);
    void scorePop(int32_t n, int kind);
    Ref<ScorePops> pops_;
};

}  // namespace wl
