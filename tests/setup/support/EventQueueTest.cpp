/*
 * Checks the event queue: a 32-place ring of KZEV_Event records that KZEV_PutEvent and key input
 * from the headless machine fill, and that KZEV_GetEvent drains oldest first. Every read, even an
 * empty one, reports the mouse position, the button and shift states and the open screen.
 * KZEV_Init must succeed in SetUp before any test runs. Keys arrive either as BIOS key words
 * scripted into the console or as raw scan-code bytes fed to the keyboard handler after
 * SYSTEM_Init, and SYSTEM_Pointer.options decides whether keys are read at all.
 */
#include "setup/support/EventQueue.h"

#include "setup/support/SystemInterrupts.h"
#include "setup/support/SystemPointer.h"
#include "tests/setup/SetupTest.h"

#include "platform/headless/HeadlessBackend.h"
#include "platform/input/DosConsole.h"
#include "platform/machine/LittleEndian.h"
#include "platform/machine/Machine.h"

#include <string>
#include <vector>

using testsupport::Headless;
using testsupport::TheMachine;

namespace {

class EventQueueTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        ASSERT_EQ(KZEV_Init(), 1);
    }

    // A key event whose key field is n, used as a sequence number to follow the order through the
    // ring.
    static KZEV_Event Numbered(std::int32_t n)
    {
        KZEV_Event e;
        e.type = KZEV_KEY;
        e.key = n;
        return e;
    }
};

TEST_F(EventQueueTest, AnEmptyReadCarriesThePosition)
{
    // Mouse at (123, 45), left button down and Alt's scan code 38h marked pressed, so the empty
    // read must report all three.
    SYSTEM_SetMousePos(123, 45);
    SYSTEM_State.leftDown = 1;
    SYSTEM_State.keys[0x38] = 1; // Alt
    KZEV_Event e = Numbered(99);
    // The preset key 99 must come back as 0 and the type as KZEV_NONE, so an empty read leaves no
    // stale fields behind.
    EXPECT_EQ(KZEV_GetEvent(&e), 0);
    EXPECT_EQ(e.type, KZEV_NONE);
    EXPECT_EQ(e.screen, nullptr) << "no screen is open";
    EXPECT_EQ(e.states, KZEV_STATE_LEFT | KZEV_STATE_ALT);
    EXPECT_EQ(e.key, 0);
    EXPECT_EQ(e.x, 123);
    EXPECT_EQ(e.y, 45);
    std::int16_t x = 0, y = 0;
    KZEV_GetMousePos(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);

    OPM screen;
    ASSERT_EQ(OPM_New(320, 200, 1, &screen, nullptr), 1);
    ASSERT_EQ(DSA_OpenScreen(&screen, 0), 1);
    KZEV_GetEvent(&e);
    // With a screen open, the event points at DSA_ScreenRecord rather than at the OPM that was
    // passed in.
    EXPECT_EQ(e.screen, &DSA_ScreenRecord);
    DSA_CloseScreen();
    OPM_Del(&screen);
}

TEST_F(EventQueueTest, TheThirtyThirdEventIsDropped)
{
    EXPECT_EQ(KZEV_IsEvent(), 0);
    // All 32 puts succeed and the state reads RING_FULL, so every place of the ring holds an
    // event.
    for (int n = 1; n <= 32; ++n) {
        const KZEV_Event e = Numbered(n);
        ASSERT_EQ(KZEV_PutEvent(&e), 1) << n;
    }
    EXPECT_EQ(KZEV_EventRing.state, KZEV_RING_FULL);
    const KZEV_Event extra = Numbered(33);
    // The 33rd event is refused with 0 and discarded, not queued later.
    EXPECT_EQ(KZEV_PutEvent(&extra), 0);

    KZEV_Event e;
    ASSERT_EQ(KZEV_GetEvent(&e), 1);
    EXPECT_EQ(e.key, 1);
    const KZEV_Event next = Numbered(34);
    // Taking one event frees exactly one place: 34 fits, and 33 is refused again.
    EXPECT_EQ(KZEV_PutEvent(&next), 1) << "one taken, one place free";
    EXPECT_EQ(KZEV_PutEvent(&extra), 0);
    std::vector<std::int32_t> keys;
    while (KZEV_GetEvent(&e) == 1)
        keys.push_back(e.key);
    std::vector<std::int32_t> expected;
    for (int n = 2; n <= 32; ++n)
        expected.push_back(n);
    expected.push_back(34);
    EXPECT_EQ(keys, expected) << "oldest first, the dropped ones never";
    EXPECT_EQ(KZEV_EventRing.state, KZEV_RING_EMPTY);

    const KZEV_Event one = Numbered(1);
    KZEV_PutEvent(&one);
    EXPECT_EQ(KZEV_IsEvent(), 1);
    // Flushing discards whatever is queued, so the next IsEvent sees nothing.
    KZEV_FlushEvents();
    EXPECT_EQ(KZEV_IsEvent(), 0);
}

