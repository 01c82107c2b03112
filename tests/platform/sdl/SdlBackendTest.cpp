// The SDL2 backend with SDL's dummy video and audio drivers (the test
// environment sets SDL_VIDEODRIVER=dummy and SDL_AUDIODRIVER=dummy), so that
// no display or sound card is needed. Host events are put into SDL's own
// queue and go through the backend's real event path.
#include "platform/machine/BackendSelect.h"

#include "base/devices/Keyboard.h"
#include "platform/sound/CdDrive.h"
#include "platform/files/Console.h"
#include "platform/input/DosConsole.h"
#include "platform/input/GamePort.h"
#include "platform/input/HostKeys.h"
#include "platform/input/HostMouse.h"
#include "platform/video/HostView.h"
#include "platform/input/KeyboardController.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/TimerService.h"
#include "platform/video/VideoCard.h"
#include "platform/sound/VoiceMixer.h"
#include "platform/video/PresentPacing.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"

#ifdef GAME_HAVE_SDL
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/X11ErrorGuard.h"
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

using testsupport::TheMachine;

namespace {

TEST(BackendSelect, NamesAndAvailability)
{
    platform::BackendKind kind = platform::BackendKind::Sdl;
    EXPECT_TRUE(platform::ParseBackendName("headless", kind));
    EXPECT_EQ(kind, platform::BackendKind::Headless);
    EXPECT_TRUE(platform::ParseBackendName("SDL", kind));
    EXPECT_EQ(kind, platform::BackendKind::Sdl);
    EXPECT_FALSE(platform::ParseBackendName("sdl2", kind));
    EXPECT_FALSE(platform::ParseBackendName("", kind));
    EXPECT_TRUE(platform::BackendAvailable(platform::BackendKind::Headless));
#ifdef GAME_HAVE_SDL
    EXPECT_TRUE(platform::BackendAvailable(platform::BackendKind::Sdl));
#else
    EXPECT_FALSE(platform::BackendAvailable(platform::BackendKind::Sdl));
#endif
}

class BackendSelectTest : public testsupport::MachineTest {};

TEST_F(BackendSelectTest, EnvironmentChoosesTheBackendAndTheCdTracks)
{
    ::setenv("GAME_BACKEND", "headless", 1);
    ::setenv("GAME_CD_TRACKS", "3,60", 1);
    EXPECT_EQ(platform::UseBackendFromEnvironment(platform::BackendKind::Sdl), platform::BackendKind::Headless);
    EXPECT_STREQ(TheMachine().GetBackend().Name(), "headless");
    ASSERT_TRUE(TheMachine().Cd().HasDisc());
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    TheMachine().Cd().TrackInfo(2, start, end);
    EXPECT_EQ(start, 5000u);
    EXPECT_EQ(end, 65000u);

    ::setenv("GAME_BACKEND", "nonsense", 1);
    ::unsetenv("GAME_CD_TRACKS");
    EXPECT_EQ(platform::UseBackendFromEnvironment(platform::BackendKind::Headless), platform::BackendKind::Headless);
    EXPECT_FALSE(TheMachine().Cd().HasDisc()); // no disc unless configured
    ::unsetenv("GAME_BACKEND");

    for (const char* bad : {"", ",", "3,", "3,,4", "0", "x", "3;4", "99999999"})
        EXPECT_FALSE(platform::ConfigureCdTracks(bad)) << bad;
    EXPECT_FALSE(TheMachine().Cd().HasDisc());
}

#ifdef GAME_HAVE_SDL

class SdlBackendTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        auto backend = platform::SdlBackend::Create();
        ASSERT_NE(backend, nullptr);
        sdl = backend.get();
        TheMachine().Reset(std::move(backend));
    }

    // Reads SDL's queue and delivers what came in.
    void Pump()
    {
        sdl->PumpNow();
        TheMachine().Poll();
    }

    // A stick plugged in as SDL's virtual joystick with its X axis at the
    // value, delivered: its number, -1 where SDL has no virtual joysticks.
    int PlugStick(int x = 0)
    {
        const int stick = sdl->PlugVirtualJoystick();
        if (stick >= 0) {
            sdl->MoveVirtualJoystick(stick, 0, x);
            Pump();
        }
        return stick;
    }

    // A 320 x 200 scanout that counts its calls, each call's picture of a
    // colour of its own; each call takes the given host time.
    static void CountScanouts(int& scanouts, std::chrono::milliseconds cost = std::chrono::milliseconds(0))
    {
        TheMachine().SetScanout([&scanouts, cost](std::vector<std::uint32_t>& pixels, int& width, int& height) {
            ++scanouts;
            if (cost.count() > 0)
                std::this_thread::sleep_for(cost);
            width = 320;
            height = 200;
            pixels.assign(320 * 200, 0x00FF8000u + static_cast<std::uint32_t>(scanouts));
            return true;
        });
    }

    // A still picture of 320 x 200 in one colour, shown in the window
    // (opened for it).
    void ShowStillPicture()
    {
        TheMachine().SetScanout([](std::vector<std::uint32_t>& pixels, int& width, int& height) {
            width = 320;
            height = 200;
            pixels.assign(320 * 200, 0x00336699u);
            return true;
        });
        Pump();
    }

    std::vector<int> ConsoleBytes()
    {
        std::vector<int> out;
        while (TheMachine().Console().Available())
            out.push_back(TheMachine().Console().Take());
        return out;
    }

    platform::SdlBackend* sdl = nullptr;
};

TEST_F(SdlBackendTest, ClockIsMonotonicAndWaitsLetRealTimePass)
{
    platform::Machine& m = TheMachine();
    EXPECT_FALSE(m.GetBackend().VirtualTime());
    const std::uint64_t before = m.Now();
    m.Wait("test");
    m.Delay(3000);
    EXPECT_GE(m.Now(), before + 3000);
}

