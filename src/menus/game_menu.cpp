/*
 * Turns button presses into scene loads, a quit, a pause flag or a click sound. Scene changes do
 * nothing without a scene manager.
 */
#include "menus/game_menu.h"

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "run/game_controller.h"

namespace wl {

void GameMenu::describe(Describer<GameMenu>& d) {
    d.field("_sfxClick", &GameMenu::_sfxClick);
    d.method("BackMenu", &GameMenu::BackMenu)
        .method("RestartGame", &GameMenu::RestartGame)
        .method("ExitGame", &GameMenu::ExitGame)
        .method("ResumeGame", &GameMenu::ResumeGame)
        .method("PlayClickSound", &GameMenu::PlayClickSound);
}

void GameMenu::onStart() {
    _audio = object().get<AudioSource>();
}

void GameMenu::BackMenu() {
    if (services().scenes) services().scenes->load(kMenuScene);
}

void GameMenu::RestartGame() {
    // Loads the level by its fixed index, whichever scene is running.
    if (services().scenes) services().scenes->load(kLevelScene);
}

void GameMenu::ExitGame() {
    if (services().scenes) services().scenes->quit();
}

void GameMenu::ResumeGame(bool _on) {
    // The argument is the pause flag itself, so resuming takes false.
    if (auto* gc = scene().find<GameController>()) gc->_pause = _on;
}

void GameMenu::PlayClickSound() {
    // The source is looked up once in onStart; without one the click is silent.
    if (_audio) _audio->playOnce(_sfxClick);
}

}  // namespace wl
