/*
 * Keeps a software mouse pointer drawn in video memory, one corner and one pair of buffers per
 * display page. SYSTEM_ShowMousePtr picks the graphic, a built-in one or the caller's, and
 * allocates buffers when its size changes. SYSTEM_DrawMousePtr records the corner, reads the
 * screen rectangle into mouseback, composes the pointer with mouseoldback and writes the result
 * back. SYSTEM_RemoveMousePtr later restores mouseoldback at that corner. A remove must therefore
 * come before the next draw on the same page, because a draw overwrites the recorded corner. The
 * file also clamps the position into the pointer area and formats the library's error texts.
 */
#include "setup/support/SystemPointer.h"

#include "setup/support/ErrorStack.h"
#include "setup/support/MessageRecord.h"
#include "setup/support/Screen.h"
#include "setup/support/SystemInterrupts.h"

#include "platform/machine/LittleEndian.h"

#include <algorithm>
#include <array>

SYSTEM_PointerState SYSTEM_Pointer;

namespace {

const char kLibraryName[] = "DIDUR Library";

// Indexed by message number through MESSAGE_FormatRecord, so the order must follow the
// SYSTEM_MSG_* values and hold exactly SYSTEM_MSG_COUNT texts.
const char* const kMessages[SYSTEM_MSG_COUNT] = {
    "SYSTEM_ShowMousePtr: Parameter:SYSTEM_MousePointerOld - No MousePtr initialized ",
    "SYSTEM_ShowMousePtr: Couldn't allocate Mem for mouseback - width,height",
    "SYSTEM_ShowMousePtr: Couldn't allocate Mem for mouseoldback - width,height",
    "SYSTEM_ShowMousePtr: Couldn't allocate Mem for bmouseback - width,height",
    "SYSTEM_ShowMousePtr: Couldn't allocate Mem for bmouseoldback - width,height",
    "SYSTEM_Init: Cannot init EVENT",
    "SYSTEM_Init: Cannot lock Region for Mouse Driver Interrupt ",
};

// A built-in pointer as a GFX object: X is colour 0, o colour FFh, and every
// other character the transparent colour EBh; offsets 0.
template <int W, int H>
constexpr std::array<std::uint8_t, OPM_GFX_HEADER_SIZE + W * H + 4> MakePointer(const char* const (&rows)[H])
{
    // The size is the header, W*H pixel bytes and four bytes for the closing tag; the 11 by 11
    // arrow gets OPM_GFX_HEADER_SIZE + 121 + 4.
    std::array<std::uint8_t, OPM_GFX_HEADER_SIZE + W * H + 4> g{};
    // The tag string is split into three 4-byte words: one goes at the start, one at byte 22, and
    // one just after the pixels.
    const char info[] = "INFOBODYENDE";
    for (int i = 0; i < 4; ++i) {
        g[i] = static_cast<std::uint8_t>(info[i]);
        g[22 + i] = static_cast<std::uint8_t>(info[4 + i]);
        g[OPM_GFX_HEADER_SIZE + W * H + i] = static_cast<std::uint8_t>(info[8 + i]);
    }
    g[OPM_GFX_TRANSPARENT] = 0xEB;
    g[13] = 8;
    g[OPM_GFX_WIDTH] = W;
    g[OPM_GFX_HEIGHT] = H;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const char c = rows[y][x];
            // Each row string must have at least W characters; only 'X' and 'o' are opaque.
            g[OPM_GFX_PIXELS + y * W + x] = c == 'X' ? 0x00 : c == 'o' ? 0xFF : 0xEB;
        }
    return g;
}

constexpr const char* kArrowRows[11] = {
    "XX.........", "XoXX.......", ".XooXX.....", ".XooooXX...", "..XoooooXX.", "..XooooooXX",
    "...XooooX..", "...XooXoX..", "....XX.XoX.", "....X...XoX", ".........XX",
};
constexpr const char* kClockRows[16] = {
    ".....oXXXX......", ".....XXXXX......", "......XoX.......", ".....XXXXXX.....",
    "...XXoooooXXX...", "..XooooooooXXX..", ".XooooooooXooXX.", ".XoooooooXoooXX.",
    "XoooooooXoooooXX", "XooooooXooooooXX", "XoooooooooooooXX", ".XoooooooooooXX.",
    ".XoooooooooooXX.", "..XoooooooooXX..", "...XXoooooXXX...", ".....XXXXXX.....",
};