TEST_F(SdlBackendTest, TimerTicksFromTheHostClock)
{
    static int ticks = 0;
    ticks = 0;
    const AilTimer timer = AIL_register_timer([] { ++ticks; });
    AIL_set_timer_frequency(timer, 200);
    AIL_start_timer(timer);
    TheMachine().Delay(50000);
    // Ticks fall due every 5 ms from the start; all of the first 50 ms have
    // been delivered once that much host time has passed.
    EXPECT_GE(ticks, 10);
    AIL_release_timer_handle(timer);
}

TEST_F(SdlBackendTest, KeysReachTheGameHandlerAsScanCodes)
{
    Keyboard& keyboard = Keyboard::Instance();
    keyboard.Install();
    using namespace platform::hostkey;
    sdl->InjectKey(RightCtrl, true);
    sdl->InjectKey(F1, true);
    Pump();
    EXPECT_EQ(KeyStateTable()[0x5A] & 1, 1);
    EXPECT_EQ(KeyStateTable()[0x3B] & 1, 1);
    sdl->InjectKey(RightCtrl, false);
    sdl->InjectKey(F1, true, true); // typematic repeat: another make code
    Pump();
    // Right Ctrl went down at the last pump: it comes up a hand's shortest
    // press after that (the typematic F1 behind it waits with it).
    EXPECT_EQ(KeyStateTable()[0x5A] & 1, 1);
    TheMachine().Delay(platform::Machine::MinimumPress);
    EXPECT_EQ(KeyStateTable()[0x5A] & 1, 0);
    std::vector<int> ring;
    while (KeysWaiting() > 0)
        ring.push_back(TakeKey());
    EXPECT_EQ(ring, (std::vector<int>{0xF0, 0x02, 0x00, 0x3B, 0x00, 0x3B}));
    // While the handler is installed the console gets nothing.
    sdl->InjectText("a");
    Pump();
    EXPECT_TRUE(ConsoleBytes().empty());
    keyboard.Remove();
}

// A chord as a host tool types it (xdotool key alt+r): the modifiers down,
// the key down, then every key up in the order it went down, the modifiers
// first, with no time between, except that the modifiers' presses reach the
// window in time for one frame's end and the rest for the next. The frame
// after that reads the key from the ring and must find every modifier of the
// chord down in the key-state table; two frames on, all are up.
TEST_F(SdlBackendTest, AnInstantChordKeepsItsModifiersDownForTheFrameThatReadsItsKey)
{
    using namespace platform::hostkey;
    struct Chord {
        const char* name;
        std::vector<int> modifiers;
        int key;
        std::vector<int> ring;     // what the handler queued
        std::vector<int> heldCodes; // the modifiers' key codes
    };
    const Chord chords[] = {
        {"Alt+letter", {LeftAlt}, A + 17, {0xF0, 0x05, 'r'}, {0x38}},
        {"Alt+F-key", {LeftAlt}, F1 + 4, {0xF0, 0x05, 0x00, 0x3F}, {0x38}},
        {"Alt+digit", {LeftAlt}, Digit1 + 2, {0xF0, 0x05, '3'}, {0x38}},
        {"right Alt+letter", {RightAlt}, A, {0xF0, 0x06, 'a'}, {0x5C}},
        {"both Ctrl+digit", {LeftCtrl, RightCtrl}, Digit0, {0xF0, 0x01, 0xF0, 0x02, '0'}, {0x1D, 0x5A}},
    };
    Keyboard& keyboard = Keyboard::Instance();
    keyboard.Install();
    platform::Machine& m = TheMachine();
    for (const Chord& c : chords) {
        SCOPED_TRACE(c.name);
        for (const int key : c.modifiers)
            sdl->InjectKey(key, true);
        m.FrameDone();
        sdl->InjectKey(c.key, true);
        for (const int key : c.modifiers)
            sdl->InjectKey(key, false);
        sdl->InjectKey(c.key, false);
        m.FrameDone();
        std::vector<int> ring;
        while (KeysWaiting() > 0)
            ring.push_back(TakeKey());
        EXPECT_EQ(ring, c.ring);
        for (const int code : c.heldCodes)
            EXPECT_EQ(KeyStateTable()[code] & 1, 1) << "modifier " << code << " down while its key is read";
        m.FrameDone();
        m.FrameDone();
        for (const int code : c.heldCodes)
            EXPECT_EQ(KeyStateTable()[code] & 1, 0) << "modifier " << code;
        EXPECT_EQ(m.Keyboard().Pending(), 0);
        EXPECT_EQ(KeysWaiting(), 0) << "the chord was queued once";
    }
    keyboard.Remove();
}

TEST_F(SdlBackendTest, WithoutHandlerKeysReachTheConsoleAsCodePage437)
{
    using namespace platform::hostkey;
    // A German layout types an umlaut on the semicolon key: the key's own
    // scan code goes to the controller, the character to the console.
    sdl->InjectKey(Semicolon, true);
    sdl->InjectText("\xc3\xb6");
    sdl->InjectKey(Semicolon, false);
    sdl->InjectKey(F1, true);
    sdl->InjectKey(F1, false);
    sdl->InjectKey(Return, true);
    sdl->InjectKey(LeftCtrl, true);
    sdl->InjectKey(A + 2, true); // Ctrl C
    sdl->InjectText("c");          // not typed while Ctrl is held
    sdl->InjectKey(LeftCtrl, false);
    Pump();
    // The BIOS routine took the scan codes off the controller without
    // translating them again (the releases a hand's shortest press after
    // their keys went down).
    TheMachine().Delay(4 * platform::Machine::MinimumPress);
    EXPECT_EQ(TheMachine().Keyboard().Pending(), 0);
    EXPECT_EQ(ConsoleBytes(), (std::vector<int>{0x94, 0x00, 0x3B, 0x0D, 0x03}));
    // Keyboard::GetKey falls back to the console.
    sdl->InjectText("\xc3\x9f");
    EXPECT_EQ(Keyboard::Instance().GetKey(), 0xE1);
}

TEST_F(SdlBackendTest, WaitForEscapeSeesThePortWithoutHandler)
{
    sdl->InjectKey(platform::hostkey::Escape, true);
    Keyboard::Instance().WaitForEscape(); // returns: port 60h read 01h
    EXPECT_EQ(ConsoleBytes(), (std::vector<int>{0x1B}));
}

