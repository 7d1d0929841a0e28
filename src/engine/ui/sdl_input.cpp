/*
 * Collects SDL events between frames and turns them into the held buttons, axis, Escape and
 * touches of a FrameInput. Keys and pad buttons go through setKey, while the mouse and fingers
 * share one list of live touches. The loop passes events to handle, then calls read, then
 * endFrame, which clears what lasts one frame and moves each touch to its next phase. Presses
 * shorter than a frame are held back so that one read still sees them.
 */
#include "engine/ui/sdl_input.h"

#include <algorithm>
#include <cmath>

namespace wl {

namespace {
// The mouse's key in the list of live touches, which it shares with fingers; a finger whose key
// comes out equal is moved up by one in handle.
constexpr int64_t kMouse = INT64_MIN;
}

SdlInput::SdlInput() = default;

SdlInput::~SdlInput() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
}

// Sizes are kept at 1 or more because fromWindow divides by the window's size.
void SdlInput::setWindowSize(int windowW, int windowH, int pixelW, int pixelH) {
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    pixelW_ = std::max(1, pixelW);
    pixelH_ = std::max(1, pixelH);
}

// Window coordinates run y down and may be coarser than pixels. With an 800x600 window of
// 1600x1200 pixels, (100, 50) scales to (200, 100) and flips to (200, 1100).
Vec2 SdlInput::fromWindow(float x, float y) const {
    float px = x * float(pixelW_) / float(windowW_), py = y * float(pixelH_) / float(windowH_);
    return {px, float(pixelH_) - py};
}

// Fingers come as fractions of the window, y down: on a height of 1200 pixels, y = 0.25 becomes
// 0.75 * 1200 = 900.
Vec2 SdlInput::fromNormalized(float x, float y) const {
    return {x * float(pixelW_), (1 - y) * float(pixelH_)};
}

// State is kept per source, not per name, so letting go of D does not release "Jump" while the
// right arrow is still down. `tapped` is set only on the change from up to down and outlives a
// release until endFrame, so a quick tap still counts as held for one read.
void SdlInput::setKey(const std::string& source, const char* name, bool down) {
    Key& k = keys_[source];
    k.name = name;
    if (down && !k.down) k.tapped = true;
    k.down = down;
}

// `touches_` is the copy that read hands out, so every change to `live_` must be followed by this.
void SdlInput::rebuildTouches() {
    touches_.clear();
    for (auto& l : live_) touches_.push_back(l.touch);
}

void SdlInput::touchDown(int64_t key, Vec2 pos) {
    // A second down for a key that is still live is ignored, which keeps one entry per key.
    for (auto& l : live_)
        if (l.key == key) return;
    // The smallest free id, as fingers are numbered on a phone.
    int id = 0;
    while (std::any_of(live_.begin(), live_.end(), [&](const Live& l) { return l.touch.id == id; })) ++id;
    // With ids 0 and 2 live, the loop above stops at 1.
    live_.push_back(Live{key, Touch{id, pos, Touch::Phase::Began}});
    rebuildTouches();
}

void SdlInput::touchMove(int64_t key, Vec2 pos) {
    // A touch that has ended, or will end next frame, keeps its place. One still in Began takes
    // the new position but not the Moved phase, or the press would be lost before it was read.
    for (auto& l : live_)
        if (l.key == key && !l.endNext && l.touch.phase != Touch::Phase::Ended) {
            l.touch.position = pos;
            if (l.touch.phase != Touch::Phase::Began) l.touch.phase = Touch::Phase::Moved;
        }
    rebuildTouches();
}

