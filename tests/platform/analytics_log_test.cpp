// The desktop analytics client: one JSON line per hit in a local file, sent only where configured.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/json.h"
#include "platform/analytics_log.h"
#include "platform/web_client.h"
#include "support/loopback_server.h"

namespace wl {
namespace {

namespace fs = std::filesystem;

// A line that does not parse fails the test and is left out of the result, so the caller's count
// falls short as well.
std::vector<JsonValue> readLines(const fs::path& p) {
    std::vector<JsonValue> out;
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) {
        JsonError err;
        auto v = parseJson(line, err);
        EXPECT_TRUE(v.has_value()) << line << ": " << err.message;
        if (v) out.push_back(*v);
    }
    return out;
}

// A missing or non-string member becomes a marker text, so the comparison fails with a readable
// message instead of following a null pointer.
std::string str(const JsonValue& v, const char* key) {
    const JsonValue* m = v.find(key);
    return m && m->isString() ? m->string : std::string("<missing>");
}

TEST(AnalyticsLog, AppendsOneLineOfJsonPerHitAndSendsNothingByDefault) {
    fs::path dir = fs::temp_directory_path() / ("wl-analytics-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The folder sub does not exist yet, so the log has to create it.
    fs::path file = dir / "sub" / "analytics.jsonl";
    std::vector<std::string> warnings;
    {
        WebClient web;
        AnalyticsLog log(file.string(), &web, "", [&](std::string_view w) { warnings.emplace_back(w); });
        log.startSession("UA-1");
        log.screen("UA-1", "Main Menu");
        // Quotes, a line break, Cyrillic text and a negative value must all survive the round
        // trip. An unescaped line break would split this hit over two lines of the file.
        log.event("UA-1", "Ads", "Rewarded video", "Показана \"реклама\"\n", -7);
        // A web client is at hand, yet no request was started.
        EXPECT_EQ(web.pending(), 0u);
    }
    {
        AnalyticsLog again(file.string(), nullptr, "", {});
        again.startSession("UA-1");  // a later run appends
    }
    auto lines = readLines(file);
    // Three hits from the first log and one from the second, which must not have truncated the
    // file.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(str(lines[0], "hit"), "session");
    EXPECT_EQ(str(lines[1], "title"), "Main Menu");
    EXPECT_EQ(str(lines[2], "label"), "Показана \"реклама\"\n");
    EXPECT_EQ(lines[2].find("value")->number, -7);
    EXPECT_EQ(str(lines[2], "tracking"), "UA-1");
    EXPECT_EQ(str(lines[3], "hit"), "session");
    EXPECT_TRUE(warnings.empty());
    fs::remove_all(dir);
}

TEST(AnalyticsLog, PostsEachLineToAConfiguredAddressAndReportsAFailure) {
    test::LoopbackServer server;
    server.route("/collect", {204, ""});
    std::vector<std::string> warnings;
    WebClient web;
    AnalyticsLog log("", &web, server.url("/collect"), [&](std::string_view w) { warnings.emplace_back(w); });
    log.screen("UA-2", "Level 3");
    web.waitIdle();
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    // What is posted is exactly the line the log keeps in memory.
    EXPECT_EQ(got[0].body, log.lines().back());
    EXPECT_TRUE(warnings.empty());

    // No route is set for this path, so the server answers 404. The warning is checked only after
    // waitIdle, when the reply has been handled.
    AnalyticsLog lost("", &web, server.url("/nowhere"), [&](std::string_view w) { warnings.emplace_back(w); });
    lost.event("UA-2", "Event", "x", "Default Description", 0);
    web.waitIdle();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("HTTP status 404"), std::string::npos) << warnings[0];
}

TEST(AnalyticsLog, AFileThatCannotBeWrittenIsSaidOnceAndTheLinesAreKept) {
    std::vector<std::string> warnings;
    AnalyticsLog log("/proc/wreckline-no-such/analytics.jsonl", nullptr, "",
                     [&](std::string_view w) { warnings.emplace_back(w); });
    log.screen("", "Main Menu");
    log.screen("", "Main Menu");
    // Both hits fail to reach the file: one warning for the two, but both lines stay in memory.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
}  // namespace wl
