/*
 * Turns the tally's items into count labels, bars and a best-moment line. Each frame compares the
 * items with those last shown and redraws only on a difference; the first frame with a tally
 * always draws, as nothing has been shown yet.
 */
#include "menus/crash_chart.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/scene.h"
#include "menus/theatre_link.h"
#include "run/crash_tally.h"

namespace wl {

void CrashChart::describe(Describer<CrashChart>& d) {
    d.field("_bars", &CrashChart::_bars).field("_counts", &CrashChart::_counts).field("_best", &CrashChart::_best);
}

void CrashChart::onStart() { tally_ = scene().find<CrashTally>(); }

void CrashChart::onFrame() {
    const CrashTally* t = tally_.get();
    if (!t) return;
    const CrashItems& it = t->items();
    if (shown_ && *shown_ == it) return;
    shown_ = it;
    char air[32];
    std::snprintf(air, sizeof air, "%.1f %s", double(it.airTime), sceneWord(scene(), "theatre.seconds", "s").c_str());
    const int32_t points[4] = {it.hitPoints, it.fracturePoints, it.partPoints, it.airPoints};
    const std::string counts[4] = {"\u00d7" + std::to_string(it.hits), "\u00d7" + std::to_string(it.fractures),
                                   "\u00d7" + std::to_string(it.lostParts), air};
    // The 1 keeps the divisor above zero when there are no points. Points of 200, 100, 0 and 50
    // fill the bars to 1, 0.5, 0 and 0.25.
    const int32_t top = std::max({1, points[0], points[1], points[2], points[3]});
    for (size_t i = 0; i < 4; ++i) {
        // Either list may be shorter than four or hold empty entries; those items are skipped.
        if (i < _bars.size() && _bars[i]) _bars[i]->fillAmount = float(std::max(0, points[i])) / float(top);
        if (i < _counts.size() && _counts[i]) _counts[i]->setText(counts[i]);
    }
    if (_best) {
        std::string text;
        // A negative frame means no best moment, and the label is emptied.
        if (it.bestMomentFrame >= 0) {
            char at[48];
            std::snprintf(at, sizeof at, " +%d (%.2f %s)", it.bestMomentPoints, it.bestMomentSeconds,
                          sceneWord(scene(), "theatre.seconds", "s").c_str());
            text = sceneWord(scene(), "theatre.bestMoment", "Best moment") + ":" + at;
        }
        _best->setText(text);
    }
}

}  // namespace wl
