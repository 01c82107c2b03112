#include "base/devices/Keyboard.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/input/DosConsole.h"
#include "platform/input/HostKeys.h"
#include "platform/input/KeyScript.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/KeyboardController.h"
#include "platform/machine/Machine.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"

#include <algorithm>
#include <string>
#include <vector>

using testsupport::Headless;
using testsupport::TheMachine;

namespace {

using Bytes = std::vector<int>;

class KeyboardTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        keyboard = &Keyboard::Instance();
    }

    // Scan code bytes from the keyboard now, delivered at the next poll point.
    static void Type(const std::vector<std::uint8_t>& bytes)
    {
        Headless().ScriptKeyBytes(TheMachine().Now(), bytes);
        TheMachine().Poll();
    }

    static Bytes Drain()
    {
        Bytes out;
        while (KeysWaiting() > 0)
            out.push_back(TakeKey());
        return out;
    }

    static std::vector<int> KeysDown()
    {
        std::vector<int> down;
        const std::uint8_t* state = KeyStateTable();
        for (int k = 0; k < 256; ++k)
            if (state[k] & 1)
                down.push_back(k);
        return down;
    }

    Keyboard* keyboard = nullptr;
};

struct ScanCase {
    const char* name;
    int mode;
    std::vector<std::uint8_t> bytes;
    Bytes ring;
    std::vector<int> down; // key codes held afterwards
};

