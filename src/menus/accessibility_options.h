#pragma once
// The player's accessibility choices, saved like the other settings: softer hit flashes (the red
// flash and the bone showing through) and a larger interface text. Figures ask the one beside the
// game controller when they start; the text size applies to every label of the scene at once.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/ui/text_label.h"

namespace wl {

class AccessibilityOptions : public Component {
    WL_COMPONENT(AccessibilityOptions)
  public:
    AccessibilityOptions() {
        wantHooks(0);
        wantEvents(0);
    }
    bool reducedFlashing = false;
    int32_t textSize = 0;  // 0 normal, 1 large, 2 larger
    Ref<TextLabel> _flashLabel;  // shows the flashing choice
    Ref<TextLabel> _sizeLabel;   // shows the text size

    static constexpr float kScales[] = {1.0f, 1.15f, 1.3f};
    static constexpr int32_t kSizes = 3;
    // How much of a hit flash is shown: all of it, or a gentle tint.
    static constexpr float kSoftFlash = 0.35f;
    float flashAmount() const { return reducedFlashing ? kSoftFlash : 1.0f; }
    float textScale() const { return kScales[textSize >= 0 && textSize < kSizes ? textSize : 0]; }

    void ToggleReducedFlashing();
    void NextTextSize();

    void onCreate() override;
    void onStart() override;

    static void describe(Describer<AccessibilityOptions>& d);

  private:
    void applyTextSize();
    void showChoices();
    std::vector<std::pair<Ref<TextLabel>, float>> base_;  // every label's own size
};

}  // namespace wl
