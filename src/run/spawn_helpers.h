#pragma once
// Small shared pieces of the managers that build a level scene from saved choices.
#include <cstddef>
#include <string_view>

namespace wl {

class Log;

// A saved index into a list of `count` entries. Out of range (a template removed in an update, a
// hand-edited save): the nearest valid index, with an error line naming `owner` and `what`.
// An empty list gives -1 (with an error line): there is nothing to use.
int clampIndex(int index, size_t count, Log& log, std::string_view owner, std::string_view what);

}  // namespace wl
