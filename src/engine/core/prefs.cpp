/*
 * Keeps typed preferences in memory and merges changes into a JSON store on disk. Loading parses
 * the file strictly, and a damaged file is moved aside and replaced by the backup's values or by
 * defaults. Setters change the map and mark the name as changed; flush, add and spend then go
 * through one merge step that rereads the disk under the lock, replays the marked names and
 * replaces the file. The marks are dropped only once that has succeeded. Reads convert and
 * range-check a value on its way out and leave the stored one alone.
 */
#include "engine/core/prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace wl {

namespace fs = std::filesystem;

namespace {

// Has to run before anything else can change errno, so the failure branches below call it ahead of
// their own close or unlink.
std::string errnoText() {
    return std::strerror(errno);
}

// Each value is wrapped in an object naming its type, such as "level3": {"int": 5}, because a bare
// 5 would not tell an int from a float. The map is ordered, so the same values give the same text.
std::string formatStore(
    const std::map<std::string, std::variant<int32_t, float, std::string>, std::less<>>& values) {
    std::string out = "{\n  \"format\": \"wreckline-prefs\",\n  \"version\": 1,\n  \"values\": {";
    bool first = true;
    for (auto& [k, v] : values) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += jsonQuote(k) + ": {";
        if (auto* i = std::get_if<int32_t>(&v))
            out += "\"int\": " + std::to_string(*i);
        else if (auto* f = std::get_if<float>(&v))
            out += "\"float\": " + jsonFloat(*f);
        else
            out += "\"string\": " + jsonQuote(std::get<std::string>(v));
        out += "}";
    }
    out += "\n  }\n}\n";
    return out;
}

// A number as an int32, where it is one exactly.
std::optional<int32_t> exactInt(double d) {
    // The range is checked before the cast, since converting a double that does not fit an int32
    // is undefined. 5000.0 passes; 5000.5, 3e9 and NaN do not.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -2147483648.0 || d > 2147483647.0) return std::nullopt;
    return int32_t(d);
}

// An int as a float, where the float holds it exactly.
std::optional<float> exactFloat(int32_t i) {
    // A float has 24 significant bits: 16777216 survives the round trip, while 16777217 comes back
    // as 16777216 and is refused. Comparing as doubles is exact, because a double holds both sides
    // fully.
    const float f = float(i);
    if (double(f) != double(i)) return std::nullopt;
    return f;
}

std::string numberText(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", d);
    return buf;
}

std::string floatText(float f) {
    // For messages only; JSON has no way to write an infinity.
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return jsonFloat(f);
}

// "is not a number" or "<v> is outside <min>..<max>".
std::string outsideText(float v, const FloatKey& k) {
    if (std::isnan(v)) return "is not a number";
    return floatText(v) + " is outside " + floatText(k.min) + ".." + floatText(k.max);
}

enum class Kind { none, integer, real, text };

const char* kindName(Kind k) {
    switch (k) {
        case Kind::integer:
            return "an int";
        case Kind::real:
            return "a float";
        case Kind::text:
            return "a string";
        default:
            return "a value";
    }
}

