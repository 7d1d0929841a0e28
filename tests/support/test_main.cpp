#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // No test may open a window or an audio device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
