/*
 * Lays out, draws and works the interface below a canvas object. The object tree is flattened into
 * a list in drawing order, kept until the tree changes, and one walk over that list gives each
 * node its box in pixels. Drawing, hit tests and slider drags all take their boxes from this walk,
 * so they agree on where things are. Each frame the touches are matched by id with the remembered
 * presses, and an object gets a press, then drags, then a release.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/draw_lists.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/picture.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_label.h"
#include "engine/ui/virtual_button.h"

namespace wl {

namespace {

// Canvas units to screen pixels: x' = sx x + tx, y' = sy y + ty (sy < 0: canvas y runs up).
struct Map {
    float sx = 1, sy = -1, tx = 0, ty = 0;
    // sy is negative at the root, so the lower canvas edge has the larger pixel y and the corners
    // must be sorted again: with sy -1 and ty 600, y 0..100 becomes 500..600.
    UiBox apply(const UiBox& b) const {
        float xa = sx * b.x0 + tx, xb = sx * b.x1 + tx, ya = sy * b.y0 + ty, yb = sy * b.y1 + ty;
        return {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
    }
};

struct Layout {
    UiBox local;   // canvas units
    UiBox screen;  // pixels
    Map map;       // for the children
    float scale;   // pixels per canvas unit, for text sizes
};

// Visits the active objects below the canvas in drawing order; f(node, layout) returns false to
// skip the node's children.
template <class F>
void walk(const Canvas& canvas, const Layout& root, F& f) {
    const std::vector<Canvas::Node>& nodes = canvas.nodes();
    // Sized once up front, as `parent` and `n` below are references into it. Parents come before
    // their children in the list, so their layout is ready in time. `f` must not change the tree
    // while this runs.
    std::vector<Layout> laid(nodes.size());
    for (uint32_t i = 0; i < nodes.size();) {
        const Canvas::Node& c = nodes[i];
        if (!c.object->activeInHierarchy()) {
            i = c.end;
            continue;
        }
        const Layout& parent = c.parent < 0 ? root : laid[size_t(c.parent)];
        Layout& n = laid[i];
        const UiRect* r = c.rect;
        n.local = r ? r->layout(parent.local) : parent.local;
        Vec2 pivot = r ? r->pivot : Vec2{0.5f, 0.5f};
        Vec2 P{n.local.x0 + pivot.x * n.local.width(), n.local.y0 + pivot.y * n.local.height()};
        Vec3 k = c.object->localScale();
        n.map.sx = parent.map.sx * k.x;
        n.map.sy = parent.map.sy * k.y;
        // Scales about the pivot and then applies the parent's map, so the pivot keeps its place:
        // with parent sx 2 and tx 0, pivot 50 and scale 0.5, sx is 1 and tx 50, and 50 still lands
        // on pixel 100.
        n.map.tx = parent.map.sx * (P.x - P.x * k.x) + parent.map.tx;
        n.map.ty = parent.map.sy * (P.y - P.y * k.y) + parent.map.ty;
        n.screen = n.map.apply(n.local);
        n.scale = std::fabs(n.map.sy);
        i = f(c, n) ? i + 1 : c.end;
    }
}

Layout rootLayout(const Canvas& c, int width, int height) {
    float s = c.scaleFactor(width, height);
    Layout n;
    // The screen's size in canvas units: 800 by 600 at scale 2 is 400 by 300. Canvas y 0 lies at
    // the bottom of the screen, hence ty = height below.
    n.local = {0, 0, float(width) / s, float(height) / s};
    n.map = {s, -s, 0, float(height)};
    n.screen = {0, 0, float(width), float(height)};
    n.scale = s;
    return n;
}

bool reactsToPointer(const Canvas& canvas, const Canvas::Node& n) {
    for (uint32_t i = n.handlersBegin; i < n.handlersEnd; ++i)
        if (canvas.handlers()[i]->enabled()) return true;
    return false;
}

// A visible image with raycastTarget catches the touch even with no handler, and so covers what
// lies beneath it.
bool catchesPointer(const Canvas& canvas, const Canvas::Node& n) {
    if (reactsToPointer(canvas, n)) return true;
    const Image* img = n.image;
    return img && img->enabled() && img->raycastTarget && img->color.a > 0;
}

// The enabled canvases in drawing order, those of the objects kept across loads last (on top).
std::vector<Canvas*> canvasesInOrder(Scene& scene) {
    std::vector<Canvas*> out;
    auto add = [&](Scene& s) {
        for (ScreenOverlay* o : s.module<DrawLists>().overlays())
            if (auto* c = dynamic_cast<Canvas*>(o)) out.push_back(c);
    };
    SceneManager* sm = scene.services().scenes;
    Scene* kept = sm ? &sm->persistent() : nullptr;
    Scene* active = sm ? sm->active() : nullptr;
    if (kept && active && (&scene == kept || &scene == active)) {
        // The kept objects' canvases are drawn last, so they are hit first.
        add(*active);
        add(*kept);
    } else {
        add(scene);
    }
    return out;
}

TextAlign alignOf(const std::string& a) {
    if (a == "left") return TextAlign::Left;
    if (a == "right") return TextAlign::Right;
    return TextAlign::Center;
}

void drawSpriteIn(Painter& p, const SpriteDef& def, const UiBox& box, bool keepAspect, Color tint) {
    float bw = def.boundsMax.x - def.boundsMin.x, bh = def.boundsMax.y - def.boundsMin.y;
    if (bw <= 0 || bh <= 0 || box.width() <= 0 || box.height() <= 0) return;
    float sx = box.width() / bw, sy = box.height() / bh;
    float ox = box.x0, oy = box.y1;
    if (keepAspect) {
        float s = std::min(sx, sy);
        ox += (box.width() - bw * s) * 0.5f;
        oy -= (box.height() - bh * s) * 0.5f;
        sx = sy = s;
    }
    if (std::fabs(sx - sy) <= 0.01f * std::max(sx, sy)) {
        Affine2 m{sx, 0, 0, -sy, ox - def.boundsMin.x * sx, oy + def.boundsMin.y * sy};
        p.sprite(def, m, tint);
        return;
    }
    // Stretched unevenly (a wide button from a small rounded box): sizes and places stretch, but
    // corner radii, circles and outline widths keep the smaller scale, so corners stay round and
    // outlines even, as a sliced image would.
    float k = std::min(sx, sy);
    // The outline's margin keeps the even scale too: the shapes inside it stretch to fill the rest.
    float m = 0;
    for (auto& sh : def.shapes) m = std::max(m, sh.outlineWidth);
    // An outline that fills the whole bounds would leave nothing to stretch and make the divisor
    // zero or less, so the margin is dropped.
    if (bw <= 2 * m || bh <= 2 * m) m = 0;
    // Take bounds of 1.2 by 1.2 with an outline of 0.1 in a box of 240 by 120: k is 100, the
    // margin takes 10 pixels per side, and the inner 1 by 1 becomes 220 by 100.
    sx = (box.width() - 2 * m * k) / (bw - 2 * m);
    sy = (box.height() - 2 * m * k) / (bh - 2 * m);
    Vec2 inner{def.boundsMin.x + m, def.boundsMin.y + m};
    SpriteDef d;
    // A copy, because the library's definition is shared. Its shapes end up in pixels, measured
    // from the box's lower left corner.
    d.shapes = def.shapes;
    for (auto& sh : d.shapes) {
        sh.center = {(sh.center.x - inner.x) * sx + m * k, (sh.center.y - inner.y) * sy + m * k};
        sh.size = {sh.size.x * sx, sh.size.y * sy};
        sh.radius *= k;
        sh.outlineWidth *= k;
        for (auto& q : sh.points) q = {q.x * sx, q.y * sy};
    }
    p.sprite(d, Affine2{1, 0, 0, -1, ox, oy}, tint);
}

void capsule(Painter& p, float x0, float y0, float x1, float y1, Color c) {
    SpriteShape s;
    s.kind = SpriteShape::Kind::Capsule;
    s.size = {x1 - x0, y1 - y0};
    std::vector<Vec2> pts;
    s.boundary(0, Painter::segmentsFor((y1 - y0) * 0.5f), pts);
    for (auto& q : pts) q = q + Vec2{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    p.fillConvex(pts.data(), int(pts.size()), toSdl(c));
}

}  // namespace

float Canvas::scaleFactor(int width, int height) const {
    if (referenceWidth <= 0 || referenceHeight <= 0 || width <= 0 || height <= 0) return 1;
    // Blend in log space, so a window twice as wide and half as high keeps the scale.
    float m = clampf(matchWidthOrHeight, 0, 1);
    // A match of 0 follows the width and 1 the height. With reference 800 by 600, a 1600 by 600
    // window at 0.5 gives lw 1, lh 0 and a scale of 1.41.
    float lw = std::log2(float(width) / referenceWidth), lh = std::log2(float(height) / referenceHeight);
    return std::exp2(lw + (lh - lw) * m);
}

const std::vector<Canvas::Node>& Canvas::nodes() const {
    const Scene* sc = &scene();
    // The stored component pointers are good only as long as treeChanges() moves whenever objects
    // or components below come, go or change places. Active and enabled states are not stored; the
    // users of the list test them live.
    if (nodesScene_ == sc && nodesTree_ == sc->treeChanges()) return nodes_;
    nodesScene_ = sc;
    nodesTree_ = sc->treeChanges();
    nodes_.clear();
    handlers_.clear();
    auto add = [&](auto& self, const SceneObject& o, int parent) -> void {
        for (SceneObject* child : o.children()) {
            const uint32_t index = uint32_t(nodes_.size());
            Node n{child, parent, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0};
            n.handlersBegin = uint32_t(handlers_.size());
            // The first of each kind counts, as a lookup by type would find it.
            for (auto& up : child->components()) {
                Component* c = up.get();
                auto first = [c](auto*& slot) {
                    using T = std::remove_reference_t<decltype(*slot)>;
                    if (!slot) slot = dynamic_cast<T*>(c);
                };
                first(n.rect);
                first(n.image);
                first(n.button);
                first(n.virtualButton);
                first(n.slider);
                first(n.label);
                first(n.sprite);
                // Kept apart from the slots: PointerEvents has none, and a second button on an
                // object counts too. An object's handlers lie side by side because its children
                // are visited afterwards.
                if (dynamic_cast<Button*>(c) || dynamic_cast<Slider*>(c) || dynamic_cast<VirtualButton*>(c) ||
                    dynamic_cast<PointerEvents*>(c))
                    handlers_.push_back(c);
            }
            n.handlersEnd = uint32_t(handlers_.size());
            nodes_.push_back(n);
            self(self, *child, int(index));
            // Reached by index, since adding the children may have moved the vector's storage. For
            // A with children B and C, followed by D, the ends are 3, 2, 3 and 4.
            nodes_[index].end = uint32_t(nodes_.size());
        }
    };
    add(add, object(), -1);
    return nodes_;
}

bool Canvas::screenRect(const SceneObject& target, int width, int height, UiBox& out) const {
    bool found = false;
    auto f = [&](const Node& node, const Layout& n) {
        if (found) return false;
        if (node.object == &target) {
            out = n.screen;
            found = true;
            return false;
        }
        return true;
    };
    if (!object().activeInHierarchy()) return false;
    walk(*this, rootLayout(*this, width, height), f);
    return found;
}

UiHit uiHitTest(Scene& scene, Vec2 screen, int width, int height) {
    UiHit hit;
    for (Canvas* c : canvasesInOrder(scene)) {
        const Canvas::Node* top = nullptr;
        auto f = [&](const Canvas::Node& node, const Layout& n) {
            // Later nodes are drawn over earlier ones, so the last match wins. Children are
            // visited even after a miss, as they may reach outside their parent's box.
            if (n.screen.contains(screen) && catchesPointer(*c, node)) top = &node;
            return true;
        };
        walk(*c, rootLayout(*c, width, height), f);
        if (top) {
            hit.canvas = c;
            hit.object = top->object;
            // A match on a later canvas replaces the whole hit, so a plain image on top blocks a
            // button on a canvas beneath it.
            hit.handler = nullptr;
            const std::vector<Canvas::Node>& nodes = c->nodes();
            // Climbs to the nearest object that reacts, so touching an image inside a button
            // counts as touching the button.
            for (const Canvas::Node* n = top; n; n = n->parent >= 0 ? &nodes[size_t(n->parent)] : nullptr)
                if (reactsToPointer(*c, *n)) {
                    hit.handler = n->object;
                    break;
                }
        }
    }
    return hit;
}

void Canvas::drawOverlay(Painter& p, int width, int height) {
    if (!object().activeInHierarchy()) return;
    const SpriteLibrary* lib = p.sprites() ? p.sprites() : spriteLibrary(services());
    auto f = [&](const Node& node, const Layout& n) {
        const UiBox& b = n.screen;
        Color tint{1, 1, 1, 1};
        if (const Button* btn = node.button; btn && btn->enabled()) tint = btn->tint();
        if (const VirtualButton* vb = node.virtualButton; vb && vb->enabled()) {
            if (!vb->interactable)
                tint = {0.6f, 0.6f, 0.6f, 0.6f};
            else if (vb->held())
                tint = {0.78f, 0.78f, 0.78f, 1};
        }
        if (const Image* img = node.image; img && img->enabled() && img->color.a > 0 && img->fillAmount > 0) {
            Color c = mul(img->color, tint);
            float fill = clampf(img->fillAmount, 0, 1);
            bool clip = fill < 1;
            if (clip) {
                SDL_Rect r;
                if (img->fillMethod == "vertical") {
                    // Fills from the bottom up: 0.25 of a box from y 100 to 300 starts at 250.
                    // Only the cut edge is exact; the other sides get a little room.
                    float top = b.y1 - b.height() * fill;
                    r = {int(std::floor(b.x0)) - 2, int(std::round(top)), int(std::ceil(b.width())) + 4,
                         int(std::round(b.y1 - top)) + 2};
                } else {
                    r = {int(std::floor(b.x0)) - 2, int(std::floor(b.y0)) - 2,
                         int(std::round(b.width() * fill)) + 2, int(std::ceil(b.height())) + 4};
                }
                p.setClip(&r);
            }
            const SpriteDef* def = (img->sprite && lib) ? lib->resolve(img->sprite) : nullptr;
            // A picture comes first, then the sprite. The plain rectangle is only for an image
            // that names no sprite; an unknown name draws nothing.
            if (img->picture)
                drawPicture(p, *img->picture, b, c);
            else if (def)
                drawSpriteIn(p, *def, b, img->preserveAspect, c);
            else if (!img->sprite)
                p.fillRect(b.x0, b.y0, b.width(), b.height(), toSdl(c));
            if (clip) p.setClip(nullptr);
        }
        if (const Sprite* sp = node.sprite; sp && sp->enabled() && sp->sprite && lib) {
            if (const SpriteDef* def = lib->resolve(sp->sprite))
                drawSpriteIn(p, *def, b, true, mul(sp->color, tint));
        }
        if (const Slider* s = node.slider; s && s->enabled()) {
            float h = b.height(), cy = (b.y0 + b.y1) * 0.5f;
            float hr = h * 0.42f, th = std::max(2.0f, h * 0.28f);
            // The handle's centre stops one radius short of both ends. drag() uses the same 0.42,
            // and the two must agree or the handle will not sit under the finger.
            float x0 = b.x0 + hr, x1 = b.x1 - hr;
            Color dim = s->interactable ? Color{1, 1, 1, 1} : Color{0.6f, 0.6f, 0.6f, 0.7f};
            capsule(p, b.x0, cy - th * 0.5f, b.x1, cy + th * 0.5f, mul(s->trackColor, dim));
            float hx = x0 + (x1 - x0) * s->normalized();
            if (hx - b.x0 > th) capsule(p, b.x0, cy - th * 0.5f, hx, cy + th * 0.5f, mul(s->fillColor, dim));
            p.circle({hx, cy}, hr + std::max(1.0f, hr * 0.12f), toSdl(mul({0.14f, 0.1f, 0.08f, 1}, dim)));
            p.circle({hx, cy}, hr, toSdl(mul(s->handleColor, dim)));
        }
        if (const TextLabel* t = node.label; t && t->enabled() && !t->text.empty()) {
            // Text takes only the alpha of its own object's tint, so it can fade but is not
            // darkened. Its size follows the vertical scale.
            drawText(p, t->text, t->fontSize * n.scale, b.x0, b.y0, b.x1, b.y1, alignOf(t->alignment),
                     mul(t->color, Color{1, 1, 1, tint.a}), t->wrap, t->shadowColor);
        }
        return true;
    };
    walk(*this, rootLayout(*this, width, height), f);
    p.flush();
}

void Canvas::press(SceneObject& target, Vec2 at) {
    if (auto* pe = target.get<PointerEvents>(); pe && pe->enabled()) pe->onPointerDown.invoke();
    if (auto* b = target.get<Button>(); b && b->enabled()) b->setPressed(true);
    drag(target, at);
}

void Canvas::drag(SceneObject& target, Vec2 at) {
    Slider* s = target.get<Slider>();
    if (!s || !s->enabled() || !s->interactable) return;
    UiBox box;
    if (!screenRect(target, screenWidth, screenHeight, box)) return;
    float hr = box.height() * 0.42f;
    float w = box.width() - 2 * hr;
    // The inverse of the drawing: for a box 200 by 50 at x 0, hr is 21 and w 158, so a touch at x
    // 100 gives 79 / 158 = 0.5.
    if (w > 0) s->setNormalized((at.x - box.x0 - hr) / w);
}

void Canvas::release(SceneObject* target, Vec2 at) {
    if (!target) return;
    // These actions run wherever the touch lifts; only the click further down depends on the
    // place.
    if (auto* pe = target->get<PointerEvents>(); pe && pe->enabled()) pe->onPointerUp.invoke();
    Button* b = target->get<Button>();
    if (!b) return;
    // Not tied to the button being enabled, so one disabled while held is let go too.
    b->setPressed(false);
    // A click needs the touch to lift over the same button it went down on.
    UiHit h = uiHitTest(scene(), at, screenWidth, screenHeight);
    if (h.handler == target) b->click();
}

void Canvas::onFrame() {
    const std::vector<Touch>& touches = input().touches();
    // Touch positions count y from the bottom, the layout from the top: at height 600, y 100
    // becomes 500.
    auto flip = [&](Vec2 p) { return Vec2{p.x, float(screenHeight) - p.y}; };
    // Touches that vanished without an end (a lost window focus) lift where they were last seen.
    for (size_t i = 0; i < presses_.size();) {
        bool present = false;
        for (auto& t : touches) present = present || t.id == presses_[i].id;
        if (!present) {
            SceneObject* target = presses_[i].target.get();
            // Removed before release(), whose actions may disable this canvas and so clear the
            // list.
            presses_.erase(presses_.begin() + long(i));
            // A point far outside the screen hits nothing, so the button is let go without a
            // click.
            if (target) release(target, {-1e9f, -1e9f});
            continue;
        }
        ++i;
    }
    for (const Touch& t : touches) {
        Vec2 at = flip(t.position);
        auto it =
            std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.id == t.id; });
        if (it == presses_.end()) {
            Press p{t.id, {}};
            UiHit h = uiHitTest(scene(), at, screenWidth, screenHeight);
            if (h.canvas == this && h.handler) p.target = h.handler;
            // Remembered even without a target, so a finger that slides onto a button later is not
            // taken for a new press.
            presses_.push_back(p);
            if (SceneObject* target = p.target.get()) press(*target, at);
            // A quick tap can begin and end within one frame and still needs both its press and
            // its release.
            if (t.phase == Touch::Phase::Ended) {
                auto last = std::prev(presses_.end());
                SceneObject* target = last->target.get();
                presses_.erase(last);
                release(target, at);
            }
            continue;
        }
        if (t.phase == Touch::Phase::Ended) {
            SceneObject* target = it->target.get();
            presses_.erase(it);
            release(target, at);
        } else if (SceneObject* target = it->target.get()) {
            drag(*target, at);
        }
    }
}

void Canvas::onCreate() {
    // From now until it is removed the canvas draws what lies below it; the world does not.
    scene().module<DrawLists>().addOverlay(*this, *this);
}

void Canvas::onRemove() {
    if (DrawLists* lists = scene().findModule<DrawLists>()) lists->removeOverlay(*this);
}

void Canvas::onDisable() {
    // Buttons held down when the canvas goes away must not stay pressed.
    for (auto& p : presses_)
        if (SceneObject* o = p.target.get())
            if (auto* b = o->get<Button>()) b->setPressed(false);
    // No release() runs here, so neither pointer-up actions nor clicks happen. A finger still down
    // counts as a new touch if the canvas runs again.
    presses_.clear();
}

}  // namespace wl
