#pragma once
// A scene owns its objects and runs their lifecycle and the frame:
//   physics steps (each: onPhysicsStep, world step, that step's contact and trigger events)
//   -> onFrame -> routines -> removals at the end of the frame.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"

namespace wl {

// A per-scene system (physics world, render list) that the scene steps with the frame.
class SceneModule {
public:
    virtual ~SceneModule() = default;
    virtual void physicsStep(float /*dt*/) {}
    virtual void endOfFrame() {}
    // A component of this scene is about to move to `to` with its object (kept across loads): a
    // module that keeps it in a list hands it over.
    virtual void componentMoved(Component& /*c*/, Scene& /*to*/) {}
};

class Scene {
public:
    Scene(Services& services, int buildIndex = -1, std::string name = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Services& services() const { return services_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

    // A live object: components added to it run their hooks at once.
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    // A tree built without hooks, then brought to life whole by attach(): every creation hook of the
    // tree runs before any start hook. destroyDetached() drops a tree that failed to build.
    SceneObject* createDetached(std::string name);
    void attach(SceneObject* root, SceneObject* parent = nullptr);
    // Several top-level trees at once (a scene file): all are live and findable before any hook runs.
    void attach(const std::vector<SceneObject*>& roots);
    void destroyDetached(SceneObject* root);

    // A live copy of a template, at `position` and `rotation` (world), or the template's own when
    // not given; below `parent` (keeping that world pose) when given.
    SceneObject* spawn(const TemplateRef& t, std::optional<Vec3> position = std::nullopt,
                       std::optional<float> rotation = std::nullopt, SceneObject* parent = nullptr);
    // Removal takes effect at the end of the frame, or after `seconds` of scaled time.
    void remove(SceneObject* o, float seconds = 0);
    void remove(Component* c, float seconds = 0);

    template <class T>
    T* find() const;
    template <class T>
    std::vector<T*> findAll() const;
    // The same into `out` (cleared first): for a caller that looks every frame and keeps its list.
    template <class T>
    void findAll(std::vector<T*>& out) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // "A/B/C": a top-level object named A, its child B, its child C.
    SceneObject* findPath(std::string_view path) const;
    // The first active object with this name, at any depth.
    SceneObject* findByName(std::string_view name) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Changes whenever what find/findAll can return may have changed (a component joined or left,
    // an object's activity changed, objects moved in or out); unique across all scenes, so a value
    // seen once is never seen again (work done for the scene as it was can be skipped until then).
    uint64_t changeStamp() const { return changeStamp_; }
    // Goes up whenever the order of the tree may have changed or a tag was set: objects attached,
    // re-parented, moved away or removed, components added or removed. Lists kept in tree order
    // sort themselves again when it moves.
    uint64_t treeChanges() const { return treeChanges_; }
    void treeChanged() { ++treeChanges_; }

    // One frame with `physicsSteps` fixed steps (the scene manager counts them from the time).
    void frame(int physicsSteps);

    template <class T>
    T& module();
    template <class T>
    T* findModule() const;

    // Internals used by objects and components.
    void addRoutine(Routine::Handle h, Component* owner);
    void stopRoutines(Component* owner);
    void componentAdded(Component* c);
    void objectActiveChanged(SceneObject* o);
    void componentEnabledChanged(Component* c);
    // Moves a top-level object and its tree to another scene (objects kept across scene loads).
    void transferRoot(SceneObject* root, Scene& to);
    size_t objectCount() const {
        size_t n = 0;
        for (auto& o : objects_) n += o != nullptr;
        return n;
    }
    size_t routineCount() const { return routines_.size(); }

private:
    struct Bucket {
        std::type_index type;
        std::vector<Component*> items;
    };
    struct Running {
        Routine::Handle handle;
        Component* owner;
        std::shared_ptr<bool> ownerAlive;
        double resumeAt = 0;
        uint64_t suspendedFrame = 0;
        WaitKind kind = WaitKind::Frame;
        bool finished = false;
    };
    struct Delayed {
        Ref<SceneObject> object;
        Ref<Component> component;
        double at;
    };

    void bringToLife(const std::vector<SceneObject*>& roots);
    void createComponent(Component* c);
    void enableComponent(Component* c);
    void disableComponent(Component* c);
    void runPendingStarts();
    void runRoutines();
    void schedule(Running& r);
    void processRemovals();
    void destroyObject(SceneObject* o);
    void destroyComponent(Component* c);
    void track(Component* c);
    void unregister(Component* c);
    void dropFromLists(Component* c);
    void forEachBucket(const std::function<bool(Bucket&)>& f) const;
    template <class T>
    static T* asT(Component* c);
    // For a type looked up with find/findAll: the buckets that hold it, in bucket order.
    struct TypeBuckets {
        size_t seen = 0;                // buckets looked at so far
        std::vector<uint32_t> holding;  // ascending
        std::vector<uint32_t> unknown;  // those that were empty when looked at
    };
    template <class T>
    const std::vector<uint32_t>& bucketsOf() const;
    // A small number for each type looked up with find/findAll, the same in every scene.
    static size_t nextTypeSlot();
    static uint64_t nextChangeStamp();
    template <class T>
    static size_t typeSlot() {
        static const size_t slot = nextTypeSlot();
        return slot;
    }
    friend class SceneObject;

    Services& services_;
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    uint64_t changeStamp_ = nextChangeStamp();
    std::vector<Component*> components_;  // creation order; null slots compacted at frame end
    // The components that use the physics-step and the frame hook, also in creation order: the
    // loops of a step and of a frame walk only these.
    std::vector<Component*> stepList_, frameList_;
    std::vector<Component*> pendingStart_;
    // Whether something that could let a pending start go ahead (a component queued, created or
    // enabled, an object switched on or off) happened since the last walk of pendingStart_: a
    // list of components waiting on objects still switched off is not walked again for nothing.
    bool startsStale_ = false;
    mutable std::vector<Bucket> buckets_;
    std::unordered_map<std::type_index, size_t> bucketIndex_;
    mutable std::vector<TypeBuckets> typeBuckets_;  // by type slot
    std::vector<std::vector<Component*>> startLists_;  // spare lists for runPendingStarts
    std::vector<Running> routines_;
    std::vector<Delayed> delayed_;
    std::vector<Ref<SceneObject>> removeObjects_;
    std::vector<Ref<Component>> removeComponents_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneModule>>> modules_;
    bool compactNeeded_ = false;
    uint64_t treeChanges_ = 0;
};

template <class T>
T* Scene::asT(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}

// Which buckets hold T is worked out once per bucket (a bucket holds one concrete type for good,
// and buckets are never taken away), so a lookup walks only those: no dynamic_cast per bucket and
// type every frame, no walk over the buckets of every other type. A bucket still empty when looked
// at cannot be told yet and is looked at again by the next lookup.
template <class T>
const std::vector<uint32_t>& Scene::bucketsOf() const {
    const size_t slot = typeSlot<T>();
    if (typeBuckets_.size() <= slot) typeBuckets_.resize(slot + 1);
    TypeBuckets& tb = typeBuckets_[slot];
    auto holds = [&](uint32_t i) -> int {  // -1: cannot tell yet
        if (buckets_[i].items.empty()) return -1;
        return dynamic_cast<T*>(buckets_[i].items.front()) ? 1 : 0;
    };
    if (!tb.unknown.empty()) {
        size_t keep = 0;
        for (uint32_t i : tb.unknown) {
            const int h = holds(i);
            if (h < 0)
                tb.unknown[keep++] = i;
            else if (h > 0)
                tb.holding.insert(std::upper_bound(tb.holding.begin(), tb.holding.end(), i), i);
        }
        tb.unknown.resize(keep);
    }
    for (; tb.seen < buckets_.size(); ++tb.seen) {
        const uint32_t i = uint32_t(tb.seen);
        const int h = holds(i);
        if (h < 0)
            tb.unknown.push_back(i);
        else if (h > 0)
            tb.holding.push_back(i);
    }
    return tb.holding;
}

template <class T>
T* Scene::find() const {
    for (uint32_t i : bucketsOf<T>())
        for (Component* c : buckets_[i].items)
            if (c->object().activeInHierarchy() && !c->object().removing_) return asT<T>(c);
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findAll() const {
    std::vector<T*> out;
    findAll(out);
    return out;
}

template <class T>
void Scene::findAll(std::vector<T*>& out) const {
    out.clear();
    for (uint32_t i : bucketsOf<T>())
        for (Component* c : buckets_[i].items)
            if (c->object().activeInHierarchy() && !c->object().removing_) out.push_back(asT<T>(c));
}

template <class T>
T& Scene::module() {
    if (T* m = findModule<T>()) return *m;
    auto m = std::make_unique<T>(*this);
    T* raw = m.get();
    modules_.emplace_back(std::type_index(typeid(T)), std::move(m));
    return *raw;
}

template <class T>
T* Scene::findModule() const {
    for (auto& [t, m] : modules_)
        if (t == std::type_index(typeid(T))) return static_cast<T*>(m.get());
    return nullptr;
}

}  // namespace wl
