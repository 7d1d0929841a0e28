/*
 * Hands each log line to up to two takers, the captured list and then the sink. Without a sink,
 * errors and warnings still go to stderr while captured, whereas an ordinary line is printed only
 * when neither takes it.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace wl {

void Log::write(std::string_view line) {
    if (!enabled_) return;
    if (capture_) lines_.emplace_back(line);
    if (sink_) sink_(line);
    else if (!capture_) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

void Log::error(std::string_view line) {
    if (capture_) lines_.emplace_back(line);
    if (sink_) sink_(line);
    else std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data());
}

void Log::warning(std::string_view line) {
    if (capture_) lines_.emplace_back(line);
    if (sink_) sink_(line);
    else std::fprintf(stderr, "warning: %.*s\n", int(line.size()), line.data());
}

bool Log::contains(std::string_view needle) const {
    for (auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace wl
