/*
 * Fills in the scene's TheatreRequest from a button or from a row of the kept runs; nothing is
 * opened here. Refresh reads the folder, rebuilds runs_ and best_ under shared indices, limits the
 * page and fills the rows. Play later turns a row back into a run with the same page arithmetic,
 * working on the list the last Refresh left.
 */
#include "menus/theatre_link.h"

#include <ctime>
#include <filesystem>

#include "engine/core/prefs.h"
#include "presentation/localization_manager.h"
#include "run/score_total.h"

namespace wl {

std::string sceneWord(Scene& scene, const std::string& key, const std::string& fallback) {
    LocalizationManager* m = LocalizationManager::of(scene);
    // A missing manager and an unknown key both end in the fallback.
    const std::string* w = m ? m->findWord(key) : nullptr;
    return w ? *w : fallback;
}

std::string shortDate(int64_t date, int64_t now) {
    std::time_t t = std::time_t(date), n = std::time_t(now);
    std::tm when{}, today{};
    // A time that cannot be converted gives an empty text instead of a wrong date.
    if (!localtime_r(&t, &when) || !localtime_r(&n, &today)) return {};
    char out[32];
    // This year's runs need no year; older ones no time of day.
    std::strftime(out, sizeof out, when.tm_year == today.tm_year ? "%m-%d %H:%M" : "%Y-%m-%d", &when);
    return out;
}

void TheatreLink::describe(Describer<TheatreLink>& d) { d.method("ReplayThisRun", &TheatreLink::ReplayThisRun); }

void TheatreLink::ReplayThisRun() { scene().module<TheatreRequest>().thisRun = true; }

void KeptRunList::describe(Describer<KeptRunList>& d) {
    d.field("_rows", &KeptRunList::_rows)
        .field("_empty", &KeptRunList::_empty)
        .field("_page", &KeptRunList::_page)
        .field("_older", &KeptRunList::_older)
        .field("_newer", &KeptRunList::_newer)
        .field("page", &KeptRunList::page);
    d.method("Refresh", &KeptRunList::Refresh)
        .method("Play", &KeptRunList::Play)
        .method("NextPage", &KeptRunList::NextPage)
        .method("PrevPage", &KeptRunList::PrevPage);
}

std::string KeptRunList::folder() const {
    const std::string& file = prefs().filePath();
    // Preferences without a file have no folder, which Refresh treats as no runs kept.
    if (file.empty()) return {};
    return KeptRuns::folderFor(std::filesystem::path(file).parent_path().string());
}

void KeptRunList::Refresh() {
    runs_.clear();
    best_.clear();
    if (std::string dir = folder(); !dir.empty()) {
        std::vector<KeptRun> all = KeptRuns(dir, &log()).read();
        // Each level's best as the keep rule has it, among the runs of the newest run's data (the
        // game's own: it is the one that kept them).
        const std::vector<bool> isBest = KeptRuns::bests(all, all.empty() ? std::string() : all.back().data);
        // The newest run is last in `all`, so the walk goes backwards: of three runs, all[2]
        // becomes runs_[0]. The test comes before the decrement, which keeps the unsigned index
        // from wrapping on an empty list.
        for (size_t i = all.size(); i-- > 0;) {
            runs_.push_back(all[i]);
            best_.push_back(isBest[i]);
        }
    }
    // At least one, since the page count divides by it even when no rows are set.
    const int perPage = std::max<int>(1, int(_rows.size()));
    // Rounds up: 7 runs on 3 rows give (7 + 2) / 3 = 3 pages. No runs still make one page, shown
    // as "1 / 1".
    const int pages = std::max(1, (int(runs_.size()) + perPage - 1) / perPage);
    // NextPage and PrevPage step without checking and rely on this limit, which also pulls the
    // page back when the list has become shorter.
    page = std::clamp(page, 0, pages - 1);
    if (_empty) _empty->object().setActive(runs_.empty());
    if (_page) _page->setText(std::to_string(page + 1) + " / " + std::to_string(pages));
    if (_newer) _newer->setActive(page > 0);
    if (_older) _older->setActive(page + 1 < pages);
    Scene& sc = scene();
    for (size_t r = 0; r < _rows.size(); ++r) {
        SceneObject* row = _rows[r].get();
        if (!row) continue;
        // On page 1 with 3 rows, row 2 shows run 1 * 3 + 2 = 5.
        const size_t i = size_t(page) * size_t(perPage) + r;
        row->setActive(i < runs_.size());
        // Rows past the last run are already hidden and need no texts.
        if (i >= runs_.size()) continue;
        const KeptRun& k = runs_[i];
        // A row without the named child or without a label on it just skips that text.
        auto set = [&](const char* name, const std::string& text) {
            if (SceneObject* o = row->findChild(name))
                if (TextLabel* t = o->get<TextLabel>()) t->setText(text);
        };
        set("Level", sceneWord(sc, "level." + std::to_string(k.level), k.levelName));
        set("Vehicle", sceneWord(sc, "vehicle." + std::to_string(k.vehicle), k.vehicleName));
        set("Score", ScoreTotal::SpaceString(std::to_string(k.score)));
        set("Date", shortDate(k.date, std::time(nullptr)));
        if (SceneObject* b = row->findChild("Best")) b->setActive(best_[i]);
    }
}

void KeptRunList::Play(int32_t row) {
    const int perPage = std::max<int>(1, int(_rows.size()));
    const int64_t i = int64_t(page) * perPage + row;
    // A row beyond the last run leaves the request as it was.
    if (row < 0 || i >= int64_t(runs_.size())) return;
    scene().module<TheatreRequest>().path = KeptRuns(folder()).pathOf(runs_[size_t(i)]);
}

void KeptRunList::NextPage() {
    ++page;
    Refresh();
}

void KeptRunList::PrevPage() {
    --page;
    Refresh();
}

}  // namespace wl