// Both graphics are built at compile time, so their addresses stay valid for the whole program.
constexpr auto kArrow = MakePointer<11, 11>(kArrowRows);
constexpr auto kClock = MakePointer<16, 16>(kClockRows);

// With no driver the pointer is still handled when polling mode is on; otherwise showing and
// hiding do nothing.
bool MouseUsable()
{
    return (SYSTEM_Pointer.options & SYSTEM_OPTION_NO_MOUSE) == 0 ||
           (SYSTEM_Pointer.options & SYSTEM_OPTION_POLL_MOUSE) != 0;
}

// The pointer rectangle at the corner cut to the screen pixel map's clip
// rectangle: the part's offset inside the pointer and its size.
struct Part {
    std::int32_t dx, dy, width, height;
};

// The cut returns false with no screen map, no mode or an empty overlap. For example, a corner at
// x = -3 with width 11 on a 320-wide map clipped from 0 to 320 gives left 0, right 8, dx 3 and
// width 8.
bool CutToScreen(std::int32_t cornerX, std::int32_t cornerY, Part& part)
{
    const OPM* screen = DSA_ScreenRecord.map;
    if (screen == nullptr || DSA_Display.mode == DSA_NO_MODE)
        return false;
    const std::int32_t left = std::max<std::int32_t>(cornerX, std::max<std::int32_t>(screen->clipLeft, 0));
    const std::int32_t top = std::max<std::int32_t>(cornerY, std::max<std::int32_t>(screen->clipTop, 0));
    const std::int32_t right = std::min<std::int32_t>(
        cornerX + SYSTEM_Pointer.width, std::min<std::int32_t>(screen->clipLeft + screen->clipWidth, screen->width));
    const std::int32_t bottom = std::min<std::int32_t>(
        cornerY + SYSTEM_Pointer.height, std::min<std::int32_t>(screen->clipTop + screen->clipHeight, screen->height));
    if (left >= right || top >= bottom)
        return false;
    part = {left - cornerX, top - cornerY, right - left, bottom - top};
    return true;
}

std::uint8_t* PixelAt(const OPM& map, std::int32_t dx, std::int32_t dy)
{
    // The row offset is widened before multiplying so that large maps do not overflow an int
    // product.
    return map.data + static_cast<std::ptrdiff_t>(dy) * map.bytesPerLine + dx;
}

} // namespace

const std::uint8_t* const SYSTEM_ArrowPointer = kArrow.data();
const std::uint8_t* const SYSTEM_ClockPointer = kClock.data();

void SYSTEM_RemoveMousePtr()
{
    // Each display page has its own corner and buffers, because page flipping shows one page while
    // the other still holds the pointer drawn earlier.
    const int page = DSA_Display.currentPage % SYSTEM_POINTER_PAGES;
    if (SYSTEM_Pointer.cornerX[page] == SYSTEM_NOT_DRAWN)
        return;
    const std::int32_t cornerX = SYSTEM_Pointer.cornerX[page];
    const std::int32_t cornerY = SYSTEM_Pointer.cornerY[page];
    // The mark is cleared before clipping, so a pointer that lay wholly off the map is not
    // restored again later.
    SYSTEM_Pointer.cornerX[page] = SYSTEM_NOT_DRAWN;
    Part part;
    if (!CutToScreen(cornerX, cornerY, part))
        return;
    const OPM& background = SYSTEM_Pointer.mouseoldback[page];
    DSA_PutRectPage(PixelAt(background, part.dx, part.dy), background.bytesPerLine, cornerX + part.dx,
                    cornerY + part.dy, part.width, part.height);
}