// The mouse driver's handler calls: conditions, buttons, position.
struct PointerCall {
    std::uint16_t conditions, buttons, x, y;
};
std::vector<PointerCall> pointerCalls;
void RecordPointer(platform::DpmiRegisters& regs)
{
    pointerCalls.push_back(PointerCall{regs.AX(), regs.BX(), regs.CX(), regs.DX()});
}

TEST_F(SdlBackendTest, PointerBecomesScreenPixelsAndButtons)
{
    // The mouse driver after its reset spans the 640 x 480 screen, one unit
    // per pixel; every condition goes to the handler.
    pointerCalls.clear();
    platform::DpmiRegisters regs;
    regs.SetAX(0x0000);
    TheMachine().Interrupt(0x33, regs);
    regs = platform::DpmiRegisters{};
    regs.SetAX(0x000C);
    regs.SetCX(0x7F);
    regs.routine = RecordPointer;
    TheMachine().Interrupt(0x33, regs);

    platform::HostMouse& pointer = TheMachine().Pointer();
    sdl->InjectMouseMotion(320, 200);
    sdl->InjectMouseButton(1, true, 321, 201);
    sdl->InjectMouseButton(3, true, 321, 201);
    sdl->InjectMouseButton(1, false, 321, 201);
    Pump();
    EXPECT_TRUE(pointer.Present());
    // The left button, pressed at this pump, comes up a hand's shortest
    // press later.
    ASSERT_EQ(pointerCalls.size(), 3u);
    TheMachine().Delay(platform::Machine::MinimumPress);
    ASSERT_EQ(pointerCalls.size(), 4u);
    EXPECT_EQ(pointerCalls[0].conditions, 0x01); // moved
    EXPECT_EQ(pointerCalls[0].x, 320);
    EXPECT_EQ(pointerCalls[0].y, 200);
    EXPECT_EQ(pointerCalls[0].buttons, 0);
    EXPECT_EQ(pointerCalls[1].conditions, 0x01 | 0x02); // moved, left pressed
    EXPECT_EQ(pointerCalls[1].x, 321);
    EXPECT_EQ(pointerCalls[1].buttons, platform::HostMouse::LeftButton);
    EXPECT_EQ(pointerCalls[2].conditions, 0x08); // right pressed
    EXPECT_EQ(pointerCalls[2].buttons, platform::HostMouse::LeftButton | platform::HostMouse::RightButton);
    EXPECT_EQ(pointerCalls[3].conditions, 0x04); // left released
    EXPECT_EQ(pointerCalls[3].buttons, platform::HostMouse::RightButton);
    // Off the picture: clamped to its edge.
    sdl->InjectMouseMotion(5000, -20);
    Pump();
    EXPECT_EQ(pointer.X(), 639);
    EXPECT_EQ(pointer.Y(), 0);
    ASSERT_EQ(pointerCalls.size(), 5u);
    EXPECT_EQ(pointerCalls[4].x, 639);
    EXPECT_EQ(pointerCalls[4].y, 0);
}

// One poll of the game port as the system's code polls it: a write starts
// the one-shots, then each read that shows an axis bit counts for that axis;
// a last read gives the button bits (4-7, 0 while held).
struct PortPoll {
    int x = 0;
    int y = 0;
    std::uint8_t buttons = 0;
    std::uint8_t idle = 0; // the port read before the write
};
PortPoll PollGamePort(const std::function<void()>& afterWrite = {})
{
    platform::Machine& m = TheMachine();
    PortPoll p;
    p.idle = m.In8(platform::GamePort::Port);
    m.Out8(platform::GamePort::Port, 0);
    if (afterWrite)
        afterWrite();
    for (int n = 0; n < 100000; ++n) {
        const std::uint8_t bits = m.In8(platform::GamePort::Port);
        p.x += bits & 1;
        p.y += (bits >> 1) & 1;
        if ((bits & 3) == 0)
            break;
    }
    p.buttons = m.In8(platform::GamePort::Port) & 0xF0;
    return p;
}

