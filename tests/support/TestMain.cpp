// The main of every test program.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Tests that start the SDL2 backend need no display and no sound card:
    // SDL's dummy drivers, unless the environment names others. (The CTest
    // ENVIRONMENT property keeps only its first entry through the test
    // discovery, so the defaults are set here.)
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The source tree (golden files, test data), as CTest sets it, for a
    // program run by hand.
    ::setenv("GAME_SOURCE_DIR", GAME_PROJECT_SOURCE_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