// A touch that goes down and up within one frame is read as Began first; endFrame then makes it
// Ended for the next read, and the endFrame after that removes it.
void SdlInput::touchUp(int64_t key, Vec2 pos) {
    for (auto& l : live_)
        if (l.key == key) {
            l.touch.position = pos;
            if (l.touch.phase == Touch::Phase::Began)
                l.endNext = true;  // let the press be seen first
            else
                l.touch.phase = Touch::Phase::Ended;
        }
    rebuildTouches();
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat carries no new press, and would set Escape again each time while it is
            // held.
            if (e.key.repeat) break;
            bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.sym) {
                case SDLK_RIGHT:
                    setKey("key:right", "Jump", down);
                    break;
                case SDLK_d:
                    setKey("key:d", "Jump", down);
                    break;
                case SDLK_LEFT:
                    setKey("key:left", "Brake", down);
                    break;
                case SDLK_a:
                    setKey("key:a", "Brake", down);
                    break;
                case SDLK_SPACE:
                    setKey("key:space", "Boom", down);
                    break;
                case SDLK_F3:
                    setKey("key:f3", "Debug", down);
                    break;
                case SDLK_t:
                    setKey("key:t", "Turn", down);
                    break;
                case SDLK_ESCAPE:
                    if (down) escape_ = true;
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches; taking them here would count each finger
            // twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                touchDown(kMouse, fromWindow(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                touchMove(kMouse, fromWindow(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                touchUp(kMouse, fromWindow(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger ids are told apart only within a device, so the device's id is mixed into the
            // upper half.
            int64_t key = int64_t(e.tfinger.fingerId) ^ (int64_t(e.tfinger.touchId) << 32);
            if (key == kMouse) key = kMouse + 1;
            Vec2 pos = fromNormalized(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN)
                touchDown(key, pos);
            else if (e.type == SDL_FINGERMOTION)
                touchMove(key, pos);
            else
                touchUp(key, pos);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                // Opening a controller that is already open only raises SDL's count of users, so
                // the extra open is closed again and the map keeps one per id.
                if (controllers_.count(id))
                    SDL_GameControllerClose(c);
                else
                    controllers_[id] = c;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            // Whatever that pad held is let go.
            for (auto& [src, k] : keys_)
                if (src.rfind("pad:", 0) == 0) k.down = false;
            axisStick_ = 0;
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    setKey("pad:a", "Boom", down);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    setKey("pad:b", "Brake", down);
                    break;
                case SDL_CONTROLLER_BUTTON_X:
                    setKey("pad:x", "Turn", down);
                    break;
                case SDL_CONTROLLER_BUTTON_Y:
                    setKey("pad:y", "Turn", down);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    setKey("pad:right", "Jump", down);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    setKey("pad:left", "Brake", down);
                    break;
                case SDL_CONTROLLER_BUTTON_START:
                case SDL_CONTROLLER_BUTTON_BACK:
                    if (down) escape_ = true;
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            float v = float(e.caxis.value) / 32767.0f;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    // Triggers act as buttons past 0.3 of their travel, from a raw value of 9831
                    // on. Further motion above that is no new tap, as setKey looks for the change
                    // from up.
                    setKey("pad:rt", "Jump", v > 0.3f);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    setKey("pad:lt", "Brake", v > 0.3f);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTX:
                    // Readings under a quarter count as a stick at rest. The clamp matters at the
                    // left end, where -32768 / 32767 falls just below -1.
                    axisStick_ = std::fabs(v) < 0.25f ? 0 : clampf(v, -1, 1);
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never reach us.
                for (auto& [src, k] : keys_) k.down = false;
                for (auto& l : live_) l.touch.phase = Touch::Phase::Ended;
                rebuildTouches();
            }
            break;
        default:
            break;
    }
}

// Opposite directions cancel out, and the sum is clamped: the stick at 0.5 with the right arrow
// gives 1.5, read as 1. A name appears once for each source holding it. Nothing is cleared here,
// so reading twice before endFrame gives the same result.
void SdlInput::read(FrameInput& in) const {
    float axis = axisStick_;
    in.held.clear();
    for (auto& [src, k] : keys_) {
        if (!k.down && !k.tapped) continue;
        in.held.push_back(k.name);
        if (src == "key:right" || src == "key:d" || src == "pad:right") axis += 1;
        if (src == "key:left" || src == "key:a" || src == "pad:left") axis -= 1;
    }
    in.horizontal = clampf(axis, -1, 1);
    in.escape = escape_;
    in.touches = touches_;
}

void SdlInput::endFrame() {
    for (auto& [src, k] : keys_) k.tapped = false;
    escape_ = false;
    // Touches already read as Ended go before the loop below ends others; in the opposite order a
    // short tap would vanish without its Ended phase being read.
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [](const Live& l) { return l.touch.phase == Touch::Phase::Ended; }),
                live_.end());
    for (auto& l : live_) {
        if (l.endNext) {
            l.touch.phase = Touch::Phase::Ended;
            l.endNext = false;
        } else {
            // A touch that gets no motion event before the next read is reported as resting;
            // touchMove turns it back to Moved.
            l.touch.phase = Touch::Phase::Stationary;
        }
    }
    rebuildTouches();
}

}  // namespace wl
