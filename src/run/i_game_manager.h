#pragma once
// The spine of a crash run: the crash counters and their score, the score texts, the time control
// (normal speed, slow-motion bursts, pause) and the driving buttons. Other components find it as the
// scene's single instance and write its counters directly.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text_label.h"

namespace wl {

class GameController;
class LevelManager;
class TransportManager;
class PlayerPose;

class IGameManager : public Component {
    WL_COMPONENT(IGameManager)
  public:
    bool slowMo = false;  // a slow-motion burst is running
    bool _pause = false;  // time scale 0 while set
    bool finish = false;  // the run has ended; never cleared within a scene
    Ref<SceneObject> _scoreTable;
    int32_t totalScore = 0;
    int32_t curentScore = 0;
    int32_t scoreUdary = 0;      // hit points
    int32_t scorePerelomy = 0;   // fracture points
    int32_t scoreBodyParts = 0;  // torn-off parts
    int32_t scoreInFly = 0;      // air-time points
    float flyTime = 0;           // seconds airborne
    int32_t scorePart = 0;       // 4 per torn-off part
    Ref<TextLabel> _txttotalScore;
    Ref<TextLabel> _txtcurentScore;
    Ref<TextLabel> _txtscoreUdary;
    Ref<TextLabel> _txtscorePerelomy;
    Ref<TextLabel> _txtscoreBodyParts;
    Ref<TextLabel> _txtscoreInFly;
    Ref<SceneObject> _btnTurn;
    Ref<SceneObject> _btnPanel;
    Ref<SceneObject> _btnFire;
    float _slowMo = 0;  // slow-motion strength; the burst runs at 2 - _slowMo
    int32_t mute = 0;
    bool play = false;  // the run has started; never cleared within a scene
    bool isMainMenu = false;
    Ref<LevelManager> _levelManager;
    Ref<TransportManager> _transport;
    int32_t curLevel = 0;
    int32_t curTransport = 0;
    Ref<GameController> _gController;

    static constexpr float kNormalFixedDeltaTime = 0.02f;
    static constexpr float kSlowMoSeconds = 0.5f;

    void OnPause(bool _on);
    void PlaySlowMo();
    void ClearSave();
    // Fresh copy of the current vehicle at its start, then the next or previous pose on it.
    void NextPose();
    void BackPose();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onRemove() override;

    static void describe(Describer<IGameManager>& d);

  private:
    Routine SlowMoBurst();
    void AddCar();
    // The pose component of the vehicle spawned last (not of one still waiting for removal).
    PlayerPose* newCarPose() const;
    void showTotal();
};

}  // namespace wl
