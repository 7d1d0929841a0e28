// The vehicles' running sounds: loops without a seam, each its own, and a revved layer that is
// rougher and brighter than its base.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/audio/impact_synth.h"
#include "engine/audio/synth.h"
#include "engine/audio/vehicle_synth.h"

namespace wl {
namespace {

constexpr int kRate = 44100;

// Fraction of the energy above `hz` (a first difference weighs high frequencies up; a one-pole
// split is enough to compare sounds with each other).
double shareAbove(const std::vector<float>& s, double hz) {
    const double a = std::exp(-2 * 3.14159265358979 * hz / kRate);
    double low = 0, eLow = 0, eHigh = 0;
    for (float x : s) {
        low = a * low + (1 - a) * x;
        const double high = x - low;
        eLow += low * low;
        eHigh += high * high;
    }
    return eHigh / (eLow + eHigh);
}

// Zero crossings per second: a rough brightness that follows the upper harmonics.
double crossings(const std::vector<float>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return double(n) * kRate / double(s.size());
}

ClipPtr clip(const std::string& name) {
    ClipPtr c = name == "engine" ? synthesizeClip(name, kRate) : synthesizeVehicleClip(name, kRate);
    EXPECT_TRUE(c) << name;
    return c;
}

TEST(VehicleSounds, EachLoopsWithoutASeamAndIsAlwaysTheSame) {
    for (const std::string& name : vehicleClipNames()) {
        SCOPED_TRACE(name);
        ClipPtr a = clip(name), b = clip(name);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->samples, b->samples);
        EXPECT_GT(a->seconds(), 0.3);
        EXPECT_LT(a->seconds(), 3.0);
        const auto& s = a->samples;
        float peak = 0, maxStep = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::fabs(s[i]));
            if (i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(std::fabs(s.front() - s.back()), maxStep)
            << "the seam is no bigger a step than those inside";
    }
    EXPECT_FALSE(synthesizeVehicleClip("horn"));
}

TEST(VehicleSounds, TheRevvedLayerIsRougherAndBrighterThanItsBase) {
    const std::pair<const char*, const char*> layers[] = {
        {"engine", "engineRev"}, {"chain", "chainFast"}, {"rocket", "rocketRev"},
        {"tank", "tankRev"},     {"quad", "quadRev"},    {"gyro", "gyroRev"},
    };
    for (auto [base, rev] : layers) {
        SCOPED_TRACE(rev);
        ClipPtr b = clip(base), r = clip(rev);
        ASSERT_TRUE(b && r);
        EXPECT_GT(shareAbove(r->samples, 2000), 1.2 * shareAbove(b->samples, 2000)) << "more grit";
        EXPECT_GT(crossings(r->samples), 1.1 * crossings(b->samples)) << "a higher harmonic";
    }
}

TEST(VehicleSounds, TheBicycleWhirrsHighAndTheTankRumblesLow) {
    ClipPtr car = clip("engine"), chain = clip("chain"), tank = clip("tank");
    ASSERT_TRUE(car && chain && tank);
    // No engine hum under the chain: most of its energy is up where the links tick.
    EXPECT_GT(shareAbove(chain->samples, 400), 0.6);
    EXPECT_LT(shareAbove(car->samples, 400), 0.6);
    // The tank sits below the car.
    EXPECT_LT(shareAbove(tank->samples, 250), shareAbove(car->samples, 250));
    EXPECT_LT(crossings(tank->samples), crossings(car->samples));
}

TEST(VehicleSounds, TheClipLibraryKnowsThemByName) {
    ClipLibrary lib;
    for (const std::string& name : vehicleClipNames()) {
        EXPECT_TRUE(lib.has(name)) << name;
        EXPECT_TRUE(lib.get(name)) << name;
    }
    auto names = lib.names();
    EXPECT_NE(std::find(names.begin(), names.end(), "tankRev"), names.end());
}

}  // namespace
}  // namespace wl

namespace wl {
namespace {

// The vehicles' crash sounds: three takes each, not the same samples, each made the same way every
// time, in range, starting and ending without a click; the tank's sits lowest, the bicycle's
// rattle highest with no low end.
TEST(ImpactSounds, ThreeTakesOfEachInRangeAndEachVehicleItsOwnWeight) {
    ASSERT_EQ(impactClipNames().size(), 18u);
    ClipLibrary lib;
    lib.deferSynthesis(true);
    for (const std::string& name : impactClipNames()) {
        SCOPED_TRACE(name);
        ClipPtr a = synthesizeImpactClip(name, kRate), b = synthesizeImpactClip(name, kRate);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->samples, b->samples);
        EXPECT_EQ(a->samples.size(), impactClipFrames(name, kRate));
        EXPECT_GT(a->seconds(), 0.2);
        EXPECT_LT(a->seconds(), 1.0);
        float peak = 0;
        for (float x : a->samples) peak = std::max(peak, std::fabs(x));
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.5f);
        EXPECT_LT(std::fabs(a->samples.front()), 0.01f);
        EXPECT_LT(std::fabs(a->samples.back()), 0.01f);
        EXPECT_TRUE(lib.has(name));
        ClipPtr deferred = lib.get(name);
        ASSERT_TRUE(deferred);
        EXPECT_EQ(deferred->frames(), a->samples.size()) << "its length known before it is made";
    }
    for (const char* kind : {"slamCar", "slamTank", "slamBike"}) {
        ClipPtr one = synthesizeImpactClip(std::string(kind) + "1"), two = synthesizeImpactClip(std::string(kind) + "2");
        EXPECT_NE(one->samples, two->samples) << kind;
    }
    EXPECT_FALSE(synthesizeImpactClip("slamCar4"));
    EXPECT_FALSE(synthesizeImpactClip("slamHorse1"));
    EXPECT_EQ(impactClipFrames("slam", kRate), 0u);

    ClipPtr tank = synthesizeImpactClip("slamTank1"), car = synthesizeImpactClip("slamCar1"),
            bike = synthesizeImpactClip("slamBike1");
    EXPECT_LT(shareAbove(tank->samples, 400), shareAbove(car->samples, 400));
    EXPECT_GT(shareAbove(bike->samples, 400), 0.6) << "a light frame: no thump under the rattle";
    EXPECT_GT(tank->seconds(), car->seconds()) << "heavy armour rings on";
}

}  // namespace
}  // namespace wl
