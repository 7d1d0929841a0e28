#pragma once
// The analytics client of the desktop: every session start, screen view and event becomes one line
// of JSON appended to a file in the player's data folder. Nothing is sent anywhere unless an
// address is configured; then each line is also posted there (bounded like every web request,
// failures logged and dropped).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wl {

class WebClient;

class AnalyticsLog {
  public:
    using Warn = std::function<void(std::string_view)>;
    // `file` empty: lines are kept in memory only. `address` empty: nothing is sent.
    AnalyticsLog(std::string file, WebClient* web, std::string address, Warn warn);

    void startSession(std::string_view trackingCode);
    void screen(std::string_view trackingCode, std::string_view title);
    void event(std::string_view trackingCode, std::string_view category, std::string_view action,
               std::string_view label, int64_t value);

    // This run's lines, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    const std::string& file() const { return file_; }
    int session() const { return session_; }

  private:
    void write(std::string hit, std::string_view trackingCode, std::string fields);
    std::string file_, address_;
    WebClient* web_;
    Warn warn_;
    int session_ = 0;
    std::vector<std::string> lines_;
    bool fileFailed_ = false;
};

}  // namespace wl
