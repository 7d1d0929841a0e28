/*
 * Stores runs as a JSON list beside the recordings it names, and keeps the two in step. Loading
 * checks the whole list; one bad entry marks it damaged, and the entries are then collected from
 * the result line near the end of each recording. Adding a run goes through lock, load, merge,
 * keep rule, write and delete, in that order. Runs stay oldest first on the whole path, because
 * the keep rule counts the newest from the back and gives ties to the earlier run.
 */
#include "run/kept_runs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace wl {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxListBytes = 4 << 20;
constexpr size_t kResultTail = 64 << 10;

// `missing` tells a list that does not exist yet, which counts as empty, from one that cannot be
// used, which counts as damaged; both return false.
bool readText(const std::string& path, std::string& out, size_t max, bool& missing) {
    missing = false;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        missing = true;
        return false;
    }
    // The bound is checked before reading: a huge file is refused without being read into memory.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > max || ec) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return out.size() <= max && !in.bad();
}

const JsonValue* member(const JsonValue& o, const char* key, JsonValue::Type t) {
    const JsonValue* v = o.find(key);
    return v && v->type == t ? v : nullptr;
}

}  // namespace

static std::optional<KeptRun> fromValue(const JsonValue& o, std::string& error);

std::string KeptRun::levelKey() const { return levelName.empty() ? "#" + std::to_string(level) : levelName; }

std::string KeptRun::json() const {
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.3f", std::isfinite(seconds) ? seconds : 0.0);
    return "{\"file\":" + jsonQuote(file) + ",\"level\":" + std::to_string(level) + ",\"levelName\":" +
           jsonQuote(levelName) + ",\"vehicle\":" + std::to_string(vehicle) + ",\"vehicleName\":" +
           jsonQuote(vehicleName) + ",\"score\":" + std::to_string(score) + ",\"date\":" + std::to_string(date) +
           ",\"finished\":" + (finished ? "true" : "false") + ",\"seconds\":" + secs + ",\"data\":" +
           jsonQuote(data) + "}";
}

std::optional<KeptRun> KeptRun::fromJson(std::string_view text, std::string& error) {
    JsonError je;
    std::optional<JsonValue> v = parseJson(text, je);
    if (!v) {
        error = std::to_string(je.line) + ":" + std::to_string(je.column) + ": " + je.message;
        return std::nullopt;
    }
    return fromValue(*v, error);
}

// File, level, vehicle, score and date are required; the rest fall back to the defaults of
// KeptRun. `error` is set only on failure and carries no position, which load() adds from the
// entry.
static std::optional<KeptRun> fromValue(const JsonValue& o, std::string& error) {
    const JsonValue* v = &o;
    if (!v->isObject()) {
        error = "an entry needs to be an object";
        return std::nullopt;
    }
    KeptRun r;
    auto whole = [&](const char* key, int64_t lo, int64_t hi, int64_t& out) {
        const JsonValue* n = member(*v, key, JsonValue::Type::Number);
        // The bounds are compared as doubles before the cast; the largest, 2^50, is exact in a
        // double, so a value that passes fits its integer type.
        if (!n || !n->integral || n->number < double(lo) || n->number > double(hi)) {
            error = std::string("\"") + key + "\" needs a whole number";
            return false;
        }
        out = int64_t(n->number);
        return true;
    };
    const JsonValue* file = member(*v, "file", JsonValue::Type::String);
    if (!file || !KeptRuns::validFileName(file->string)) {
        error = "\"file\" needs the plain name of a recording (letters, digits, - _ ., ending in .replay)";
        return std::nullopt;
    }
    r.file = file->string;
    int64_t level = 0, vehicle = 0, score = 0;
    if (!whole("level", 0, INT32_MAX, level) || !whole("vehicle", 0, INT32_MAX, vehicle) ||
        !whole("score", INT32_MIN, INT32_MAX, score) || !whole("date", 0, int64_t(1) << 50, r.date))
        return std::nullopt;
    r.level = int32_t(level);
    r.vehicle = int32_t(vehicle);
    r.score = int32_t(score);
    if (auto* s = member(*v, "levelName", JsonValue::Type::String)) r.levelName = s->string;
    if (auto* s = member(*v, "vehicleName", JsonValue::Type::String)) r.vehicleName = s->string;
    if (auto* b = member(*v, "finished", JsonValue::Type::Bool)) r.finished = b->boolean;
    if (auto* d = member(*v, "data", JsonValue::Type::String)) r.data = d->string;
    if (auto* n = member(*v, "seconds", JsonValue::Type::Number); n && std::isfinite(n->number) && n->number >= 0)
        r.seconds = n->number;
    return r;
}