bool isFamilyMember(std::string_view name, std::string_view prefix) {
    // With the prefix "level", "level3" and "level03" belong to the family, but "level" alone and
    // "level3b" do not.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
    for (char c : name.substr(prefix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

int32_t clampInt(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

std::string Prefs::defaultDir() {
    // A variable that is set but empty counts as unset, here and in the two tests below. The last
    // resort is a folder relative to the current directory.
    if (const char* p = std::getenv("WRECKLINE_PREFS"); p && *p) return p;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/wreckline";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/wreckline";
    return ".wreckline";
}

Prefs::Prefs(std::string dir, Log* log, PrefTable table) : dir_(std::move(dir)), log_(log), table_(table) {
    // An empty file_ is the mark of a memory-only store, which flush, add and spend test before
    // they go near the disk.
    if (dir_.empty()) return;
    file_ = dir_ + "/prefs.json";
    load();
}

void Prefs::report(const std::string& msg) const {
    if (log_)
        log_->error(msg);
    else
        std::fprintf(stderr, "error: %s\n", msg.c_str());
}

// The first message for a key silences later ones for the life of this object, even when their
// text differs. This keeps a bad value that is read over and over from flooding the log.
void Prefs::reportOnce(std::string_view key, const std::string& msg) const {
    if (reported_.count(key)) return;
    reported_.emplace(key);
    report(msg);
}

Prefs::Loaded Prefs::readFile(const std::string& path) const {
    Loaded out;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file at all is normal and leaves the status at missing. Other failures count as
        // unreadable, since a store may well be there and must not be overwritten.
        if (errno == ENOENT) return out;
        out.status = Read::unreadable;
        out.problem = "cannot be read (" + errnoText() + ")";
        return out;
    }
    struct stat st {};
    std::string text;
    // Opening a directory for reading can succeed, so the type is checked on the open descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.status = Read::unreadable;
        out.problem = "cannot be read (it is not a regular file)";
    } else {
        char buf[8192];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            // A signal interrupted the read before any data arrived; nothing is lost by trying
            // again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.status = Read::unreadable;
                out.problem = "cannot be read (" + errnoText() + ")";
                break;
            }
            if (n == 0) break;
            text.append(buf, size_t(n));
        }
    }
    ::close(fd);
    if (out.status == Read::unreadable) return out;

    // Damaged is assumed from here on, so each early return below carries it, and only reaching
    // the end sets ok. Values gathered before a bad key stay in the result, so callers must check
    // the status before using them.
    out.status = Read::damaged;
    JsonError err;
    auto doc = parseJson(text, err);
    const JsonValue* values = doc && doc->isObject() ? doc->find("values") : nullptr;
    if (!doc) {
        out.problem = "is not valid JSON at line " + std::to_string(err.line) + ", column " +
                      std::to_string(err.column) + ": " + err.message;
        return out;
    }
    if (!values || !values->isObject()) {
        out.problem = "has no \"values\" object";
        return out;
    }
    for (auto& [key, v] : values->object) {
        // A well-formed entry has exactly one member, as in {"int": 5}: its name is the type tag
        // and its value the payload. Anything else leaves iv null and ends as a bad value.
        const JsonValue* iv = v.isObject() && v.object.size() == 1 ? &v.object[0].second : nullptr;
        const std::string tag = iv ? v.object[0].first : "";
        Kind has = Kind::none;
        if (iv && tag == "int" && iv->isNumber())
            has = Kind::integer;
        else if (iv && tag == "float" && iv->isNumber())
            has = Kind::real;
        else if (iv && tag == "string" && iv->isString())
            has = Kind::text;
        const std::string where = "key \"" + key + "\" at line " + std::to_string(v.line);
        if (has == Kind::none) {
            out.problem = "has a bad value for " + where;
            return out;
        }
        // The declared type decides; a key the game does not declare keeps the type it was written with.
        Kind want = has;
        for (const PrefDecl& d : table_.keys) {
            std::string_view name = std::visit([](auto* k) { return k->name; }, d);
            if (name != key) continue;
            // Relies on the order of alternatives in PrefDecl: int, float, string. Reordering that
            // variant would silently change the types expected here.
            want = d.index() == 0 ? Kind::integer : d.index() == 1 ? Kind::real : Kind::text;
            break;
        }
        // Runs after the declared keys, so a name that matches a family is wanted as an int
        // whatever was decided above.
        for (const IntKeyFamily& f : table_.families)
            if (isFamilyMember(key, f.prefix)) want = Kind::integer;

        bool ok = false;
        // Takes both number tags: {"float": 3} becomes the int 3, while {"float": 2.5} has no
        // exact int and fails the whole file.
        if (want == Kind::integer && has != Kind::text) {
            if (auto i = exactInt(iv->number)) {
                out.values[key] = *i;
                ok = true;
            }
        } else if (want == Kind::real && has == Kind::real) {
            out.values[key] =
                float(iv->number);  // beyond the float range: infinite, brought into range when read
            ok = true;
        } else if (want == Kind::real && has == Kind::integer) {
            // Two steps, because the parser yields a double: it must first be a real int32, and
            // then one that a float holds exactly.
            if (auto i = exactInt(iv->number))
                if (auto f = exactFloat(*i)) {
                    out.values[key] = *f;
                    ok = true;
                }
        } else if (want == Kind::text && has == Kind::text) {
            out.values[key] = iv->string;
            ok = true;
        }
        if (!ok) {
            // A single bad value rejects the whole store, and the message shows the key, its line,
            // the text found and the type wanted.
            out.problem = "has a bad value for " + where + ": " +
                          (has == Kind::text ? "\"" + iv->string + "\"" : numberText(iv->number)) +
                          " is not " + kindName(want);
            return out;
        }
    }
    out.status = Read::ok;
    return out;
}

