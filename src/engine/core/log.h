#pragma once
// The engine log. The game can switch it off for the whole app; tests can capture it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wl {

class Log {
public:
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void write(std::string_view line);
    // Errors that must be seen even when the game has switched the log off (broken data files, saves).
    void error(std::string_view line);
    // Warnings reach stderr (or the sink) even when the log is switched off: a failed download or a
    // malformed reply must not look like success.
    void warning(std::string_view line);
    void setSink(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }
    // Keeps every line written (switched-off lines excluded) for tests.
    void capture(bool on) { capture_ = on; if (!on) lines_.clear(); }
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view needle) const;

private:
    bool enabled_ = true;
    bool capture_ = false;
    std::vector<std::string> lines_;
    std::function<void(std::string_view)> sink_;
};

}  // namespace wl
