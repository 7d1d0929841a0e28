/*
 * Turns the menu's button presses into saved settings, a click sound or a scene change. NewGame
 * stores the level and then joins LoadLevel, which hands the change to the camera effect when one
 * is set and to the scene service otherwise. The total score is read once at start.
 */
#include "menus/main_menu.h"

#include <string>

#include "engine/core/prefs.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "menus/cam_effect.h"
#include "run/pref_keys.h"

namespace wl {

void MainMenu::describe(Describer<MainMenu>& d) {
    d.field("totalScore", &MainMenu::totalScore)
        .field("_txtScore", &MainMenu::_txtScore)
        .field("_sfxClick", &MainMenu::_sfxClick)
        .field("_camEffect", &MainMenu::_camEffect);
    d.method("NewGame", &MainMenu::NewGame)
        .method("LoadLevel", &MainMenu::LoadLevel)
        .method("ExitGame", &MainMenu::ExitGame)
        .method("ChangeStyle", &MainMenu::ChangeStyle)
        .method("PlayClickSound", &MainMenu::PlayClickSound)
        .method("ClearSave", &MainMenu::ClearSave);
}

void MainMenu::onStart() {
    _audio = object().get<AudioSource>();
    // With no saved total the field keeps the value it already had.
    if (auto t = prefs().find(keys::totalScore)) totalScore = *t;
    if (_txtScore) _txtScore->setText("Score: " + std::to_string(totalScore));
}

void MainMenu::NewGame(int _level) {
    // Saved before the load, because components of the level scene read this key as they are
    // created.
    prefs().set(keys::curLevel, _level);
    LoadLevel(kLevelScene);
}

void MainMenu::LoadLevel(int _level) {
    if (_camEffect) {
        _camEffect->PlayLevel(_level);
        // The effect takes over from here; falling through would also load the scene at once.
        return;
    }
    if (services().scenes) services().scenes->load(_level);
}

void MainMenu::ExitGame() {
    if (services().scenes) services().scenes->quit();
}

void MainMenu::ChangeStyle(int _num) {
    prefs().set(keys::style, _num);
}

void MainMenu::PlayClickSound() {
    if (_audio) _audio->playOnce(_sfxClick);
}

void MainMenu::ClearSave() {
    // Clears the style and sound settings along with the progress; totalScore and its label are
    // not touched.
    prefs().deleteAll();
}

}  // namespace wl
