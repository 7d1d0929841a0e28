/*
 * Replaces files whole and keeps processes from stepping on each other while they do it.
 * replaceFile drives the work: writeTemporary puts the text in a second file through writeAll and
 * flushes it, a rename swaps it in, and syncFolder flushes the folder. Nothing here takes a
 * FolderLock by itself, so a caller that reads, changes and writes holds one around the whole
 * sequence.
 */
#include "engine/core/safe_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace wl {

FolderLock::FolderLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return false;
        }
        // A write may take only part of the text: if 4 of 10 bytes go out, the next call starts at
        // offset 4 with 6 left.
        done += size_t(w);
    }
    return true;
}

void syncFolder(const std::string& dir) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

std::string writeTemporary(const std::string& tmp, const std::string& text) {
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write " + tmp + ": " + std::strerror(errno);
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // The message is built before close, which could overwrite errno.
    std::string err = ok ? "" : "cannot write " + tmp + ": " + std::strerror(errno);
    if (::close(fd) != 0 && ok) err = "cannot write " + tmp + ": " + std::strerror(errno);
    if (!err.empty()) ::unlink(tmp.c_str());
    return err;
}

std::string replaceFile(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    if (std::string err = writeTemporary(tmp, text); !err.empty()) return err;
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string err = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return err;
    }
    syncFolder(std::filesystem::path(path).parent_path().string());
    return {};
}

}  // namespace wl
