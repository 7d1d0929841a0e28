// The tank in a whole run of the game: "Boom" fires its gun, the report counts the shells.
#include <gtest/gtest.h>

#include "play/play_support.h"

namespace wl::play {
namespace {

TEST(TankRun, BoomFiresWhenReloadedAndTheReportCountsTheShells) {
    // 2.0 fires, 2.5 is lost to the reload, 3.2 fires; a car has no gun and fires nothing.
    RunResult tank = runHeadless(
        "--level 0 --vehicle 3 --hold Jump --press Boom@2 --press Boom@2.5 --press Boom@3.2 "
        "--seconds 4",
        "tank-shots");
    ASSERT_EQ(tank.code, 0) << tank.out;
    ASSERT_TRUE(tank.report) << tank.out;
    EXPECT_EQ(tank.number("curTransport"), 3);
    EXPECT_EQ(tank.number("shots"), 2) << tank.out;
    RunResult car = runHeadless("--level 0 --vehicle 0 --hold Jump --press Boom@2 --seconds 3", "car-shots");
    ASSERT_TRUE(car.report) << car.out;
    EXPECT_EQ(car.number("shots"), 0) << car.out;
}

}  // namespace
}  // namespace wl::play