// A stick plugged in while the program runs (SDL's virtual joystick, through
// SDL's own device events): its axes become the port's one-shot counts over
// the stick's whole travel, its first four buttons the port's button bits;
// unplugged, the port reads as without a stick, and plugged in again it is
// back.
TEST_F(SdlBackendTest, AStickPluggedInFeedsTheGamePortUntilItIsUnplugged)
{
    platform::Machine& m = TheMachine();
    Pump();
    EXPECT_FALSE(m.Joystick().State().connected);
    EXPECT_EQ(PollGamePort().idle, 0xFF);
    const int stick = PlugStick();
    ASSERT_GE(stick, 0) << "SDL offers no virtual joystick";
    ASSERT_TRUE(m.Joystick().State().connected);

    // The counts run from 10 (full left, up) to 410 (full right, down) over
    // the 65535 steps of SDL's axis: the centre 0 lies 32768 steps up, at
    // 10 + 32768 x 400 / 65535 = 210.0; a half push (16384 steps from the
    // centre) at 10 + 49152 x 400 / 65535 = 310.0 or 10 + 16384 x 400 /
    // 65535 = 110.0.
    struct Case {
        int x, y, xCount, yCount;
    };
    for (const Case& c : {Case{0, 0, 210, 210}, Case{-32768, 32767, 10, 410}, Case{32767, -32768, 410, 10},
                          Case{16384, -16384, 310, 110}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        sdl->MoveVirtualJoystick(stick, 0, c.x);
        sdl->MoveVirtualJoystick(stick, 1, c.y);
        Pump();
        EXPECT_EQ(m.Joystick().State().xCount, c.xCount);
        EXPECT_EQ(m.Joystick().State().yCount, c.yCount);
        const PortPoll p = PollGamePort();
        EXPECT_EQ(p.x, c.xCount);
        EXPECT_EQ(p.y, c.yCount);
        EXPECT_EQ(p.buttons, 0xF0); // none held
    }

    // Buttons 1 and 3 held: bits 4 and 6 read 0.
    sdl->PressVirtualJoystickButton(stick, 0, true);
    sdl->PressVirtualJoystickButton(stick, 2, true);
    Pump();
    EXPECT_EQ(m.Joystick().State().buttons, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(PollGamePort().buttons, 0xA0);
    sdl->PressVirtualJoystickButton(stick, 0, false);
    sdl->PressVirtualJoystickButton(stick, 3, true);
    Pump();
    EXPECT_EQ(PollGamePort().buttons, 0x30); // buttons 3 and 4: bits 6 and 7 read 0

    sdl->UnplugVirtualJoystick(stick);
    Pump();
    EXPECT_FALSE(m.Joystick().State().connected);
    const PortPoll unplugged = PollGamePort();
    EXPECT_EQ(unplugged.idle, 0xFF);
    EXPECT_EQ(unplugged.buttons, 0xF0);
    EXPECT_EQ(unplugged.x, 100000); // the one-shots never run out

    // Plugged in again: a new device, at its centre with no button held.
    ASSERT_GE(PlugStick(), 0);
    ASSERT_TRUE(m.Joystick().State().connected);
    EXPECT_EQ(PollGamePort().x, 210);
    EXPECT_EQ(PollGamePort().buttons, 0xF0);
}

// Two sticks on the host: the port follows the first one plugged in; the
// second, plugged in meanwhile, is left alone until the first is unplugged,
// and then takes over (the port never reads as without a stick while one is
// plugged in).
TEST_F(SdlBackendTest, WhenTheStickInUseIsUnpluggedAnotherStillPluggedInTakesOver)
{
    platform::Machine& m = TheMachine();
    const int first = PlugStick(32767);
    ASSERT_GE(first, 0) << "SDL offers no virtual joystick";
    const int second = PlugStick(-32768);
    ASSERT_GE(second, 0);
    sdl->PressVirtualJoystickButton(second, 1, true);
    Pump();
    EXPECT_EQ(PollGamePort().x, 410);
    EXPECT_EQ(PollGamePort().buttons, 0xF0);

    sdl->UnplugVirtualJoystick(first);
    Pump();
    ASSERT_TRUE(m.Joystick().State().connected);
    EXPECT_EQ(PollGamePort().x, 10);
    EXPECT_EQ(PollGamePort().buttons, 0xD0); // button 2

    sdl->UnplugVirtualJoystick(second);
    Pump();
    EXPECT_FALSE(m.Joystick().State().connected);
    EXPECT_EQ(PollGamePort().idle, 0xFF);
}

// A poll of the game port times its one-shots, which run out after 2 ms of
// host time, with interrupts disabled (at interrupt time, or between CLI and
// STI). Taking and drawing the window's picture costs milliseconds (here a
// scanout that takes 5 ms); it waits for the first poll point with
// interrupts enabled, so that it cannot cut the measure short: a stick
// pushed full right reads 410 reads of the X bit, not fewer.
TEST_F(SdlBackendTest, APollOfTheGamePortWithInterruptsDisabledIsNotCutShortByThePicture)
{
    platform::Machine& m = TheMachine();
    // The stick is pushed before the window opens (SDL passes its moves to
    // a window only while it has the focus, which the dummy driver's never
    // gets).
    ASSERT_GE(PlugStick(32767), 0) << "SDL offers no virtual joystick";
    ASSERT_EQ(m.Joystick().State().xCount, 410);
    int scanouts = 0;
    CountScanouts(scanouts, std::chrono::milliseconds(5));
    Pump();
    ASSERT_TRUE(sdl->HasWindow());

    // The picture changes while the port is polled with interrupts
    // disabled, a refresh after the last picture.
    m.Delay(40000);
    const int before = scanouts;
    m.Cli();
    const PortPoll poll = PollGamePort([&] { m.NotePictureChange(); });
    EXPECT_EQ(scanouts, before);
    m.Sti();
    EXPECT_EQ(poll.x, 410);
    EXPECT_EQ(poll.y, 210);
    // With interrupts enabled again the picture is shown.
    Pump();
    EXPECT_EQ(scanouts, before + 1);
    m.SetScanout(nullptr);
}

TEST_F(SdlBackendTest, ClosingTheWindowRunsTheExitHooks)
{
    int hooks = 0;
    platform::ProgramExit::AddHook([&] { ++hooks; });
    sdl->InjectQuit();
    const auto outcome = testsupport::RunCapturingExit([&] { Pump(); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(hooks, 1);
}

// A program that ends on a fatal message while its window is open: once the
// hooks have run, the window shows the message on the text screen and holds
// it until the user presses a key, a mouse button or the close box (put into
// SDL's queue only when the hold has lasted a while); then the program ends
// with its own code. The close box pressed while the hooks still run spares
// the hold and ends nothing more. Without a window to show it in, nothing
// waits.
TEST_F(SdlBackendTest, AFatalMessageStaysInTheWindowUntilAKeyAClickOrTheCloseBox)
{
    enum class Dismiss { Key, Click, Close, CloseWhileEnding };
    struct Case {
        const char* name;
        Dismiss how;
        int code;
    };
    const Case cases[] = {{"key", Dismiss::Key, 0},
                          {"click", Dismiss::Click, 5},
                          {"close box", Dismiss::Close, 3},
                          {"close box while the hooks run", Dismiss::CloseWhileEnding, 4}};
    platform::Machine& m = TheMachine();
    // Looks at the window every 20 ms while the program ends.
    struct Watcher : platform::InterruptSource {
        std::function<void()> look;
        std::uint64_t due = 0;
        std::uint64_t NextDue() override { return due; }
        void Deliver() override { look(); }
    };
    // A fatal road that must hold nothing: should it hold all the same, the
    // close box ends the hold (the test does not wait for ever).
    const auto endsAtOnce = [&](int code) {
        Watcher guard;
        bool held = false;
        guard.due = m.Now() + 20000;
        guard.look = [&] {
            guard.due = m.Now() + 20000;
            if (sdl->PictureHeld()) {
                held = true;
                sdl->InjectQuit();
            }
        };
        m.AddSource(&guard, platform::Machine::IrqTimer);
        const auto outcome = testsupport::RunCapturingExit([code] {
            platform::ProgramExit::RestoreTextMode();
            platform::Console::Print("FILE OPEN ERROR: x ERRNO: 2\n");
            platform::ProgramExit::Exit(code);
        });
        m.RemoveSource(&guard);
        EXPECT_FALSE(held);
        EXPECT_EQ(outcome.code, code);
    };
    // A program that showed no picture: SDL's dummy video shows nothing, so
    // no window opens for the message and nothing waits, even where the test
    // would answer for the user.
    sdl->HoldMessagesOnDummyVideo(true);
    endsAtOnce(6);
    EXPECT_FALSE(sdl->HasWindow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DpmiRegisters regs;
        regs.SetAX(0x0013);
        m.Interrupt(0x10, regs);
        m.RunFor(20000);
        Pump();
        ASSERT_TRUE(sdl->HasWindow());
        if (c.how == Dismiss::Key) {
            // The dummy driver's window is never seen: nothing is held in
            // it, unless the test answers for the user.
            sdl->HoldMessagesOnDummyVideo(false);
            endsAtOnce(8);
            m.Interrupt(0x10, regs);
            m.RunFor(20000);
            Pump();
        }
        sdl->HoldMessagesOnDummyVideo(true);

        // The fifth look while the message is held takes the window's
        // picture and dismisses it.
        Watcher watcher;
        int heldLooks = 0;
        std::vector<std::uint32_t> shown;
        int w = 0;
        int h = 0;
        bool captured = false;
        watcher.due = m.Now() + 20000;
        watcher.look = [&] {
            watcher.due = m.Now() + 20000;
            if (!sdl->PictureHeld() || ++heldLooks < 5)
                return;
            watcher.due = platform::InterruptSource::NoEvent;
            captured = sdl->CaptureWindow(shown, w, h);
            if (c.how == Dismiss::Key)
                sdl->InjectKey(platform::hostkey::Space, true);
            else if (c.how == Dismiss::Click)
                sdl->InjectMouseButton(1, true, w / 2, h / 2);
            else
                sdl->InjectQuit();
        };
        m.AddSource(&watcher, platform::Machine::IrqTimer);

        int hooks = 0;
        platform::ProgramExit::AddHook([&] {
            ++hooks;
            if (c.how == Dismiss::CloseWhileEnding) {
                sdl->InjectQuit();
                Pump();
            }
        });
        const auto outcome = testsupport::RunCapturingExit([&] {
            platform::ProgramExit::RestoreTextMode();
            platform::Console::Print("FILE OPEN ERROR: %s ERRNO: %d\n", "gfx\\fnt\\dplarge.fnt", 22);
            platform::ProgramExit::Exit(c.code);
        });
        m.RemoveSource(&watcher);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(hooks, 1);
        EXPECT_FALSE(sdl->PictureHeld());
        if (c.how == Dismiss::CloseWhileEnding) {
            EXPECT_EQ(heldLooks, 0);
            break; // the window is as good as closed: the last case
        }
        EXPECT_EQ(heldLooks, 5);
        ASSERT_TRUE(captured);
        // The window showed the text screen: light grey text on black, in
        // the top rows of the picture (one line of text), the rest black.
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        int grey = 0;
        int other = 0;
        int greyBelow = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = shown[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x];
                grey += p == 0x00AAAAAAu ? 1 : 0;
                other += p != 0x00AAAAAAu && p != 0 ? 1 : 0;
                greyBelow += p != 0 && y >= h / 25 ? 1 : 0;
            }
        EXPECT_GT(grey, 100);
        EXPECT_EQ(other, 0);
        EXPECT_EQ(greyBelow, 0);
    }
}

// A failure of the window system, as Xlib's handlers report it (the dummy
// driver has no Xlib): the program ends through the exit hooks with 129, at
// once for a lost connection and at the next poll point for a protocol error;
// from then on the backend leaves the window alone while the hooks still
// wait, and no second end begins.
TEST_F(SdlBackendTest, WindowSystemFailureEndsTheProgramThroughTheExitHooks)
{
    struct Case {
        bool connectionLost;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.connectionLost ? "connection lost" : "protocol error");
        platform::X11ErrorGuard::Reset();
        platform::Machine& m = TheMachine();
        ShowStillPicture();
        ASSERT_TRUE(sdl->HasWindow());
        const int frames = sdl->FramesShown();
        // The hook waits, as an engine's stop may: the window is not drawn.
        int hooks = 0;
        int framesInHook = -1;
        platform::ProgramExit::AddHook([&] {
            ++hooks;
            m.NotePictureChange();
            m.NoteVerticalRetrace();
            m.Delay(30000);
            framesInHook = sdl->FramesShown();
        });

        const auto failure = testsupport::RunCapturingExit([&] { platform::X11ErrorGuard::Fail(c.connectionLost); });
        EXPECT_EQ(failure.exited, c.connectionLost);
        if (!c.connectionLost) {
            EXPECT_EQ(hooks, 0);
            m.NotePictureChange();
            const auto poll = testsupport::RunCapturingExit([&] { Pump(); });
            EXPECT_TRUE(poll.exited);
            EXPECT_EQ(poll.code, 129);
        } else {
            EXPECT_EQ(failure.code, 129);
        }
        EXPECT_EQ(hooks, 1);
        EXPECT_EQ(framesInHook, frames);

        // The end under way: waits and poll points neither draw nor end again.
        const auto after = testsupport::RunCapturingExit([&] {
            m.NotePictureChange();
            m.NoteVerticalRetrace();
            m.Delay(30000);
            Pump();
        });
        EXPECT_FALSE(after.exited);
        EXPECT_EQ(sdl->FramesShown(), frames);
        std::vector<std::uint32_t> shown;
        int w = 0;
        int h = 0;
        EXPECT_FALSE(sdl->CaptureWindow(shown, w, h));
        m.SetScanout(nullptr);
        // The failure was only told, the connection is sound: without it
        // the backend's end closes the window and SDL's video as after any
        // run, instead of leaving them to the tests that follow.
        platform::X11ErrorGuard::Reset();
    }
}

// A failure of the window system (the window destroyed by another client,
// as the guard takes its DestroyNotify) that meets a stop asked for before
// the program could act on it: the stop keeps its code. An end under way
// goes on with its code and all its hooks, the backend leaving the window
// alone; a caught signal that came with the failure ends the program with
// the signal's code. (A fatal message held in the window ends with 129:
// DesktopExitPathsTest, on a display.)
TEST_F(SdlBackendTest, AFailureThatMeetsAStopKeepsTheStopsCode)
{
    platform::Machine& m = TheMachine();
    ShowStillPicture();
    ASSERT_TRUE(sdl->HasWindow());
    const int frames = sdl->FramesShown();
    for (const bool signal : {false, true}) {
        SCOPED_TRACE(signal ? "a caught SIGTERM" : "an end under way");
        platform::X11ErrorGuard::Reset();
        int hooks = 0;
        platform::ProgramExit::AddHook([&] { ++hooks; });
        if (!signal) {
            // The hook that runs first meets the failure, and waits on.
            platform::ProgramExit::AddHook([&] {
                ++hooks;
                platform::X11ErrorGuard::Fail(false);
                m.NotePictureChange();
                Pump();
                m.Delay(30000);
            });
        }
        const auto outcome = testsupport::RunCapturingExit([&] {
            if (!signal) {
                platform::ProgramExit::Exit(143);
            } else {
                // The signal arrives after the machine's poll point looked
                // for one, as the backend takes the failure.
                platform::ProgramExit::CatchSignals();
                std::raise(SIGTERM);
                platform::X11ErrorGuard::Fail(false);
                sdl->PumpNow();
                sdl->PumpInput(m);
            }
        });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, 143);
        EXPECT_EQ(hooks, signal ? 1 : 2);
        EXPECT_EQ(sdl->FramesShown(), frames);
        platform::ProgramExit::Reset();
    }
    m.SetScanout(nullptr);
    // The failure was only told, the connection is sound (see above).
    platform::X11ErrorGuard::Reset();
}

TEST_F(SdlBackendTest, MixerRunsInTheAudioCallback)
{
    platform::Machine& m = TheMachine();
    platform::VoiceMixer& mixer = m.Kit().Mixer();
    ASSERT_TRUE(m.GetBackend().OpenAudio(22050, mixer));
    EXPECT_TRUE(m.GetBackend().AudioOpen());
    EXPECT_GT(m.GetBackend().OutputRate(), 0);
    static std::int8_t data[4096];
    for (int i = 0; i < 4096; ++i)
        data[i] = static_cast<std::int8_t>((i % 64) - 32);
    int voice = -1;
    {
        platform::AudioLock lock(m.GetBackend());
        voice = mixer.Allocate();
        ASSERT_GE(voice, 0);
        mixer.Init(voice);
        mixer.SetData(voice, data, sizeof data);
        mixer.SetLoopCount(voice, 0);
        mixer.Start(voice);
    }
    // The audio thread pulls frames on its own; wait (boundedly) until the
    // voice's position has moved.
    std::uint32_t position = 0;
    for (int i = 0; i < 500 && position == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        platform::AudioLock lock(m.GetBackend());
        position = mixer.Position(voice);
    }
    EXPECT_GT(position, 0u);
    m.GetBackend().CloseAudio();
    EXPECT_FALSE(m.GetBackend().AudioOpen());
}

// Sound through SDL's disk driver, which writes the device's output into a
// file: the kit's driver opens the device at 22050 Hz, and a sample played
// through the kit ends up in the file as it is mixed, 16-bit stereo frames
// of 4 bytes, silence around it. The sample: a square wave at 11025 Hz of 4
// bytes at +100 and 4 at -100, 551 periods. At full volume, centred, a byte
// of 100 comes out as 25400 on both channels (as the headless mixer gives it),
// and each byte fills two frames at the doubled rate: runs of 8 frames at
// +25400 and -25400, 4408 bytes x 2 = 8816 frames in all.
TEST_F(SdlBackendTest, ASamplePlayedThroughTheKitReachesTheAudioDevice)
{
    const std::filesystem::path output = Scratch().Path() / "out.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    testsupport::ScratchDirectory::WriteText("DIG.INI", "DRIVER=SB.DIG\n");
    AilDigitalDriver* driver = nullptr;
    const int installed = AIL_install_DIG_INI(&driver);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_EQ(installed, ail::InstallOk);
    EXPECT_EQ(TheMachine().GetBackend().OutputRate(), 22050);

    constexpr int Periods = 551;
    static std::int8_t data[Periods * 8];
    for (int i = 0; i < Periods * 8; ++i)
        data[i] = (i % 8) < 4 ? 100 : -100;
    // Some silence first: the device runs before any voice plays.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    AilSample* voice = AIL_allocate_sample_handle(driver);
    ASSERT_NE(voice, nullptr);
    AIL_init_sample(voice);
    AIL_set_sample_type(voice, ail::Format8BitMono, ail::FlagSigned);
    AIL_set_sample_address(voice, data, sizeof data);
    AIL_set_sample_playback_rate(voice, 11025);
    AIL_start_sample(voice);
    // 0.4 s of sound; the device pulls it in real time.
    for (int i = 0; i < 300 && AIL_sample_status(voice) != ail::SampleDone; ++i)
        TheMachine().Delay(10000);
    EXPECT_EQ(AIL_sample_status(voice), ail::SampleDone);
    TheMachine().Delay(50000); // silence after it
    AIL_uninstall_DIG_driver(driver); // closes the device and its file

    const std::vector<std::uint8_t> bytes = testsupport::ScratchDirectory::ReadBytes(output);
    ASSERT_EQ(bytes.size() % 4, 0u);
    std::vector<int> left, right;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        left.push_back(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8));
        right.push_back(static_cast<std::int16_t>(bytes[i + 2] | bytes[i + 3] << 8));
    }
    EXPECT_EQ(left, right);
    const auto first = std::find_if(left.begin(), left.end(), [](int v) { return v != 0; });
    ASSERT_NE(first, left.end()) << "the file holds only silence";
    EXPECT_GT(first - left.begin(), 0) << "no silence before the sample";
    const std::size_t start = static_cast<std::size_t>(first - left.begin());
    ASSERT_GT(left.size(), start + Periods * 16);
    int wrong = 0;
    for (std::size_t f = 0; f < Periods * 16; ++f)
        wrong += left[start + f] != ((f % 16) < 8 ? 25400 : -25400) ? 1 : 0;
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(std::all_of(left.begin() + static_cast<std::ptrdiff_t>(start + Periods * 16), left.end(),
                            [](int v) { return v == 0; }))
        << "the sample played once, silence after it";
}

