/*
 * Holds a scene's enabled drawables and cameras and its overlays, and turns them into an ordered
 * frame when asked. Joining and leaving only edit the lists and raise flags; inDrawOrder and
 * mainCamera check those flags and the scene's tree change count to decide whether a cached answer
 * still holds. Tree order comes from refreshTree, which has to run before seqOf can give a current
 * key. Each drawable points back to its lists and its slot there, so both sides must change
 * together.
 */
#include "engine/render/draw_lists.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen_overlay.h"

namespace wl {

Drawable::~Drawable() {
    // Removal always disables first; this only guards a list against a component destroyed by hand.
    if (lists_) lists_->leave(*this);
}

void Drawable::onEnable() {
    scene().module<DrawLists>().join(*this);
}

void Drawable::onDisable() {
    if (lists_) lists_->leave(*this);
}

void Camera::onEnable() {
    scene().module<DrawLists>().joinCamera(*this);
}

void Camera::onDisable() {
    if (DrawLists* l = scene().findModule<DrawLists>()) l->leaveCamera(*this);
}

// A drawable may outlive the lists. With its pointer cleared, a later onDisable or destructor
// finds null and does not call leave on a destroyed object.
DrawLists::~DrawLists() {
    for (auto& list : lists_)
        for (Drawable* d : list) {
            d->lists_ = nullptr;
            d->slot_ = UINT32_MAX;
        }
}

void DrawLists::join(Drawable& d) {
    if (d.lists_) d.lists_->leave(d);
    auto& list = lists_[int(d.kind_)];
    d.slot_ = uint32_t(list.size());
    d.lists_ = this;
    d.keyed_ = false;
    list.push_back(&d);
    membersChanged_ = true;
}

void DrawLists::leave(Drawable& d) {
    if (d.lists_ != this) return;
    auto& list = lists_[int(d.kind_)];
    // Removal fills the hole with the last member: taking A out of [A, B, C] gives [C, B], and C
    // gets slot 0. When d is itself the last, it is written over itself and popped. d.slot_ is
    // read throughout, so it is reset only afterwards.
    if (d.slot_ < list.size() && list[d.slot_] == &d) {
        // Order within a list does not matter: drawing order comes from the keys.
        list[d.slot_] = list.back();
        list[d.slot_]->slot_ = d.slot_;
        list.pop_back();
    }
    d.slot_ = UINT32_MAX;
    d.lists_ = nullptr;
    // items_ still points at d until it is rebuilt, and the quick path of inDrawOrder would read
    // through that pointer.
    membersChanged_ = true;
}

void DrawLists::joinCamera(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
    cameraKnown_ = false;
}

void DrawLists::leaveCamera(Camera& c) {
    std::erase(cameras_, &c);
    cameraKnown_ = false;
}

void DrawLists::addOverlay(Component& c, ScreenOverlay& o) {
    for (auto& e : overlays_)
        if (e.component == &c) return;
    overlays_.push_back({&c, &o});
    overlaysChanged_ = true;
}

void DrawLists::removeOverlay(Component& c) {
    if (std::erase_if(overlays_, [&](const Overlay& e) { return e.component == &c; }) > 0)
        overlaysChanged_ = true;
}

void DrawLists::componentMoved(Component& c, Scene& to) {
    if (auto* d = dynamic_cast<Drawable*>(&c); d && d->lists_ == this) {
        leave(*d);
        to.module<DrawLists>().join(*d);
        return;
    }
    if (auto* cam = dynamic_cast<Camera*>(&c);
        cam && std::find(cameras_.begin(), cameras_.end(), cam) != cameras_.end()) {
        leaveCamera(*cam);
        to.module<DrawLists>().joinCamera(*cam);
        return;
    }
    for (auto& e : overlays_)
        if (e.component == &c) {
            // A copy, because removeOverlay erases the element that e refers to.
            Overlay moved = e;
            removeOverlay(c);
            to.module<DrawLists>().addOverlay(*moved.component, *moved.overlay);
            return;
        }
}

void DrawLists::refreshTree() {
    if (treeSeen_ == scene_.treeChanges()) return;
    treeSeen_ = scene_.treeChanges();
    ordinal_.clear();
    uint32_t n = 0;
    for (SceneObject* root : scene_.roots()) root->visit([&](SceneObject& o) { ordinal_[&o] = n++; });
}

// Packs the object's ordinal above 20 bits of component index, so that comparing two results
// compares objects first: the second component of object 3 gets 3 * 1048576 + 1 = 3145729. The
// index is capped so that it cannot spill into the ordinal, and an object not in the map sorts
// behind the numbered ones.
uint64_t DrawLists::seqOf(const Component& c) const {
    const SceneObject& o = c.object();
    auto it = ordinal_.find(&o);
    uint64_t place = it != ordinal_.end() ? it->second : UINT32_MAX;
    uint64_t index = 0;
    for (auto& up : o.components()) {
        if (up.get() == &c) break;
        ++index;
    }
    return place << 20 | std::min<uint64_t>(index, (1u << 20) - 1);
}

bool DrawLists::underOverlay(const SceneObject& o) const {
    if (overlays_.empty()) return false;
    for (const SceneObject* p = &o; p; p = p->parent())
        for (auto& e : overlays_)
            if (&e.component->object() == p) return true;
    return false;
}

namespace {
bool drawnBefore(const DrawLists::Item& a, const DrawLists::Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.seq < b.seq;
}
}  // namespace

const std::vector<DrawLists::Item>& DrawLists::inDrawOrder() {
    // Either change can alter seq_ or hidden_ of members that stayed in their lists, so every
    // member is keyed again. Otherwise only those that joined since, with keyed_ false, are.
    const bool rekey = keysSeen_ != scene_.treeChanges() || overlaysChanged_;
    if (rekey) {
        refreshTree();
        keysSeen_ = scene_.treeChanges();
        overlaysChanged_ = false;
    }
    if (rekey || membersChanged_) {
        membersChanged_ = false;
        items_.clear();
        for (int k = 0; k < kDrawKinds; ++k)
            for (Drawable* d : lists_[k]) {
                if (rekey || !d->keyed_) {
                    d->seq_ = seqOf(*d);
                    d->hidden_ = underOverlay(d->object());
                    d->keyed_ = true;
                }
                if (d->hidden_) continue;
                items_.push_back({d->drawOrder(), d->object().position().z, d->seq_, d->kind_, d});
            }
        std::sort(items_.begin(), items_.end(), drawnBefore);
        return items_;
    }
    // The same members: only a sorting order or a depth can have moved since the last frame.
    bool sorted = true;
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        it.order = it.c->drawOrder();
        it.z = it.c->object().position().z;
        // The item before was refreshed in the last step, so current keys are compared; one pair
        // out of order is enough to need the sort.
        if (i > 0 && drawnBefore(it, items_[i - 1])) sorted = false;
    }
    if (!sorted) std::sort(items_.begin(), items_.end(), drawnBefore);
    return items_;
}

