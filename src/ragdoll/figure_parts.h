#pragma once
// A figure's part table: what the figure is made of, gathered from its tree in one walk. Each part
// (an object with `Body`) with its kind, its own rigid body and hinge, and the part that hinge holds
// it to; besides them every rigid body, collider and holding joint (fixed or distance) of the tree,
// in the order of the tree. The figure (`Enemy::parts()`) builds it when it is created and again
// only after its tree has changed shape (a part torn off, a joint removed, a holder added), so a
// table taken from the figure is the tree as it stands. Entries are handles: one whose component
// has gone reads as null.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "ragdoll/part_kind.h"

namespace wl {

class Body;
class Collider;
class HingeJoint;
class Joint;
class RigidBody;
class SceneObject;

struct FigurePart {
    PartKind kind = PartKind::Other;
    Ref<Body> body;
    Ref<SceneObject> object;
    Ref<RigidBody> rigidBody;  // the part's own
    Ref<HingeJoint> hinge;     // the part's own hinge (its first), empty when it has none
};

// A hinge on a part, and the part its connected body belongs to (-1: the world or not a part).
struct FigureHinge {
    Ref<HingeJoint> joint;
    int part = -1;
    int neighbour = -1;
};

class FigureParts {
  public:
    // Everything on `root` and below, inactive objects included.
    void build(SceneObject& root);

    const std::vector<FigurePart>& parts() const { return parts_; }
    // The first part of kind `k`, or null.
    const FigurePart* find(PartKind k) const;
    // The entry of `b`, or null when it is not a part of this figure.
    const FigurePart* find(const Body& b) const;

    const std::vector<Ref<RigidBody>>& bodies() const { return bodies_; }
    const std::vector<Ref<Collider>>& colliders() const { return colliders_; }
    // The fixed and distance joints that hold the figure to a vehicle or another object.
    const std::vector<Ref<Joint>>& holders() const { return holders_; }
    const std::vector<FigureHinge>& hinges() const { return hinges_; }

    // How many parts are still held together: the largest group of the parts that are active and
    // not being removed, joined by hinges that are on. A torn-off limb is a group of its own.
    int largestJoinedGroup() const;

  private:
    std::vector<FigurePart> parts_;
    std::vector<Ref<RigidBody>> bodies_;
    std::vector<Ref<Collider>> colliders_;
    std::vector<Ref<Joint>> holders_;
    std::vector<FigureHinge> hinges_;
};

}  // namespace wl
