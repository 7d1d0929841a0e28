#pragma once
// The saved preferences: a persistent key-value store of 32-bit ints, 32-bit floats and strings.
// Every write goes to disk at once, atomically (temporary file, flush, rename), so a crash mid-write
// leaves the previous file intact. A corrupt file is moved aside (never deleted) and the game starts
// on defaults.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wl {

class Log;

class Prefs {
public:
    // `dir` empty: memory only (tests that do not care about disk).
    explicit Prefs(std::string dir = {}, Log* log = nullptr);

    bool hasKey(std::string_view key) const;
    int32_t getInt(std::string_view key, int32_t def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    void setInt(std::string_view key, int32_t v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Every key with its type ("int", "float", "string") and its value as text, in key order
    // (a replay stores the settings a run started with).
    struct Entry {
        std::string key, type, value;
    };
    std::vector<Entry> entries() const;

    const std::string& filePath() const { return file_; }
    // The last write that failed, empty when the last one reached the disk.
    const std::string& lastError() const { return lastError_; }
    // Tests: called after the temporary file is written and before the rename; throwing there
    // stands for a crash at that moment.
    std::function<void()> beforeRename;

    // The folder the game saves in: $WRECKLINE_PREFS, else $XDG_DATA_HOME/wreckline, else
    // ~/.local/share/wreckline.
    static std::string defaultDir();

private:
    using Value = std::variant<int32_t, float, std::string>;
    void load();
    void save();
    std::string dir_, file_, lastError_;
    Log* log_;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace wl
