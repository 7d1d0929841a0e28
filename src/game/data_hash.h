#pragma once
// The data folder's hash: one number for every file a run is built from (scenes, templates, sprites,
// words, physics materials). A recording stores it, so one made with other data is refused instead
// of playing another run.
#include <string>

namespace wl {

// 16 hexadecimal digits over every file below `dir` (links followed, names starting with a dot and
// editor backups ending in "~" left out): each file's path relative to `dir`, its size and its
// bytes, in path order. Empty, with `error` set, when the folder cannot be read whole.
std::string dataFolderHash(const std::string& dir, std::string& error);

}  // namespace wl