void SYSTEM_DrawMousePtr()
{
    const int page = DSA_Display.currentPage % SYSTEM_POINTER_PAGES;
    const std::uint8_t* gfx = SYSTEM_Pointer.gfx;
    if (gfx == nullptr || SYSTEM_Pointer.width < 0)
        return;
    // The header offsets are signed 16-bit, so a negative offset moves the corner up or left of
    // the position, placing the hot spot inside the graphic.
    const std::int32_t cornerX = SYSTEM_Pointer.x + static_cast<std::int16_t>(platform::Get16(gfx + OPM_GFX_XOFFSET));
    const std::int32_t cornerY = SYSTEM_Pointer.y + static_cast<std::int16_t>(platform::Get16(gfx + OPM_GFX_YOFFSET));
    SYSTEM_Pointer.cornerX[page] = cornerX;
    SYSTEM_Pointer.cornerY[page] = cornerY;
    Part part;
    if (!CutToScreen(cornerX, cornerY, part))
        return;
    // While this flag is set, Busy() makes the mouse handler's redraw skip, so the buffers are
    // never rewritten halfway through a transfer.
    SYSTEM_Pointer.drawBusy = 0xFFFF;
    OPM& drawn = SYSTEM_Pointer.mouseback[page];
    OPM& background = SYSTEM_Pointer.mouseoldback[page];
    DSA_GetRectPage(PixelAt(drawn, part.dx, part.dy), drawn.bytesPerLine, cornerX + part.dx, cornerY + part.dy,
                    part.width, part.height);
    DSA_ComposeMousePtr(SYSTEM_Pointer.pixelCount, gfx[OPM_GFX_TRANSPARENT], gfx + OPM_GFX_PIXELS, drawn.data,
                        background.data);
    DSA_PutRectPage(PixelAt(drawn, part.dx, part.dy), drawn.bytesPerLine, cornerX + part.dx, cornerY + part.dy,
                    part.width, part.height);
    SYSTEM_Pointer.drawBusy = 0;
}

// Returns 1 at once when the mouse is not usable, and 0 with an error entry when there is no old
// pointer or a buffer cannot be allocated.
int SYSTEM_ShowMousePtr(std::uintptr_t pointer)
{
    if (!MouseUsable())
        return 1;
    auto redraw = [] {
        if (SYSTEM_Pointer.shown != 0)
            SYSTEM_RemoveMousePtr();
        SYSTEM_DrawMousePtr();
        SYSTEM_Pointer.shown = 1;
        return 1;
    };
    // SYSTEM_MousePointerOld redraws the current graphic and needs one to have been shown before.
    if (pointer == SYSTEM_MousePointerOld) {
        if (SYSTEM_Pointer.gfx == nullptr) {
            SYSTEM_PushError(SYSTEM_MSG_NO_OLD_POINTER, 0, 0);
            return 0;
        }
        return redraw();
    }
    const std::uint8_t* gfx = pointer == SYSTEM_MousePointerArrow   ? SYSTEM_ArrowPointer
                              : pointer == SYSTEM_MousePointerClock ? SYSTEM_ClockPointer
                                                                    : reinterpret_cast<const std::uint8_t*>(pointer);
    const std::int32_t width = platform::Get16(gfx + OPM_GFX_WIDTH);
    const std::int32_t height = platform::Get16(gfx + OPM_GFX_HEIGHT);
    // A graphic of the same size reuses the existing buffers; only the graphic pointer changes
    // between the remove and the draw.
    if (width == SYSTEM_Pointer.width && height == SYSTEM_Pointer.height) {
        if (SYSTEM_Pointer.shown != 0)
            SYSTEM_RemoveMousePtr();
        SYSTEM_Pointer.gfx = gfx;
        SYSTEM_DrawMousePtr();
        SYSTEM_Pointer.shown = 1;
        return 1;
    }
    // A new size hides the pointer on every page and frees all buffers before the new ones are
    // made.
    if (SYSTEM_Pointer.width >= 0) {
        SYSTEM_HideMousePtr();
        SYSTEM_FreePointerBuffers();
    }
    SYSTEM_Pointer.gfx = gfx;
    SYSTEM_Pointer.width = width;
    SYSTEM_Pointer.height = height;
    SYSTEM_Pointer.pixelCount = width * height;
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    // Buffers for both pages whatever the screen has now: a screen with two
    // pages may be opened while this pointer stays.
    for (int p = 0; p < SYSTEM_POINTER_PAGES; ++p) {
        // Each failure pushes an error carrying the width and height and returns 0.
        if (OPM_New(w, h, 1, &SYSTEM_Pointer.mouseback[p], nullptr) == 0) {
            SYSTEM_PushError(SYSTEM_MSG_NO_MOUSEBACK, width, height);
            return 0;
        }
        if (OPM_New(w, h, 1, &SYSTEM_Pointer.mouseoldback[p], nullptr) == 0) {
            SYSTEM_PushError(SYSTEM_MSG_NO_MOUSEOLDBACK, width, height);
            return 0;
        }
    }
    if (OPM_New(w, h, 1, &SYSTEM_Pointer.bmouseback, nullptr) == 0) {
        SYSTEM_PushError(SYSTEM_MSG_NO_BMOUSEBACK, width, height);
        return 0;
    }
    if (OPM_New(w, h, 1, &SYSTEM_Pointer.bmouseoldback, nullptr) == 0) {
        SYSTEM_PushError(SYSTEM_MSG_NO_BMOUSEOLDBACK, width, height);
        return 0;
    }
    DSA_Video.writeInProgress = 0;
    DSA_Video.readInProgress = 0;
    // Without a reference, the mouse handler takes the next motion counters as the starting point,
    // so the pointer does not jump by the motion gathered before.
    SYSTEM_State.clicks.mickeyX = SYSTEM_NO_MICKEY_REFERENCE;
    SYSTEM_DrawMousePtr();
    SYSTEM_Pointer.drawBusy = 0;
    DSA_Video.bankBusy = 0;
    SYSTEM_Pointer.shown = 1;
    return 1;
}

