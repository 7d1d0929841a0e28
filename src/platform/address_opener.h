#pragma once
// Opening a web or store address with the system's address handler (a browser, a store app).
// The address is handed over as one argument of a program started directly, never through a shell,
// so nothing in it can run as a command.
#include <string>
#include <string_view>
#include <vector>

namespace wl {

class AddressOpener {
  public:
    virtual ~AddressOpener() = default;
    // Starts the handler for `address` and returns at once; false (and why, in `error`) when it
    // could not be started. Whether the handler then manages to open it is its own business.
    virtual bool open(std::string_view address, std::string& error) = 0;
};

// Runs `program address` (by default xdg-open, looked up on PATH) as a child process with that one
// argument vector. An address that starts with '-' would read as an option of the handler and is
// refused. Children are reaped as they end and when the opener goes.
class SystemAddressOpener : public AddressOpener {
  public:
    explicit SystemAddressOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~SystemAddressOpener() override;
    bool open(std::string_view address, std::string& error) override;
    // Waits for every child started so far (tests).
    void waitChildren();

  private:
    void reap(bool wait);
    std::string program_;
    std::vector<int> children_;
};

// Keeps the addresses instead of opening them: headless runs and tests.
class RecordingAddressOpener : public AddressOpener {
  public:
    bool open(std::string_view address, std::string&) override {
        opened.emplace_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

}  // namespace wl