// Key words of the BIOS buffer (scan code high, character low) and the key
// codes they give; the codes with bit 7 set share their table entries with
// the codes 80h below.
TEST_F(EventQueueTest, KeyWordsBecomeOneCodeSpace)
{
    struct Case {
        const char* key;
        std::uint16_t word;
        std::int32_t code;
    };
    const Case cases[] = {
        {"a", 0x1E61, 'a'},
        {"code page character 224, typed with Alt and the keypad", 0x00E0, 224},
        {"Esc", 0x011B, KZEV_KEY_ESC},
        {"Backspace", 0x0E08, KZEV_KEY_BACKSPACE},
        {"Tab", 0x0F09, KZEV_KEY_TAB},
        {"Enter", 0x1C0D, KZEV_KEY_ENTER},
        {"keypad Enter", 0xE00D, KZEV_KEY_ENTER},
        {"F1", 0x3B00, KZEV_KEY_F1},
        {"Shift+F10", 0x5D00, KZEV_KEY_F1 + 9},
        {"Ctrl+F5", 0x6200, KZEV_KEY_F1 + 4},
        {"Alt+F10", 0x7100, KZEV_KEY_F1 + 9},
        {"F11", 0x8500, KZEV_KEY_F11},
        {"Alt+F12", 0x8C00, KZEV_KEY_F12},
        {"Ctrl+Tab", 0x9400, KZEV_KEY_TAB},
        {"Shift+Tab: no entry", 0x0F00, 0},
        {"Alt+A: no entry", 0x1E00, 0},
        {"grey Left", 0x4BE0, KZEV_KEY_LEFT},
        {"keypad Left", 0x4B00, KZEV_KEY_LEFT},
        {"Ctrl+grey Left", 0x73E0, KZEV_KEY_LEFT},
        {"Alt+grey Left", 0x9B00, KZEV_KEY_LEFT},
        {"grey Up", 0x48E0, KZEV_KEY_UP},
        {"Ctrl+Up", 0x8DE0, KZEV_KEY_UP},
        {"Alt+Right", 0x9D00, KZEV_KEY_RIGHT},
        {"Ctrl+Down", 0x91E0, KZEV_KEY_DOWN},
        {"Alt+Insert", 0xA200, KZEV_KEY_INSERT},
        {"Ctrl+Delete", 0x93E0, KZEV_KEY_DELETE},
        {"Home", 0x4700, KZEV_KEY_HOME},
        {"Ctrl+End", 0x75E0, KZEV_KEY_END},
        {"Ctrl+Page Up", 0x84E0, KZEV_KEY_PAGE_UP},
        {"Alt+Page Down", 0xA100, KZEV_KEY_PAGE_DOWN},
        {"Alt+P: Alt+Page Up's entry", 0x1900, KZEV_KEY_PAGE_UP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each word enters the console buffer at the machine's current time. GetEvent turns it
        // into exactly one key event, and a second read finds none.
        Headless().ScriptConsoleWords(TheMachine().Now(), {c.word});
        KZEV_Event e;
        ASSERT_EQ(KZEV_GetEvent(&e), 1);
        EXPECT_EQ(e.type, KZEV_KEY);
        EXPECT_EQ(e.key, c.code);
        EXPECT_EQ(KZEV_GetEvent(&e), 0) << "one word, one event";
    }
}

TEST_F(EventQueueTest, CtrlLeftFromTheKeyboardCarriesCtrl)
{
    SYSTEM_Pointer.options = 0; // the keyboard handler keeps the key table
    ASSERT_EQ(SYSTEM_Init(), 1);
    // Ctrl down, grey Left pressed and released, Ctrl up; then keypad Left.
    Headless().ScriptKeyBytes(TheMachine().Now(), {0x1D, 0xE0, 0x4B, 0xE0, 0xCB});
    KZEV_Event e;
    ASSERT_EQ(KZEV_GetEvent(&e), 1);
    EXPECT_EQ(e.key, KZEV_KEY_LEFT);
    // Ctrl's make code 1Dh comes before grey Left and its break 9Dh only in the next script, so
    // Ctrl is still held when the event is made.
    EXPECT_EQ(e.states, KZEV_STATE_CTRL);
    // 9Dh releases Ctrl, then 4Bh and CBh press and release keypad Left without the E0h prefix.
    // The key code matches grey Left's and no state bit is set.
    Headless().ScriptKeyBytes(TheMachine().Now(), {0x9D, 0x4B, 0xCB});
    ASSERT_EQ(KZEV_GetEvent(&e), 1);
    EXPECT_EQ(e.key, KZEV_KEY_LEFT) << "the two cursor keys alike";
    EXPECT_EQ(e.states, 0u);
    // Undoes SYSTEM_Init so the keyboard handler does not stay installed after the test.
    SYSTEM_Exit();
}

TEST_F(EventQueueTest, NoKeysWhileTheKeyboardIsOff)
{
    SYSTEM_Pointer.options = SYSTEM_OPTION_NO_KEYBOARD;
    Headless().ScriptConsoleWords(0, {0x1E61});
    KZEV_Event e;
    EXPECT_EQ(KZEV_GetEvent(&e), 0);
    // With SYSTEM_OPTION_NO_KEYBOARD set, GetEvent leaves the word untouched in the console
    // buffer, so PeekWord still sees 1E61h.
    EXPECT_EQ(TheMachine().Console().PeekWord(), 0x1E61) << "the key stays for DOS";
}

TEST_F(EventQueueTest, TheErrorRecordsText)
{
    std::uint8_t record[8];
    platform::Put32(record, 0);
    platform::Put32(record + 4, static_cast<std::uint32_t>(-7));
    char text[80];
    // The record's second 32-bit word, -7, is printed as a signed number after the DSA message;
    // the first word is 0 here.
    KZEV_ErrorText(text, sizeof text, record);
    EXPECT_STREQ(text, "ERROR! KZEV_Init: Cannot Init DSA -7 ");
}

} // namespace
