/*
 * Runs the builder frame by frame: onFrame shows or hides the panel, tries a drop while the button
 * is held, advances the cooldown and then repaints the buttons from it. Because the drop comes
 * before the repaint, a successful one greys the buttons in the same frame. AddStick does its own
 * checks, so a call from elsewhere obeys the same cooldown.
 */
#include "ragdoll/create_stickman.h"

#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "ragdoll/player_settings.h"
#include "run/i_game_manager.h"
#include "run/names.h"
#include "run/pref_keys.h"

namespace wl {

void CreateStickman::describe(Describer<CreateStickman>& d) {
    d.field("curStick", &CreateStickman::curStick)
        .field("goStick", &CreateStickman::goStick)
        .field("_buttons", &CreateStickman::_buttons)
        .field("_images", &CreateStickman::_images)
        .field("panel", &CreateStickman::panel)
        .field("handler", &CreateStickman::handler)
        .field("textHelper", &CreateStickman::textHelper)
        .field("open_icon", &CreateStickman::open_icon);
    d.method("AddStick", &CreateStickman::AddStick).method("ChangeStick", &CreateStickman::ChangeStick);
}

void CreateStickman::onStart() {
    if (SceneObject* c = scene().findWithTag(names::kTagMainCamera)) cam = c->get<Camera>();
    _gController = scene().find<IGameManager>();
    create_ = input().button(names::kButtonCreate);
    open_icon = prefs().get(keys::openIcon);
    // Walks down from the last button and stops at the first unlocked one: with five buttons and
    // open_icon 2 it hides 4 and 3 and keeps 0 to 2.
    for (size_t i = _buttons.size(); i-- > 0;) {
        if (int64_t(i) <= int64_t(open_icon)) break;
        if (_buttons[i]) _buttons[i]->object().setActive(false);
    }
}

void CreateStickman::onFrame() {
    const bool play = _gController && _gController->play;
    if (play) {
        if (panel) panel->setActive(true);
        // A latch: these two are switched on only in the first playing frame, so hiding them later
        // is not undone here.
        if (!_handler) {
            if (handler) handler->setActive(true);
            if (textHelper) textHelper->setActive(true);
            _handler = true;
        }
    } else if (panel) {
        panel->setActive(false);
    }

    // With no touches the index is -1, which AddStick turns down.
    if (input().held(create_)) AddStick(int(input().touches().size()) - 1);

    // The step is added while the timer is at or below 1, so it can end slightly above 1;
    // readiness is therefore tested with >=.
    if (_timer01 <= 1) _timer01 += time().deltaTime * kCooldownRate;

    const bool ready = _timer01 >= 1;
    for (size_t i = 0; i < _buttons.size(); ++i) {
        Button* b = _buttons[i].get();
        if (!b) continue;
        b->interactable = ready;
        if (auto* im = b->object().get<Image>()) im->color = int64_t(i) == curStick ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.5f};
        if (i < _images.size() && _images[i]) _images[i]->fillAmount = _timer01;
    }
}

void CreateStickman::AddStick(int _touch) {
    if (!_gController || !_gController->play || _timer01 < 1) return;
    const auto& touches = input().touches();
    // Held by a key, or the list changed under us: there is no point to drop at.
    if (_touch < 0 || size_t(_touch) >= touches.size() || !cam) return;
    // ChangeStick stores its number unchecked, so the range is tested here before indexing.
    if (curStick < 0 || size_t(curStick) >= goStick.size() || !goStick[size_t(curStick)]) return;
    const Vec2 s = touches[size_t(_touch)].position;
    const Vec3 w = cam->screenToWorld(Vec3{s.x, s.y, 0});
    // Set before the spawn, so the choice is already in place when the figure is created.
    if (auto* ps = scene().find<PlayerSettings>()) ps->_skin = random().range(kFirstSkin, kLastSkin + 1);
    if (SceneObject* f = scene().spawn(goStick[size_t(curStick)], Vec3{w.x, w.y, 0})) scene().remove(f, kFigureSeconds);
    _timer01 = 0;
}

void CreateStickman::AddStickHelper(Vec3 pos) {
    if (goStick.empty() || !goStick[0]) return;
    if (SceneObject* f = scene().spawn(goStick[0], pos)) scene().remove(f, kHelperSeconds);
}

// A number outside goStick makes AddStick do nothing.
void CreateStickman::ChangeStick(int _int) { curStick = _int; }

}  // namespace wl
