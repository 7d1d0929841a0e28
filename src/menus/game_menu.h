#pragma once
// The buttons of the level scene's pause panel and score table: back to the menu, a new run, quit,
// the pause flag of the game controller, and the click sound.
#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace wl {

class GameMenu : public Component {
    WL_COMPONENT(GameMenu)
  public:
    GameMenu() { wantHooks(0); }
    ClipRef _sfxClick;
    Ref<AudioSource> _audio;  // the audio source on the same object

    static constexpr int kMenuScene = 1;
    static constexpr int kLevelScene = 2;

    void BackMenu();
    void RestartGame();
    void ExitGame();
    void ResumeGame(bool _on);
    void PlayClickSound();

    void onStart() override;

    static void describe(Describer<GameMenu>& d);
};

}  // namespace wl
