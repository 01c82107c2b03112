/*
 * Checks the host-key layer in three ways: the set-1 scancode bytes it produces for presses and
 * releases, the console bytes for keys that type no character, and the mapping of Unicode and
 * UTF-8 text to code page 437. The machine test feeds those bytes through the headless backend's
 * scripted key bytes, then polls the machine so the keyboard interrupt runs. It then reads back
 * which key codes the game's Keyboard handler holds in its state table. Press and Release each
 * fill a fresh vector, so an empty result marks a host key with no bytes.
 */
#include "platform/input/HostKeys.h"

#include "base/devices/Keyboard.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "tests/support/MachineTest.h"

#include <map>
#include <set>
#include <vector>

using testsupport::Headless;
using testsupport::TheMachine;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Press(int host)
{
    Bytes b;
    // false selects the press bytes; Release passes true for the release bytes.
    platform::SetOneBytes(host, false, b);
    return b;
}

Bytes Release(int host)
{
    Bytes b;
    platform::SetOneBytes(host, true, b);
    return b;
}

class HostKeysTest : public testsupport::MachineTest {
protected:
    // The key codes the game's handler holds after the bytes.
    static std::vector<int> Down()
    {
        std::vector<int> down;
        // Only bit 0 of each of the 256 entries is read as held; other bits of an entry do not
        // count.
        const std::uint8_t* state = KeyStateTable();
        for (int k = 0; k < 256; ++k)
            if (state[k] & 1)
                down.push_back(k);
        return down;
    }

    static void Send(const Bytes& bytes)
    {
        // The bytes are scheduled at the current machine time, and Poll delivers them, so the
        // handler has run before Down reads the table.
        Headless().ScriptKeyBytes(TheMachine().Now(), bytes);
        TheMachine().Poll();
    }
};

// Every host key the table knows goes through the game's real keyboard
// handler: a press holds exactly one key code, the release lets it go, and
// together the host keys reach every key code that has an entry in any of the
// four translation tables (and the unused codes 56h, with the ISO key).
TEST_F(HostKeysTest, EveryKeyOfTheKeyboardTablesIsReachedAndReleased)
{
    Keyboard& keyboard = Keyboard::Instance();
    // The handler must be installed before any bytes are sent, or nothing updates the state table;
    // Remove at the end takes it out again.
    keyboard.Install();
    std::map<int, int> codeOf; // host key -> key code
    for (int host = 0; host < platform::hostkey::Count; ++host) {
        const Bytes press = Press(host);
        // Host keys with no set-1 bytes cannot reach the handler, so they are neither checked nor
        // counted as reaching a code.
        if (press.empty())
            continue;
        SCOPED_TRACE(host);
        DiscardKeys();
        Send(press);
        const std::vector<int> down = Down();
        if (host == platform::hostkey::PrintScreen || host == platform::hostkey::LeftGui ||
            host == platform::hostkey::RightGui || host == platform::hostkey::Application) {
            // Prefixed codes outside the extended-key table: no key code.
            EXPECT_TRUE(down.empty());
        } else {
            // ASSERT stops at the first host key that holds no code or several codes, so codeOf
            // only ever records hosts that map to exactly one code.
            ASSERT_EQ(down.size(), 1u);
            codeOf[host] = down[0];
        }
        Send(Release(host));
        // A release must leave the table empty, including for the four keys that held nothing.
        EXPECT_TRUE(Down().empty());
    }

    std::set<int> reached;
    for (const auto& [host, code] : codeOf)
        reached.insert(code);
    // A code counts as needed when any of the four translation tables has a nonzero entry at it;
    // zero is read as no entry.
    for (int code = 0; code < Keyboard::TableEntries; ++code) {
        bool inTables = false;
        for (int table = 0; table < 4; ++table)
            inTables = inTables || KeyTranslation(table, code) != 0;
        if (inTables) {
            EXPECT_TRUE(reached.count(code)) << "key code " << code << " has no host key";
        }
    }
    EXPECT_TRUE(reached.count(0x56)); // the ISO key left of Z

    // The keys named for their prefix.
    using namespace platform::hostkey;
    // Extended keys get codes of their own above 58h, for example RightCtrl 5Ah beside LeftCtrl
    // 1Dh and keypad Enter 59h beside Return 1Ch. Kp1 + 6 is keypad 7 at 47h. NonUsHash and
    // Backslash share 2Bh. A host missing from codeOf reads as 0 through operator[], so it fails
    // here instead of being skipped.
    const std::map<int, int> expected = {
        {RightCtrl, 0x5A}, {LeftCtrl, 0x1D}, {RightAlt, 0x5C}, {LeftAlt, 0x38},   {KpEnter, 0x59},
        {Return, 0x1C},    {KpDivide, 0x5B}, {Slash, 0x35},    {Home, 0x5D},      {Up, 0x5E},
        {PageUp, 0x5F},    {Left, 0x60},     {Right, 0x61},    {End, 0x62},       {platform::hostkey::Down, 0x63},
        {PageDown, 0x64},  {Insert, 0x65},   {Delete, 0x66},   {Kp1 + 6, 0x47},   {F11, 0x57},
        {F12, 0x58},       {Escape, 0x01},   {A, 0x1E},        {Z, 0x2C},         {KpMultiply, 0x37},
        {NonUsHash, 0x2B}, {Backslash, 0x2B}, {Digit0, 0x0B},  {Kp0, 0x52},       {KpPeriod, 0x53},
    };
    for (const auto& [host, code] : expected)
        EXPECT_EQ(codeOf[host], code) << "host key " << host;
    keyboard.Remove();
}