TEST_F(SdlBackendTest, WindowShowsTheScanoutWhenThePictureChanges)
{
    platform::Machine& m = TheMachine();
    int scanouts = 0;
    CountScanouts(scanouts);
    Pump();
    ASSERT_TRUE(sdl->HasWindow());
    EXPECT_EQ(scanouts, 1);
    EXPECT_EQ(sdl->FramesShown(), 1);
    EXPECT_EQ(m.Pointer().ScreenWidth(), 320);
    // Nothing changed: no new scanout however long it waits.
    m.Delay(40000);
    EXPECT_EQ(scanouts, 1);
    // A change is shown at the next poll point once a refresh of the display
    // passed since the last picture.
    const std::uint64_t start = m.Now();
    m.NotePictureChange();
    Pump();
    EXPECT_EQ(scanouts, 2);
    // A loop that changes the picture at every wait gets it shown, at most
    // once per refresh of the display (the first just now).
    const int before = sdl->FramesShown();
    const std::uint64_t end = m.Now() + 100000;
    while (m.Now() < end) {
        m.NotePictureChange();
        m.Wait("presenting");
    }
    const int shown = sdl->FramesShown() - before;
    EXPECT_GE(shown, 1);
    EXPECT_LE(static_cast<std::uint64_t>(shown), (m.Now() - start) / sdl->Pacing().Interval());
    m.SetScanout(nullptr);
}

