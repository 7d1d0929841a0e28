#pragma once
// Input state for one frame: virtual buttons by name, touches, the "Horizontal" axis and Escape.
// The platform (keyboard, mouse, touch, gamepad, on-screen buttons, scripts, replays) feeds it;
// components only read it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace wl {

struct Touch {
    int id = 0;
    Vec2 position;  // screen pixels, origin bottom-left
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input {
public:
    using ButtonId = int;
    // Resolves a button name once; reading by id is then a plain index.
    ButtonId button(std::string_view name);
    bool held(ButtonId id) const { return id >= 0 && size_t(id) < buttons_.size() && buttons_[id].held; }
    bool pressed(ButtonId id) const {
        return id >= 0 && size_t(id) < buttons_.size() && buttons_[id].pressed;
    }
    bool held(std::string_view name) const;
    bool pressed(std::string_view name) const;
    float axis(std::string_view name) const { return name == "Horizontal" ? horizontal_ : 0.0f; }
    bool escapePressed() const { return escapePressed_; }
    const std::vector<Touch>& touches() const { return touches_; }
    size_t buttonCount() const { return buttons_.size(); }
    const std::string& buttonName(ButtonId id) const { return buttons_[id].name; }

    // Feeding, once per frame: begin, say what is down, end.
    void beginFeed();
    void setDown(std::string_view name);
    void setDown(ButtonId id);
    void addHorizontal(float v) { horizontalFeed_ += v; }
    void pressEscape() { escapeFeed_ = true; }
    void setTouches(std::vector<Touch> t) { touches_ = std::move(t); }
    void endFeed();

private:
    struct Button {
        std::string name;
        bool held = false, pressed = false, feed = false;
    };
    std::vector<Button> buttons_;
    std::vector<Touch> touches_;
    float horizontal_ = 0, horizontalFeed_ = 0;
    bool escapePressed_ = false, escapeFeed_ = false;
};

}  // namespace wl
