/*
 * Checks key scripts from naming to delivery. HostKeyByName turns case-insensitive names into host
 * keys. ParseKeyScript turns items of the form "seconds:key+key/hold" into press and release
 * events, sorted by time. The last test hands the events to the headless backend and records,
 * through interrupt 9, each byte the keyboard controller delivers and when it arrives. The
 * recorded vectors are globals because the vector routine is a plain function.
 */
#include "platform/input/KeyScript.h"

#include "platform/headless/HeadlessBackend.h"
#include "platform/input/HostKeys.h"
#include "platform/machine/Cpu.h"
#include "platform/machine/Machine.h"
#include "tests/support/MachineTest.h"

#include <string>
#include <vector>

using platform::KeyEvent;
using testsupport::Headless;
using testsupport::TheMachine;

namespace {

struct NameCase {
    const char* name;
    int host;
};

TEST(KeyScriptTest, NamesGiveTheirHostKeys)
{
    namespace k = platform::hostkey;
    const NameCase cases[] = {
        {"a", k::A},           {"Z", k::Z},         {"1", k::Digit1},    {"0", k::Digit0},
        {"9", k::Digit1 + 8},  {"esc", k::Escape},  {"ENTER", k::Return}, {"f1", k::F1},
        {"f10", k::F10},       {"f11", k::F11},     {"f12", k::F12},     {"kp0", k::Kp0},
        {"kp9", k::Kp9},       {"lctrl", k::LeftCtrl}, {"rctrl", k::RightCtrl}, {"alt", k::LeftAlt},
        {"ralt", k::RightAlt}, {"grave", k::Grave}, {"pgdn", k::PageDown},
    };
    for (const NameCase& c : cases) {
        int host = -1;
        EXPECT_TRUE(platform::HostKeyByName(c.name, host)) << c.name;
        EXPECT_EQ(host, c.host) << c.name;
    }
    int host = 0;
    // Function keys only go from f1 to f12. kp needs a digit, and trailing characters after a
    // valid name are refused.
    for (const char* bad : {"", "f0", "f13", "kp", "ctl", "aa", "f1x"})
        EXPECT_FALSE(platform::HostKeyByName(bad, host)) << bad;
}

TEST(KeyScriptTest, ItemsPressInOrderAndReleaseInReverseAfterTheHold)
{
    namespace k = platform::hostkey;
    std::vector<KeyEvent> events;
    std::string error;
    // Spaces around and between items are ignored, and events are sorted by time, so the 1 s item
    // comes first. Without a hold, esc is released 50 ms after its press (1,000,000 to 1,050,000).
    // The /0.25 hold releases the three keys at 2,750,000, in reverse order.
    ASSERT_TRUE(platform::ParseKeyScript("  2.5:lctrl+rctrl+0/0.25 1:esc ", events, error)) << error;
    const std::vector<KeyEvent> want = {
        {1000000, k::Escape, false},      {1050000, k::Escape, true},
        {2500000, k::LeftCtrl, false},    {2500000, k::RightCtrl, false}, {2500000, k::Digit0, false},
        {2750000, k::Digit0, true},       {2750000, k::RightCtrl, true},  {2750000, k::LeftCtrl, true},
    };
    ASSERT_EQ(events.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(events[i].time, want[i].time) << i;
        EXPECT_EQ(events[i].hostKey, want[i].hostKey) << i;
        EXPECT_EQ(events[i].release, want[i].release) << i;
    }
}

TEST(KeyScriptTest, MalformedScriptsAreRefusedAndLeaveTheEvents)
{
    // The vector starts with one element so the test can show that a refused script leaves it as
    // it was instead of clearing it.
    std::vector<KeyEvent> events(1);
    std::string error;
    for (const char* bad : {"esc", "x:esc", "-1:esc", "1:", "1:esc/", "1:esc/x", "1:foo", "1:a++b", "1..2:a"}) {
        error.clear();
        EXPECT_FALSE(platform::ParseKeyScript(bad, events, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(events.size(), 1u) << bad;
    }
}

class ScriptedKeysTest : public testsupport::MachineTest {};

std::vector<int> received;
std::vector<std::uint64_t> receivedAt;

// Reads the byte from port 60h, stamps it with the machine time, and writes 20h to port 20h as end
// of interrupt.
void RecordKey(platform::DpmiRegisters&)
{
    received.push_back(platform::PortIn8(0x60));
    receivedAt.push_back(platform::Machine::Instance().Now());
    platform::PortOut8(0x20, 0x20);
}

// Both Ctrl keys held together reach the keyboard controller as 1Dh and
// E0h 1Dh, and come up in reverse order: the set-1 bytes a PC keyboard sends.
// Held for a millisecond, they come up a hand's shortest press after they
// went down (the program's loop waits: no frames run).
TEST_F(ScriptedKeysTest, TheHeadlessBackendSendsTheSetOneBytes)
{
    std::vector<KeyEvent> events;
    std::string error;
    // Presses are at 1000 µs with a scripted hold of 1000 µs. Right Ctrl is sent with its E0h
    // prefix, as in the expected bytes.
    ASSERT_TRUE(platform::ParseKeyScript("0.001:lctrl+rctrl+0/0.001", events, error));
    Headless().ScriptKeys(events);
    received.clear();
    receivedAt.clear();
    platform::Machine& m = TheMachine();
    m.SetVector(9, RecordKey);
    m.RunFor(20000);
    EXPECT_EQ(received, (std::vector<int>{0x1D, 0xE0, 0x1D, 0x0B})) << "the releases wait";
    m.RunFor(100000);
    const std::vector<int> want = {0x1D, 0xE0, 0x1D, 0x0B, 0x8B, 0xE0, 0x9D, 0x9D};
    EXPECT_EQ(received, want);
    ASSERT_EQ(receivedAt.size(), want.size());
    // The first release byte, 8Bh for key 0, is measured from the last press at 1000 µs. It
    // arrives MinimumPress later, not at the scripted 2000 µs.
    EXPECT_EQ(receivedAt[3], 1000u);
    EXPECT_EQ(receivedAt[4], 1000u + platform::Machine::MinimumPress) << "0 went down last";
}

} // namespace
