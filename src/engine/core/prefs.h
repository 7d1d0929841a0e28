#pragma once
// The saved preferences: a persistent key-value store of 32-bit ints, 32-bit floats and strings.
//
// Every key is declared once (IntKey, FloatKey, StringKey: name, default, allowed range) and read
// and written only through its declaration; the game's declarations are in run/pref_keys.h. One
// policy for what is read, for every key:
//   - a value stored with another type is converted where that is exact ({"float": 5000} for an int
//     key reads 5000); where it is not, the whole store is set aside as a damaged one;
//   - a value outside its key's range is brought into range when read (the stored value is left as
//     it is until the key is written): numbers to the nearer end, a float that is not a number to
//     the default, a switch other than 0 or 1 reads as missing, an index into the array the reader
//     passes.
//
// Writes are collected and go out at `flush()`, which the scene manager calls once at the end of
// every frame, so a dragged slider writes once per frame. A write merges this game's changes into
// the store as it stands on disk, under an advisory lock on the folder, so two games sharing one
// store keep each other's keys; `add` and `spend` change the total as stored at that moment and
// write at once. Each write is atomic and durable (temporary file, fsync, the previous store kept
// as a backup, rename, fsync of the folder). A damaged store is moved aside (never deleted) and the
// game starts from the backup, or on defaults; a store that cannot be read at all is left alone and
// nothing is written over it.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace wl {

class Log;

// What range a key's values keep to.
enum class PrefRange : uint8_t {
    any,      // every value of the type
    between,  // [min, max]
    toggle,   // 0 or 1; any other value reads as missing, so the reader keeps its own
    index,    // an index into an array of the loaded data: 0 up, and below the array's length
};

struct IntKey {
    std::string_view name;
    int32_t def = 0;  // what a read of a missing key gives
    PrefRange range = PrefRange::any;
    int32_t min = std::numeric_limits<int32_t>::min();
    int32_t max = std::numeric_limits<int32_t>::max();
};

// Float keys are sliders: always `between` [min, max]; not-a-number reads as the default.
struct FloatKey {
    std::string_view name;
    float def = 0;
    float min = -std::numeric_limits<float>::max();
    float max = std::numeric_limits<float>::max();
};

struct StringKey {
    std::string_view name;
    std::string_view def;
};

// A family of int keys named by a prefix and a decimal number ("level" 3 -> "level3").
struct IntKeyFamily {
    std::string_view prefix;
    IntKey decl;  // name unused
};

// Every declaration of a game, so the store knows the type of each key it loads.
using PrefDecl = std::variant<const IntKey*, const FloatKey*, const StringKey*>;
struct PrefTable {
    std::span<const PrefDecl> keys;
    std::span<const IntKeyFamily> families;
};

class Prefs {
  public:
    // `dir` empty: memory only (tests that do not care about disk). `log` null: messages to stderr.
    explicit Prefs(std::string dir = {}, Log* log = nullptr, PrefTable table = {});
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    bool has(const IntKey& k) const { return values_.count(k.name) != 0; }
    bool has(const FloatKey& k) const { return values_.count(k.name) != 0; }
    bool has(const StringKey& k) const { return values_.count(k.name) != 0; }

    // The stored value brought into range, or nothing when the key is missing.
    std::optional<int32_t> find(const IntKey& k) const;
    std::optional<float> find(const FloatKey& k) const;
    std::optional<std::string> find(const StringKey& k) const;
    // The stored value brought into range, or the declared default.
    int32_t get(const IntKey& k) const { return find(k).value_or(k.def); }
    float get(const FloatKey& k) const { return find(k).value_or(k.def); }
    std::string get(const StringKey& k) const { return find(k).value_or(std::string(k.def)); }
    // An index key: the stored value, else `fallback` (the reader's own value), brought into
    // 0..count-1. 0 when the array is empty. A value brought in is reported, naming the key.
    int32_t index(const IntKey& k, int32_t fallback, size_t count) const;

    // Kept in memory at once, written at the next `flush()`. A float that is not finite (which
    // the file cannot hold) is stored as the key's default, and any float is kept in range.
    void set(const IntKey& k, int32_t v);
    void set(const FloatKey& k, float v);
    void set(const StringKey& k, std::string_view v);
    // No silent number conversions: set(intKey, 1.5f) or set(floatKey, 2.0) does not compile.
    template <class V>
    requires std::is_arithmetic_v<V>
    void set(const IntKey&, V) = delete;
    template <class V>
    requires std::is_arithmetic_v<V>
    void set(const FloatKey&, V) = delete;
    void erase(const IntKey& k) { eraseName(k.name); }
    void erase(const FloatKey& k) { eraseName(k.name); }
    void erase(const StringKey& k) { eraseName(k.name); }
    void deleteAll();

    // Changes of the total that must not be lost when two games share one store: each applies its
    // own change to the value as stored at this moment (under the lock) and writes at once, with
    // every change still waiting. `add` stops at the ends of the int range; it returns the new
    // value. `spend` subtracts `price` only if the stored value is at least `price`, and returns
    // the new value, or nothing when it is refused (the key then holds what is stored).
    int32_t add(const IntKey& k, int32_t delta);
    std::optional<int32_t> spend(const IntKey& k, int32_t price);

    // Writes what changed since the last write, if anything did. Called once per frame.
    void flush();
    bool pending() const { return !changed_.empty() || cleared_; }

    // Every key with its type ("int", "float", "string") and its value as text, in key order
    // (a replay stores the settings a run started with, and restores them with setEntry).
    struct Entry {
        std::string key, type, value;
    };
    std::vector<Entry> entries() const;
    // Empty on success, else what is wrong with the entry (nothing is stored then).
    std::string setEntry(const Entry& e);

    const std::string& filePath() const { return file_; }
    std::string backupPath() const { return file_ + ".bak"; }
    // False when the store on disk could not be read and is left alone: nothing is written.
    bool writable() const { return !detached_; }
    // The last write that failed (or why nothing is written), empty when the last one reached the disk.
    const std::string& lastError() const { return lastError_; }
    // Tests: called after the temporary file is written and before the rename; throwing there
    // stands for a crash at that moment.
    std::function<void()> beforeRename;

    // The folder the game saves in: $WRECKLINE_PREFS, else $XDG_DATA_HOME/wreckline, else
    // ~/.local/share/wreckline.
    static std::string defaultDir();

  private:
    using Value = std::variant<int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    enum class Read { missing, ok, damaged, unreadable };
    struct Loaded {
        Read status = Read::missing;
        Values values;
        std::string problem;  // damaged or unreadable: what, naming the key where there is one
    };

    Loaded readFile(const std::string& path) const;
    void load();
    // Under the lock: the store as on disk with this game's changes applied, written out.
    // `change` may edit the merged values before they are written; false: nothing of it changes.
    bool writeMerged(const std::function<bool(Values&)>& change);
    bool writeFile(const Values& values, bool hadStore);
    std::string setAside(std::string& kept);
    void report(const std::string& msg) const;
    void reportOnce(std::string_view key, const std::string& msg) const;
    const Value* stored(std::string_view name) const;
    void put(std::string_view name, Value v);
    void eraseName(std::string_view name);
    std::optional<int32_t> storedInt(const IntKey& k) const;

    std::string dir_, file_, lastError_;
    Log* log_;
    PrefTable table_;
    Values values_;
    std::set<std::string, std::less<>> changed_;  // written or erased since the last write
    bool cleared_ = false;                        // deleteAll since the last write
    bool detached_ = false;                       // the disk store is left alone
    bool failedWrite_ = false;                    // the last write failed: retried at the next change
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace wl