TEST_F(KeyboardTest, ScanCodesGiveRingBytesAndKeyStates)
{
    const ScanCase cases[] = {
        {"F1 press and release", 0, {0x3B, 0xBB}, {0x00, 0x3B}, {}},
        {"F1 held", 0, {0x3B}, {0x00, 0x3B}, {0x3B}},
        {"Up", 0, {0xE0, 0x48}, {0xE0, 0x48}, {0x5E}},
        {"Up released", 0, {0xE0, 0x48, 0xE0, 0xC8}, {0xE0, 0x48}, {}},
        {"letter a", 0, {0x1E, 0x9E}, {'a'}, {}},
        {"Escape, Backspace, Tab, Enter", 0, {0x01, 0x0E, 0x0F, 0x1C}, {0x1B, 0x08, 0x09, 0x0D}, {0x01, 0x0E, 0x0F, 0x1C}},
        {"left Shift", 0, {0x2A}, {0xF0, 0x03}, {0x2A}},
        {"right Shift", 0, {0x36}, {0xF0, 0x04}, {0x36}},
        {"left Ctrl press and release", 0, {0x1D, 0x9D}, {0xF0, 0x01}, {}},
        {"left Ctrl held", 0, {0x1D}, {0xF0, 0x01}, {0x1D}},
        {"right Ctrl held", 0, {0xE0, 0x1D}, {0xF0, 0x02}, {0x5A}},
        {"right Ctrl press and release", 0, {0xE0, 0x1D, 0xE0, 0x9D}, {0xF0, 0x02}, {}},
        {"both Ctrl keys", 0, {0x1D, 0xE0, 0x1D, 0x9D}, {0xF0, 0x01, 0xF0, 0x02}, {0x5A}},
        {"right Alt", 0, {0xE0, 0x38}, {0xF0, 0x06}, {0x5C}},
        {"keypad Enter and slash", 0, {0xE0, 0x1C, 0xE0, 0x35}, {0xE0, 0x0D, 0xE0, 0x2F}, {0x59, 0x5B}},
        {"F11 and prefixed F11 share 57h", 0, {0x57, 0xD7, 0xE0, 0x57}, {0xE0, 0x85, 0xE0, 0x85}, {0x57}},
        {"Delete", 0, {0xE0, 0x53}, {0xE0, 0x53}, {0x66}},
        {"keypad 7 without prefix", 0, {0x47}, {0x00, 0x47}, {0x47}},
        {"keypad minus is a modifier", 0, {0x4A}, {0xF0, 0x0A}, {0x4A}},
        {"shift does not change the base table", 0, {0x2A, 0x1E}, {0xF0, 0x03, 'a'}, {0x1E, 0x2A}},
        // Mended: a prefixed byte outside the extended-key table is dropped
        // (the fake shifts around cursor keys), not turned into Delete.
        {"prefixed fake shift dropped", 0, {0xE0, 0x2A, 0xE0, 0x48}, {0xE0, 0x48}, {0x5E}},
        {"double prefix dropped", 0, {0xE0, 0xE0, 0x1E}, {'a'}, {0x1E}},
        // Mended: codes past the 103 table entries queue nothing.
        {"code past the tables", 0, {0x70}, {}, {0x70}},
        {"unused code 54h", 0, {0x54}, {}, {0x54}},
        {"mode 2 keeps modifiers out of the ring", 2, {0x2A, 0x1E, 0x1D, 0xE0, 0x38}, {'a'}, {0x1D, 0x1E, 0x2A, 0x5C}},
        {"mode 1 shift table", 1, {0x2A, 0x1E, 0x02}, {0xF0, 0x03, 'A', '!'}, {0x02, 0x1E, 0x2A}},
        {"mode 1 shift F1", 1, {0x36, 0x3B}, {0xF0, 0x04, 0x00, 0x54}, {0x36, 0x3B}},
        {"mode 1 control table", 1, {0x1D, 0x2E}, {0xF0, 0x01, 0x03}, {0x1D, 0x2E}},
        {"mode 1 control with right Ctrl", 1, {0xE0, 0x1D, 0x48}, {0xF0, 0x02, 0x00, 0x8D}, {0x48, 0x5A}},
        {"mode 1 alt table", 1, {0x38, 0x2D, 0xE0, 0x53}, {0xF0, 0x05, 0x00, 0x2D, 0xE0, 0xA3}, {0x2D, 0x38, 0x66}},
        {"mode 1 alt wins over control", 1, {0x1D, 0x38, 0x3B}, {0xF0, 0x01, 0xF0, 0x05, 0x00, 0x68}, {0x1D, 0x38, 0x3B}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetKeyboardHandlerData();
        keyboard->Install();
        SetKeyboardMode(c.mode);
        Type(c.bytes);
        EXPECT_EQ(Drain(), c.ring);
        EXPECT_EQ(KeysDown(), c.down);
        keyboard->Remove();
    }
}

// A tap whose press and release the host hands over together (both in one
// frame): the ring gets the key once, and the key-state table shows it down
// to the frame that samples it, then up.
TEST_F(KeyboardTest, ATapWithinOneFrameIsHeldForTheFrameThatSamplesIt)
{
    keyboard->Install();
    platform::Machine& m = TheMachine();
    std::vector<platform::KeyEvent> events;
    std::string error;
    // Frames of 30 ms from 0: Up and n both tapped within the first one.
    ASSERT_TRUE(platform::ParseKeyScript("0.01:up/0 0.02:n/0.005", events, error)) << error;
    Headless().ScriptKeys(events);
    m.FrameDone();
    EXPECT_EQ(KeysDown(), (std::vector<int>{0x5E})) << "Up for the second frame; n waits behind its release";
    EXPECT_EQ(Drain(), (Bytes{0xE0, 0x48}));
    m.FrameDone();
    EXPECT_EQ(KeysDown(), (std::vector<int>{0x31})) << "n is down for the third frame";
    EXPECT_EQ(Drain(), (Bytes{'n'}));
    m.FrameDone();
    EXPECT_TRUE(KeysDown().empty());
    EXPECT_TRUE(Drain().empty()) << "each tap queued once";
}

// A program whose loop waits (no frames) sees a tap for a hand's shortest
// press.
TEST_F(KeyboardTest, ATapInALoopThatWaitsIsHeldForAHandsPress)
{
    keyboard->Install();
    platform::Machine& m = TheMachine();
    Headless().ScriptKeys({{1000, platform::hostkey::LeftAlt, false}, {1000, platform::hostkey::LeftAlt, true}});
    m.Wait("test");
    EXPECT_EQ(KeysDown(), (std::vector<int>{0x38}));
    m.RunFor(platform::Machine::MinimumPress - 1000);
    EXPECT_EQ(KeysDown(), (std::vector<int>{0x38}));
    m.Wait("test");
    EXPECT_TRUE(KeysDown().empty());
    EXPECT_EQ(Drain(), (Bytes{0xF0, 0x05}));
}

// After a frame the program either computes the next one, however long that
// takes (a loaded machine), or has stopped running frames and waits in a
// loop. A tap that comes while a slow frame computes is down for the next
// frame's reading; one that comes in a loop that has waited a quarter of a
// second since the last frame is down for a hand's press.
TEST_F(KeyboardTest, ATapIsHeldForTheNextFrameOfASlowOneAndForAHandsPressOnceFramesStopped)
{
    struct Case {
        const char* name;
        bool waits;            // the time after the frame passes in the machine's wait
        std::vector<bool> down; // n down 80 ms after the tap, then after each of two frames
    };
    const Case cases[] = {
        {"a frame that computes for 0.4 s", false, {true, true, false}},
        // The frame after the wait ends 110 ms after the tap.
        {"a loop that waits after the frames", true, {true, false, false}},
    };
    platform::Machine& m = TheMachine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ResetMachine(); // frames from 0
        ResetKeyboardHandlerData();
        Keyboard& handler = Keyboard::Instance();
        handler.Install();
        m.FrameDone();
        const std::uint64_t tap = m.Now() + 300000;
        Headless().ScriptKeys({{tap, platform::hostkey::A + 13, false}, {tap, platform::hostkey::A + 13, true}});
        const auto pass = [&](std::uint64_t until) {
            while (m.Now() < until) {
                if (c.waits)
                    m.Wait("test");
                else
                    m.Delay(1000); // the frame computes
            }
        };
        pass(tap + 80000);
        std::vector<bool> down = {KeyHeld(0x31)};
        for (int i = 0; i < 2; ++i) {
            // The program's frames go on (after the wait: a key ends it).
            m.FrameDone();
            down.push_back(KeyHeld(0x31));
        }
        EXPECT_EQ(down, c.down);
        EXPECT_EQ(Drain(), (Bytes{'n'}));
        handler.Remove();
    }
}

