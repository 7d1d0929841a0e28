#pragma once
// The sound button: all sound on or off at once, its picture showing which, saved at every press.
#include <cstdint>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"

namespace wl {

class SoundOptions : public Component {
    WL_COMPONENT(SoundOptions)
  public:
    SoundOptions() {
        wantHooks(0);
        wantEvents(0);
    }
    SpriteRef _spOn;
    SpriteRef _spOff;
    int32_t mute = 0;  // 1 muted, 0 sound on
    Ref<Image> img;

    void ChangeSound();

    void onStart() override;

    static void describe(Describer<SoundOptions>& d);

  private:
    // 0 and 1 set the picture and the volume; other values leave both.
    void show(int32_t value);
};

}  // namespace wl