KeptRuns::KeptRuns(std::string folder, Log* log) : folder_(std::move(folder)), log_(log) {}

void KeptRuns::report(const std::string& msg) const {
    if (log_)
        log_->error(msg);
    else
        std::fprintf(stderr, "error: %s\n", msg.c_str());
}

bool KeptRuns::validFileName(std::string_view name) {
    // The length test comes first and keeps name[0] and the substr in range: ".replay" alone, 7
    // characters, fails, and "a.replay" passes. With no slash allowed below, a name cannot lead
    // out of the folder.
    if (name.size() <= kExtension.size() || name.size() > 200 || name[0] == '.' ||
        name.substr(name.size() - kExtension.size()) != kExtension)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

std::vector<bool> KeptRuns::bests(const std::vector<KeptRun>& runs, const std::string& data) {
    std::map<std::string, size_t> best;
    for (size_t i = 0; i < runs.size(); ++i) {
        // A run is passed over only when both hashes are known and differ; one with no hash still
        // competes.
        if (!data.empty() && !runs[i].data.empty() && runs[i].data != data) continue;
        auto [it, fresh] = best.emplace(runs[i].levelKey(), i);
        // Strictly greater, so the earlier run keeps a tie: scores 50, 80, 80 on one level give
        // the second run.
        if (!fresh && runs[i].score > runs[it->second].score) it->second = i;
    }
    std::vector<bool> out(runs.size(), false);
    for (auto& [level, i] : best) out[i] = true;
    return out;
}

std::vector<bool> KeptRuns::keepRule(const std::vector<KeptRun>& runs, size_t last, const std::string& data) {
    std::vector<bool> keep = bests(runs, data);
    // With 25 runs and `last` 20 this starts at index 5; with 12 it starts at 0, where the bare
    // subtraction would wrap around, the sizes being unsigned. Bests older than that stay marked,
    // so more than `last` runs can be kept.
    for (size_t i = runs.size() > last ? runs.size() - last : 0; i < runs.size(); ++i) keep[i] = true;
    return keep;
}

std::string KeptRuns::newFileName(int64_t date) const {
    std::time_t t = std::time_t(date);
    std::tm tmv{};
    gmtime_r(&t, &tmv);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tmv);
    std::error_code ec;
    // A counter of fixed width, so that name order stays the order they were made within a second.
    for (int n = 0;; ++n) {
        char num[16];
        std::snprintf(num, sizeof num, "-%02d", n);
        std::string name = std::string("run-") + stamp + num + std::string(kExtension);
        if (!fs::exists(folder_ + "/" + name, ec)) return name;
    }
}

// A missing list gives no runs and no damage. On damage `runs` may hold the entries read before
// the bad one, so callers use rebuild() instead of it.
KeptRuns::Loaded KeptRuns::load() const {
    Loaded out;
    std::string text;
    bool missing = false;
    if (!readText(listPath(), text, kMaxListBytes, missing)) {
        if (missing) return out;
        out.damaged = true;
        out.problem = "cannot be read, or is not a file of at most " + std::to_string(kMaxListBytes >> 20) + " MiB";
        return out;
    }
    JsonError je;
    std::optional<JsonValue> v = parseJson(text, je);
    if (!v) {
        out.damaged = true;
        out.problem = std::to_string(je.line) + ":" + std::to_string(je.column) + ": " + je.message;
        return out;
    }
    const JsonValue* format = v->isObject() ? member(*v, "format", JsonValue::Type::String) : nullptr;
    const JsonValue* runs = v->isObject() ? member(*v, "runs", JsonValue::Type::Array) : nullptr;
    if (!format || format->string != "wreckline-runs" || !runs) {
        out.damaged = true;
        out.problem = "not a list of kept runs (\"format\": \"wreckline-runs\" and \"runs\": [...])";
        return out;
    }
    for (const JsonValue& e : runs->array) {
        std::string err;
        std::optional<KeptRun> r = fromValue(e, err);
        // The whole list is given up for one bad entry: leaving just that entry out would drop its
        // run at the next write, while a rebuild can recover it from its recording.
        if (!r) {
            out.damaged = true;
            out.problem = std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + err;
            return out;
        }
        out.runs.push_back(std::move(*r));
    }
    return out;
}

