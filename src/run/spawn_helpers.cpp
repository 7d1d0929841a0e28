/*
 * Brings an index inside a list's bounds and logs each correction: with 3 entries, 7 becomes 2 and
 * -4 becomes 0. Callers must test for -1 before indexing, since an empty list has no valid entry.
 */
#include "run/spawn_helpers.h"

#include <string>

#include "engine/core/scene.h"

namespace wl {

int clampIndex(int index, size_t count, Log& log, std::string_view owner, std::string_view what) {
    if (count == 0) {
        log.error(std::string(owner) + ": the " + std::string(what) +
                  " list is empty; nothing to use for index " + std::to_string(index));
        return -1;
    }
    const int last = int(count) - 1;
    if (index >= 0 && index <= last) return index;
    const int used = index < 0 ? 0 : last;
    log.error(std::string(owner) + ": " + std::string(what) + " index " + std::to_string(index) +
              " is outside the list of " + std::to_string(count) + "; using " + std::to_string(used));
    return used;
}

}  // namespace wl
