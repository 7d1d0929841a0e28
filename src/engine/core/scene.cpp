/*
 * Runs the life of a scene's objects and components, from creation through the frame hooks to
 * removal. Objects enter through attach, which registers their components with track before
 * bringToLife calls the creation hooks and queues starts for runPendingStarts. During a frame,
 * removal requests only mark and queue their targets, and processRemovals destroys them at the
 * end. A destroyed component leaves null in the frame lists until they are compacted there, which
 * lets hooks add or remove things while a loop walks those lists by index.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <atomic>
#include <exception>

namespace wl {

// The counter is shared by all scenes, so a stamp drawn by one is not drawn again by another. It
// starts at 1, so 0 is never handed out first. Only uniqueness matters, not ordering against other
// memory, hence the relaxed increment.
uint64_t Scene::nextChangeStamp() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Scene::Scene(Services& services, int buildIndex, std::string name)
    : services_(services), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
    // Routines first (their frames may hold references into components), then objects, children
    // before parents so that joints go before the bodies they hold.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    // Walks a copy, because destroyObject erases each root from roots_.
    std::vector<SceneObject*> roots = roots_;
    for (auto* r : roots) destroyObject(r);
    std::vector<SceneObject*> rest;
    for (auto& o : objects_)
        if (o) rest.push_back(o.get());
    for (auto* o : rest)
        if (!o->parent_) destroyObject(o);
    objects_.clear();
    // Modules go last, so that onRemove hooks run above can still reach them through the scene.
    modules_.clear();
}

// The scene owns the object from here on, but it is in no root list and its components are not
// tracked, so lookups miss it until attach. slot_ is its index in objects_ and must follow every
// move within that vector.
SceneObject* Scene::createDetached(std::string name) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    objects_.back()->slot_ = objects_.size() - 1;
    return objects_.back().get();
}

SceneObject* Scene::createObject(std::string name, SceneObject* parent) {
    SceneObject* o = createDetached(std::move(name));
    attach(o, parent);
    return o;
}

void Scene::attach(SceneObject* root, SceneObject* parent) {
    root->parent_ = parent;
    if (parent) {
        parent->children_.push_back(root);
        parent->childClean_ = true;  // the newcomer may be clean
        parent->noteTreeChange();
    }
    attach(std::vector<SceneObject*>{root});
}

void Scene::attach(const std::vector<SceneObject*>& roots) {
    ++treeChanges_;
    std::function<void(SceneObject*, bool)> settle = [&](SceneObject* o, bool parentActive) {
        o->live_ = true;
        o->activeInHierarchy_ = parentActive && o->activeSelf_;
        for (auto* c : o->children_) settle(c, o->activeInHierarchy_);
    };
    // Mark the trees live and settle their active flags before any hook runs.
    for (SceneObject* root : roots) {
        // A root with a parent was already linked into that parent's children, so only parentless
        // ones join roots_.
        if (!root->parent_) roots_.push_back(root);
        root->markTransformDirty(true);
        settle(root, root->parent_ ? (root->parent_->live_ ? root->parent_->activeInHierarchy_ : false) : true);
        for (auto* c : root->getAllInChildren<Component>(true)) track(c);
    }
    // Runs after the loop over all roots, so that an onCreate in the first tree can already find a
    // component of the last.
    bringToLife(roots);
}

// Only for trees that never went live: no onDisable or onRemove is called and nothing is
// unregistered, since attach never tracked these components.
void Scene::destroyDetached(SceneObject* root) {
    if (!root || root->live_) return;
    std::vector<SceneObject*> all;
    root->visit([&](SceneObject& o) { all.push_back(&o); });
    // Goes backwards through the visited list, so that children are freed before the parents
    // visited ahead of them.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        SceneObject* o = *it;
        while (!o->components_.empty()) o->components_.pop_back();
        o->children_.clear();
        if (o->slot_ < objects_.size() && objects_[o->slot_].get() == o) objects_[o->slot_].reset();
        compactNeeded_ = true;
    }
}

// Creation hooks of the active part of a tree: engine components first (bodies, colliders and
// sprites exist before any behaviour looks at them), then behaviours, each pass depth first.
void Scene::bringToLife(const std::vector<SceneObject*>& roots) {
    // The components are gathered before any hook runs, since a hook may add components or
    // children and change the vectors being walked. createComponent checks each one again, because
    // an earlier hook may have created it, removed it or switched its object off.
    std::vector<Component*> order;
    for (SceneObject* root : roots) root->visit(
        [&](SceneObject& o) {
            if (!o.activeInHierarchy_) return false;
            for (auto& c : o.components_)
                if (!c->created_) order.push_back(c.get());
            return true;
        },
        true);
    for (Component* c : order) {
        if (c->createOrder() < 0) createComponent(c);
    }
    for (Component* c : order) {
        if (c->createOrder() >= 0) createComponent(c);
    }
}

void Scene::createComponent(Component* c) {
    if (c->created_ || !c->alive()) return;
    if (!c->object_->activeInHierarchy_) return;
    // Set before the hook, so that a change of activity made inside onCreate cannot create the
    // component a second time.
    c->created_ = true;
    startsStale_ = true;
    c->onCreate();
    // Both flags are read again here because onCreate may have disabled the component or its
    // object.
    if (c->enabled_ && c->object_->activeInHierarchy_) enableComponent(c);
}

void Scene::enableComponent(Component* c) {
    // enabledState_ records that onEnable was delivered, while enabled_ is only what was asked
    // for. Testing it keeps onEnable and onDisable strictly alternating, however often the callers
    // ask.
    if (c->enabledState_) return;
    c->enabledState_ = true;
    c->onEnable();
    // A component switched off and on again before its start is still in the queue; startQueued_
    // keeps it from being entered twice.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(c);
        startsStale_ = true;
    }
}

void Scene::disableComponent(Component* c) {
    if (!c->enabledState_) return;
    c->enabledState_ = false;
    c->onDisable();
}

// Frame lists and type lookups, in creation order.
void Scene::track(Component* c) {
    // Registration alone can change what find returns, so the stamp moves even when no hook runs.
    changeStamp_ = nextChangeStamp();
    c->slot_ = components_.size();
    components_.push_back(c);
    if (c->hooks_ & Component::kPhysicsStep) {
        c->stepSlot_ = stepList_.size();
        stepList_.push_back(c);
    }
    if (c->hooks_ & Component::kFrame) {
        c->frameSlot_ = frameList_.size();
        frameList_.push_back(c);
    }
    // The key is the concrete type, not the type a caller looks up; a lookup by base class gathers
    // several buckets. The map stores an index rather than a pointer, since buckets_ may
    // reallocate as it grows.
    auto it = bucketIndex_.find(std::type_index(typeid(*c)));
    if (it == bucketIndex_.end()) {
        it = bucketIndex_.emplace(std::type_index(typeid(*c)), buckets_.size()).first;
        buckets_.push_back(Bucket{std::type_index(typeid(*c)), {}});
    }
    buckets_[it->second].items.push_back(c);
}

void Scene::componentAdded(Component* c) {
    ++treeChanges_;
    track(c);
    // On an inactive object the component is only tracked; objectActiveChanged creates it when the
    // object is first switched on.
    if (c->object_->activeInHierarchy_) createComponent(c);
}

// Expects activeInHierarchy_ to hold the new value already, and handles this one object only, so
// children whose activity changed need a call of their own.
void Scene::objectActiveChanged(SceneObject* o) {
    changeStamp_ = nextChangeStamp();
    startsStale_ = true;
    if (o->activeInHierarchy_) {
        // Copied because a hook may add components to this object while the passes run.
        std::vector<Component*> list;
        for (auto& c : o->components_) list.push_back(c.get());
        for (Component* c : list) {
            if (!c->alive()) continue;
            if (!c->created_) {
                if (c->createOrder() < 0) createComponent(c);
            }
        }
        // The second pass creates what the first left out. Components created in an earlier
        // activation only get onEnable again, and their start is not repeated.
        for (Component* c : list) {
            if (!c->alive()) continue;
            if (!c->created_) createComponent(c);
            else if (c->enabled_) enableComponent(c);
        }
    } else {
        for (auto& c : o->components_) {
            disableComponent(c.get());
            // Switching an object off ends its routines for good; switching it on does not bring
            // them back. Disabling just the component, through componentEnabledChanged, leaves its
            // routines running.
            stopRoutines(c.get());
        }
    }
}

void Scene::componentEnabledChanged(Component* c) {
    startsStale_ = true;
    if (!c->created_) {
        // A component disabled since its birth gets onCreate only now, and createComponent goes on
        // to enable it.
        if (c->enabled_ && c->object_->activeInHierarchy_) createComponent(c);
        return;
    }
    if (c->enabled_ && c->object_->activeInHierarchy_) enableComponent(c);
    else disableComponent(c);
}

SceneObject* Scene::spawn(const TemplateRef& t, std::optional<Vec3> position, std::optional<float> rotation,
                          SceneObject* parent) {
    if (!services_.spawner) {
        services_.log.error("spawn: no template loader in this engine");
        return nullptr;
    }
    if (!t) {
        services_.log.write("spawn: empty template");
        return nullptr;
    }
    return services_.spawner->spawn(*this, t, position, rotation, parent);
}

void Scene::remove(SceneObject* o, float seconds) {
    if (!o) return;
    if (seconds > 0) {
        // Nothing is marked yet, so the object stays findable until it falls due. Asked for at
        // time 10 with 2 seconds, it is removed in the first frame whose time is at least 12.
        delayed_.push_back(Delayed{o, {}, services_.time.time + seconds});
        return;
    }
    if (o->removing_) return;
    // The whole tree is marked at once, so find and findWithTag skip it for the rest of the frame
    // although it still exists. Only the top object is queued, as destroyObject takes the children
    // with it.
    o->visit([](SceneObject& x) { x.removing_ = true; });
    for (auto* x : o->getAllInChildren<Component>(true)) x->removing_ = true;
    removeObjects_.push_back(o);
}

void Scene::remove(Component* c, float seconds) {
    if (!c) return;
    if (seconds > 0) {
        delayed_.push_back(Delayed{{}, c, services_.time.time + seconds});
        return;
    }
    if (c->removing_) return;
    c->removing_ = true;
    removeComponents_.push_back(c);
}

size_t Scene::nextTypeSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Scene::forEachBucket(const std::function<bool(Bucket&)>& f) const {
    for (auto& b : buckets_)
        if (!f(b)) return;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    for (auto* r : roots_) {
        r->visit(
            [&](SceneObject& o) {
                if (found) return false;
                // An inactive object ends its branch, since nothing below it can be active.
                if (!o.activeInHierarchy_) return false;
                if (o.tag_ == tag && !o.removing_) found = &o;
                return !found;
            },
            true);
        if (found) break;
    }
    return found;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto* r : roots_)
        r->visit(
            [&](SceneObject& o) {
                if (!o.activeInHierarchy_) return false;
                if (o.tag_ == tag && !o.removing_) out.push_back(&o);
                return true;
            },
            true);
    return out;
}

SceneObject* Scene::findPath(std::string_view path) const {
    size_t slash = path.find('/');
    // For "A/B/C" the slash is at 1, so first is "A" and "B/C" goes to findChild. Without a slash,
    // first is the whole path. If one root named A lacks the rest, the next root of that name is
    // tried.
    std::string_view first = path.substr(0, slash);
    for (auto* r : roots_) {
        if (r->name_ != first) continue;
        if (slash == std::string_view::npos) return r;
        if (auto* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

SceneObject* Scene::findByName(std::string_view name) const {
    SceneObject* found = nullptr;
    for (auto* r : roots_) {
        r->visit(
            [&](SceneObject& o) {
                if (found || !o.activeInHierarchy_) return false;
                if (o.name_ == name) found = &o;
                return !found;
            },
            true);
        if (found) break;
    }
    return found;
}

void Scene::runPendingStarts() {
    if (pendingStart_.empty() || !startsStale_) return;
    // Cleared before the walk, so that anything a start queues or switches on sets it again and
    // earns another pass.
    startsStale_ = false;
    // Starts may spawn more objects; those wait for the next pass unless they are ready now. The
    // list walked is one of a few kept for this (a start may run a pass of its own).
    std::vector<Component*> list;
    if (!startLists_.empty()) {
        list = std::move(startLists_.back());
        startLists_.pop_back();
    }
    // The swap leaves pendingStart_ empty, so components queued by the starts below land there and
    // not in the list being walked.
    list.swap(pendingStart_);
    for (Component* c : list) {
        if (!c->alive()) continue;
        if (c->started_) continue;
        // Not ready yet, so it goes back in the queue. startQueued_ stays true, which keeps
        // enableComponent from adding it again.
        if (!c->isActiveAndEnabled() || !c->created_) {
            pendingStart_.push_back(c);
            continue;
        }
        // Both flags change before the hook, so a nested pass or a disable and enable inside
        // onStart cannot start the component twice.
        c->startQueued_ = false;
        c->started_ = true;
        c->onStart();
    }
    list.clear();
    startLists_.push_back(std::move(list));
}

void Scene::frame(int physicsSteps) {
    Time& t = services_.time;
    runPendingStarts();
    const float frameDt = t.deltaTime;
    for (int s = 0; s < physicsSteps; ++s) {
        t.inPhysicsStep = true;
        // Hooks read deltaTime, so it holds the fixed step while a step runs; the frame's own
        // value is put back afterwards.
        t.deltaTime = t.fixedDeltaTime;
        // The count is taken first, so components added during the loop wait for the next step.
        // Indexing survives a reallocation by such an addition, which iterators would not.
        const size_t n = stepList_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = stepList_[i];
            if (c && c->started_ && c->isActiveAndEnabled()) c->onPhysicsStep();
        }
        // By index too, because a module may be created while another one steps.
        for (size_t m = 0; m < modules_.size(); ++m) modules_[m].second->physicsStep(t.fixedDeltaTime);
        t.inPhysicsStep = false;
        t.deltaTime = frameDt;
        // Components created during this step, by its contact events for instance, get their start
        // before the next step's hooks.
        runPendingStarts();
    }
    runPendingStarts();
    const size_t n = frameList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = frameList_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->onFrame();
    }
    runRoutines();
    // Delayed removals that fall due this frame.
    for (size_t i = 0; i < delayed_.size();) {
        if (delayed_[i].at <= t.time) {
            if (auto* o = delayed_[i].object.get()) remove(o);
            if (auto* c = delayed_[i].component.get()) remove(c);
            // The last entry fills the gap and i stays put, so that entry is tested next. With
            // three entries and the first due, the third moves to index 0; order is not kept.
            delayed_[i] = std::move(delayed_.back());
            delayed_.pop_back();
        } else {
            ++i;
        }
    }
    // Comes after the delayed entries, so those that fell due are destroyed in this same frame.
    processRemovals();
    for (auto& [type, m] : modules_) m->endOfFrame();
}

void Scene::addRoutine(Routine::Handle h, Component* owner) {
    // The life token is kept beside the raw owner pointer, so that runRoutines can tell that the
    // owner is gone without touching it.
    Running r{h, owner, owner->lifeToken(), 0, services_.time.frameCount, WaitKind::Frame, false};
    schedule(r);
    routines_.push_back(std::move(r));
}

// Turns the routine's latest wait into an absolute time. A scaled wait of 0.5 at time 10 gives
// 10.5 on the scaled clock, while a real one counts on the unscaled clock. Other kinds need no
// time, only a later frame.
void Scene::schedule(Running& r) {
    const WaitRequest& w = r.handle.promise().wait;
    r.kind = w.kind;
    r.suspendedFrame = services_.time.frameCount;
    if (w.kind == WaitKind::Scaled) r.resumeAt = services_.time.time + double(w.seconds);
    else if (w.kind == WaitKind::Real) r.resumeAt = services_.time.unscaledTime + double(w.seconds);
    else r.resumeAt = 0;
}

// Only marks the entries. A routine may stop its own owner while it is running, so its frame is
// destroyed later, in the sweep at the end of runRoutines.
void Scene::stopRoutines(Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner && !r.finished) r.finished = true;
}

void Scene::runRoutines() {
    const Time& t = services_.time;
    const size_t n = routines_.size();
    // The first error is held back until the loop and the sweep are done, so one failing routine
    // does not keep the others from running.
    std::exception_ptr failure;
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].finished) continue;
        // The token is tested first because owner may dangle once it reads false.
        if (!*routines_[i].ownerAlive || !routines_[i].owner->object_->activeInHierarchy_) {
            routines_[i].finished = true;
            continue;
        }
        const Running& r = routines_[i];
        if (r.suspendedFrame >= t.frameCount) continue;  // never twice in the frame it suspended in
        bool ready = r.kind == WaitKind::Frame || r.kind == WaitKind::None ||
                     (r.kind == WaitKind::Scaled && t.time >= r.resumeAt) ||
                     (r.kind == WaitKind::Real && t.unscaledTime >= r.resumeAt);
        if (!ready) continue;
        // Resuming may add routines and reallocate the vector, so the handle is copied out and r
        // is not used after this point; the entry is reached by index again.
        Routine::Handle h = routines_[i].handle;
        h.resume();
        if (h.done()) {
            if (h.promise().error && !failure) failure = h.promise().error;
            routines_[i].finished = true;
        } else {
            schedule(routines_[i]);
        }
    }
    std::erase_if(routines_, [](Running& r) {
        if (!r.finished) return false;
        r.handle.destroy();
        return true;
    });
    if (failure) std::rethrow_exception(failure);
}

void Scene::processRemovals() {
    // A removal hook may remove more; keep going until nothing is left for this frame.
    while (!removeObjects_.empty() || !removeComponents_.empty()) {
        // Moved out first, since the hooks called below push new requests onto the members. The
        // outer loop picks those up.
        auto comps = std::move(removeComponents_);
        removeComponents_.clear();
        for (auto& c : comps)
            if (Component* raw = c.get()) destroyComponent(raw);
        auto objs = std::move(removeObjects_);
        removeObjects_.clear();
        // Each Ref is read just before use, because destroying one object may have taken down
        // another in this list, such as its child.
        for (auto& o : objs)
            if (SceneObject* raw = o.get()) destroyObject(raw);
    }
    // Compaction waits until here, when the frame's index loops are over. Order is kept and every
    // slot renumbered: in a, null, b the last moves from slot 2 to 1.
    if (compactNeeded_) {
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
        std::erase(stepList_, nullptr);
        for (size_t i = 0; i < stepList_.size(); ++i) stepList_[i]->stepSlot_ = i;
        std::erase(frameList_, nullptr);
        for (size_t i = 0; i < frameList_.size(); ++i) frameList_[i]->frameSlot_ = i;
        std::erase(pendingStart_, nullptr);
        objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
        for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
        compactNeeded_ = false;
    }
}

void Scene::dropFromLists(Component* c) {
    // The entry is compared as well as the index, so a slot that does not belong to this component
    // in this list clears nothing.
    if (c->slot_ < components_.size() && components_[c->slot_] == c) components_[c->slot_] = nullptr;
    if (c->stepSlot_ < stepList_.size() && stepList_[c->stepSlot_] == c) stepList_[c->stepSlot_] = nullptr;
    if (c->frameSlot_ < frameList_.size() && frameList_[c->frameSlot_] == c) frameList_[c->frameSlot_] = nullptr;
}

void Scene::unregister(Component* c) {
    changeStamp_ = nextChangeStamp();
    stopRoutines(c);
    for (auto& r : routines_)
        if (r.owner == c) r.finished = true;
    dropFromLists(c);
    auto ps = std::find(pendingStart_.begin(), pendingStart_.end(), c);
    if (ps != pendingStart_.end()) *ps = nullptr;
    auto bi = bucketIndex_.find(std::type_index(typeid(*c)));
    // Erased outright rather than set to null, because find and findAll dereference each entry
    // unchecked.
    if (bi != bucketIndex_.end()) std::erase(buckets_[bi->second].items, c);
    compactNeeded_ = true;
}

void Scene::destroyComponent(Component* c) {
    ++treeChanges_;
    // Read now, since c is gone by the time noteTreeChange is called.
    SceneObject* o = c->object_;
    disableComponent(c);
    if (c->created_) c->onRemove();
    unregister(c);
    auto& list = o->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& u) { return u.get() == c; });
    if (it != list.end()) {
        // The component leaves the list before its destructor runs, so the list never holds an
        // entry that is half destroyed.
        std::unique_ptr<Component> keep = std::move(*it);
        list.erase(it);
        keep.reset();
        o->noteTreeChange();
    }
}

void Scene::destroyObject(SceneObject* o) {
    ++treeChanges_;
    // Children first, so that a joint goes before the body it is attached to.
    while (!o->children_.empty()) destroyObject(o->children_.back());
    // All the hooks run before any component is unregistered or freed, so an onRemove can still
    // use its siblings.
    for (auto& c : o->components_) {
        disableComponent(c.get());
        if (c->created_) c->onRemove();
    }
    // Must precede the freeing below, as unregister needs the component's concrete type to find
    // its bucket.
    for (auto& c : o->components_) unregister(c.get());
    while (!o->components_.empty()) o->components_.pop_back();
    if (o->parent_) {
        // This also ends the caller's loop over children_, which runs until each child has erased
        // itself.
        std::erase(o->parent_->children_, o);
        o->parent_->noteTreeChange();
    } else {
        std::erase(roots_, o);
    }
    // Frees the object, so o must not be used afterwards.
    if (o->slot_ < objects_.size() && objects_[o->slot_].get() == o) objects_[o->slot_].reset();
    compactNeeded_ = true;
}

void Scene::transferRoot(SceneObject* root, Scene& to) {
    // A child cannot be moved on its own; only top-level objects change scene.
    if (&to == this || root->parent_) return;
    changeStamp_ = nextChangeStamp();
    to.changeStamp_ = nextChangeStamp();
    ++treeChanges_;
    ++to.treeChanges_;
    std::erase(roots_, root);
    std::vector<SceneObject*> all;
    root->visit([&](SceneObject& o) { all.push_back(&o); });
    for (SceneObject* o : all) {
        if (o->slot_ >= objects_.size() || objects_[o->slot_].get() != o) continue;
        std::unique_ptr<SceneObject> keep = std::move(objects_[o->slot_]);
        keep->scene_ = &to;
        for (auto& c : keep->components_) {
            Component* raw = c.get();
            // Routines and start order move along with the component.
            for (auto& r : routines_)
                if (r.owner == raw && !r.finished) {
                    // The entry is copied and the handle here cleared, so exactly one scene owns
                    // the coroutine. The erase at the end drops the emptied entries without
                    // destroying anything.
                    to.routines_.push_back(r);
                    r.finished = true;
                    r.handle = {};
                }
            // Told before the component leaves this scene's lists and joins those of the new one.
            for (auto& m : modules_) m.second->componentMoved(*raw, to);
            dropFromLists(raw);
            auto bi = bucketIndex_.find(std::type_index(typeid(*raw)));
            if (bi != bucketIndex_.end()) std::erase(buckets_[bi->second].items, raw);
            to.track(raw);
            // A start not yet run moves to the end of the other scene's queue, and the flag there
            // makes sure that queue is walked.
            if (raw->startQueued_) {
                std::erase(pendingStart_, raw);
                to.pendingStart_.push_back(raw);
                to.startsStale_ = true;
            }
        }
        keep->slot_ = to.objects_.size();
        to.objects_.push_back(std::move(keep));
    }
    std::erase_if(routines_, [](Running& r) { return r.finished && !r.handle; });
    to.roots_.push_back(root);
    // The move leaves nulls in this scene's lists, which the next processRemovals closes up.
    compactNeeded_ = true;
}

}  // namespace wl
