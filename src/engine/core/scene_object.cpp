/*
 * Keeps a tree of objects whose local transforms are the stored truth, while world transforms are
 * cached and worked out on demand. Setters write local values and mark the subtree dirty; world
 * getters go through updateWorld(), which brings the ancestors up to date first. World setters
 * convert back to local through worldToLocal(). Changes to the tree, tags and active state are
 * passed on to the scene only while the object is live.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace wl {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setTag(std::string t) {
    tag_ = std::move(t);
    if (live_) scene_->treeChanged();
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (!live_) return;
    // A root counts as having an active parent. Objects that are not live only store the flag.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    // Parents before children when waking, children before parents when going to sleep.
    if (changed && now) scene_->objectActiveChanged(this);
    // Indexing, unlike iterators, stays valid if the child list grows during the walk.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(now);
    if (changed && !now) scene_->objectActiveChanged(this);
}

void SceneObject::markTransformDirty(bool byCode) {
    worldDirty_ = true;
    if (byCode) ++codeMoves_;
    // Moves by code are counted all the way down; otherwise children already dirty stay so.
    if (!byCode && !childClean_) return;
    childClean_ = false;
    for (auto* c : children_) c->markTransformDirty(byCode);
}

void SceneObject::setLocalPosition(Vec3 p) {
    localPos_ = p;
    markTransformDirty(true);
}

void SceneObject::setLocalRotation(float deg) {
    localRot_ = deg;
    markTransformDirty(true);
}

void SceneObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    markTransformDirty(true);
}

void SceneObject::updateWorld() const {
    if (!worldDirty_) return;
    if (!parent_) {
        worldPos_ = localPos_;
        worldRot_ = localRot_;
        worldScale_ = localScale_;
    } else {
        // The parent's cached world values are read directly below, so they must be brought up to
        // date first. Example: with the parent at (10, 0), turned 180 and scaled (2, 1), a local
        // (3, 0) scales to (6, 0), turns to (-6, 0) and lands at (4, 0).
        parent_->updateWorld();
        const Vec3 ps = parent_->worldScale_;
        Vec2 scaled{localPos_.x * ps.x, localPos_.y * ps.y};
        Vec2 r = scaled.rotated(parent_->worldRot_);
        worldPos_ = {parent_->worldPos_.x + r.x, parent_->worldPos_.y + r.y, parent_->worldPos_.z + localPos_.z};
        // A parent mirrored on one axis reverses the sense of turning: parent 30 and local 10 give
        // 20, not 40. Mirroring on both axes cancels out.
        bool flip = ps.x * ps.y < 0;
        worldRot_ = parent_->worldRot_ + (flip ? -localRot_ : localRot_);
        worldScale_ = {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
        // This child is clean now, so the parent's next change has to reach its children again.
        parent_->childClean_ = true;
    }
    worldDirty_ = false;
}

Vec3 SceneObject::position() const {
    updateWorld();
    return worldPos_;
}

float SceneObject::rotation() const {
    updateWorld();
    return worldRot_;
}

float SceneObject::eulerZ() const {
    // fmod keeps the sign, so -450 gives -90 and then 270.
    float r = std::fmod(rotation(), 360.0f);
    if (r < 0) r += 360.0f;
    return r;
}

Vec3 SceneObject::lossyScale() const {
    updateWorld();
    return worldScale_;
}

Vec2 SceneObject::transformPoint(Vec2 local) const {
    updateWorld();
    Vec2 s{local.x * worldScale_.x, local.y * worldScale_.y};
    return worldPos_.xy() + s.rotated(worldRot_);
}

Vec2 SceneObject::inverseTransformPoint(Vec2 world) const {
    updateWorld();
    Vec2 d = (world - worldPos_.xy()).rotated(-worldRot_);
    // An axis scaled to zero cannot be undone; it yields 0 instead of a division by zero.
    return {worldScale_.x != 0 ? d.x / worldScale_.x : 0, worldScale_.y != 0 ? d.y / worldScale_.y : 0};
}

// The inverse of updateWorld() for position and rotation; depth is only offset, never scaled. With
// a mirrored parent at 30, a world angle of 20 gives d = -10 and so a local angle of 10, matching
// the flip there.
static void worldToLocal(const SceneObject* parent, Vec3 world, float worldDeg, Vec3& lp, float& lr) {
    if (!parent) {
        lp = world;
        lr = worldDeg;
        return;
    }
    Vec2 l = parent->inverseTransformPoint(world.xy());
    lp = {l.x, l.y, world.z - parent->position().z};
    Vec3 ps = parent->lossyScale();
    float d = worldDeg - parent->rotation();
    lr = (ps.x * ps.y < 0) ? -d : d;
}

void SceneObject::setPosition(Vec3 p) {
    float lr;
    // The local angle goes into a throwaway, so only the position changes; setRotation() does the
    // reverse.
    worldToLocal(parent_, p, rotation(), localPos_, lr);
    markTransformDirty(true);
}

void SceneObject::setRotation(float deg) {
    Vec3 lp;
    worldToLocal(parent_, position(), deg, lp, localRot_);
    markTransformDirty(true);
}

void SceneObject::setWorldPoseFromPhysics(Vec2 pos, float deg) {
    // Depth from the parent, so that the object's own (stale) world pose is not worked out only to be replaced.
    Vec3 world{pos.x, pos.y, parent_ ? parent_->position().z + localPos_.z : localPos_.z};
    worldToLocal(parent_, world, deg, localPos_, localRot_);
    // Children are marked without counting a code move, and the object's own codeMoves_ stays put,
    // so physics does not take its own write for a move by game code.
    if (childClean_) {
        childClean_ = false;
        for (auto* c : children_) c->markTransformDirty(false);
    }
    // The world pose is the one just given: keep it instead of working it out again from the local one.
    worldPos_ = world;
    worldRot_ = deg;
    if (parent_) {
        // Already up to date, since the parent's position() was read above.
        const Vec3 ps = parent_->worldScale_;
        worldScale_ = {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
    } else {
        worldScale_ = localScale_;
    }
    if (parent_) parent_->childClean_ = true;
    worldDirty_ = false;
}

void SceneObject::setParent(SceneObject* p, bool keepWorld) {
    // Refusing itself and its own descendants keeps the tree free of cycles, which root() and the
    // other upward walks rely on to end.
    if (p == parent_ || p == this || (p && p->isDescendantOf(this))) return;
    if (live_) scene_->treeChanged();
    // The world pose is read before unlinking, while the old parent still defines it.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        // Called on the old parent here and on the new one below, so both chains of ancestors see
        // the change.
        parent_->noteTreeChange();
    } else if (live_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = p;
    if (p) {
        p->children_.push_back(this);
        p->childClean_ = true;  // the newcomer may be clean
        p->noteTreeChange();
    } else if (live_) {
        scene_->roots_.push_back(this);
    }
    if (keepWorld) {
        worldToLocal(parent_, wp, wr, localPos_, localRot_);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // Divides out the new parent's scale: world 2 under a parent of 4 becomes local 0.5. Where
        // the parent's scale is zero the world value is stored as it is.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    markTransformDirty(true);
    // The new parent may differ in active state, so the whole subtree is checked again.
    if (live_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

SceneObject* SceneObject::findChild(std::string_view path) {
    SceneObject* cur = this;
    // Takes one name per round, and the first child with that name wins, with no return to a later
    // namesake if the rest of the path fails. An empty path gives this object itself.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        SceneObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur;
}

bool SceneObject::isDescendantOf(const SceneObject* o) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == o) return true;
    return false;
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component* SceneObject::addComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set before the scene hears of the component.
    raw->object_ = this;
    components_.push_back(std::move(c));
    noteTreeChange();
    if (live_) scene_->componentAdded(raw);
    return raw;
}

void SceneObject::noteTreeChange() {
    for (SceneObject* o = this; o; o = o->parent_) ++o->treeChanges_;
}

}  // namespace wl