std::vector<KeptRun> KeptRuns::rebuild() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (validFileName(name) && it->is_regular_file(ec)) names.push_back(name);
    }
    // Names carry the time they were made, so name order is the order they were played.
    std::sort(names.begin(), names.end());
    std::vector<KeptRun> runs;
    for (const std::string& name : names) {
        // Opened at the end so that tellg() gives the size. Of 100000 bytes the last 65536 are
        // read, from 34464; a file shorter than the tail is read from 0. A result line starting
        // before the tail is not found.
        std::ifstream in(folder_ + "/" + name, std::ios::binary | std::ios::ate);
        if (!in) continue;
        const std::streamoff size = in.tellg();
        const std::streamoff from = size > std::streamoff(kResultTail) ? size - std::streamoff(kResultTail) : 0;
        in.seekg(from);
        std::string tail(size_t(size - from), '\0');
        in.read(tail.data(), std::streamsize(tail.size()));
        size_t at = tail.rfind("\nresult ");
        if (at == std::string::npos) continue;  // a run cut short: it plays, but it has no entry
        // Searching from at + 1 steps over the newline just matched. With `at` 100 and `endl` 150
        // the JSON starts at 108, past the 8 characters of the pattern, and is 42 long; without a
        // closing newline it runs to the end.
        size_t endl = tail.find('\n', at + 1);
        std::string err;
        std::optional<KeptRun> r = KeptRun::fromJson(
            std::string_view(tail).substr(at + 8, endl == std::string::npos ? std::string::npos : endl - at - 8), err);
        if (!r) continue;
        r->file = name;  // the entry names the file it is in
        runs.push_back(std::move(*r));
    }
    return runs;
}

// The format text and the "runs" key must match what load() checks, or the new list would read as
// damaged. Returns the error text, empty on success.
std::string KeptRuns::write(const std::vector<KeptRun>& runs) const {
    std::string text = "{\n  \"format\": \"wreckline-runs\",\n  \"version\": 1,\n  \"runs\": [";
    for (size_t i = 0; i < runs.size(); ++i) text += (i ? ",\n    " : "\n    ") + runs[i].json();
    text += "\n  ]\n}\n";
    return replaceFile(listPath(), text);
}

// A damaged list is reported but left as it is on disk; the next add() sets it aside and writes a
// new one.
std::vector<KeptRun> KeptRuns::read() const {
    Loaded l = load();
    std::vector<KeptRun> runs = l.damaged ? rebuild() : std::move(l.runs);
    if (l.damaged) report(listPath() + ": " + l.problem + "; the kept runs are read from their recordings");
    std::error_code ec;
    std::erase_if(runs, [&](const KeptRun& r) { return !fs::is_regular_file(pathOf(r), ec); });
    return runs;
}

std::string KeptRuns::add(const KeptRun& run) {
    if (!validFileName(run.file)) return "not a recording's name: \"" + run.file + "\"";
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Held until return: without it two games adding at once could load the same list, and the
    // later write would lose the other's run. It has a file of its own because the list itself is
    // renamed and replaced meanwhile.
    FolderLock lock(listPath() + ".lock");
    Loaded l = load();
    std::vector<KeptRun> runs;
    if (l.damaged) {
        // The damaged list is kept for a look, never deleted; the recordings tell what it held.
        std::string kept = listPath() + ".damaged";
        // On POSIX rename() replaces an existing target, so a free name is sought first: .damaged,
        // then .damaged-1, .damaged-2.
        for (int n = 1; fs::exists(kept, ec); ++n) kept = listPath() + ".damaged-" + std::to_string(n);
        std::string msg = listPath() + ": " + l.problem;
        if (std::rename(listPath().c_str(), kept.c_str()) == 0) msg += "; kept it as " + kept;
        report(msg + "; the list is made again from the recordings");
        // The new run's recording is in the folder already, so it can turn up here too; the erase
        // below takes it out by file name before it is added.
        runs = rebuild();
    } else {
        runs = std::move(l.runs);
    }
    // Entries whose recording is gone (deleted by hand) are let go; the new one comes last.
    std::erase_if(runs, [&](const KeptRun& r) { return r.file == run.file || !fs::is_regular_file(pathOf(r), ec); });
    runs.push_back(run);
    // The new run is last, so it counts among the newest and is kept whatever its score.
    std::vector<bool> keep = keepRule(runs, kKeepLast, run.data);
    std::vector<KeptRun> kept, dropped;
    for (size_t i = 0; i < runs.size(); ++i) (keep[i] ? kept : dropped).push_back(runs[i]);
    // On failure the recordings stay, since the list on disk may still name them.
    if (std::string err = write(kept); !err.empty()) return err;
    // Only once the list no longer names them: a crash in between leaves a file too many, never a
    // list entry without its file.
    for (const KeptRun& r : dropped) fs::remove(pathOf(r), ec);
    return {};
}

}  // namespace wl