std::string Prefs::setAside(std::string& kept) {
    // Keep the broken file for the player (or us) to look at; never delete it.
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tmv{};
    gmtime_r(&now, &tmv);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tmv);
    std::error_code ec;
    kept = file_ + ".corrupt-" + stamp;
    // rename would silently replace an earlier kept file, so a taken name gets -1, -2 and so on.
    // The symlink test is needed because exists follows links and reports a dangling one as
    // absent.
    for (int n = 1; fs::exists(kept, ec) || fs::is_symlink(kept, ec); ++n)
        kept = file_ + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (std::rename(file_.c_str(), kept.c_str()) != 0) return errnoText();
    // Syncs the folder, since the rename is a change to the folder and not to the file.
    syncFolder(dir_);
    return {};
}

// Fills values_ without marking anything as changed, so loading alone never causes a write, not
// even after a start from the backup.
void Prefs::load() {
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) return;  // a fresh install: nothing saved yet
    // Taken before the first read and held while a damaged file is moved aside, so that another
    // game cannot write a new store between the two steps.
    FolderLock lock(file_ + ".lock");
    Loaded main = readFile(file_);
    switch (main.status) {
        // The backup is not consulted here: it stands in for a damaged store, not for an absent
        // one.
        case Read::missing:
            return;
        case Read::ok:
            values_ = std::move(main.values);
            return;
        case Read::unreadable:
            // From now on flush returns early and add and spend work on memory alone; nothing
            // resets this flag.
            detached_ = true;
            lastError_ = file_ + " " + main.problem;
            report("saved preferences " + lastError_ +
                   "; it is left as it is and nothing is saved until it can be read");
            return;
        case Read::damaged:
            break;
    }
    std::string msg = "saved preferences " + file_ + " " + main.problem;
    std::string kept;
    if (std::string err = setAside(kept); err.empty()) {
        msg += "; kept it as " + kept;  // said only once it is true
    } else {
        // It stays where it is, so nothing may be written over it.
        detached_ = true;
        lastError_ = file_ + " is damaged and cannot be moved aside: " + err;
        msg += "; it cannot be moved aside (" + err + "), so it is left as it is and nothing is saved";
    }
    Loaded backup = readFile(backupPath());
    // This also runs when the damaged file could not be moved. The game then plays on with the
    // backup's values but never saves them.
    if (backup.status == Read::ok) {
        values_ = std::move(backup.values);
        msg += "; started from the backup of the save before, " + backupPath();
    } else {
        msg += "; started on defaults";
    }
    report(msg);
}

// The order matters: the new text is complete in a temporary file before the old store gets its
// second name, and only the last rename switches over. A stop at any point before that leaves the
// old store in place.
bool Prefs::writeFile(const Values& values, bool hadStore) {
    const std::string tmp = file_ + ".tmp";
    std::string err = writeTemporary(tmp, formatStore(values));
    if (err.empty()) {
        if (beforeRename) beforeRename();
        // hadStore is true only when the store on disk was read successfully. After a damaged or
        // missing one the existing backup is left alone, as it may be the last good copy.
        if (hadStore) {
            // The store being replaced becomes the backup: a second name for the same file, so
            // there is never a moment without a store.
            const std::string bak = backupPath(), bakTmp = bak + ".tmp";
            ::unlink(bakTmp.c_str());
            // link refuses an existing target, which is why a leftover temporary name is removed
            // first. The rename then replaces the old backup in one step. A failure to make the
            // backup is not reported and does not stop the save.
            if (::link(file_.c_str(), bakTmp.c_str()) == 0) {
                if (std::rename(bakTmp.c_str(), bak.c_str()) != 0) ::unlink(bakTmp.c_str());
            } else {
                // A file system without hard links: copy what is there now.
                Loaded old = readFile(file_);
                // The copy is made by formatting the values just read back, so it holds the same
                // values but not necessarily the same bytes.
                if (old.status == Read::ok && writeTemporary(bakTmp, formatStore(old.values)).empty() &&
                    std::rename(bakTmp.c_str(), bak.c_str()) != 0)
                    ::unlink(bakTmp.c_str());
            }
        }
        // Replaces the store in one step: a reader opens either the old file or the new one, never
        // half of each.
        if (std::rename(tmp.c_str(), file_.c_str()) != 0) {
            err = "cannot replace " + file_ + ": " + errnoText();
            ::unlink(tmp.c_str());
        }
    }
    if (!err.empty()) {
        lastError_ = err;
        report("saved preferences not written (" + err + "); the previous file is unchanged");
        return false;
    }
    // The renames themselves reach the disk only with the folder, so it is synced before the write
    // counts as done.
    syncFolder(dir_);
    lastError_.clear();
    return true;
}

