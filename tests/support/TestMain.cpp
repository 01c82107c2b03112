// The main of every test program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

// A program under test that ends the process inside a test (a fatal file
// error reaching the real program exit, code 0) would otherwise leave the
// test program with exit code 0 and the tests after it never run, which
// CTest counts as passed. While the tests run, an exit of this process is
// therefore a failure. Death tests' children (other processes) are left
// alone.
pid_t testProcess = 0;
bool testsRunning = false;

class TestsRunning : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override { testsRunning = true; }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { testsRunning = false; }
};

void ExitDuringTheTests()
{
    if (!testsRunning || ::getpid() != testProcess)
        return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "The test program was ended inside %s.%s, before its tests were done.\n",
                 test != nullptr ? test->test_suite_name() : "?", test != nullptr ? test->name() : "?");
    std::fflush(stderr);
    ::_exit(1);
}

} // namespace

#ifdef GAME_LEAK_SUPPRESSIONS
// The test program itself starts SDL2 too (the backend's tests), and SDL
// loads the system's D-Bus library on an X display: the same suppressions
// hold for the test program's own leak check, which reads its options when
// the program starts, before main could set them.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" GAME_LEAK_SUPPRESSIONS ":print_suppressions=0";
}
#endif

int main(int argc, char** argv)
{
    // Tests that start the SDL2 backend need no display and no sound card:
    // SDL's dummy drivers, unless the environment names others (CTest sets
    // the same; these are for a test program run by hand).
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef GAME_LEAK_SUPPRESSIONS
    // Sanitized, the programs the tests start on an X display (the *OnSdl
    // tests) load the system's X and D-Bus libraries, whose own leaks the
    // suppressions file names. SDL draws in software there: its OpenGL
    // renderer (also the one behind a window's surface) loads the system's
    // GL driver and unloads it when the display closes, and the driver's
    // leaks then carry no name a suppression could match.
    ::setenv("LSAN_OPTIONS", "suppressions=" GAME_LEAK_SUPPRESSIONS ":print_suppressions=0", 0);
    ::setenv("SDL_RENDER_DRIVER", "software", 0);
    ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
#endif
    // The source tree (golden files, test data), as CTest sets it, for a
    // program run by hand.
    ::setenv("GAME_SOURCE_DIR", GAME_PROJECT_SOURCE_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    testProcess = ::getpid();
    std::atexit(&ExitDuringTheTests);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestsRunning);
    return RUN_ALL_TESTS();
}