TEST_F(KeyboardTest, FullRingKeepsKeyStatesButQueuesNothing)
{
    keyboard->Install();
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 255; ++i) {
        bytes.push_back(0x1E);
        bytes.push_back(0x9E);
    }
    Type(bytes);
    EXPECT_EQ(KeysWaiting(), 255);
    EXPECT_EQ(PushKey('x'), -1);

    Type({0x30}); // b
    EXPECT_EQ(KeysWaiting(), 255);
    EXPECT_EQ(KeyStateTable()[0x30] & 1, 1);
    const Bytes ring = Drain();
    ASSERT_EQ(ring.size(), 255u);
    EXPECT_EQ(ring.back(), 'a');
}

TEST_F(KeyboardTest, TwoByteKeyIsQueuedWholeOrNotAtAll)
{
    keyboard->Install();
    for (int i = 0; i < 254; ++i)
        ASSERT_EQ(PushKey('z'), 0);
    // One byte of room: F1 (00h 3Bh) does not fit and leaves no lone 00h.
    Type({0x3B, 0xBB});
    EXPECT_EQ(KeysWaiting(), 254);
    // A one-byte key still fits.
    Type({0x1E, 0x9E});
    EXPECT_EQ(KeysWaiting(), 255);
    DiscardKeys();
    EXPECT_EQ(KeysWaiting(), 0);
    Type({0x3B});
    EXPECT_EQ(Drain(), (Bytes{0x00, 0x3B}));
}

TEST_F(KeyboardTest, ConsoleInputBeforeInstall)
{
    EXPECT_EQ(keyboard->Installed(), 0);
    EXPECT_EQ(keyboard->KeyAvailable(), 0);
    Headless().ScriptConsoleKeys(0, {'x', 0x00, 0x3B});
    EXPECT_EQ(keyboard->KeyAvailable(), 1);
    EXPECT_EQ(keyboard->GetKey(), 'x');
    EXPECT_EQ(keyboard->GetKey(), 0x00);
    EXPECT_EQ(keyboard->GetKey(), 0x3B);
    EXPECT_EQ(keyboard->KeyAvailable(), 0);

    // Key bytes reach the console through the BIOS routine while the
    // handler is not installed; the ring stays empty.
    Type({0x2A, 0x1E, 0x9E, 0xAA, 0x1E, 0x9E, 0x1C});
    EXPECT_EQ(keyboard->GetKey(), 'A');
    EXPECT_EQ(keyboard->GetKey(), 'a');
    EXPECT_EQ(keyboard->GetKey(), '\r');
    EXPECT_EQ(KeysWaiting(), 0);

    // Flush empties the console.
    Headless().ScriptConsoleKeys(TheMachine().Now(), {'1', '2'});
    keyboard->Flush();
    EXPECT_EQ(keyboard->KeyAvailable(), 0);
}

