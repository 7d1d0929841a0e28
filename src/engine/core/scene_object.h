#pragma once
// A scene object: name, tag, layer, active flag, transform, parent and children, components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace wl {

class Component;
class Scene;

class SceneObject : public Tracked {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = (l < 0 || l > 31) ? 0 : l; }

    // Active: an object is active in the hierarchy only when it and all its ancestors are.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    // Marked for removal at the end of this frame (still present until then).
    bool removing() const { return removing_; }

    // Local transform (relative to the parent).
    Vec3 localPosition() const { return localPos_; }
    float localRotation() const { return localRot_; }  // degrees about the view axis
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(float deg);
    void setLocalScale(Vec3 s);
    // World transform.
    Vec3 position() const;
    float rotation() const;       // degrees, as accumulated (not wrapped)
    float eulerZ() const;         // degrees in [0, 360)
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(float deg);
    // Point and direction conversions.
    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;
    Vec2 right() const { return Vec2{1, 0}.rotated(rotation()); }
    Vec2 up() const { return Vec2{0, 1}.rotated(rotation()); }

    // Hierarchy. Re-parenting keeps the world position unless told otherwise.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    void setParent(SceneObject* p, bool keepWorld = true);
    SceneObject* root();
    SceneObject* findChild(std::string_view path);  // "A/B/C" below this object
    bool isDescendantOf(const SceneObject* o) const;
    std::string path() const;  // names from the top, joined by '/'
    // Goes up whenever this object's tree changes shape: a component added to or removed from it or
    // a descendant, an object joining or leaving it. What is built from a tree (a figure's parts)
    // is built again when this has moved on.
    uint32_t treeChanges() const { return treeChanges_; }

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T, class... A>
    T* add(A&&... args);
    Component* addComponent(std::unique_ptr<Component> c);
    template <class T>
    T* get() const;
    template <class T>
    std::vector<T*> getAll() const;
    // This object and its descendants, depth first, this object first.
    template <class T>
    T* getInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const;
    template <class F>
    void visit(F&& f, bool includeInactive = true);

    // Physics watches this to move bodies that code has moved.
    uint32_t codeMoves() const { return codeMoves_; }
    // Asks for the pose's memory ahead of use (the physics goes over every body's object each step).
    void prefetchPose() const {
        __builtin_prefetch(&localPos_);
        __builtin_prefetch(&codeMoves_);
    }
    // Used by the physics layer to write a body's pose without counting as a code move.
    void setWorldPoseFromPhysics(Vec2 pos, float deg);

private:
    friend class Scene;
    friend class Component;
    void markTransformDirty(bool byCode);
    void updateWorld() const;
    void refreshActive(bool parentActive);
    void noteTreeChange();  // this object and every ancestor

    Scene* scene_;
    std::string name_, tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once attached to an active parent or made a live root
    bool removing_ = false;
    bool live_ = false;  // part of the running scene (lifecycle hooks fire)
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_;
    float localRot_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable bool worldDirty_ = true;
    // False only while every child is known to be dirty: a body's pose written step after step then
    // reaches its children (bone overlays, looks) once until one of them is read again.
    mutable bool childClean_ = true;
    mutable Vec3 worldPos_;
    mutable float worldRot_ = 0;
    mutable Vec3 worldScale_{1, 1, 1};
    uint32_t codeMoves_ = 0;
    uint32_t treeChanges_ = 0;
    size_t slot_ = size_t(-1);  // place in the scene's object list
};

}  // namespace wl

#include "engine/core/component.h"

namespace wl {

template <class T, class... A>
T* SceneObject::add(A&&... args) {
    return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<A>(args)...)));
}

template <class T>
T* SceneObject::get() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
    if (auto* t = get<T>()) return t;
    for (auto* ch : children_)
        if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<SceneObject*>(this)->visit(
        [&](SceneObject& o) {
            if (!includeInactive && o.live_ && !o.activeInHierarchy_) return false;
            for (auto& c : o.components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        },
        true);
    return out;
}

// f(SceneObject&) may return bool: false skips that object's children.
template <class F>
void SceneObject::visit(F&& f, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    if constexpr (std::is_same_v<decltype(f(*this)), bool>) {
        if (!f(*this)) return;
    } else {
        f(*this);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->visit(f, includeInactive);
}

}  // namespace wl
