#include "run/i_game_manager.h"

#include <string>

#include "engine/core/json.h"
#include "engine/core/saturating.h"
#include "engine/core/scene.h"
#include "run/game_controller.h"
#include "run/level_manager.h"
#include "run/player_pose.h"
#include "run/pref_keys.h"
#include "run/transport_manager.h"

namespace wl {

namespace {

void setShown(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

void show(const Ref<TextLabel>& label, std::string text) {
    if (label) label->setText(std::move(text));
}

// The slowest burst the strength slider allows; a strength set in code past it cannot stop time either.
constexpr float kMinSlowMoScale = 2.0f - keys::sliderSlowMo.max;

}  // namespace

void IGameManager::describe(Describer<IGameManager>& d) {
    d.field("slowMo", &IGameManager::slowMo)
        .field("_pause", &IGameManager::_pause)
        .field("finish", &IGameManager::finish)
        .field("_scoreTable", &IGameManager::_scoreTable)
        .field("totalScore", &IGameManager::totalScore)
        .field("curentScore", &IGameManager::curentScore)
        .field("scoreUdary", &IGameManager::scoreUdary)
        .field("scorePerelomy", &IGameManager::scorePerelomy)
        .field("scoreBodyParts", &IGameManager::scoreBodyParts)
        .field("scoreInFly", &IGameManager::scoreInFly)
        .field("flyTime", &IGameManager::flyTime)
        .field("_txttotalScore", &IGameManager::_txttotalScore)
        .field("_txtcurentScore", &IGameManager::_txtcurentScore)
        .field("_txtscoreUdary", &IGameManager::_txtscoreUdary)
        .field("_txtscorePerelomy", &IGameManager::_txtscorePerelomy)
        .field("_txtscoreBodyParts", &IGameManager::_txtscoreBodyParts)
        .field("_txtscoreInFly", &IGameManager::_txtscoreInFly)
        .field("_btnTurn", &IGameManager::_btnTurn)
        .field("_btnPanel", &IGameManager::_btnPanel)
        .field("_btnFire", &IGameManager::_btnFire)
        .field("_slowMo", &IGameManager::_slowMo)
        .field("mute", &IGameManager::mute)
        .field("play", &IGameManager::play)
        .field("isMainMenu", &IGameManager::isMainMenu)
        .field("_levelManager", &IGameManager::_levelManager)
        .field("_transport", &IGameManager::_transport)
        .field("curLevel", &IGameManager::curLevel)
        .field("curTransport", &IGameManager::curTransport);
    d.method("OnPause", &IGameManager::OnPause)
        .method("PlaySlowMo", &IGameManager::PlaySlowMo)
        .method("ClearSave", &IGameManager::ClearSave)
        .method("NextPose", &IGameManager::NextPose)
        .method("BackPose", &IGameManager::BackPose);
}

void IGameManager::onCreate() {
    setShown(_btnFire, false);
    setShown(_btnPanel, true);
    _gController = object().get<GameController>();
}

void IGameManager::onStart() {
    if (_gController) totalScore = _gController->totalScore;
    setShown(_scoreTable, false);

    // Kept in its range by the store: a burst never stops time or runs it backwards.
    if (!prefs().has(keys::sliderSlowMo)) prefs().set(keys::sliderSlowMo, keys::sliderSlowMo.def);
    _slowMo = prefs().get(keys::sliderSlowMo);

    if (auto s = prefs().find(keys::sound)) mute = *s;
    if (mute == 0)
        services().audio.masterVolume = 1;
    else if (mute == 1)
        services().audio.masterVolume = 0;

    setShown(_btnTurn, false);

    _levelManager = scene().find<LevelManager>();
    _transport = scene().find<TransportManager>();
    if (_levelManager) curLevel = _levelManager->curLevel;
}

void IGameManager::showTotal() {
    if (_gController) totalScore = _gController->totalScore;
    show(_txttotalScore, std::to_string(totalScore));
}

void IGameManager::onFrame() {
    if (_transport) curTransport = _transport->curPlayer;

    if (play) {
        setShown(_btnTurn, true);
        setShown(_btnPanel, false);
    }

    if (!finish) {
        scorePart = clampToInt32(4 * int64_t(scoreBodyParts));
        // scoreInFly is last frame's value here, so air time reaches the crash score a frame late.
        curentScore = clampToInt32(int64_t(scoreUdary) + scorePart + scorePerelomy + scoreInFly);
        scoreInFly = truncToInt32(flyTime * 30.0f);
        showTotal();
        show(_txtcurentScore, std::to_string(curentScore));
        show(_txtscoreUdary, std::to_string(scoreUdary));
        show(_txtscorePerelomy, std::to_string(scorePerelomy));
        show(_txtscoreBodyParts,
             std::to_string(scorePart) + " (" + std::to_string(scoreBodyParts) + " 个零件)");
        show(_txtscoreInFly,
             std::to_string(scoreInFly) + " (" + std::to_string(truncToInt32(flyTime)) + " 秒.)");
    }
    // After the finish the total keeps following the controller, which now holds this run's score.
    showTotal();

    Time& t = time();
    if (_pause) {
        t.timeScale = 0;
    } else if (!slowMo || isMainMenu) {
        t.timeScale = 1;
        t.fixedDeltaTime = kNormalFixedDeltaTime;
    } else {
        // Physics steps shrink with the scale, so a step still comes every 0.02 s of real time.
        float scale = 1.0f - (_slowMo - 1.0f);
        if (scale < kMinSlowMoScale) scale = kMinSlowMoScale;
        t.timeScale = scale;
        t.fixedDeltaTime = kNormalFixedDeltaTime * scale;
    }
}

void IGameManager::onRemove() {
    // Time belongs to the whole app: leaving in a pause or a burst must not carry it into the next scene.
    time().timeScale = 1;
    time().fixedDeltaTime = kNormalFixedDeltaTime;
}

void IGameManager::OnPause(bool _on) {
    _pause = _on;
}

void IGameManager::PlaySlowMo() {
    if (slowMo) return;
    startRoutine(SlowMoBurst());
}

Routine IGameManager::SlowMoBurst() {
    slowMo = true;
    co_await wait(kSlowMoSeconds);
    // The menu's background keeps the flag, so it never starts another burst.
    if (!isMainMenu) slowMo = false;
}

void IGameManager::ClearSave() {
    prefs().deleteAll();
}

void IGameManager::AddCar() {
    TransportManager* tm = scene().find<TransportManager>();
    if (!tm) return;
    tm->AddCarPose(prefs().get(keys::curPlayer));
}

PlayerPose* IGameManager::newCarPose() const {
    TransportManager* tm = scene().find<TransportManager>();
    if (!tm || !tm->curCar) return nullptr;
    return tm->curCar->getInChildren<PlayerPose>();
}

void IGameManager::NextPose() {
    AddCar();
    if (PlayerPose* p = newCarPose()) p->NextPose();
}

void IGameManager::BackPose() {
    AddCar();
    if (PlayerPose* p = newCarPose()) p->BackPose();
}

}  // namespace wl
