/*
 * Starts one child process per address and remembers its id until the child has been collected.
 * Each open() first sweeps up children that have ended, without blocking; the destructor does a
 * last sweep of the same kind and does not wait for those still running.
 */
#include "platform/address_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace wl {

SystemAddressOpener::~SystemAddressOpener() { reap(false); }

void SystemAddressOpener::reap(bool wait) {
    std::erase_if(children_, [wait](int pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, wait ? 0 : WNOHANG);
        // ECHILD means there is no such child left to wait for, so its id goes too. With WNOHANG a
        // result of 0 means it is still running and stays listed.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void SystemAddressOpener::waitChildren() { reap(true); }

bool SystemAddressOpener::open(std::string_view address, std::string& error) {
    reap(false);
    if (!address.empty() && address.front() == '-') {
        error = "an address cannot start with '-'";
        return false;
    }
    // Program arguments end at their first NUL, so the handler would get a shortened address.
    if (address.find('\0') != std::string_view::npos) {
        error = "an address cannot hold a NUL character";
        return false;
    }
    std::string prog = program_, arg(address);
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = program_.find('/') == std::string::npos ? posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ)
                                                      : posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    // The spawn functions return the error number instead of setting errno, hence strerror(rc).
    if (rc != 0) {
        error = "cannot start " + program_ + ": " + std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

}  // namespace wl