TEST_F(KeyboardTest, InstallDiscardsConsoleKeysAndRemoveFallsBack)
{
    Headless().ScriptConsoleKeys(0, {'q'});
    TheMachine().Poll();
    keyboard->Install();
    EXPECT_EQ(TheMachine().Console().Count(), 0);
    EXPECT_EQ(TheMachine().Vector(9), &KeyboardInterrupt);
    Type({0x10});
    EXPECT_EQ(keyboard->GetKey(), 'q');

    keyboard->Remove();
    EXPECT_EQ(TheMachine().Vector(9), TheMachine().DefaultVector(9));
    Headless().ScriptConsoleKeys(TheMachine().Now(), {'w'});
    EXPECT_EQ(keyboard->GetKey(), 'w');
}

std::vector<std::pair<bool, int>> WritesAndAcks(const std::vector<platform::PortAccess>& log)
{
    std::vector<std::pair<bool, int>> out;
    for (const platform::PortAccess& a : log)
        if (a.write || a.value == 0xFA)
            out.emplace_back(a.write, a.value);
    return out;
}

TEST_F(KeyboardTest, LedSequenceOnInstallAndRemove)
{
    // BIOS flags: NumLock and CapsLock on (and a bit above the LEDs).
    *platform::ConventionalMemory::Instance().HostPointer(0x497) = 0x16;
    TheMachine().Ports().StartLog({0x60});
    keyboard->Install();
    using W = std::vector<std::pair<bool, int>>;
    // Each byte is acknowledged before the next goes out (the first read
    // after a write may be the routine's, which sees the same FAh).
    const W expectedInstall = {{true, 0xED}, {false, 0xFA}, {true, 0x00}, {false, 0xFA}};
    W seen = WritesAndAcks(TheMachine().Ports().Log());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen, expectedInstall);
    EXPECT_EQ(TheMachine().Keyboard().Leds(), 0);

    TheMachine().Ports().StartLog({0x60});
    keyboard->Remove();
    const W expectedRemove = {{true, 0xED}, {false, 0xFA}, {true, 0x06}, {false, 0xFA}};
    seen = WritesAndAcks(TheMachine().Ports().Log());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen, expectedRemove);
    EXPECT_EQ(TheMachine().Keyboard().Leds(), 6);
    // The acknowledges were no keys.
    EXPECT_EQ(keyboard->KeyAvailable(), 0);
}

TEST_F(KeyboardTest, LedSettersAndTypematicRate)
{
    keyboard->Install();
    TheMachine().Ports().StartLog({0x60});
    SetNumLockLed(1);
    SetCapsLockLed(3); // bit 0 counts
    SetScrollLockLed(0);
    EXPECT_EQ(KeyboardLedByte(), 0x06);
    EXPECT_EQ(TheMachine().Keyboard().Leds(), 0x06);
    SetTypematicRate(5, 0x25); // delay AND 3, rate AND 1Fh
    EXPECT_EQ(TheMachine().Keyboard().Typematic(), (1 << 5) | 5);
    std::vector<int> writes;
    for (const platform::PortAccess& a : TheMachine().Ports().Log())
        if (a.write)
            writes.push_back(a.value);
    EXPECT_EQ(writes, (std::vector<int>{0xED, 0x02, 0xED, 0x06, 0xED, 0x06, 0xF3, 0x25}));
    EXPECT_TRUE(TheMachine().InterruptsEnabled());
    // The acknowledges that came in with interrupts off queued nothing.
    EXPECT_EQ(KeysWaiting(), 0);
}

TEST_F(KeyboardTest, AcknowledgeWaitIsBounded)
{
    TheMachine().Keyboard().SetSilent(true);
    TheMachine().Ports().StartLog({0x60});
    keyboard->Install(); // must come back without an answer
    int reads = 0;
    for (const platform::PortAccess& a : TheMachine().Ports().Log())
        reads += !a.write;
    EXPECT_EQ(reads, 2 * Keyboard::AckReadLimit);
    EXPECT_EQ(keyboard->Installed(), 1);
}

TEST_F(KeyboardTest, GetKeyWaitsForAKeyInVirtualTime)
{
    keyboard->Install();
    Headless().ScriptKeyBytes(500000, {0x1E, 0x9E});
    EXPECT_EQ(keyboard->GetKey(), 'a');
    EXPECT_GE(TheMachine().Now(), 500000u);
    EXPECT_LT(TheMachine().Now(), 500000u + 2 * platform::Machine::WaitStep);
}

