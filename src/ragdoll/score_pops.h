#pragma once
// The small "+N" that rises from the spot where a figure's hit, fracture or lost part scored, so a
// player sees what the crash is worth as it happens. Lives on the level's managers and draws into
// the interface canvas it is given, following the world point as the camera moves; pops of one kind
// close together in place and time add up into one.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class Canvas;
class Camera;
class UiRect;
class TextLabel;

class ScorePops : public Component {
    WL_COMPONENT(ScorePops)
  public:
    ScorePops() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    enum class Kind { Hit = 0, Fracture = 1, Part = 2 };

    Ref<Canvas> _canvas;
    float rise = 70;        // reference pixels a pop climbs over its life
    float seconds = 0.9f;   // its life, in real time (slow motion does not hold it up)
    float fontSize = 30;
    float mergeDistance = 2.0f;  // world units: a pop this close, of the same kind ...
    float mergeSeconds = 0.25f;  // ... and this young takes the new points
    int maxPops = 12;            // the oldest goes when there would be more
    Color hitColor{1, 0.97f, 0.9f, 1};
    Color fractureColor{1, 0.82f, 0.3f, 1};
    Color partColor{1, 0.45f, 0.35f, 1};

    // Shows "+n" at `world` (nothing for n of zero or less).
    void Pop(Vec2 world, int32_t n, Kind kind);
    size_t live() const { return pops_.size(); }
    // The text of the youngest pop, for tests and tools ("" when none).
    std::string latestText() const;

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<ScorePops>& d);

  private:
    struct Live {
        Ref<SceneObject> object;
        Ref<UiRect> rect;
        Ref<TextLabel> label;
        Vec2 world;
        float age = 0;
        int64_t points = 0;
        Kind kind = Kind::Hit;
    };
    void place(Live& p);
    Ref<Camera> camera_;
    std::vector<Live> pops_;
};

}  // namespace wl
