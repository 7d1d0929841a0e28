// Our Box2D carries a patch to its swept pass (third_party/box2d/swept-pass.patch) that must change
// nothing but the time it takes: the same run on our build and on the system's library ends in the
// same world, bit for bit.
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstdio>
#include <string>

#include "crowds/run_hash.h"

namespace {

struct Case {
    const char* name;
    const char* kind;  // "crowd" or "pegs", as run_hash takes it
    int count;
    int steps;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SweptPass : public ::testing::TestWithParam<Case> {};

[[maybe_unused]] std::string runProgram(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "cannot run " + cmd;
    std::array<char, 256> buf{};
    while (fgets(buf.data(), int(buf.size()), p)) out += buf.data();
    if (pclose(p) != 0) out = "failed: " + out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

TEST_P(SweptPass, RunEndsInTheSameWorldAsOnTheSystemLibrary) {
#ifndef WRECKLINE_RUN_HASH_SYSTEM
    GTEST_SKIP() << "this build links the system's Box2D: there is no second build to compare with";
#else
    const Case& c = GetParam();
    const std::string kind = c.kind;
    wltest::RunHash ours = kind == "crowd" ? wltest::runCrowdHash(c.count, c.steps) : wltest::runPegsHash(c.count, c.steps);
    ASSERT_TRUE(ours.error.empty()) << ours.error;
    // The run is worth comparing only if the swept pass ran through most of it.
    EXPECT_GT(ours.sweptSteps, c.steps / 2);
    const std::string theirs = runProgram(std::string(WRECKLINE_RUN_HASH_SYSTEM) + " " + kind + " " +
                                          std::to_string(c.count) + " " + std::to_string(c.steps));
    EXPECT_EQ(theirs, wltest::describe(ours)) << "hash, bodies, contacts, swept steps";
#endif
}

INSTANTIATE_TEST_SUITE_P(Runs, SweptPass,
                         ::testing::Values(Case{"CrowdOf20For5s", "crowd", 20, 250},
                                           Case{"CrowdOf50For2s", "crowd", 50, 100},
                                           Case{"BulletsThroughPegs", "pegs", 120, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