// Returns false when nothing reached the disk, and values_ and the change marks are then exactly
// as before. add and spend depend on this: they repeat their change on values_ without applying it
// twice.
bool Prefs::writeMerged(const std::function<bool(Values&)>& change) {
    std::error_code ec;
    // The lock file lives in this folder, so the folder has to exist before the lock is taken.
    fs::create_directories(dir_, ec);
    FolderLock lock(file_ + ".lock");
    Loaded disk = readFile(file_);
    Values base;
    switch (disk.status) {
        case Read::ok:
            base = std::move(disk.values);
            break;
        case Read::missing:
            // With no file to merge into, this game's whole map is the base. This is what carries
            // values loaded from the backup into the first new store.
            base = values_;
            break;
        case Read::unreadable:
            detached_ = true;
            lastError_ = file_ + " " + disk.problem;
            report("saved preferences " + lastError_ +
                   "; it is left as it is and nothing is saved until it can be read");
            return false;
        case Read::damaged: {
            // Damaged since it was loaded: moved aside like a damaged store at start, and written from
            // what this game holds.
            std::string kept;
            if (std::string err = setAside(kept); !err.empty()) {
                detached_ = true;
                lastError_ = file_ + " is damaged and cannot be moved aside: " + err;
                report("saved preferences " + file_ + " " + disk.problem + "; it cannot be moved aside (" +
                       err + "), so it is left as it is and nothing is saved");
                return false;
            }
            report("saved preferences " + file_ + " " + disk.problem + "; kept it as " + kept +
                   " and wrote what this game holds");
            base = values_;
            break;
        }
    }
    // The clear comes before the replay, so deleteAll followed by a set leaves just the newly set
    // key. It also drops keys that another game has written.
    if (cleared_) base.clear();
    // Only names touched here override the disk. If another game saved "a" and this one set "b",
    // both survive. A marked name that is no longer in values_ was erased, so it is erased from
    // the base too.
    for (const std::string& name : changed_) {
        auto it = values_.find(name);
        if (it != values_.end())
            base.insert_or_assign(name, it->second);
        else
            base.erase(name);
    }
    // Runs after the replay, so a spend sees amounts set earlier in this frame as well as what is
    // on disk.
    const bool changedMore = change ? change(base) : false;
    // A refused spend with nothing waiting skips the write, yet values_ below still takes on what
    // the disk holds.
    if (changedMore || pending()) {
        if (!writeFile(base, disk.status == Read::ok)) return false;
    }
    // Reached only after a successful write or when none was needed; dropping the marks any
    // earlier would lose changes when a write fails.
    values_ = std::move(base);
    changed_.clear();
    cleared_ = false;
    return true;
}

void Prefs::flush() {
    if (!pending()) return;
    // A memory-only store has nowhere to write, but the marks are cleared so that pending() does
    // not stay true forever.
    if (file_.empty()) {
        changed_.clear();
        cleared_ = false;
        return;
    }
    // After a failed write the changes stay marked, but flush does not try again, and report
    // again, on every frame. The next put, erase or deleteAll lifts the stop.
    if (detached_ || failedWrite_) return;
    if (!writeMerged(nullptr)) failedWrite_ = true;
}

