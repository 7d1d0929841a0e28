#pragma once
// The kept runs: every finished or abandoned run is recorded into a folder beside the saved
// preferences, and this list says which recordings are kept: the last 20, and on every level the one
// with the highest crash score, however old. The list (runs.json) is read and written under a lock,
// replaced whole, and each recording also carries its own entry (its "result" line), so a damaged
// list is rebuilt from the recordings rather than losing them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wl {

class Log;

struct KeptRun {
    std::string file;  // the recording's name in the folder ("run-20250301-140512-00.replay")
    int32_t level = 0, vehicle = 0;
    // The level's and vehicle's template names when it ran: the list stays right if levels move.
    std::string levelName, vehicleName;
    int32_t score = 0;   // the crash score
    int64_t date = 0;    // when the run ended, seconds since 1970 (UTC)
    bool finished = false;
    double seconds = 0;  // how long it ran
    std::string data;    // the data folder's hash it was made with (empty: not known)
    // The key runs are compared by for "best on its level".
    std::string levelKey() const;
    std::string json() const;
    static std::optional<KeptRun> fromJson(std::string_view text, std::string& error);
};

class KeptRuns {
  public:
    static constexpr size_t kKeepLast = 20;
    static constexpr std::string_view kExtension = ".replay";

    // `folder`: where the recordings and the list are (see folderFor). `log` null: messages to stderr.
    explicit KeptRuns(std::string folder, Log* log = nullptr);
    // The kept runs' folder in the player's data folder.
    static std::string folderFor(const std::string& dataFolder) { return dataFolder + "/runs"; }
    const std::string& folder() const { return folder_; }
    std::string listPath() const { return folder_ + "/runs.json"; }
    std::string pathOf(const KeptRun& r) const { return folder_ + "/" + r.file; }

    // The kept runs, oldest first, those whose recording is gone left out.
    std::vector<KeptRun> read() const;
    // Adds `run` (its recording is in the folder already) and lets go of the runs the rule no
    // longer keeps, their recordings too; `run.data` is the data the bests are counted for. Empty on
    // success, else why not (nothing is deleted then).
    std::string add(const KeptRun& run);

    // Which of `runs` (oldest first) are kept: the `last` newest, and on every level the first one
    // with its highest score among those made with data `data` (a run of other data cannot be
    // played, so it is no level's best and goes with age; empty: every run counts).
    static std::vector<bool> keepRule(const std::vector<KeptRun>& runs, size_t last = kKeepLast,
                                      const std::string& data = {});
    // Whether `r` is a level's best by that rule.
    static std::vector<bool> bests(const std::vector<KeptRun>& runs, const std::string& data = {});
    // A name for a new recording ending at `date` that no file in the folder has yet.
    std::string newFileName(int64_t date) const;
    // Only plain names of recordings: the list is a file on disk, and what it names gets deleted.
    static bool validFileName(std::string_view name);
    // The line a recording ends with, before "end": "result " and the run's entry as JSON.
    static std::string resultLine(const KeptRun& r) { return "result " + r.json(); }

  private:
    struct Loaded {
        std::vector<KeptRun> runs;
        bool damaged = false;
        std::string problem;
    };
    Loaded load() const;
    std::vector<KeptRun> rebuild() const;
    std::string write(const std::vector<KeptRun>& runs) const;
    void report(const std::string& msg) const;

    std::string folder_;
    Log* log_;
};

}  // namespace wl