// A picture taken again that is the one the window shows, pixel for pixel,
// is not drawn again; the first pixel that differs is.
TEST_F(SdlBackendTest, TheSamePictureTakenAgainIsNotDrawnAgain)
{
    platform::Machine& m = TheMachine();
    int scanouts = 0;
    std::uint32_t corner = 0x00102030u;
    m.SetScanout([&](std::vector<std::uint32_t>& pixels, int& width, int& height) {
        ++scanouts;
        width = 320;
        height = 200;
        pixels.assign(320 * 200, 0x00102030u);
        pixels.back() = corner; // the last pixel taken
        return true;
    });
    Pump();
    ASSERT_TRUE(sdl->HasWindow());
    Pump(); // the window's own events of its making (an exposure draws again)
    const int before = sdl->FramesShown();
    for (int i = 0; i < 3; ++i) {
        m.NotePictureChange();
        platform::FrameDone();
    }
    EXPECT_EQ(scanouts, 4);
    EXPECT_EQ(sdl->FramesShown(), before);
    corner = 0x00102031u;
    m.NotePictureChange();
    platform::FrameDone();
    EXPECT_EQ(sdl->FramesShown(), before + 1);
    std::vector<std::uint32_t> shown;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(sdl->CaptureWindow(shown, w, h));
    EXPECT_EQ(shown.back(), 0x00102031u);
    m.SetScanout(nullptr);
}

