/*
 * Reads a Curve by scanning its keys, which must be in ascending time order; an empty curve gives
 * 0.
 */
#include "engine/core/assets.h"

namespace wl {

float Curve::evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float span = b.time - a.time;
            if (span <= 0) return b.value;
            // Keys (0, 10) and (2, 20) at t = 0.5 give 10 + 10 * 0.25 = 12.5.
            return a.value + (b.value - a.value) * ((t - a.time) / span);
        }
    }
    return keys.back().value;
}

}  // namespace wl
