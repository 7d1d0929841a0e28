#pragma once
// The base of every behaviour: lifecycle hooks (all optional), enabled flag, routines, and the way to
// its object, scene and the engine services. Nothing more.
#include <string>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace wl {

class SceneObject;
class Scene;
struct Services;
struct Time;
class Input;
class Prefs;
class Log;
class Random;
class Collider;
struct Contact;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    // The registered type name (as written in data files).
    virtual const char* typeName() const { return "Component"; }

    SceneObject& object() const { return *object_; }
    Scene& scene() const;
    Services& services() const;
    Time& time() const;
    Input& input() const;
    Prefs& prefs() const;
    Log& log() const;
    Random& random() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool removing() const { return removing_; }

    // Starts a routine owned by this component (it ends with the component).
    void startRoutine(Routine r);
    void stopAllRoutines();

    // Lifecycle hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onContactBegin(const Contact&) {}
    virtual void onContactStay(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    virtual void onTriggerBegin(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerEnd(Collider&) {}
    virtual void onRemove() {}  // just before the component is destroyed

    // Engine components (bodies, colliders, sprites) answer -1 so that, in a tree coming to life,
    // they are created before any behaviour looks at them.
    virtual int createOrder() const { return 0; }

    // Hooks a component actually uses; the scene skips the others. Components set this in their
    // constructor when they want frame or physics-step calls (see Hook).
    enum Hook : unsigned { kFrame = 1, kPhysicsStep = 2 };
    unsigned hooks() const { return hooks_; }
    // The contact and trigger events a component takes (all, unless its constructor says fewer):
    // a pair of colliders whose objects take none is not followed at all, and a step's stay events
    // are worked out only for pairs where someone takes them.
    enum Event : unsigned {
        kContactBegin = 1,
        kContactStay = 2,
        kContactEnd = 4,
        kTriggerBegin = 8,
        kTriggerStay = 16,
        kTriggerEnd = 32,
        kAllEvents = 63
    };
    unsigned events() const { return events_; }

protected:
    // The hooks this component uses, said once in its constructor (0: neither): the scene then
    // calls only those.
    void wantHooks(unsigned h) { hooks_ = h; }
    void wantEvents(unsigned e) { events_ = e; }
    // Components that never use a hook say so, and the scene's per-step and per-frame loops skip them.
    void dropHooks(unsigned h) { hooks_ &= ~h; }

private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledState_ = false;  // onEnable has run without a matching onDisable
    bool started_ = false;
    bool removing_ = false;
    bool startQueued_ = false;
    unsigned hooks_ = kFrame | kPhysicsStep;
    unsigned events_ = kAllEvents;
    size_t slot_ = size_t(-1);  // place in the scene's component list
    size_t stepSlot_ = size_t(-1), frameSlot_ = size_t(-1);  // places in the scene's hook lists
};

// Puts the registered type name on a component class.
#define WL_COMPONENT(T)                                  \
public:                                                  \
    static constexpr const char* kTypeName = #T;         \
    const char* typeName() const override { return #T; }

}  // namespace wl
