/*
 * Turns scored points into floating labels under a canvas. Pop either adds the points to a young
 * pop nearby or builds a new label; onFrame then ages the pops, moves them and drops the finished
 * ones. Both use place, which works out position and fade afresh from a pop's age and the current
 * camera, so no error builds up between frames. `pops_` stays in order of creation, oldest first,
 * and both the limit in Pop and latestText rely on that.
 */
#include "ragdoll/score_pops.h"

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "run/names.h"

namespace wl {

void ScorePops::describe(Describer<ScorePops>& d) {
    d.field("_canvas", &ScorePops::_canvas)
        .field("rise", &ScorePops::rise)
        .field("seconds", &ScorePops::seconds)
        .field("fontSize", &ScorePops::fontSize)
        .field("mergeDistance", &ScorePops::mergeDistance)
        .field("mergeSeconds", &ScorePops::mergeSeconds)
        .field("maxPops", &ScorePops::maxPops)
        .field("hitColor", &ScorePops::hitColor)
        .field("fractureColor", &ScorePops::fractureColor)
        .field("partColor", &ScorePops::partColor);
}

void ScorePops::onStart() {
    if (SceneObject* cam = scene().findWithTag(names::kTagMainCamera)) camera_ = cam->get<Camera>();
}

std::string ScorePops::latestText() const {
    for (auto it = pops_.rbegin(); it != pops_.rend(); ++it)
        if (it->label) return it->label->text;
    return {};
}

void ScorePops::Pop(Vec2 world, int32_t n, Kind kind) {
    if (n <= 0 || !_canvas) return;
    for (Live& p : pops_) {
        // A merge keeps the first pop's place and age: a hit of 5 followed 0.1 s later by one of 3
        // beside it reads "+8" and still ends on time. Under steady hits a new pop therefore
        // starts once the last is `mergeSeconds` old.
        if (p.kind == kind && p.age < mergeSeconds && (p.world - world).length() < mergeDistance && p.label) {
            p.points += n;
            p.label->setText("+" + std::to_string(p.points));
            return;
        }
    }
    // A `maxPops` of zero or less means no limit.
    if (maxPops > 0 && int(pops_.size()) >= maxPops) {
        if (pops_.front().object) scene().remove(pops_.front().object.get());
        pops_.erase(pops_.begin());
    }
    SceneObject* o = scene().createDetached("ScorePop");
    auto* rect = o->add<UiRect>();
    rect->anchorMin = rect->anchorMax = Vec2{0, 0};
    rect->size = Vec2{fontSize * 4, fontSize * 1.4f};
    auto* label = o->add<TextLabel>();
    label->text = "+" + std::to_string(n);
    label->fontSize = fontSize;
    label->color = kind == Kind::Fracture ? fractureColor : kind == Kind::Part ? partColor : hitColor;
    label->shadowColor = Color{0.17f, 0.13f, 0.09f, 0.75f};
    scene().attach(o, &_canvas->object());
    Live p;
    p.object = o;
    p.rect = rect;
    p.label = label;
    p.world = world;
    p.points = n;
    p.kind = kind;
    // Placed before the first onFrame, so the label does not start at the rect's default position.
    place(p);
    pops_.push_back(std::move(p));
}

void ScorePops::place(Live& p) {
    if (!p.rect || !_canvas) return;
    // Runs from 0 to 1 over the pop's life. At 0.45 s of 0.9 it is 0.5: the climb is 70 * 0.75 =
    // 52.5 and the alpha 0.75. A life of zero counts as over and avoids the division.
    const float t = seconds > 0 ? std::min(1.0f, p.age / seconds) : 1.0f;
    Vec2 screen{float(_canvas->screenWidth) * 0.5f, float(_canvas->screenHeight) * 0.5f};
    if (camera_) {
        const Vec3 s = camera_->worldToScreen(Vec3{p.world, 0});
        screen = Vec2{s.x, s.y};
    }
    const float scale = _canvas->scaleFactor(_canvas->screenWidth, _canvas->screenHeight);
    // Converts screen pixels to canvas units: at a scale of 2, pixel 600 becomes 300.
    const float k = scale > 0 ? 1.0f / scale : 1.0f;
    // Up quickly, then easing off.
    const float climb = rise * (1 - (1 - t) * (1 - t));
    // Kinds side by side, so a hit and a fracture of one blow read as two numbers.
    const float side = p.kind == Kind::Hit ? -1.1f : p.kind == Kind::Fracture ? 1.1f : 0.0f;
    const float lift = p.kind == Kind::Part ? 1.0f : 0.0f;
    p.rect->position = Vec2{screen.x * k + side * fontSize, screen.y * k + climb + lift * fontSize};
    if (p.label) p.label->color.a = 1 - t * t;
}

void ScorePops::onFrame() {
    const float dt = time().unscaledDeltaTime;
    for (Live& p : pops_) {
        p.age += dt;
        place(p);
    }
    // An entry whose object is already gone is dropped whatever its age.
    auto gone = [&](Live& p) {
        if (p.object && p.age < seconds) return false;
        if (p.object) scene().remove(p.object.get());
        return true;
    };
    pops_.erase(std::remove_if(pops_.begin(), pops_.end(), gone), pops_.end());
}

}  // namespace wl
