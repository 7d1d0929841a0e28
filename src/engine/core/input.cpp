/*
 * Gathers buttons, axis and Escape between beginFeed and endFeed, and publishes them in endFeed,
 * so readers see one steady state per frame.
 */
#include "engine/core/input.h"

namespace wl {

Input::ButtonId Input::button(std::string_view name) {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].name == name) return ButtonId(i);
    // An id is an index into buttons_, so entries must keep their places.
    buttons_.push_back(Button{std::string(name)});
    return ButtonId(buttons_.size() - 1);
}

bool Input::held(std::string_view name) const {
    for (auto& b : buttons_)
        if (b.name == name) return b.held;
    return false;
}

bool Input::pressed(std::string_view name) const {
    for (auto& b : buttons_)
        if (b.name == name) return b.pressed;
    return false;
}

void Input::beginFeed() {
    for (auto& b : buttons_) b.feed = false;
    horizontalFeed_ = 0;
    escapeFeed_ = false;
}

void Input::setDown(std::string_view name) { setDown(button(name)); }

void Input::setDown(ButtonId id) {
    if (id >= 0 && size_t(id) < buttons_.size()) buttons_[id].feed = true;
}

void Input::endFeed() {
    for (auto& b : buttons_) {
        // Needs the previous held, so it comes before the overwrite: a button down for two feeds
        // is pressed only in the first.
        b.pressed = b.feed && !b.held;
        b.held = b.feed;
    }
    horizontal_ = horizontalFeed_ > 1 ? 1 : (horizontalFeed_ < -1 ? -1 : horizontalFeed_);
    escapePressed_ = escapeFeed_;
}

}  // namespace wl
