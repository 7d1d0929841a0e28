#pragma once
// Writing files that must survive a crash at any moment, in a folder that other copies of the game
// may share: an advisory lock around read-change-write, and files replaced whole (temporary file,
// fsync, rename, fsync of the folder). The saved preferences and the kept runs' list use these.
#include <string>

namespace wl {

// The advisory lock (flock) every game sharing a folder takes around reading and writing a file
// there. Without a lock file (a folder we cannot write) the file cannot be written either, so
// going on unlocked loses nothing.
class FolderLock {
  public:
    explicit FolderLock(const std::string& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

// All of `text` to `fd`; false with errno set when it could not.
bool writeAll(int fd, const std::string& text);
void syncFolder(const std::string& dir);
// A temporary file holding `text`, flushed to the disk. Empty on success, else why not. Whatever a
// crashed write left under the same name is replaced, never read.
std::string writeTemporary(const std::string& tmp, const std::string& text);
// `path` replaced whole by `text` (through `path`.tmp); empty on success, else why not (the old
// file is then unchanged).
std::string replaceFile(const std::string& path, const std::string& text);

}  // namespace wl
