#pragma once
// One or more closed paths in the object's local space (a path may be concave and long; a last
// point equal to the first is allowed). On a body they are cut into convex pieces; as static
// ground they become seamless loops. A path that crosses itself or has no area is refused with a
// log error naming the object; the other paths still count.
#include <vector>

#include "engine/physics/collider.h"

namespace wl {

class PolygonCollider : public Collider {
    WL_COMPONENT(PolygonCollider)
  public:
    size_t pathCount() const { return paths_.v.size(); }
    const std::vector<Vec2>& path(size_t i) const;
    const std::vector<std::vector<Vec2>>& paths() const { return paths_.v; }
    // Sets path i (adding empty paths before it when needed) and rebuilds.
    void setPath(size_t i, std::vector<Vec2> points);
    void setPaths(std::vector<std::vector<Vec2>> paths);
    static void describe(Describer<PolygonCollider>& d);

  protected:
    bool buildShapes(ShapeSink& sink) const override;

  private:
    ShapePaths paths_;
};

}  // namespace wl
