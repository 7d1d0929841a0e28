#pragma once
// The debug overlay's frame rate: frames counted over half-second windows of real time, shown as
// "FPS: " with one decimal. The number changes only when a window closes, so it can be read.
#include <cstdio>
#include <string>

namespace wl {

class FpsCounter {
  public:
    static constexpr double kWindow = 0.5;
    void frame(double realSeconds) {
        elapsed_ += realSeconds;
        ++frames_;
        if (elapsed_ >= kWindow) {
            fps_ = double(frames_) / elapsed_;
            have_ = true;
            elapsed_ = 0;
            frames_ = 0;
        }
    }
    bool ready() const { return have_; }
    double fps() const { return fps_; }
    std::string text() const {
        char buf[32];
        std::snprintf(buf, sizeof buf, "FPS: %.1f", have_ ? fps_ : 0.0);
        return buf;
    }

  private:
    double elapsed_ = 0, fps_ = 0;
    int frames_ = 0;
    bool have_ = false;
};

}  // namespace wl
