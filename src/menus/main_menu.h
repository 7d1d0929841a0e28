#pragma once
// The main menu's buttons: start a level, go to a scene, quit, the figure style, the click sound and
// wiping the saves. Also shows the total score as it was when the menu opened.
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/ui/text_label.h"

namespace wl {

class CamEffect;

class MainMenu : public Component {
    WL_COMPONENT(MainMenu)
  public:
    MainMenu() { wantHooks(0); }
    int32_t totalScore = 0;  // read once; purchases do not refresh it
    Ref<TextLabel> _txtScore;
    ClipRef _sfxClick;
    Ref<AudioSource> _audio;  // the audio source on the same object
    // When set, scene changes go behind the camera's closing vignette.
    Ref<CamEffect> _camEffect;

    static constexpr int kLevelScene = 2;

    // Saves the level to play under "curLevel", then loads the level scene.
    void NewGame(int _level);
    // Loads the scene with this build index.
    void LoadLevel(int _level);
    void ExitGame();
    void ChangeStyle(int _num);
    void PlayClickSound();
    void ClearSave();

    void onStart() override;

    static void describe(Describer<MainMenu>& d);
};

}  // namespace wl
