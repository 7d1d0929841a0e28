/*
 * Moves the camera toward a point made of the target's position, a horizontal look-ahead and a
 * fixed depth offset. onStart records the target and sets the zoom; onFrame measures the target's
 * step since the last frame, updates the look-ahead and passes the aim through SmoothDamp. The
 * last target position and the spring velocity carry over between frames.
 */
#include "run/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/services.h"
#include "engine/render/camera.h"
#include "run/pref_keys.h"

namespace wl {

void CameraFollow::describe(Describer<CameraFollow>& d) {
    d.field("target", &CameraFollow::target)
        .field("damping", &CameraFollow::damping)
        .field("lookAheadFactor", &CameraFollow::lookAheadFactor)
        .field("lookAheadReturnSpeed", &CameraFollow::lookAheadReturnSpeed)
        .field("lookAheadMoveThreshold", &CameraFollow::lookAheadMoveThreshold)
        .field("m_OffsetZ", &CameraFollow::m_OffsetZ)
        .field("m_LastTargetPosition", &CameraFollow::m_LastTargetPosition)
        .field("m_CurrentVelocity", &CameraFollow::m_CurrentVelocity)
        .field("m_LookAheadPos", &CameraFollow::m_LookAheadPos)
        .field("isMainMenu", &CameraFollow::isMainMenu)
        .field("_camZoom", &CameraFollow::_camZoom);
}

Vec3 CameraFollow::SmoothDamp(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite for a smoothing time of zero.
    const float T = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / T;
    const float x = omega * dt;
    // A cheap approximation of exp(-x): with a smoothing time of 1 and dt of 0.05, x is 0.1 and k
    // about 0.905.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = current - goal;
    const Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * k;
    Vec3 result = goal + (change + temp) * k;
    // A positive product means the step went past the goal; it lands on the goal and the spring
    // stops, or the leftover velocity would carry it on.
    if ((goal - current).dot(result - goal) > 0) {
        result = goal;
        velocity = Vec3{};
    }
    return result;
}

void CameraFollow::takeTarget() {
    m_LastTargetPosition = target->position();
    m_OffsetZ = (object().position() - target->position()).z;
    hasTarget_ = true;
}

void CameraFollow::onStart() {
    if (target) takeTarget();
    object().setParent(nullptr, true);

    if (isMainMenu) {
        if (auto* cam = object().get<Camera>()) cam->orthographicSize = kMenuZoom;
    } else {
        // The slider runs the other way from the size: a higher value means a closer camera.
        _camZoom = kZoomMirror - prefs().get(keys::sliderCam);
        if (auto* cam = object().get<Camera>()) cam->orthographicSize = _camZoom;
    }
}

void CameraFollow::onFrame() {
    if (!target) return;
    if (!hasTarget_) takeTarget();
    const Vec3 targetPos = target->position();
    const float dt = time().deltaTime;

    const float dx = targetPos.x - m_LastTargetPosition.x;
    // Compared per frame: at 60 frames a second 0.1 means 6 units a second, at 30 it means 3.
    if (std::fabs(dx) > lookAheadMoveThreshold) {
        m_LookAheadPos = Vec3{lookAheadFactor * (dx >= 0 ? 1.0f : -1.0f), 0, 0};
    } else {
        // Straight back toward no look-ahead, at most lookAheadReturnSpeed per second.
        const float step = lookAheadReturnSpeed * dt;
        // At the default values a full look-ahead of 3 takes 3 / 0.5 = 6 seconds to fade.
        const float dist = m_LookAheadPos.length();
        m_LookAheadPos =
            (dist <= step || dist == 0) ? Vec3{} : m_LookAheadPos - m_LookAheadPos * (step / dist);
    }

    const Vec3 aim = targetPos + m_LookAheadPos + Vec3{0, 0, m_OffsetZ};
    const Vec3 current = object().position();
    Vec3 next = SmoothDamp(current, aim, m_CurrentVelocity, damping, dt);
    if (isMainMenu) next = SmoothDamp(current, aim, m_CurrentVelocity, damping, dt) + Vec3{10, 5, 0};

    object().setPosition(next);
    m_LastTargetPosition = targetPos;
}

}  // namespace wl