// The window keeps the pace of its display: the dummy display's (60 Hz);
// before any window the backend's is an unknown display's (60 Hz without
// vsync). A frame loop ends each frame at the display's next refresh at the
// earliest, through the machine's wait, and the frame's picture is shown as
// it ends.
TEST_F(SdlBackendTest, FramesKeepThePaceOfTheWindowsDisplay)
{
    platform::Machine& m = TheMachine();
    EXPECT_EQ(sdl->Pacing().Interval(), platform::PresentPacing(0, false).Interval());
    // Each frame's picture is a new one.
    std::uint32_t colour = 0x00204060u;
    m.SetScanout([&](std::vector<std::uint32_t>& pixels, int& width, int& height) {
        width = 320;
        height = 200;
        pixels.assign(320 * 200, ++colour);
        return true;
    });
    Pump();
    ASSERT_TRUE(sdl->HasWindow());
    const platform::PresentPacing pacing = sdl->Pacing();
    EXPECT_EQ(pacing.RefreshRate(), 60);
    Pump(); // the window's own events of its making (an exposure draws again)

    const std::uint64_t start = m.Now();
    platform::FrameDone(); // the pace starts here
    const int before = sdl->FramesShown();
    constexpr int Frames = 6;
    for (int i = 0; i < Frames; ++i) {
        m.NotePictureChange();
        platform::FrameDone();
        EXPECT_EQ(sdl->FramesShown() - before, i + 1) << "frame " << i;
    }
    // The frames after the first end on the grid of refreshes after its end
    // (the first of them may catch up a late first frame): six more frames
    // take more than five intervals, whatever the host's sleeps did.
    EXPECT_GT(m.Now() - start, (Frames - 1) * pacing.Interval());
    m.SetScanout(nullptr);
}

TEST_F(SdlBackendTest, WindowHoldsTheLetterboxedPictureNearestNeighbour)
{
    platform::Machine& m = TheMachine();
    // A 4 x 2 picture of distinct colours in a window of the picture's size
    // times the largest factor that fits the dummy display.
    const std::uint32_t colours[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                      0x808080, 0x123456, 0xABCDEF, 0x00FFFF};
    m.SetScanout([&](std::vector<std::uint32_t>& pixels, int& width, int& height) {
        width = 4;
        height = 2;
        pixels.assign(colours, colours + 8);
        return true;
    });
    Pump();
    ASSERT_TRUE(sdl->HasWindow());
    std::vector<std::uint32_t> shown;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(sdl->CaptureWindow(shown, w, h));
    ASSERT_GT(w, 0);
    const platform::HostViewport v = platform::Letterbox(w, h, 4, 2);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int px = 0;
            int py = 0;
            const bool inside = x >= v.x && x < v.x + v.width && y >= v.y && y < v.y + v.height;
            platform::WindowToPicture(v, 4, 2, x, y, px, py);
            const std::uint32_t want = inside ? colours[py * 4 + px] : 0;
            ASSERT_EQ(shown[static_cast<std::size_t>(y) * w + x], want) << x << "," << y;
        }
    }
    m.SetScanout(nullptr);
}

