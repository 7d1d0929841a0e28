#pragma once
// Background layers placed against the camera's travel: layer i stands at (camera start - camera now)
// x (i^3 + i + 1) x 0.025, an absolute world position, so a higher layer is displaced more. Made for
// a scene whose camera wanders near its start (the main menu's show).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class Paralax : public Component {
    WL_COMPONENT(Paralax)
  public:
    Paralax() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    Ref<SceneObject> _cam;
    Vec3 _camStartPos;
    Vec3 _camDefference;
    std::vector<Ref<SceneObject>> layers;

    static constexpr float kStep = 0.025f;
    // The displacement factor of layer i: the whole number i^3 + i + 1 first, then scaled.
    static float factor(int i) { return float(i * i * i + i + 1) * kStep; }

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<Paralax>& d);
};

}  // namespace wl