// A release is the press with bit 7 set (1Eh to 9Eh, 48h to C8h), and it keeps the E0h prefix.
// PrintScreen's four press bytes come back reversed on release, E0 B7 E0 AA. Pause, and hosts
// below 0 or at Count, give no bytes at all.
TEST(HostKeys, SetOneBytesOfPressAndRelease)
{
    using namespace platform::hostkey;
    struct Case {
        int host;
        Bytes press;
        Bytes release;
    };
    const Case cases[] = {
        {A, {0x1E}, {0x9E}},
        {Escape, {0x01}, {0x81}},
        {RightCtrl, {0xE0, 0x1D}, {0xE0, 0x9D}},
        {RightAlt, {0xE0, 0x38}, {0xE0, 0xB8}},
        {KpEnter, {0xE0, 0x1C}, {0xE0, 0x9C}},
        {KpDivide, {0xE0, 0x35}, {0xE0, 0xB5}},
        {Up, {0xE0, 0x48}, {0xE0, 0xC8}},
        {Kp1 + 7, {0x48}, {0xC8}}, // keypad 8: the same key without prefix
        {F11, {0x57}, {0xD7}},
        {F12, {0x58}, {0xD8}},
        {PrintScreen, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
        {Pause, {}, {}},
        {0, {}, {}},
        {-1, {}, {}},
        {Count, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(Press(c.host), c.press);
        EXPECT_EQ(Release(c.host), c.release);
    }
}

// The return value must equal the number of bytes written. Extended keys give 00h and then a code
// that shifts with the modifier: F1 3Bh, Shift F1 54h, Ctrl F2 5Fh, Alt F3 6Ah. Keys that type a
// character give nothing unless Ctrl or Alt changes them. Without NumLock the keypad acts as
// cursor keys, and Shift with NumLock does the same, so both give 00 48h for keypad 8.
TEST(HostKeys, ConsoleBytesOfKeysThatTypeNoCharacter)
{
    using namespace platform::hostkey;
    using platform::ModAlt;
    using platform::ModCtrl;
    using platform::ModNumLock;
    using platform::ModShift;
    struct Case {
        const char* name;
        int host;
        unsigned modifiers;
        Bytes bytes;
    };
    const Case cases[] = {
        {"letter types text", A, 0, {}},
        {"Enter", Return, 0, {0x0D}},
        {"keypad Enter", KpEnter, 0, {0x0D}},
        {"Ctrl Enter", Return, ModCtrl, {0x0A}},
        {"Escape", Escape, 0, {0x1B}},
        {"Backspace", Backspace, 0, {0x08}},
        {"Tab", Tab, 0, {0x09}},
        {"Shift Tab", Tab, ModShift, {0x00, 0x0F}},
        {"F1", F1, 0, {0x00, 0x3B}},
        {"F10", F10, 0, {0x00, 0x44}},
        {"Shift F1", F1, ModShift, {0x00, 0x54}},
        {"Ctrl F2", F1 + 1, ModCtrl, {0x00, 0x5F}},
        {"Alt F3", F1 + 2, ModAlt, {0x00, 0x6A}},
        {"F11", F11, 0, {0x00, 0x85}},
        {"F12", F12, 0, {0x00, 0x86}},
        {"Shift F12", F12, ModShift, {0x00, 0x88}},
        {"Up", Up, 0, {0x00, 0x48}},
        {"Delete", Delete, 0, {0x00, 0x53}},
        {"Ctrl Left", Left, ModCtrl, {0x00, 0x73}},
        {"Alt End", End, ModAlt, {0x00, 0x9F}},
        {"keypad 8 without NumLock", Kp1 + 7, 0, {0x00, 0x48}},
        {"keypad 8 with NumLock types text", Kp1 + 7, ModNumLock, {}},
        {"keypad 5 without NumLock", Kp1 + 4, 0, {0x00, 0x4C}},
        {"Shift keypad 8 with NumLock", Kp1 + 7, ModNumLock | ModShift, {0x00, 0x48}},
        {"Alt A", A, ModAlt, {0x00, 0x1E}},
        {"Alt 1", Digit1, ModAlt, {0x00, 0x78}},
        {"Ctrl C", A + 2, ModCtrl, {0x03}},
        {"Ctrl Z", Z, ModCtrl, {0x1A}},
        {"Shift alone", LeftShift, ModShift, {}},
        {"unknown key", Pause, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        EXPECT_EQ(platform::ConsoleKeyBytes(c.host, c.modifiers, out), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(out, c.bytes);
    }
}

// UnicodeToCp437 returns -1 for a code point the code page lacks, such as the euro sign or a CJK
// ideograph.
TEST(HostKeys, CodePage437)
{
    struct Case {
        std::uint32_t codePoint;
        int byte;
    };
    const Case cases[] = {
        {'A', 'A'},     {0x00E4, 0x84}, {0x00F6, 0x94}, {0x00FC, 0x81}, {0x00C4, 0x8E}, {0x00D6, 0x99},
        {0x00DC, 0x9A}, {0x00DF, 0xE1}, {0x00E9, 0x82}, {0x00A3, 0x9C}, {0x00B0, 0xF8}, {0x2588, 0xDB},
        {0x00A0, 0xFF}, {0x20AC, -1},   {0x4E00, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::UnicodeToCp437(c.codePoint), c.byte) << c.codePoint;

    Bytes out;
    // "Grüße, Öl!" in UTF-8, then an unmappable euro sign, a control
    // character, a stray continuation byte and a cut-off sequence.
    EXPECT_EQ(platform::Utf8ToCp437("Gr\xc3\xbc\xc3\x9f" "e, \xc3\x96l!\xe2\x82\xac\t\x80x\xc3", out), 11);
    EXPECT_EQ(out, (Bytes{'G', 'r', 0x81, 0xE1, 'e', ',', ' ', 0x99, 'l', '!', 'x'}));
}

} // namespace
