// setup's input state read from the event library, and its mouse pointer
// as a GFX object of the system library.
#include "setup/kit/Input.h"
#include "setup/kit/Pointer.h"
#include "setup/support/EventQueue.h"
#include "setup/support/PixelMap.h"
#include "setup/support/Screen.h"
#include "setup/support/SystemInterrupts.h"
#include "setup/support/SystemPointer.h"
#include "tests/setup/SetupTest.h"

#include "platform/input/MouseScript.h"
#include "platform/machine/LittleEndian.h"
#include "platform/machine/Machine.h"
#include "platform/video/VideoCard.h"

#include <cstring>
#include <string>

namespace {

// Uses the base SetupTest's setup and teardown unchanged.
class InputTest : public setuptest::SetupTest {};

TEST_F(InputTest, EventTypesHoldAndReleaseTheButtons)
{
    // The event queue is initialised before the first KZEV_PutEvent.
    ASSERT_EQ(KZEV_Init(), 1);
    // Step gives an event type and the button states SETUP_Input must show after that event is
    // read.
    struct Step {
        std::int32_t type;
        int left;
        int right;
    };
    // The rows chain: DOWN, CLICK and DOUBLE hold a button, UP and RELEASE free it, and KEY
    // changes neither. For example, after RIGHT_DOWN both are 1, and LEFT_RELEASE then leaves only
    // right.
    const Step steps[] = {
        {KZEV_LEFT_DOWN, 1, 0},   {KZEV_LEFT_UP, 0, 0},        {KZEV_LEFT_CLICK, 1, 0},   {KZEV_RIGHT_DOWN, 1, 1},
        {KZEV_LEFT_DOUBLE, 1, 1}, {KZEV_LEFT_RELEASE, 0, 1},   {KZEV_KEY, 0, 1},          {KZEV_RIGHT_UP, 0, 0},
        {KZEV_RIGHT_CLICK, 0, 1}, {KZEV_RIGHT_DOUBLE, 0, 1},   {KZEV_RIGHT_RELEASE, 0, 0},
    };
    // x grows by one per step and y is 2x, so each check proves SETUP_Input takes that event's own
    // position.
    int x = 10;
    for (const Step& s : steps) {
        KZEV_Event event;
        event.type = s.type;
        event.x = ++x;
        event.y = 2 * x;
        ASSERT_EQ(KZEV_PutEvent(&event), 1);
        KZEV_Event read;
        // Reads the event just put and updates the button and position state in SETUP_Input.
        SETUP_ReadInput(&read);
        EXPECT_EQ(read.type, s.type);
        EXPECT_EQ(SETUP_Input.left, s.left) << s.type;
        EXPECT_EQ(SETUP_Input.right, s.right) << s.type;
        EXPECT_EQ(SETUP_Input.x, x);
        EXPECT_EQ(SETUP_Input.y, 2 * x);
    }
    // Flushing reads every event and ends with the pointer's own position.
    for (std::int32_t type : {KZEV_LEFT_DOWN, KZEV_RIGHT_DOWN, KZEV_LEFT_UP}) {
        KZEV_Event event;
        event.type = type;
        KZEV_PutEvent(&event);
    }
    // This position is set before flushing, and the checks expect it rather than any event's
    // coordinates.
    SYSTEM_Pointer.x = 77;
    SYSTEM_Pointer.y = 66;
    SETUP_FlushInput();
    // Left down, right down, then left up leave left free and right held.
    EXPECT_EQ(SETUP_Input.left, 0);
    EXPECT_EQ(SETUP_Input.right, 1);
    EXPECT_EQ(KZEV_IsEvent(), 0);
    EXPECT_EQ(SETUP_Input.x, 77);
    EXPECT_EQ(SETUP_Input.y, 66);
}

TEST_F(InputTest, ThePointerIsTheArrowOfTheTable)
{
    // The pointer image, from the top: # outline (250), o fill (255).
    const char* const rows[SETUP_POINTER_HEIGHT] = {
        "##........", "#o#.......", "#oo#......", "#ooo#.....", "#oooo#....", "#ooooo#...", "#oooooo#..",
        "#ooooooo#.", "#ooooo###.", "#oo#oo#...", "#o##ooo#..", "##..#oo#..", "....#oo#..", ".....##...",
    };
    for (int y = 0; y < SETUP_POINTER_HEIGHT; ++y)
        for (int x = 0; x < SETUP_POINTER_WIDTH; ++x) {
            // '#' must be 250, 'o' must be 255 and '.' must be 0, which is the transparent colour.
            const char c = rows[y][x];
            EXPECT_EQ(SETUP_PointerImage[y * SETUP_POINTER_WIDTH + x], c == '#' ? 250 : c == 'o' ? 255 : 0)
                << x << "," << y;
        }

    platform::MouseScript mouse(testsupport::Headless());
    mouse.MoveTo(0, 5, 5);
    // The option bits are set before SYSTEM_Init is called.
    SYSTEM_Pointer.options |= SYSTEM_OPTION_NO_KEYBOARD | SYSTEM_OPTION_NO_TIMER;
    ASSERT_EQ(SYSTEM_Init(), 1);
    OPM screen;
    ASSERT_EQ(OPM_New(320, 200, 1, &screen, nullptr), 1);
    ASSERT_EQ(DSA_OpenScreen(&screen, 0), 1);
    SETUP_ShowStandardPointer();
    // The block is checked field by field. "INFO" is followed by the transparent colour at 12, the
    // hot spot -1,-1 at 14 and 16, and the width 10 and height 14 at 18 and 20. Then come "BODY"
    // and the 10 * 14 = 140 pixels at 26, and "ENDE" at 26 + 140 = 166.
    const std::uint8_t* gfx = SYSTEM_Pointer.gfx;
    ASSERT_NE(gfx, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(gfx), 4), "INFO");
    EXPECT_EQ(gfx[4], 0);
    EXPECT_EQ(gfx[12], 0) << "transparent colour";
    EXPECT_EQ(gfx[13], 255);
    EXPECT_EQ(static_cast<std::int16_t>(platform::Get16(gfx + 14)), -1);
    EXPECT_EQ(static_cast<std::int16_t>(platform::Get16(gfx + 16)), -1);
    EXPECT_EQ(platform::Get16(gfx + 18), 10);
    EXPECT_EQ(platform::Get16(gfx + 20), 14);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(gfx + 22), 4), "BODY");
    EXPECT_EQ(std::memcmp(gfx + 26, SETUP_PointerImage, 140), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(gfx + 166), 4), "ENDE");
    EXPECT_EQ(SYSTEM_Pointer.shown, 1);

    // Shown with its hot spot at the pointer's place: the arrow's tip one
    // pixel up and left of it.
    DSA_ShowScreen(1);
    // Mode 13h: the picture from the start of video memory, 320 bytes a line.
    ASSERT_EQ(DSA_Display.kind, DSA_KIND_LINEAR);
    const std::uint8_t* video = platform::Machine::Instance().Card().Memory();
    // The hot spot of -1,-1 puts image pixel (0,0) one pixel up and left of the pointer position.
    const int x = SYSTEM_Pointer.x - 1, y = SYSTEM_Pointer.y - 1;
    // Image pixel (0,0) is outline 250 and (1,1) is fill 255. (2,0) is transparent, so the black
    // screen shows through.
    EXPECT_EQ(video[y * 320 + x], 250);
    EXPECT_EQ(video[(y + 1) * 320 + x + 1], 255);
    EXPECT_EQ(video[y * 320 + x + 2], 0) << "transparent: the black screen";
    // The screen is closed before SYSTEM_Exit and the map is deleted last.
    DSA_CloseScreen();
    SYSTEM_Exit();
    OPM_Del(&screen);
}

} // namespace
