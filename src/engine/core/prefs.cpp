#include "engine/core/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/json.h"
#include "engine/core/log.h"

namespace wl {

namespace fs = std::filesystem;

std::string Prefs::defaultDir() {
    if (const char* p = std::getenv("WRECKLINE_PREFS"); p && *p) return p;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/wreckline";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/wreckline";
    return ".wreckline";
}

Prefs::Prefs(std::string dir, Log* log) : dir_(std::move(dir)), log_(log) {
    if (dir_.empty()) return;
    file_ = dir_ + "/prefs.json";
    load();
}

static void report(Log* log, const std::string& msg) {
    if (log) log->error(msg);
    else std::fprintf(stderr, "error: %s\n", msg.c_str());
}

void Prefs::load() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::string problem;
    if (!in) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
    } else {
        std::stringstream ss;
        ss << in.rdbuf();
        JsonError err;
        auto doc = parseJson(ss.str(), err);
        const JsonValue* values = doc && doc->isObject() ? doc->find("values") : nullptr;
        if (!doc) {
            problem = "is not valid JSON at line " + std::to_string(err.line) + ", column " + std::to_string(err.column) +
                      ": " + err.message;
        } else if (!values || !values->isObject()) {
            problem = "has no \"values\" object";
        } else {
            for (auto& [key, v] : values->object) {
                const JsonValue* iv = v.isObject() && v.object.size() == 1 ? &v.object[0].second : nullptr;
                const std::string kind = iv ? v.object[0].first : "";
                if (kind == "int" && iv->isNumber() && iv->integral && iv->number >= -2147483648.0 &&
                    iv->number <= 2147483647.0)
                    values_[key] = int32_t(iv->number);
                else if (kind == "float" && iv->isNumber())
                    values_[key] = float(iv->number);
                else if (kind == "string" && iv->isString())
                    values_[key] = iv->string;
                else {
                    problem = "has a bad value for key \"" + key + "\" at line " + std::to_string(v.line);
                    break;
                }
            }
        }
    }
    if (problem.empty()) return;
    values_.clear();
    // Keep the broken file for the player (or us) to look at; never delete it.
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string backup = file_ + ".corrupt-" + stamp;
    for (int n = 1; fs::exists(backup, ec); ++n) backup = file_ + ".corrupt-" + stamp + "-" + std::to_string(n);
    fs::rename(file_, backup, ec);
    report(log_, "saved preferences " + file_ + " " + problem + "; kept it as " + backup + " and started on defaults");
}

void Prefs::save() {
    if (file_.empty()) return;
    std::string out = "{\n  \"format\": \"wreckline-prefs\",\n  \"version\": 1,\n  \"values\": {";
    bool first = true;
    for (auto& [k, v] : values_) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += jsonQuote(k) + ": {";
        if (auto* i = std::get_if<int32_t>(&v)) out += "\"int\": " + std::to_string(*i);
        else if (auto* f = std::get_if<float>(&v)) out += "\"float\": " + jsonFloat(*f);
        else out += "\"string\": " + jsonQuote(std::get<std::string>(v));
        out += "}";
    }
    out += "\n  }\n}\n";

    std::error_code ec;
    fs::create_directories(dir_, ec);
    const std::string tmp = file_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    for (size_t done = 0; ok && done < out.size();) {
        ssize_t w = ::write(fd, out.data() + done, out.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) ok = false;
        else done += size_t(w);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) {
        lastError_ = "cannot write " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        report(log_, "saved preferences not written (" + lastError_ + "); the previous file is unchanged");
        return;
    }
    if (beforeRename) beforeRename();
    if (std::rename(tmp.c_str(), file_.c_str()) != 0) {
        lastError_ = "cannot replace " + file_ + ": " + std::strerror(errno);
        report(log_, "saved preferences not written (" + lastError_ + "); the previous file is unchanged");
        return;
    }
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    lastError_.clear();
}

std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> out;
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int32_t>(&v)) out.push_back({k, "int", std::to_string(*i)});
        else if (auto* f = std::get_if<float>(&v)) out.push_back({k, "float", jsonFloat(*f)});
        else out.push_back({k, "string", std::get<std::string>(v)});
    }
    return out;
}

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t Prefs::getInt(std::string_view key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    return def;
}

float Prefs::getFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(def);
}

void Prefs::setInt(std::string_view key, int32_t v) {
    values_.insert_or_assign(std::string(key), Value(v));
    save();
}

void Prefs::setFloat(std::string_view key, float v) {
    values_.insert_or_assign(std::string(key), Value(v));
    save();
}

void Prefs::setString(std::string_view key, std::string_view v) {
    values_.insert_or_assign(std::string(key), Value(std::string(v)));
    save();
}

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    save();
}

void Prefs::deleteAll() {
    values_.clear();
    save();
}

}  // namespace wl
