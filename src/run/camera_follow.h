#pragma once
// The main camera's follow: a smooth, slightly lagging chase of the target that looks ahead in the
// direction of horizontal travel. Also sets the camera's zoom from the saved zoom slider.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class CameraFollow : public Component {
    WL_COMPONENT(CameraFollow)
  public:
    Ref<SceneObject> target;
    float damping = 1;                    // smoothing time, seconds
    float lookAheadFactor = 3;            // world units
    float lookAheadReturnSpeed = 0.5f;    // units per second
    float lookAheadMoveThreshold = 0.1f;  // units per frame
    float m_OffsetZ = 0;
    Vec3 m_LastTargetPosition;
    Vec3 m_CurrentVelocity;
    Vec3 m_LookAheadPos;
    bool isMainMenu = false;
    float _camZoom = 0;

    static constexpr float kMenuZoom = 17;
    // The level camera's size is this minus the zoom slider, so a higher value comes closer.
    static constexpr float kZoomMirror = 34;

    // One step of a critically damped spring from `current` toward `goal` over `dt` seconds;
    // `velocity` carries the spring's state between calls. Never overshoots the goal.
    static Vec3 SmoothDamp(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float dt);

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<CameraFollow>& d);

  private:
    // Depth offset and last position come from the first target seen: normally the one set before
    // the first frame, else one set later (so a late target does not pull the camera to its depth).
    void takeTarget();
    bool hasTarget_ = false;
};

}  // namespace wl
