#pragma once
// The stickman builder: while the run is on, holding "Create" drops a figure of the chosen kind at the
// newest touch, wearing a random skin, for six seconds; then two seconds of scaled time cool it down.
// Kinds beyond the first are unlocked by purchases ("open_icon").
#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace wl {

class IGameManager;

class CreateStickman : public Component {
    WL_COMPONENT(CreateStickman)
  public:
    CreateStickman() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    int32_t curStick = 0;
    std::vector<TemplateRef> goStick;
    std::vector<Ref<Button>> _buttons;
    std::vector<Ref<Image>> _images;
    float _timer01 = 1;  // cooldown: 0 right after a drop, ready at 1
    Ref<Camera> cam;
    Ref<IGameManager> _gController;
    Ref<SceneObject> panel;
    Ref<SceneObject> handler;
    Ref<SceneObject> textHelper;
    bool _handler = false;
    int32_t open_icon = 0;

    static constexpr float kCooldownRate = 0.5f;  // per second: two seconds from 0 to 1
    static constexpr float kFigureSeconds = 6;
    static constexpr float kHelperSeconds = 5;
    static constexpr int kFirstSkin = 1, kLastSkin = 5;

    // A figure at the touch with this index in the controls kit's list.
    void AddStick(int _touch);
    // A demonstration figure of the first kind at `pos`: no cooldown, no checks, no skin.
    void AddStickHelper(Vec3 pos);
    void ChangeStick(int _int);

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<CreateStickman>& d);

  private:
    Input::ButtonId create_ = -1;
};

}  // namespace wl
