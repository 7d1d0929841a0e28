/*
 * Builds a figure's part table in two passes and answers questions from it. The first pass sorts
 * the tree's components into lists; the second links each part's hinges to neighbouring parts by
 * index. Those indices point into parts_, so both are rebuilt together.
 */
#include "ragdoll/figure_parts.h"

#include <algorithm>
#include <numeric>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/distance_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "ragdoll/body.h"

namespace wl {

void FigureParts::build(SceneObject& root) {
    parts_.clear();
    bodies_.clear();
    colliders_.clear();
    holders_.clear();
    hinges_.clear();
    root.visit(
        [&](SceneObject& o) {
            // A component lands in one list at most. Hinges are left out here because they need
            // the finished part list.
            for (const auto& c : o.components()) {
                Component* raw = c.get();
                if (auto* b = dynamic_cast<Body*>(raw)) {
                    parts_.push_back(FigurePart{partKindOf(o.name()), b, &o, o.get<RigidBody>(), o.get<HingeJoint>()});
                } else if (auto* rb = dynamic_cast<RigidBody*>(raw)) {
                    bodies_.push_back(rb);
                } else if (auto* col = dynamic_cast<Collider*>(raw)) {
                    colliders_.push_back(col);
                } else if (dynamic_cast<DistanceJoint*>(raw) || dynamic_cast<FixedJoint*>(raw)) {
                    holders_.push_back(static_cast<Joint*>(raw));
                }
            }
        },
        true);
    // A separate pass, since a hinge may connect to a part that the walk reaches later.
    for (size_t i = 0; i < parts_.size(); ++i) {
        for (HingeJoint* h : parts_[i].object->getAll<HingeJoint>()) {
            int neighbour = -1;
            if (RigidBody* other = h->connectedBody()) {
                for (size_t j = 0; j < parts_.size() && neighbour < 0; ++j)
                    if (parts_[j].object.get() == &other->object()) neighbour = int(j);
            }
            hinges_.push_back(FigureHinge{h, int(i), neighbour});
        }
    }
}

const FigurePart* FigureParts::find(PartKind k) const {
    for (const FigurePart& p : parts_)
        if (p.kind == k) return &p;
    return nullptr;
}

const FigurePart* FigureParts::find(const Body& b) const {
    for (const FigurePart& p : parts_)
        if (p.body.get() == &b) return &p;
    return nullptr;
}

int FigureParts::largestJoinedGroup() const {
    const size_t n = parts_.size();
    std::vector<bool> counted(n);
    for (size_t i = 0; i < n; ++i) {
        SceneObject* o = parts_[i].object.get();
        // Handles can go null after the build, so body and object are tested again before a part
        // counts.
        counted[i] = parts_[i].body && o && o->activeInHierarchy() && !o->removing();
    }
    std::vector<size_t> group(n);
    std::iota(group.begin(), group.end(), size_t(0));
    // Finds a group's representative by following links until an entry points to itself,
    // shortening the path on the way so later lookups are quicker.
    auto top = [&](size_t i) {
        while (group[i] != i) i = group[i] = group[group[i]];
        return i;
    };
    for (const FigureHinge& h : hinges_) {
        const HingeJoint* j = h.joint.get();
        // The joint's present state decides, not its state at build time: a hinge switched off
        // since then joins nothing.
        if (!j || !j->enabled() || j->removing() || !j->connectedBody()) continue;
        if (h.neighbour < 0 || !counted[size_t(h.part)] || !counted[size_t(h.neighbour)]) continue;
        group[top(size_t(h.part))] = top(size_t(h.neighbour));
    }
    std::vector<int> size(n, 0);
    int best = 0;
    // Each counted part adds one to its group's size and best keeps the highest seen. With parts
    // 0, 1 and 2 hinged together and 3 loose, the sizes reach 3 and 1, so the result is 3. No
    // counted parts gives 0.
    for (size_t i = 0; i < n; ++i)
        if (counted[i]) best = std::max(best, ++size[top(i)]);
    return best;
}

}  // namespace wl
