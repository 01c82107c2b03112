// Whether the SDL2 backend has a display to show its window on
// (SdlBackend::MissingDisplay), by the driver SDL's video starts on, and a
// program that asks for the backend without one: it ends at once
// through the program exit with 110, on nothing made.
#include "platform/machine/BackendSelect.h"

#include "platform/machine/Machine.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"

#ifdef GAME_HAVE_SDL
#include "platform/sdl/SdlBackend.h"
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

#ifdef GAME_HAVE_SDL

// Sets (or, for null, removes) the display's variables for the object's
// lifetime; the test's own values come back afterwards.
class DisplayEnvironment {
public:
    DisplayEnvironment(const char* videoDriver, const char* display, const char* wayland)
    {
        Set("SDL_VIDEODRIVER", videoDriver);
        Set("DISPLAY", display);
        Set("WAYLAND_DISPLAY", wayland);
    }
    ~DisplayEnvironment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    DisplayEnvironment(const DisplayEnvironment&) = delete;
    DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

private:
    void Set(const char* name, const char* value)
    {
        const char* before = std::getenv(name);
        saved_.emplace_back(name, before != nullptr ? std::optional<std::string>(before) : std::nullopt);
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A driver asked for by SDL_VIDEODRIVER: the dummy and offscreen drivers are
// taken as asked, with or without a display; a window system's driver that
// reaches no display has SDL's video not start at all.
TEST(SdlDisplayTest, AWindowNeedsADisplayUnlessADummyDriverIsAskedFor)
{
    // (":4711" names a display no server serves.)
    const struct {
        const char* videoDriver;
        const char* display;
        const char* wayland;
        const char* missing; // what MissingDisplay begins with; "" none
    } cases[] = {
        {"dummy", nullptr, nullptr, ""},
        {"offscreen", nullptr, nullptr, ""},
        {"offscreen", ":4711", nullptr, ""},
        {"x11", ":4711", nullptr, "SDL's video did not start: "},
        {"x11", nullptr, nullptr, "SDL's video did not start: "},
        {"wayland", nullptr, "wayland-4711", "SDL's video did not start: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("SDL_VIDEODRIVER ") + (c.videoDriver ? c.videoDriver : "unset") + ", DISPLAY " +
                     (c.display ? c.display : "unset"));
        const DisplayEnvironment environment(c.videoDriver, c.display, c.wayland);
        const std::string missing = platform::SdlBackend::MissingDisplay();
        if (c.missing[0] == '\0')
            EXPECT_EQ(missing, "");
        else
            EXPECT_EQ(missing.substr(0, std::string(c.missing).size()), c.missing) << missing;
    }
}

// No driver asked for: SDL decides, whatever DISPLAY and WAYLAND_DISPLAY
// say. Where it reaches no display it falls back to its offscreen driver,
// whose window nobody sees: no display, named or not. (On a machine with a
// graphics card's own display, KMSDRM, SDL takes that one: it is seen.)
TEST(SdlDisplayTest, TheOffscreenFallBackIsNoDisplay)
{
    if (std::filesystem::exists("/dev/dri"))
        GTEST_SKIP() << "this machine has a graphics card's display (/dev/dri), which SDL may take";
    const struct {
        const char* display;
        const char* wayland;
    } hosts[] = {{nullptr, nullptr}, {"", ""}, {":4711", nullptr}, {nullptr, "wayland-4711"}};
    for (const auto& host : hosts) {
        SCOPED_TRACE(std::string("DISPLAY ") + (host.display ? host.display : "unset") + ", WAYLAND_DISPLAY " +
                     (host.wayland ? host.wayland : "unset"));
        const DisplayEnvironment environment(nullptr, host.display, host.wayland);
        EXPECT_EQ(platform::SdlBackend::MissingDisplay(), "SDL's video reached none, only its offscreen driver");
    }
}

class NoDisplayTest : public testsupport::MachineTest {};

// The program's road: the backend is not made, and the program ends through
// its exit (whose hooks stop what was started) with 110.
TEST_F(NoDisplayTest, TheProgramEndsWithItsCode)
{
    // An X display asked for and not there: SDL's video does not start.
    const DisplayEnvironment environment("x11", nullptr, nullptr);
    const testsupport::ExitOutcome outcome =
        testsupport::RunCapturingExit([] { platform::UseBackend(platform::BackendKind::Sdl); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 110);
    EXPECT_STREQ(testsupport::TheMachine().GetBackend().Name(), "headless");
}

#endif

} // namespace
