#pragma once
// The ways into the replay theatre from the scenes: the score table's "Replay" button
// (TheatreLink::ReplayThisRun) and the main menu's list of kept runs (KeptRunList). A scene asks for
// the theatre through its TheatreRequest; the window opens the theatre between frames, since the
// theatre plays the run in a game of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text_label.h"
#include "run/kept_runs.h"

namespace wl {

class LocalizationManager;

class TheatreRequest : public SceneModule {
  public:
    explicit TheatreRequest(Scene&) {}
    bool thisRun = false;  // the run of the level on screen
    std::string path;      // a kept run's recording
    bool pending() const { return thisRun || !path.empty(); }
    void clear() {
        thisRun = false;
        path.clear();
    }
};

// The word for `key` in the scene's language (its own localisation manager, else the one in
// place), or `fallback`.
std::string sceneWord(Scene& scene, const std::string& key, const std::string& fallback);
// A kept run's date in the list, in local time: "12-24 11:05" this year, "2024-12-24" before.
std::string shortDate(int64_t date, int64_t now);

class TheatreLink : public Component {
    WL_COMPONENT(TheatreLink)
  public:
    TheatreLink() {
        wantHooks(0);
        wantEvents(0);
    }
    // Asks for the theatre on the run of this level (the score table's "Replay").
    void ReplayThisRun();
    static void describe(Describer<TheatreLink>& d);
};

// The main menu's list of kept runs, newest first, a page of rows at a time: each row shows the
// level, the vehicle, the crash score and the date, and marks each level's best; a click plays it.
// A row is an object with a button and text labels named "Level", "Vehicle", "Score", "Date" and
// "Best" below it.
class KeptRunList : public Component {
    WL_COMPONENT(KeptRunList)
  public:
    KeptRunList() { wantHooks(0); }
    std::vector<Ref<SceneObject>> _rows;
    Ref<TextLabel> _empty;  // shown when no run is kept
    Ref<TextLabel> _page;   // "1 / 3"
    Ref<SceneObject> _older, _newer;
    int32_t page = 0;

    void Refresh();
    void Play(int32_t row);
    void NextPage();
    void PrevPage();
    // The runs shown, newest first (tests and the window read it).
    const std::vector<KeptRun>& runs() const { return runs_; }
    // The folder the kept runs are in: beside the saved preferences; empty when they are kept in
    // memory only.
    std::string folder() const;

    void onEnable() override { Refresh(); }
    static void describe(Describer<KeptRunList>& d);

  private:
    std::vector<KeptRun> runs_;
    std::vector<bool> best_;
};

}  // namespace wl
