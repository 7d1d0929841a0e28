#pragma once
// An orthographic camera: `orthographicSize` is half the visible height in world units; the width
// follows the viewport's aspect. The renderer keeps the viewport size current.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class Camera : public Component {
    WL_COMPONENT(Camera)
  public:
    Camera() {
        wantHooks(0);
        wantEvents(0);
    }
    float orthographicSize = 17;
    Color background{0.55f, 0.75f, 0.9f, 1};
    int viewportWidth = 1280, viewportHeight = 720;
    int createOrder() const override { return -1; }
    // Cameras join their scene's draw lists while enabled (draw_lists.h picks the main one).
    void onEnable() override;
    void onDisable() override;

    float aspect() const { return viewportHeight > 0 ? float(viewportWidth) / float(viewportHeight) : 1.0f; }
    // Screen pixels (origin bottom-left) to a world point; z is kept.
    Vec3 screenToWorld(Vec3 screen) const {
        Vec3 c = object().position();
        float halfH = orthographicSize, halfW = orthographicSize * aspect();
        float nx = viewportWidth > 0 ? screen.x / float(viewportWidth) * 2 - 1 : 0;
        float ny = viewportHeight > 0 ? screen.y / float(viewportHeight) * 2 - 1 : 0;
        return {c.x + nx * halfW, c.y + ny * halfH, screen.z};
    }
    Vec3 worldToScreen(Vec3 world) const {
        Vec3 c = object().position();
        float halfH = orthographicSize, halfW = orthographicSize * aspect();
        return {((world.x - c.x) / halfW + 1) * 0.5f * float(viewportWidth),
                ((world.y - c.y) / halfH + 1) * 0.5f * float(viewportHeight), world.z};
    }
    static void describe(Describer<Camera>& d) {
        d.field("orthographicSize", &Camera::orthographicSize).field("background", &Camera::background);
    }
};

}  // namespace wl