void SYSTEM_HideMousePtr()
{
    // The shown flag is cleared first so that the interrupt-time redraw leaves the pointer alone
    // while it is being removed.
    if (!MouseUsable() || SYSTEM_Pointer.shown == 0)
        return;
    SYSTEM_Pointer.shown = 0;
    SYSTEM_RemoveMousePtr();
    // With two pages, the other page's pointer is removed by switching currentPage for one call
    // and switching it back.
    if (DSA_Display.pageCount == 2) {
        DSA_Display.currentPage ^= 1;
        SYSTEM_RemoveMousePtr();
        DSA_Display.currentPage ^= 1;
    }
}

void SYSTEM_SetMouseArea(const std::int16_t* rectangle)
{
    const bool shown = SYSTEM_Pointer.shown != 0;
    if (shown) {
        SYSTEM_Pointer.shown = 0;
        SYSTEM_RemoveMousePtr();
    }
    // The rectangle is left, top, width, height; {10, 20, 100, 50} gives right 109 and bottom 69.
    SYSTEM_Pointer.areaLeft = rectangle[0];
    SYSTEM_Pointer.areaTop = rectangle[1];
    SYSTEM_Pointer.areaRight = rectangle[0] + rectangle[2] - 1;
    SYSTEM_Pointer.areaBottom = rectangle[1] + rectangle[3] - 1;
    SYSTEM_ClampPosition();
    SYSTEM_DrawMousePtr();
    if (shown)
        SYSTEM_Pointer.shown = 1;
}

void SYSTEM_SetMousePos(std::int32_t x, std::int32_t y)
{
    // No clamping happens here; the position is first clamped at the next mouse move or area
    // change.
    SYSTEM_Pointer.x = x;
    SYSTEM_Pointer.y = y;
}

void SYSTEM_ClampPosition()
{
    // The max keeps std::clamp's lower bound no greater than its upper bound; an area whose right
    // lies left of its left edge pins x to the left edge.
    SYSTEM_Pointer.x = std::clamp(SYSTEM_Pointer.x, SYSTEM_Pointer.areaLeft,
                                  std::max(SYSTEM_Pointer.areaLeft, SYSTEM_Pointer.areaRight));
    SYSTEM_Pointer.y = std::clamp(SYSTEM_Pointer.y, SYSTEM_Pointer.areaTop,
                                  std::max(SYSTEM_Pointer.areaTop, SYSTEM_Pointer.areaBottom));
}

void SYSTEM_FreePointerBuffers()
{
    for (int p = 0; p < SYSTEM_POINTER_PAGES; ++p) {
        OPM_Del(&SYSTEM_Pointer.mouseback[p]);
        OPM_Del(&SYSTEM_Pointer.mouseoldback[p]);
    }
    OPM_Del(&SYSTEM_Pointer.bmouseback);
    OPM_Del(&SYSTEM_Pointer.bmouseoldback);
    // A width of -1 means no buffers; other code tests width >= 0 before hiding or freeing.
    SYSTEM_Pointer.width = SYSTEM_Pointer.height = -1;
}

void SYSTEM_PushError(SYSTEM_Message message, std::int32_t first, std::int32_t second)
{
    // The two numbers are stored with the message and shown in its text, such as the width and
    // height of a failed allocation.
    MESSAGE_Push(SYSTEM_ErrorText, kLibraryName, message, first, second);
}

void SYSTEM_ErrorText(char* out, std::size_t room, const std::uint8_t* record)
{
    MESSAGE_FormatRecord(out, room, record, kMessages, SYSTEM_MSG_COUNT);
}

void SYSTEM_ResetPointerForProgramStart()
{
    // Restores the default state, which has no graphic and no buffers.
    SYSTEM_Pointer = SYSTEM_PointerState();
}