Camera* DrawLists::mainCamera() {
    if (cameraKnown_ && cameraTreeSeen_ == scene_.treeChanges()) return mainCamera_;
    cameraKnown_ = true;
    cameraTreeSeen_ = scene_.treeChanges();
    mainCamera_ = nullptr;
    if (cameras_.size() <= 1) {
        mainCamera_ = cameras_.empty() ? nullptr : cameras_.front();
        return mainCamera_;
    }
    refreshTree();
    uint64_t best = UINT64_MAX;
    bool bestTagged = false;
    for (Camera* c : cameras_) {
        const bool tagged = c->object().tag() == "MainCamera";
        const uint64_t seq = seqOf(*c);
        // A tagged camera beats an untagged one whatever their places; between equals the lower
        // seq wins. With untagged 5, tagged 9 and untagged 1, the second is kept.
        if ((tagged && !bestTagged) || (tagged == bestTagged && seq < best)) {
            mainCamera_ = c;
            best = seq;
            bestTagged = tagged;
        }
    }
    return mainCamera_;
}

std::vector<ScreenOverlay*> DrawLists::overlays() {
    std::vector<std::pair<std::pair<int, uint64_t>, ScreenOverlay*>> shown;
    for (auto& e : overlays_)
        if (e.component->isActiveAndEnabled()) shown.push_back({{e.overlay->overlayOrder(), 0}, e.overlay});
    if (shown.size() > 1) {
        refreshTree();
        size_t i = 0;
        // This pass must apply the same test in the same order as the one above, or i would pair a
        // key with another overlay.
        for (auto& e : overlays_)
            if (e.component->isActiveAndEnabled()) shown[i++].first.second = seqOf(*e.component);
        std::sort(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.first < b.first; });
    }
    std::vector<ScreenOverlay*> out;
    out.reserve(shown.size());
    for (auto& [key, o] : shown) out.push_back(o);
    return out;
}

}  // namespace wl