const Prefs::Value* Prefs::stored(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

void Prefs::put(std::string_view name, Value v) {
    values_.insert_or_assign(std::string(name), std::move(v));
    changed_.emplace(name);
    failedWrite_ = false;
}

void Prefs::eraseName(std::string_view name) {
    auto it = values_.find(name);
    // Erasing a key that is not held marks nothing and so causes no write.
    if (it == values_.end()) return;
    values_.erase(it);
    changed_.emplace(name);
    failedWrite_ = false;
}

void Prefs::deleteAll() {
    values_.clear();
    // Earlier marks are covered by cleared_; keys set after this point are marked anew and survive
    // the clear.
    changed_.clear();
    cleared_ = true;
    failedWrite_ = false;
}

std::optional<int32_t> Prefs::storedInt(const IntKey& k) const {
    const Value* v = stored(k.name);
    if (!v) return std::nullopt;
    if (auto* i = std::get_if<int32_t>(v)) return *i;
    // The map may hold a float under an int key, for instance through setEntry, which never looks
    // at declarations.
    if (auto* f = std::get_if<float>(v))
        if (auto i = exactInt(double(*f))) return i;
    reportOnce(k.name, "saved \"" + std::string(k.name) + "\" is not an int; it reads as missing");
    return std::nullopt;
}

std::optional<int32_t> Prefs::find(const IntKey& k) const {
    auto v = storedInt(k);
    if (!v) return v;
    const std::string name(k.name);
    switch (k.range) {
        case PrefRange::any:
            return v;
        case PrefRange::toggle:
            if (*v == 0 || *v == 1) return v;
            reportOnce(k.name, "saved \"" + name + "\" " + std::to_string(*v) +
                                   " is neither 0 nor 1; it reads as missing");
            return std::nullopt;
        case PrefRange::between:
        case PrefRange::index: {
            // An index never goes below 0, even though an IntKey's min defaults to the lowest int:
            // a saved -3 reads as 0. Its upper end here is only the declared max; index() applies
            // the array's real length.
            const int32_t lo = k.range == PrefRange::index ? std::max<int32_t>(0, k.min) : k.min;
            const int32_t in = clampInt(*v, lo, k.max);
            if (in != *v)
                reportOnce(k.name, "saved \"" + name + "\" " + std::to_string(*v) + " is outside " +
                                       std::to_string(lo) + ".." + std::to_string(k.max) + "; using " +
                                       std::to_string(in));
            return in;
        }
    }
    return v;
}

int32_t Prefs::index(const IntKey& k, int32_t fallback, size_t count) const {
    // The raw stored value: the array's range is the one that matters, and gets the one message.
    const auto saved = storedInt(k);
    const int32_t v = saved.value_or(fallback);
    if (count == 0) return 0;
    // Guards the cast, as a count above the int32 maximum would not fit. With 5 entries last is 4,
    // so a saved 7 gives 4 and a saved -1 gives 0.
    const int32_t last = count > size_t(std::numeric_limits<int32_t>::max())
                             ? std::numeric_limits<int32_t>::max()
                             : int32_t(count) - 1;
    const int32_t in = clampInt(v, 0, last);
    if (in != v)
        reportOnce(k.name, std::string(saved ? "saved \"" : "\"") + std::string(k.name) + "\" " +
                               std::to_string(v) + (saved ? "" : " (the scene's own value)") +
                               " is outside the " + std::to_string(count) + " entries it indexes; using " +
                               std::to_string(in));
    return in;
}

std::optional<float> Prefs::find(const FloatKey& k) const {
    const Value* v = stored(k.name);
    if (!v) return std::nullopt;
    float f = 0;
    if (auto* p = std::get_if<float>(v)) {
        f = *p;
    } else if (auto* i = std::get_if<int32_t>(v); i && exactFloat(*i)) {
        f = float(*i);
    } else {
        reportOnce(k.name, "saved \"" + std::string(k.name) + "\" is not a float; it reads as missing");
        return std::nullopt;
    }
    const float in = std::isnan(f) ? k.def : f < k.min ? k.min : f > k.max ? k.max : f;
    // Written as a negated equality on purpose: NaN equals nothing, so it gets reported along with
    // values that were moved to an end.
    if (!(in == f))
        reportOnce(k.name,
                   "saved \"" + std::string(k.name) + "\" " + outsideText(f, k) + "; using " + floatText(in));
    return in;
}

std::optional<std::string> Prefs::find(const StringKey& k) const {
    const Value* v = stored(k.name);
    if (!v) return std::nullopt;
    if (auto* s = std::get_if<std::string>(v)) return *s;
    reportOnce(k.name, "saved \"" + std::string(k.name) + "\" is not a string; it reads as missing");
    return std::nullopt;
}

// Stored as given, with no range check; find() applies the key's range on each read.
void Prefs::set(const IntKey& k, int32_t v) {
    put(k.name, v);
}

void Prefs::set(const FloatKey& k, float v) {
    // The file holds finite numbers only; a slider never leaves its range.
    const float in = std::isnan(v) ? k.def : v < k.min ? k.min : v > k.max ? k.max : v;
    if (!(in == v))
        reportOnce(k.name, "\"" + std::string(k.name) + "\" written " + outsideText(v, k) + "; stored " +
                               floatText(in));
    put(k.name, in);
}

void Prefs::set(const StringKey& k, std::string_view v) {
    put(k.name, std::string(v));
}

int32_t Prefs::add(const IntKey& k, int32_t delta) {
    auto apply = [&](Values& vals) {
        // 64 bits hold the sum of two int32 values without overflow, so it can be cut back
        // afterwards: 2147483647 plus 1 stays 2147483647.
        int64_t now = 0;
        if (auto it = vals.find(k.name); it != vals.end()) {
            if (auto* i = std::get_if<int32_t>(&it->second))
                now = *i;
            else if (auto* f = std::get_if<float>(&it->second))
                now = exactInt(double(*f)).value_or(k.def);
        } else {
            // A missing key counts from its default: with a default of 100, adding 5 stores 105.
            now = k.def;
        }
        int64_t sum = now + delta;
        if (sum > std::numeric_limits<int32_t>::max()) sum = std::numeric_limits<int32_t>::max();
        if (sum < std::numeric_limits<int32_t>::min()) sum = std::numeric_limits<int32_t>::min();
        vals.insert_or_assign(std::string(k.name), Value(int32_t(sum)));
        return true;
    };
    if (file_.empty() || detached_ || !writeMerged(apply)) {
        // Memory only, or the disk cannot take it: the change is kept here and written with the next one.
        apply(values_);
        // Marks only the name, so a later merge writes the total held here and not the delta.
        changed_.emplace(k.name);
    }
    // Goes through find(), so the result is the total brought into the key's range and may differ
    // from the number stored.
    return get(k);
}

std::optional<int32_t> Prefs::spend(const IntKey& k, int32_t price) {
    bool refused = false;
    auto apply = [&](Values& vals) {
        int32_t now = k.def;
        if (auto it = vals.find(k.name); it != vals.end()) {
            if (auto* i = std::get_if<int32_t>(&it->second))
                now = *i;
            else if (auto* f = std::get_if<float>(&it->second))
                now = exactInt(double(*f)).value_or(k.def);
        }
        // A negative price is refused, as it would raise the total. With 50 stored, a price of 50
        // leaves 0 and a price of 51 is refused.
        if (int64_t(now) < int64_t(price) || price < 0) {
            refused = true;
            return false;
        }
        vals.insert_or_assign(std::string(k.name), Value(int32_t(int64_t(now) - price)));
        return true;
    };
    if (file_.empty() || detached_ || !writeMerged(apply)) {
        // The merge may have refused against the disk's total and then failed to write other
        // waiting changes. That verdict is dropped and the price is judged afresh against values_.
        refused = false;
        if (!apply(values_)) return std::nullopt;
        changed_.emplace(k.name);
    }
    // The merge itself succeeded here, so values_ already shows the stored total that was too
    // small.
    if (refused) return std::nullopt;
    return get(k);
}

// Gives the values as stored, not brought into range, so that feeding them back through setEntry
// restores the same state.
std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> out;
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int32_t>(&v))
            out.push_back({k, "int", std::to_string(*i)});
        else if (auto* f = std::get_if<float>(&v))
            out.push_back({k, "float", jsonFloat(*f)});
        else
            out.push_back({k, "string", std::get<std::string>(v)});
    }
    return out;
}

std::string Prefs::setEntry(const Entry& e) {
    if (e.type == "string") {
        put(e.key, e.value);
        return {};
    }
    const char* s = e.value.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would make a good
    // number look bad.
    errno = 0;
    if (e.type == "int") {
        const long long v = std::strtoll(s, &end, 10);
        // Refuses text without digits, trailing characters as in "12x", and numbers that fit a
        // long long but not an int32, such as 3000000000.
        if (end == s || *end || errno == ERANGE || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max())
            return "\"" + e.key + "\": \"" + e.value + "\" is not an int";
        put(e.key, int32_t(v));
        return {};
    }
    if (e.type == "float") {
        const float v = std::strtof(s, &end);
        if (end == s || *end) return "\"" + e.key + "\": \"" + e.value + "\" is not a float";
        put(e.key, v);
        return {};
    }
    return "\"" + e.key + "\": unknown type \"" + e.type + "\"";
}

}  // namespace wl
