#pragma once
// What a scene shows, kept as lists that components join when they are enabled and leave when they
// are disabled, so that drawing a frame walks only what is drawn: the sprites, meshes, lines and
// particle effects (one list per kind), the cameras, and the screen overlays (interface canvases).
//
// Drawing order is the sorting order, then the farther (larger z) first, then tree order (depth
// first, an object before its children, components in their object's order). Tree order is worked
// out again only when the scene's tree changes, and the order of the list only when a key moved.
// Whatever lies at or below an object with a screen overlay is the overlay's to draw, not the world's.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace wl {

class Camera;
class DrawLists;
class ScreenOverlay;

enum class DrawKind : uint8_t { Sprite, Mesh, Line, Particles };
inline constexpr int kDrawKinds = 4;

// The base of the components the renderer draws in the world: each joins its scene's list of its
// kind while it is enabled on an active object.
class Drawable : public Component {
  public:
    explicit Drawable(DrawKind kind) : kind_(kind) {}
    ~Drawable() override;
    DrawKind drawKind() const { return kind_; }
    // The sorting order each kind declares as a field of its own.
    virtual int drawOrder() const = 0;
    void onEnable() override;
    void onDisable() override;

  private:
    friend class DrawLists;
    DrawKind kind_;
    bool keyed_ = false;          // seq_ and hidden_ are known
    bool hidden_ = false;         // at or below an overlay
    uint32_t slot_ = UINT32_MAX;  // place in its list
    uint64_t seq_ = 0;            // tree order
    DrawLists* lists_ = nullptr;  // the lists it is in
};

// One drawable with what decides its place in the drawing order.
struct DrawItem {
    int order;
    float z;
    uint64_t seq;  // tree order
    DrawKind kind;
    Drawable* c;
};

class DrawLists : public SceneModule {
  public:
    explicit DrawLists(Scene& scene) : scene_(scene) {}
    ~DrawLists() override;

    using Item = DrawItem;
    // Every drawable of the scene outside the overlays, in drawing order. Reads each one's sorting
    // order and world depth afresh (which also brings their objects' world poses up to date, so the
    // list may be drawn on several threads).
    const std::vector<Item>& inDrawOrder();

    // Enabled members of one kind, in the order they joined.
    const std::vector<Drawable*>& members(DrawKind k) const { return lists_[int(k)]; }

    // The object tagged "MainCamera" with an enabled camera, else the first enabled camera in tree
    // order, else null. Resolved again only when a camera comes or goes or the tree changes.
    Camera* mainCamera();
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Screen overlays in drawing order (lower overlay order first, then tree order); only those on
    // active objects with their component enabled. Each overlay counts from its creation to its
    // removal, enabled or not, for what it hides from the world.
    std::vector<ScreenOverlay*> overlays();

    void join(Drawable& d);
    void leave(Drawable& d);
    void joinCamera(Camera& c);
    void leaveCamera(Camera& c);
    void addOverlay(Component& c, ScreenOverlay& o);
    void removeOverlay(Component& c);

    void componentMoved(Component& c, Scene& to) override;

  private:
    struct Overlay {
        Component* component;
        ScreenOverlay* overlay;
    };
    // Brings the tree order up to date with the scene's tree.
    void refreshTree();
    uint64_t seqOf(const Component& c) const;
    bool underOverlay(const SceneObject& o) const;

    Scene& scene_;
    std::vector<Drawable*> lists_[kDrawKinds];
    std::vector<Camera*> cameras_;
    std::vector<Overlay> overlays_;
    // Tree order: each object's place in a depth-first walk, as of the tree's change count `treeSeen_`.
    std::unordered_map<const SceneObject*, uint32_t> ordinal_;
    uint64_t treeSeen_ = UINT64_MAX;
    uint64_t keysSeen_ = UINT64_MAX;  // the change count the members' keys were worked out at
    std::vector<Item> items_;
    bool membersChanged_ = true;
    bool overlaysChanged_ = true;
    Camera* mainCamera_ = nullptr;
    bool cameraKnown_ = false;
    uint64_t cameraTreeSeen_ = UINT64_MAX;
};

}  // namespace wl
