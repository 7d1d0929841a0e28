#pragma once
// The itemised crash on the score table: beside each item's points (hits, fractures, lost parts, air
// time) how many there were, a bar of its share of the largest, and the run's best moment. It reads
// the scene's CrashTally each frame it is shown and sets its labels when the items changed.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "run/crash_tally.h"

namespace wl {

class CrashChart : public Component {
    WL_COMPONENT(CrashChart)
  public:
    // Hits, fractures, lost parts, air time, in that order (fewer counts: those items have none).
    std::vector<Ref<Image>> _bars;
    std::vector<Ref<TextLabel>> _counts;
    Ref<TextLabel> _best;

    void onStart() override;
    void onFrame() override;
    static void describe(Describer<CrashChart>& d);

  private:
    Ref<CrashTally> tally_;
    std::optional<CrashItems> shown_;  // what the labels show now: they are set again only when it changes
};

}  // namespace wl
