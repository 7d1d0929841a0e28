#pragma once
// The blood button: blood effects on or off, at once for the running scene and saved for the next.
// (`slowMo` is the switch's old name; it has nothing to do with slow motion.)
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/ui/text_label.h"

namespace wl {

class GameController;

class BloodBtn : public Component {
    WL_COMPONENT(BloodBtn)
  public:
    BloodBtn() {
        wantHooks(0);
        wantEvents(0);
    }
    bool slowMo = true;  // blood on
    Ref<TextLabel> _txt;
    Ref<GameController> _gController;
    // Lookup keys of the label's two words in the player's language; "on" and "off" without them.
    std::string onKey, offKey;

    void ChangeSlowMo();

    void onStart() override;

    static void describe(Describer<BloodBtn>& d);

  private:
    void show();
    std::string word(const std::string& key, const char* fallback) const;
};

}  // namespace wl
