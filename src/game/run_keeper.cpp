/*
 * Follows the game's scene loads and frames and records each stay in the level scene to a file. A
 * coming load is noted in beforeStart() or beforeFeed(), loading() turns that note into a
 * recorder, fed() writes each frame and ran() adds moments and decides when to stop. The calls
 * must come in that order, because each step reads what the previous one left in expect_, rec_ and
 * begun_. However a run stops, end() either deletes its file or adds it to the list.
 */
#include "game/run_keeper.h"

#include <ctime>
#include <filesystem>

#include "engine/core/scene.h"
#include "game/data_hash.h"
#include "game/game_app.h"
#include "platform/platform.h"
#include "run/crash_tally.h"
#include "run/i_game_manager.h"
#include "run/level_manager.h"
#include "run/transport_manager.h"

namespace wl {

namespace {

constexpr int kLevelScene = 2;

// The file name without folder or extension: "levels/Canyon.prefab" gives "Canyon". An empty path
// gives an empty name.
std::string templateName(const TemplateRef& t) {
    return t.path.empty() ? std::string() : std::filesystem::path(t.path).stem().string();
}

}  // namespace

RunKeeper::RunKeeper(GameApp& app, Options options)
    : app_(app), options_(std::move(options)), runs_(options_.folder, &app.services().log) {}

// The app must still be alive here, because ending a run reads its clock and log through app_.
RunKeeper::~RunKeeper() { close(); }

int64_t RunKeeper::now() const { return options_.now ? options_.now() : int64_t(std::time(nullptr)); }

const std::string& RunKeeper::dataHash() {
    if (!hashDone_) {
        // Set before the attempt, so a failed hash is reported once and not tried again for each
        // run.
        hashDone_ = true;
        std::string err;
        hash_ = dataFolderHash(app_.options().dataDir, err);
        if (!err.empty())
            app_.services().log.error("kept runs: the data folder's hash cannot be made (" + err +
                                      "); recordings are kept without it");
    }
    return hash_;
}

std::string RunKeeper::currentPath() const { return rec_ ? runs_.folder() + "/" + file_ : std::string(); }

void RunKeeper::beforeStart(int sceneIndex) {
    if (begun_) end();
    sceneRun_.clear();
    expect_ = sceneIndex == kLevelScene ? Expect::startNow : Expect::none;
}

void RunKeeper::beforeFeed() {
    // A level entered from another scene loads in this frame's tick.
    const int pending = app_.scenes().pendingIndex();
    // With no load pending, everything stays as it is and a run in progress goes on.
    if (pending < 0) return;
    if (begun_) end();
    sceneRun_.clear();
    expect_ = pending == kLevelScene ? Expect::loadInFrame : Expect::none;
    // Read before the new input is fed, so these are still the previous frame's buttons. Replay
    // needs them to tell a button kept down from one newly pressed.
    prior_.clear();
    const Input& in = app_.services().input;
    for (size_t i = 0; i < in.buttonCount(); ++i)
        if (in.held(Input::ButtonId(i))) prior_.push_back(in.buttonName(Input::ButtonId(i)));
}

void RunKeeper::loading(int sceneIndex) {
    // The note is used up by the first load, whichever scene that is, so one announcement cannot
    // start two recordings.
    const Expect e = expect_;
    expect_ = Expect::none;
    if (e == Expect::none || sceneIndex != kLevelScene) return;
    begin(e == Expect::loadInFrame);
    // The frame the level loads in was fed before the recording could begin.
    if (rec_ && e == Expect::loadInFrame) rec_->frame(firstDt_, app_);
}

void RunKeeper::begin(bool loadsInFirstFrame) {
    // Stays true even if the recorder cannot be made. ran() then still follows the level to its
    // end, and end() returns early because there is no recorder.
    begun_ = true;
    scene_ = nullptr;
    played_ = false;
    // Any negative value means no finish has been seen yet.
    finishSeconds_ = -1;
    momentsWritten_ = 0;
    bestMoment_ = 0;
    Services& s = app_.services();
    std::error_code ec;
    std::filesystem::create_directories(runs_.folder(), ec);
    file_ = runs_.newFileName(now());
    ReplayStart st;
    st.dataHash = dataHash();
    st.random = s.random.state();
    st.clock = ReplayStart::Clock{s.time.frameCount, s.time.unscaledTime, s.time.timeScale, s.time.fixedDeltaTime};
    if (loadsInFirstFrame) st.prior = std::move(prior_);
    st.loadInFirstFrame = loadsInFirstFrame;
    if (Platform* pl = s.platform) st.ads = pl->options().ads;
    std::string err;
    // The recorder writes its header in the constructor, so the whole of `st` has to be filled in
    // before this.
    rec_ = std::make_unique<ReplayRecorder>(runs_.folder() + "/" + file_, app_.options().seed, kLevelScene, *s.prefs,
                                            st, err);
    if (!rec_->ok()) {
        s.log.error("kept runs: this run is not kept: " + err);
        rec_.reset();
        return;
    }
    startSeconds_ = s.time.unscaledTime;
    sceneRun_ = runs_.folder() + "/" + file_;
}

void RunKeeper::fed(float dt) {
    // Before a level load there is no recorder, as beforeFeed() has ended the old run; the step is
    // held back until loading() can write it as the first frame.
    if (rec_) rec_->frame(dt, app_);
    else if (expect_ == Expect::loadInFrame) firstDt_ = dt;
}

void RunKeeper::ran() {
    expect_ = Expect::none;  // a load that did not come
    if (!begun_) return;
    SceneManager& sm = app_.scenes();
    Scene* s = sm.active();
    // The first frame run after begin() settles which scene is being recorded; a different or
    // absent active scene later ends the run.
    if (!scene_) scene_ = s;
    if (s != scene_ || !s) {
        end();
        return;
    }
    if (rec_) {
        if (CrashTally* tally = s->find<CrashTally>()) {
            const auto& m = tally->moments();
            // momentsWritten_ persists between frames, so each moment is handled once. Scores of
            // 300, 200 and 450 write "best" for 300 and 450 only.
            for (; momentsWritten_ < m.size(); ++momentsWritten_) {
                const CrashMoment& c = m[momentsWritten_];
                if (c.kind != CrashMoment::Kind::score) {
                    rec_->event({uint32_t(c.frame), CrashMoment::name(c.kind), c.value});
                } else if (c.value > bestMoment_) {
                    // Each best moment so far: the last one in the file is the run's.
                    bestMoment_ = c.value;
                    rec_->event({uint32_t(c.frame), "best", c.value});
                }
            }
        }
    }
    const double t = app_.services().time.unscaledTime;
    if (IGameManager* gm = s->find<IGameManager>()) {
        // Latched: once play has been seen, the run counts as played even if the flag drops again.
        played_ = played_ || gm->play;
        if (gm->finish && finishSeconds_ < 0) finishSeconds_ = t;
    }
    // A load asked for in this frame is still pending, so ending now lets end() read the level's
    // managers before the scene goes.
    const bool left = sm.loadPending() || app_.quit();
    // With the default of 10, a finish first seen at 42 seconds ends the recording in the first
    // frame at 52 or later.
    const bool afterFinish = finishSeconds_ >= 0 && t - finishSeconds_ >= options_.afterFinishSeconds;
    if (left || afterFinish || t - startSeconds_ >= options_.maxSeconds) end();
}

void RunKeeper::close() {
    if (begun_) end();
}

void RunKeeper::end() {
    // Taking the recorder out first makes currentPath() empty at once, while sceneRun_ still names
    // the file for levelRunPath().
    std::unique_ptr<ReplayRecorder> rec = std::move(rec_);
    const bool wasBegun = begun_;
    begun_ = false;
    // A level left while it was being recorded waits for the next level to be entered.
    Scene* s = scene_;
    scene_ = nullptr;
    if (!rec || !wasBegun) return;
    IGameManager* gm = s ? s->find<IGameManager>() : nullptr;
    KeptRun r;
    r.file = file_;
    if (gm) {
        r.level = gm->curLevel;
        r.vehicle = gm->curTransport;
        r.score = gm->curentScore;
        r.finished = gm->finish;
    }
    // An index outside the level list leaves the name unset; the vehicle below is treated the same
    // way.
    if (LevelManager* lm = s ? s->find<LevelManager>() : nullptr)
        if (r.level >= 0 && size_t(r.level) < lm->levels.size()) r.levelName = templateName(lm->levels[size_t(r.level)]);
    if (TransportManager* tm = s ? s->find<TransportManager>() : nullptr)
        if (r.vehicle >= 0 && size_t(r.vehicle) < tm->transport.size())
            r.vehicleName = templateName(tm->transport[size_t(r.vehicle)]);
    r.date = now();
    r.seconds = app_.services().time.unscaledTime - startSeconds_;
    r.data = dataHash();
    const std::string path = runs_.folder() + "/" + file_;
    // Looking at the vehicles and leaving is not a run: nothing started and nothing scored.
    if (!played_ && r.score == 0) {
        // Closed before the removal, since some systems refuse to delete an open file.
        rec->finish();
        std::error_code ec;
        std::filesystem::remove(path, ec);
        sceneRun_.clear();
        return;
    }
    // Has to come before finish(), which writes the last line and closes the file.
    rec->line(KeptRuns::resultLine(r));
    if (std::string err = rec->finish(); !err.empty())
        app_.services().log.error("kept runs: " + err + "; its complete frames are kept");
    // A failed finish() above does not prevent the listing, but a failed listing leaves lastKept_
    // at the previous run.
    if (std::string err = runs_.add(r); !err.empty()) {
        app_.services().log.error("kept runs: the list is not written (" + err + "); the recording stays as " + path);
        return;
    }
    lastKept_ = r;
}

}  // namespace wl