// The dummy driver's renderer draws on the processor: the backend draws the
// window itself. Smoothed scaling stays with the renderer, which shows the
// picture and its changes all the same (a picture of one colour keeps its
// colour however it is filtered).
TEST_F(SdlBackendTest, SmoothedScalingKeepsTheRendererOtherwiseTheWindowIsDrawnDirectly)
{
    for (const bool linear : {false, true}) {
        SCOPED_TRACE(linear ? "linear" : "nearest");
        if (linear) {
            // A backend (and window) of its own for the second case.
            auto backend = platform::SdlBackend::Create();
            ASSERT_NE(backend, nullptr);
            sdl = backend.get();
            TheMachine().Reset(std::move(backend));
            ::setenv("GAME_SCALE", "linear", 1);
        }
        platform::Machine& m = TheMachine();
        std::uint32_t colour = 0x00336699u;
        m.SetScanout([&](std::vector<std::uint32_t>& pixels, int& width, int& height) {
            width = 320;
            height = 200;
            pixels.assign(320 * 200, colour);
            return true;
        });
        Pump();
        ::unsetenv("GAME_SCALE");
        ASSERT_TRUE(sdl->HasWindow());
        EXPECT_EQ(sdl->DrawsWindowSurface(), !linear);
        std::vector<std::uint32_t> shown;
        int w = 0;
        int h = 0;
        for (const std::uint32_t c : {0x00336699u, 0x00996633u}) {
            colour = c;
            m.NotePictureChange();
            platform::FrameDone();
            ASSERT_TRUE(sdl->CaptureWindow(shown, w, h));
            EXPECT_EQ(w * 200, h * 320);
            EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [&](std::uint32_t p) { return p == c; })) << std::hex << c;
        }
        m.SetScanout(nullptr);
    }
}

TEST_F(SdlBackendTest, WindowOpensWithTheFirstGraphicsModeAndFollowsModeChanges)
{
    platform::Machine& m = TheMachine();
    auto setMode = [&](std::uint16_t ax, std::uint16_t bx) {
        platform::DpmiRegisters regs;
        regs.SetAX(ax);
        regs.SetBX(bx);
        m.Interrupt(0x10, regs);
        m.RunFor(20000); // past a frame of the card's beam
        Pump();
    };
    Pump();
    m.RunFor(20000);
    Pump();
    EXPECT_FALSE(sdl->HasWindow()); // text mode: no window
    setMode(0x0013, 0);              // 320 x 200, 256 colours
    ASSERT_TRUE(sdl->HasWindow());
    std::vector<std::uint32_t> shown;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(sdl->CaptureWindow(shown, w, h));
    EXPECT_EQ(w * 200, h * 320); // a whole multiple of the picture
    int number = -1;
    for (const platform::CardMode& mode : m.Card().Profile().modes)
        if (number < 0 && mode.width == 640 && mode.height == 480 && mode.bitsPerPixel == 16)
            number = mode.number;
    ASSERT_GE(number, 0);
    setMode(0x4F02, static_cast<std::uint16_t>(number | 0x4000));
    ASSERT_TRUE(sdl->CaptureWindow(shown, w, h));
    EXPECT_EQ(w * 480, h * 640); // resized to the new mode
    setMode(0x0003, 0);              // back to text: the window stays, black
    ASSERT_TRUE(sdl->CaptureWindow(shown, w, h));
    EXPECT_TRUE(sdl->HasWindow());
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](std::uint32_t p) { return p == 0; }));
}

// desktop's own switches: its 640 x 480 high-colour mode and the films'
// 640 x 480 256-colour mode, back and forth. The picture keeps its size, so
// the window stays the one window, at the size the user gave it (its
// picture letterboxed in it as before), never fitted anew.
TEST_F(SdlBackendTest, ModeSwitchesOfOneSizeKeepTheWindowAndTheSizeTheUserGaveIt)
{
    platform::Machine& m = TheMachine();
    auto modeNumber = [&](int bits) -> int {
        for (const platform::CardMode& mode : m.Card().Profile().modes)
            if (mode.width == 640 && mode.height == 480 && mode.bitsPerPixel == bits)
                return mode.number;
        return -1;
    };
    const int desktopMode = modeNumber(16);
    const int filmMode = modeNumber(8);
    ASSERT_GE(desktopMode, 0);
    ASSERT_GE(filmMode, 0);
    auto setMode = [&](int number) {
        platform::DpmiRegisters regs;
        regs.SetAX(0x4F02);
        regs.SetBX(static_cast<std::uint16_t>(number | 0x4000));
        m.Interrupt(0x10, regs);
        m.RunFor(20000); // past a frame of the card's beam
        Pump();
    };
    setMode(desktopMode);
    const std::uint32_t window = sdl->WindowId();
    ASSERT_NE(window, 0u);
    // The user drags the window to a size of another shape.
    sdl->InjectWindowSize(1000, 700);
    m.RunFor(20000);
    Pump();
    std::vector<std::uint32_t> shown;
    int w = 0;
    int h = 0;
    for (int number : {filmMode, desktopMode, filmMode, desktopMode}) {
        SCOPED_TRACE(number);
        setMode(number);
        EXPECT_EQ(sdl->WindowId(), window);
        ASSERT_TRUE(sdl->CaptureWindow(shown, w, h));
        EXPECT_EQ(w, 1000);
        EXPECT_EQ(h, 700);
    }
}

#endif

} // namespace
