#pragma once
// A screen-space canvas: the root of a tree of interface objects (UiRect, Image, TextLabel, Button,
// Slider, VirtualButton, PointerEvents, Panel). It lays the tree out in reference pixels scaled to
// the window (between fitting the width and the height, by `matchWidthOrHeight`), draws it over
// the world, and turns touches and the mouse into pointer down and up, clicks and slider drags.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/render/screen_overlay.h"
#include "engine/ui/ui_rect.h"

namespace wl {

class Painter;
class Button;
class Image;
class Slider;
class Sprite;
class TextLabel;
class VirtualButton;

class Canvas : public Component, public ScreenOverlay {
    WL_COMPONENT(Canvas)
  public:
    Canvas() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    float referenceWidth = 1280, referenceHeight = 720;
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    int sortingOrder = 0;
    // The screen the canvas lays out for (pointer hits); the window loop keeps it current.
    int screenWidth = 1280, screenHeight = 720;
    int createOrder() const override { return -1; }

    float scaleFactor(int width, int height) const;
    // The rectangle of an object of this canvas on a screen of this size, in pixels (origin
    // top-left, y down). False when the object is not an active part of this canvas.
    bool screenRect(const SceneObject& o, int width, int height, UiBox& out) const;

    int overlayOrder() const override { return sortingOrder; }
    void drawOverlay(Painter& p, int width, int height) override;
    void onCreate() override;
    void onFrame() override;
    void onDisable() override;
    void onRemove() override;

    static void describe(Describer<Canvas>& d) {
        d.field("referenceWidth", &Canvas::referenceWidth)
            .field("referenceHeight", &Canvas::referenceHeight)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .field("sortingOrder", &Canvas::sortingOrder);
    }

    // The objects below the canvas, depth first, with the components that lay them out, draw them
    // and take the pointer; found again only when the scene's tree changes, so a frame asks no
    // object for its components.
    struct Node {
        SceneObject* object;
        int parent;    // index of the parent's node, -1 below the canvas itself
        uint32_t end;  // index past this node's subtree
        UiRect* rect;
        Image* image;
        Button* button;
        VirtualButton* virtualButton;
        Slider* slider;
        TextLabel* label;
        Sprite* sprite;
        uint32_t handlersBegin, handlersEnd;  // in handlers(): the components that react to pointers
    };
    const std::vector<Node>& nodes() const;
    const std::vector<Component*>& handlers() const { return handlers_; }

  private:
    struct Press {
        int id;
        Ref<SceneObject> target;  // null: the touch began elsewhere
    };
    void press(SceneObject& target, Vec2 at);
    void release(SceneObject* target, Vec2 at);
    void drag(SceneObject& target, Vec2 at);
    std::vector<Press> presses_;
    mutable std::vector<Node> nodes_;
    mutable std::vector<Component*> handlers_;
    mutable const Scene* nodesScene_ = nullptr;
    mutable uint64_t nodesTree_ = 0;
};

// The topmost control under a screen point (pixels, y down) among the canvases of the scene and of
// the objects kept across loads (which lie on top). `object` is what was hit; `handler` the
// nearest object at or above it that reacts to pointers (null when the hit only blocks).
struct UiHit {
    Canvas* canvas = nullptr;
    SceneObject* object = nullptr;
    SceneObject* handler = nullptr;
};
UiHit uiHitTest(Scene& scene, Vec2 screen, int width, int height);

}  // namespace wl