TEST_F(KeyboardTest, GetKeyWithoutKeyFailsWithinItsBudget)
{
    keyboard->Install();
    TheMachine().SetWaitBudget(2000000);
    try {
        keyboard->GetKey();
        FAIL() << "GetKey returned without a key";
    } catch (const testsupport::WaitBudgetExceeded& e) {
        EXPECT_NE(std::string(e.what()).find("Keyboard::GetKey"), std::string::npos) << e.what();
    }
    EXPECT_LE(TheMachine().Now(), 2000000u + platform::Machine::WaitStep);

    // Without a handler the machine reports on the console and ends the
    // program through the exit handler.
    TheMachine().SetBudgetHandler(nullptr);
    TheMachine().SetWaitBudget(1000000);
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] { keyboard->GetKey(); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, platform::Machine::WaitBudgetExitCode);
    EXPECT_NE(outcome.console.find("Keyboard::GetKey"), std::string::npos) << outcome.console;
}

TEST_F(KeyboardTest, ConsoleReadWithoutKeyNamesItsPlace)
{
    TheMachine().SetWaitBudget(1000000);
    try {
        keyboard->GetKey();
        FAIL();
    } catch (const testsupport::WaitBudgetExceeded& e) {
        EXPECT_NE(std::string(e.what()).find(platform::DosConsole::ReadPlace), std::string::npos);
    }
}

TEST_F(KeyboardTest, WaitForEscapeWithAndWithoutHandler)
{
    Headless().ScriptKeyBytes(300000, {0x1E, 0x01});
    keyboard->WaitForEscape();
    EXPECT_GE(TheMachine().Now(), 300000u);

    keyboard->Install();
    Headless().ScriptKeyBytes(700000, {0x10, 0x81, 0x01});
    keyboard->WaitForEscape();
    EXPECT_GE(TheMachine().Now(), 700000u);
    EXPECT_EQ(Drain(), (Bytes{'q', 0x1B}));
}

TEST_F(KeyboardTest, DestructorRemovesTheHandler)
{
    keyboard->Install();
    Keyboard::DestroyInstance();
    EXPECT_EQ(TheMachine().Vector(9), TheMachine().DefaultVector(9));
}

TEST(KeyboardTables, EntriesOfTheFourTables)
{
    struct Entry {
        int table, code;
        std::uint16_t value;
    };
    const Entry entries[] = {
        {0, 0x00, 0}, {0, 0x02, '1'}, {0, 0x0D, '='}, {0, 0x2B, '\\'}, {0, 0x35, '/'},
        {0, 0x4C, 0x4C00}, {0, 0x4E, 0x0BF0}, {0, 0x54, 0}, {0, 0x56, 0}, {0, 0x58, 0x86E0},
        {0, 0x5D, 0x47E0}, {0, 0x66, 0x53E0}, {0, 0x67, 0},
        {1, 0x03, '@'}, {1, 0x29, '~'}, {1, 0x35, '?'}, {1, 0x4A, '-'}, {1, 0x4E, '+'}, {1, 0x53, '.'},
        {1, 0x0F, 0x0F00}, {1, 0x44, 0x5D00}, {1, 0x5B, 0x3FE0}, {1, 0x1D, 0x01F0},
        {2, 0x07, 0x1E}, {2, 0x1A, 0x1B}, {2, 0x1B, 0x1C}, {2, 0x32, 0x0D}, {2, 0x37, 0x10},
        {2, 0x03, 0x0300}, {2, 0x53, 0x9300}, {2, 0x59, 0xA6E0}, {2, 0x66, 0x93E0}, {2, 0x4A, 0x0AF0},
        {3, 0x02, 0x7800}, {3, 0x0D, 0x8300}, {3, 0x35, 0x3400}, {3, 0x39, 0x2000}, {3, 0x53, 0xA300},
        {3, 0x5B, 0xA5E0}, {3, 0x1E, 0x1E00}, {3, 0x2B, 0}, {3, 0x37, 0},
    };
    for (const Entry& e : entries)
        EXPECT_EQ(KeyTranslation(e.table, e.code), e.value) << "table " << e.table << " code " << e.code;
}

} // namespace
