/*
 * Turns session starts, screen views and events into JSON lines through one shared writer. Each
 * line carries the UTC time and the current session number, which is 0 until the first
 * startSession(). It is kept in memory first, then appended to the file and posted to the address,
 * each only where configured, so a failure of either leaves lines() complete.
 */
#include "platform/analytics_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/json.h"
#include "platform/web_client.h"

namespace wl {

namespace {

std::string utcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    // gmtime_r yields whole seconds only, so the milliseconds come from the remainder: 5123 ms
    // since the epoch gives 123.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[96];
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 print as 2000-01.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms));
    return buf;
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::string file, WebClient* web, std::string address, Warn warn)
    : file_(std::move(file)), address_(std::move(address)), web_(web), warn_(std::move(warn)) {}

void AnalyticsLog::startSession(std::string_view trackingCode) {
    ++session_;
    write("session", trackingCode, {});
}

void AnalyticsLog::screen(std::string_view trackingCode, std::string_view title) {
    write("screen", trackingCode, ",\"title\":" + jsonQuote(title));
}

void AnalyticsLog::event(std::string_view trackingCode, std::string_view category, std::string_view action,
                         std::string_view label, int64_t value) {
    write("event", trackingCode,
          ",\"category\":" + jsonQuote(category) + ",\"action\":" + jsonQuote(action) +
              ",\"label\":" + jsonQuote(label) + ",\"value\":" + std::to_string(value));
}

// `fields` goes into the object as it stands, right after the hit: it must be empty or start with
// a comma and hold finished JSON.
void AnalyticsLog::write(std::string hit, std::string_view trackingCode, std::string fields) {
    std::string line = "{\"time\":" + jsonQuote(utcNow()) + ",\"session\":" + std::to_string(session_) +
                       ",\"tracking\":" + jsonQuote(trackingCode) + ",\"hit\":" + jsonQuote(hit) + fields + "}";
    lines_.push_back(line);
    if (!file_.empty()) {
        std::error_code ec;
        // The error code is not read: a bare file name has an empty parent path, and a folder that
        // could not be made shows up as a failed fopen.
        std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
        FILE* f = std::fopen(file_.c_str(), "ab");
        bool ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
        // Buffered data may reach the disk only on closing, so a failed fclose counts as a failed
        // append.
        if (f && std::fclose(f) != 0) ok = false;
        // Said once: a full disk would otherwise repeat it on every screen.
        if (!ok && !fileFailed_ && warn_) warn_("analytics: cannot append to " + file_);
        fileFailed_ = fileFailed_ || !ok;
    }
    if (!address_.empty() && web_) {
        // The callback takes its own copy of the warning function and not `this`, so a late reply
        // does not depend on the log still existing.
        Warn warn = warn_;
        web_->post(address_, line, "application/json", [warn](const WebReply& r) {
            if (!r.ok && warn) warn("analytics: sending to " + r.url + " failed: " + r.error);
        });
    }
}

}  // namespace wl
