#pragma once
// A rope of jointed links, drawn as a line through them. The line on the rope's object says how many
// links there are (one per point); each link is a copy of `_empty` (a body with a hinge joint), hinged
// to the one before it; the first keeps the hinge its template gives (usually to the world), and the
// last may be hooked to a distance joint elsewhere (`_target`).
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class Line;
class DistanceJoint;

class Rope : public Component {
    WL_COMPONENT(Rope)
  public:
    Rope() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    Ref<Line> _line;
    int _count = 0;
    TemplateRef _empty;  // one link
    std::vector<Ref<SceneObject>> units;
    Ref<DistanceJoint> _target;
    float stepX = 1, stepY = 1;  // spacing terms of the link layout

    // Builds the links: link i at (count - stepY i) up and (count - stepX i) right of the rope.
    void AddRope();
    // Puts the line's points on the links.
    void RefreshPosition();

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<Rope>& d);
};

}  // namespace wl
