/*
 * Walks a folder tree, collects every file it keeps and runs names, contents and sizes through one
 * 64-bit FNV-1a state. The walk fills a list first and hashing starts only once that list is
 * sorted, because the order in which a directory is listed differs between file systems and must
 * not reach the result. A failure in either stage returns an empty string with the reason in
 * `error`.
 */
#include "game/data_hash.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace wl {

namespace {

namespace fs = std::filesystem;

struct Fnv {
    uint64_t h = 0xcbf29ce484222325ull;
    void add(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    }
    // Feeds the number low byte first whatever the machine's own byte order, so the hash does not
    // depend on it.
    void add(uint64_t v) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = (unsigned char)(v >> (8 * i));
        add(b, 8);
    }
};

bool skipped(const std::string& name) { return name.empty() || name[0] == '.' || name.back() == '~'; }

// Every regular file below `dir` by its relative path; false when something could not be listed.
bool listFiles(const fs::path& dir, const std::string& rel, std::vector<std::pair<std::string, fs::path>>& out,
               std::set<fs::path>& seen, int depth, std::string& error) {
    std::error_code ec;
    // A folder reached again through a link has the same canonical path, which is what `seen`
    // recognises it by.
    fs::path canon = fs::canonical(dir, ec);
    if (ec) {
        error = dir.string() + ": " + ec.message();
        return false;
    }
    // A link back up the tree would never end.
    if (depth > 32 || !seen.insert(canon).second) return true;
    fs::directory_iterator it(dir, ec), end;
    if (ec) {
        error = dir.string() + ": " + ec.message();
        return false;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        if (skipped(name)) continue;
        std::string r = rel.empty() ? name : rel + "/" + name;
        std::error_code tec;
        fs::file_status st = fs::status(it->path(), tec);
        if (tec) continue;  // a dangling link is not part of the data
        if (fs::is_directory(st)) {
            if (!listFiles(it->path(), r, out, seen, depth + 1, error)) return false;
        } else if (fs::is_regular_file(st)) {
            out.emplace_back(r, it->path());
        }
    }
    // A failed increment leaves the iterator equal to `end`, so only this check tells a broken
    // listing from a complete one.
    if (ec) {
        error = dir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

std::string dataFolderHash(const std::string& dir, std::string& error) {
    error.clear();
    std::vector<std::pair<std::string, fs::path>> files;
    std::set<fs::path> seen;
    if (!listFiles(dir, "", files, seen, 0, error)) return {};
    if (files.empty()) {
        error = dir + ": no data files";
        return {};
    }
    std::sort(files.begin(), files.end());
    Fnv h;
    std::vector<char> buf(1 << 16);
    for (auto& [rel, path] : files) {
        h.add(rel.data(), rel.size());
        // Eight zero bytes part the name from the contents, so moving bytes from one to the other
        // changes the input.
        h.add(uint64_t(0));
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = path.string() + ": cannot be read";
            return {};
        }
        uint64_t size = 0;
        while (in) {
            in.read(buf.data(), std::streamsize(buf.size()));
            // The last block usually fills the buffer only in part and sets the fail bit; its
            // bytes are still counted here and hashed before the loop ends.
            std::streamsize n = in.gcount();
            if (n <= 0) break;
            h.add(buf.data(), size_t(n));
            size += uint64_t(n);
        }
        if (in.bad()) {
            error = path.string() + ": cannot be read";
            return {};
        }
        h.add(size);
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", (unsigned long long)h.h);
    return out;
}

}  // namespace wl
