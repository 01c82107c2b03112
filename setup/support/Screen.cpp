/*
 * Puts the screen map on the display. DSA_OpenScreen picks the first entry of the resolution table
 * that matches the map's size and the flags, then sets a plain, an unchained four-plane or a VESA
 * banked mode and fills DSA_Display with page addresses, line lengths and bank data.
 * DSA_ShowScreen, DSA_CopyOPMToScreen and DSA_FlipPages read that state to move pixels into the
 * current page, and they work the mouse pointer into the copy when only one page exists. DSA_Init
 * must run first, because the VESA path takes its info blocks from BASEMEM's DOS memory;
 * DSA_CloseScreen brings back the mode saved at opening.
 */
#include "setup/support/Screen.h"

#include "setup/support/BaseMemory.h"
#include "setup/support/ErrorStack.h"
#include "setup/support/MessageRecord.h"
#include "setup/support/SystemPointer.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/dpmi/DpmiRegisters.h"
#include "platform/machine/Cpu.h"
#include "platform/machine/LittleEndian.h"

#include <algorithm>
#include <cstring>

// Searched in order until the zero-width row, and the first match wins. For 320x200 with no flags
// the first row is chosen; with DSA_FLAG_TWO_PAGES that row is skipped (its last field is 0) and
// the VBE row after it is taken.
const DSA_Resolution DSA_ResolutionTable[DSA_RESOLUTIONS + 1] = {
    {320, 200, 1, 0x13, DSA_KIND_LINEAR, 0},   {320, 200, 1, 0x153, DSA_KIND_VBE, 1},
    {320, 200, 1, 0x13, DSA_KIND_UNCHAINED, 1}, {360, 240, 1, 0x157, DSA_KIND_VBE, 1},
    {360, 240, 1, 0x13, DSA_KIND_UNCHAINED, 1}, {640, 400, 1, 0x100, DSA_KIND_VBE, 1},
    {640, 480, 1, 0x101, DSA_KIND_VBE, 1},      {800, 600, 1, 0x103, DSA_KIND_VBE, 1},
    {1024, 768, 1, 0x105, DSA_KIND_VBE, 1},     {1280, 1024, 1, 0x107, DSA_KIND_VBE, 1},
    {0, 0, 0, 0, 0, 0},
};

// Its map points at the caller's pixel map, which stays the caller's to free.
DSA_Screen DSA_ScreenRecord;
// 256 entries of four bytes; the DAC gets them only through DSA_ActivatePalette.
DSA_Palette DSA_ScreenPalette;

namespace {

const char kLibraryName[] = "KZDSA Library";

// Each value indexes kMessages; kMessageCount sizes that table and bounds the formatting.
enum Message : std::uint32_t {
    kInitNoBasemem,
    kUnknownResolution,
    kMessageCount,
};

const char* const kMessages[kMessageCount] = {
    "DSA_Init: Cannot init BASEMEM",
    "DSA_OpenScreen: unknown resolution width,height:",
};

// Makes DSA_Init and DSA_Exit do nothing when repeated; DSA_ResetForProgramStart sets it back to
// 0.
std::uint16_t gInitialised = 0;

// DSA_ErrorText goes with the entry so the error stack can later turn the message number and the
// two values into text.
void Record(Message message, std::int32_t first, std::int32_t second)
{
    MESSAGE_Push(DSA_ErrorText, kLibraryName, message, first, second);
}

// INT 10h with registers only.
platform::DpmiRegisters Bios(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0)
{
    // The registers come back after the interrupt, so callers read the BIOS answer (AX, BX, DX)
    // from the return value; unused inputs are zero.
    platform::DpmiRegisters regs;
    regs.SetAX(ax);
    regs.SetBX(bx);
    regs.SetCX(cx);
    regs.SetDX(dx);
    platform::SoftwareInterrupt(0x10, regs);
    return regs;
}

// A VBE function with a buffer: INT 10h through DPMI's real-mode interrupt
// service (0300h), ES:DI on the DOS block. The answer's AX, or 0 when the
// block does not lie in conventional memory or DPMI refuses.
std::uint16_t VbeWithBlock(std::uint16_t ax, std::uint16_t cx, std::uint8_t* block)
{
    // The real-mode BIOS can reach only conventional memory, so the block's linear address is
    // needed to build its segment and offset.
    std::uint32_t linear = 0;
    if (block == nullptr || !platform::ConventionalMemory::Instance().LinearAddress(block, linear))
        return 0;
    namespace f = platform::dpmi::rmcs;
    std::uint8_t call[f::Size] = {};
    platform::Put32(call + f::Eax, ax);
    platform::Put32(call + f::Ecx, cx);
    // Segment = linear / 16, offset = the low four bits; linear 12345h becomes ES 1234h, DI 5h.
    platform::Put32(call + f::Edi, linear & 0x0F);
    platform::Put16(call + f::Es, static_cast<std::uint16_t>(linear >> 4));
    platform::DpmiRegisters regs;
    regs.SetAX(platform::dpmi::SimulateRealModeInterrupt);
    // BL names interrupt 10h, BH is 0, and CX 0 copies no words onto the real-mode stack.
    regs.SetBX(0x0010);
    regs.SetCX(0);
    regs.hostPointer = call;
    platform::SoftwareInterrupt(0x31, regs);
    // A refused call returns 0, which never equals 004Fh, so callers treat it as a VBE failure.
    if (regs.carry)
        return 0;
    // DPMI writes the real-mode registers back into the structure, so the BIOS answer is read from
    // there.
    return static_cast<std::uint16_t>(platform::Get32(call + f::Eax));
}

void FreeVbeBlocks()
{
    if (DSA_Display.controllerInfo != nullptr)
        BASEMEM_Free(DSA_Display.controllerInfo);
    if (DSA_Display.modeInfo != nullptr)
        BASEMEM_Free(DSA_Display.modeInfo);
    // Nulling both pointers means a second call frees nothing again.
    DSA_Display.controllerInfo = nullptr;
    DSA_Display.modeInfo = nullptr;
}

void MarkClosed()
{
    // With mode DSA_NO_MODE, DSA_ShowScreen, DSA_FlipPages and the copy functions return at once
    // and DSA_CloseScreen skips.
    DSA_ScreenRecord.open = 0;
    DSA_Display.mode = DSA_NO_MODE;
}

// A VESA step failed after the mode was set: the blocks go, the saved mode
// comes back.
int FailVesa(bool restore)
{
    FreeVbeBlocks();
    // Only callers that already switched modes pass true; before the switch there is nothing to
    // restore.
    if (restore)
        Bios(0x4F02, DSA_Display.savedMode);
    MarkClosed();
    // Returns 0 so OpenVesa can hand it straight back as its own failure.
    return 0;
}

int OpenVesa(const DSA_Resolution& entry, std::uint32_t flags)
{
    // 256 bytes of DOS memory, because function 4F00h writes its answer through ES:DI in real
    // mode.
    auto* controller = static_cast<std::uint8_t*>(BASEMEM_Alloc(256, BASEMEM_TYPE_DOS));
    if (controller == nullptr || VbeWithBlock(0x4F00, 0, controller) != 0x004F) {
        if (controller != nullptr)
            BASEMEM_Free(controller);
        MarkClosed();
        return 0;
    }
    // Stored only after success, so later failures free it through FreeVbeBlocks.
    DSA_Display.controllerInfo = controller;
    auto* info = static_cast<std::uint8_t*>(BASEMEM_Alloc(256, BASEMEM_TYPE_DOS));
    // Stored before the check so that FailVesa frees it together with the controller block.
    DSA_Display.modeInfo = info;
    if (info == nullptr || VbeWithBlock(0x4F01, entry.mode, info) != 0x004F)
        return FailVesa(false);
    // Window A must be readable (bit 1) and writable (bit 2); else window B
    // is set with it.
    const std::uint8_t attributesA = info[2];
    DSA_Display.windowBWithA = (attributesA & 0x06) != 0x06;
    // 4F03h gives the current mode in BX; it must be read before 4F02h replaces it.
    DSA_Display.savedMode = Bios(0x4F03).BX();
    // A nonzero AH means the mode was not set, so nothing is restored.
    if (Bios(0x4F02, entry.mode).AH() != 0)
        return FailVesa(false);
    DSA_Display.currentBank = DSA_NO_BANK;
    // Offset 8 holds window A's segment; times 16 gives its linear address.
    const std::uint32_t windowAddress = static_cast<std::uint32_t>(platform::Get16(info + 8)) * 16;
    if (flags & DSA_FLAG_TWO_PAGES) {
        const platform::DpmiRegisters line = Bios(0x4F06, 0x0001);
        if (line.AX() != 0x004F)
            return FailVesa(true);
        // Both pictures must fit in bytes per line times the highest line count: 640x480 needs
        // 614400 bytes. 64-bit arithmetic keeps the product from overflowing.
        if (2 * static_cast<std::uint64_t>(DSA_Display.pictureSize) >
            static_cast<std::uint64_t>(line.BX()) * line.DX())
            return FailVesa(true);
        DSA_Display.pageCount = 2;
        // Drawing goes to page 1, while the display start set just below shows page 0.
        DSA_Display.currentPage = 1;
        for (int i = 0; i < DSA_PAGE_SLOTS; ++i) {
            DSA_Display.pageAddress[i] = windowAddress;
            // Every page uses the same window; page i begins at line i times the picture height,
            // so the second page lies below the first.
            DSA_Display.pageFirstLine[i] = static_cast<std::uint32_t>(i) * DSA_Display.pictureHeight;
        }
        if (Bios(0x4F07, 0, 0, 0).AX() != 0x004F)
            return FailVesa(true);
    } else {
        DSA_Display.pageCount = 1;
        DSA_Display.currentPage = 0;
        for (int i = 0; i < DSA_PAGE_SLOTS; ++i) {
            DSA_Display.pageAddress[i] = windowAddress;
            DSA_Display.pageFirstLine[i] = 0;
        }
    }
    const std::uint32_t granularityKb = platform::Get16(info + 4);
    const std::uint32_t windowKb = platform::Get16(info + 6);
    DSA_Display.windowSize = windowKb * 1024;
    // A BIOS that reports no granularity would divide by zero: its banks are
    // counted in windows then.
    DSA_Display.bankStep = granularityKb != 0 ? windowKb / granularityKb : 1;
    const std::uint32_t modeLine = platform::Get16(info + 16);
    // When the mode's line length differs from the map's, DSA_ShowScreen has to place each line on
    // its own instead of copying the picture whole.
    if (modeLine != DSA_Display.pictureLineLength) {
        DSA_Display.lineLength = modeLine;
        DSA_Display.lengthsDiffer = true;
    }
    return 1;
}

std::uint16_t SaveBiosMode()
{
    // AH 0Fh gives the current mode in AL; DSA_CloseScreen later sets it back.
    return Bios(0x0F00).AL();
}

// The rectangle a partial copy may touch on the screen: the map at (x, y)
// cut to the clip rectangle (the screen's, or a view's parent's moved by the
// parent's position) and to the screen itself.
struct ScreenPart {
    std::int32_t x, y, width, height; // on the screen
    std::int32_t mapX, mapY;          // the first pixel's place in the map's pixels
};

bool CutPartial(const OPM* map, std::int32_t x, std::int32_t y, ScreenPart& part)
{
    const OPM* screen = DSA_ScreenRecord.map;
    std::int32_t clipLeft = screen->clipLeft, clipTop = screen->clipTop;
    std::int32_t clipRight = screen->clipLeft + screen->clipWidth, clipBottom = screen->clipTop + screen->clipHeight;
    // A view is moved by its place in the parent and clipped to the parent's clip rectangle, moved
    // by the parent's own view position.
    if ((map->flags & OPM_FLAG_VIEW) != 0 && map->parent != nullptr) {
        const OPM* parent = map->parent;
        x += map->viewX;
        y += map->viewY;
        clipLeft = parent->clipLeft + parent->viewX;
        clipTop = parent->clipTop + parent->viewY;
        clipRight = clipLeft + parent->clipWidth;
        clipBottom = clipTop + parent->clipHeight;
    }
    // The original cut only to the clip rectangle; the screen's own extent
    // bounds it too, so that nothing is read or written outside the picture.
    const std::int32_t left = std::max({x, clipLeft, 0});
    const std::int32_t top = std::max({y, clipTop, 0});
    const std::int32_t right = std::min({x + static_cast<std::int32_t>(map->width), clipRight,
                                         static_cast<std::int32_t>(screen->width)});
    const std::int32_t bottom = std::min({y + static_cast<std::int32_t>(map->height), clipBottom,
                                          static_cast<std::int32_t>(screen->height)});
    if (left >= right || top >= bottom)
        return false;
    // Example: a 100x50 map at (-20, 10) on a 320x200 screen with full clip gives part (0, 10, 80,
    // 50) with mapX 20 and mapY 0.
    part = {left, top, right - left, bottom - top, left - x, top - y};
    return true;
}

std::int32_t PointerOffset(int at)
{
    // Reads a signed 16-bit field of the pointer's GFX record, such as its x or y offset.
    return static_cast<std::int16_t>(platform::Get16(SYSTEM_Pointer.gfx + at));
}

// Composes the pointer into the map whose pixel (0, 0) lies at (screenX,
// screenY) on the screen: the pixels under the pointer go to bmouseoldback,
// the composed ones into the map. The corner is returned in the map's
// drawing coordinates.
void ComposePointer(OPM* map, std::int32_t screenX, std::int32_t screenY, std::int32_t& cornerX,
                    std::int32_t& cornerY)
{
    OPM& work = SYSTEM_Pointer.bmouseback;
    OPM& saved = SYSTEM_Pointer.bmouseoldback;
    // The map's screen position and origin are subtracted because OPM_CopyOPMOPM adds the origin
    // again. A pointer at (100, 80) with offsets (-2, -2) over a map at (40, 30) and origin 0
    // gives the corner (58, 48).
    cornerX = SYSTEM_Pointer.x + PointerOffset(OPM_GFX_XOFFSET) - screenX - map->originX;
    cornerY = SYSTEM_Pointer.y + PointerOffset(OPM_GFX_YOFFSET) - screenY - map->originY;
    // The map's pixels under the pointer are copied into the work map, which then gets the pointer
    // drawn over them.
    OPM_CopyOPMOPM(map, &work, cornerX, cornerY, SYSTEM_Pointer.width, SYSTEM_Pointer.height, 0, 0);
    DSA_ComposeMousePtr(SYSTEM_Pointer.pixelCount, SYSTEM_Pointer.gfx[OPM_GFX_TRANSPARENT],
                        SYSTEM_Pointer.gfx + OPM_GFX_PIXELS, work.data, saved.data);
    OPM_CopyOPMOPM(&work, map, 0, 0, SYSTEM_Pointer.width, SYSTEM_Pointer.height, cornerX, cornerY);
}

// After the transfer: the map gets its own pixels back, the current page's
// background buffer the part of them under the pointer, the pointer's
// corner on this page is recorded, and a pointer that moved meanwhile is
// moved in video memory.
void UncomposePointer(OPM* map, std::int32_t cornerX, std::int32_t cornerY, std::int32_t x, std::int32_t y)
{
    // The page number is taken modulo SYSTEM_POINTER_PAGES so it always indexes the per-page
    // buffers.
    const int page = DSA_Display.currentPage % SYSTEM_POINTER_PAGES;
    // Restores the pixels so the map itself never keeps the pointer image.
    OPM_CopyOPMOPM(&SYSTEM_Pointer.bmouseoldback, map, 0, 0, SYSTEM_Pointer.width, SYSTEM_Pointer.height, cornerX,
                   cornerY);
    OPM_CopyOPMOPM(map, &SYSTEM_Pointer.mouseoldback[page], cornerX, cornerY, SYSTEM_Pointer.width,
                   SYSTEM_Pointer.height, 0, 0);
    // The corner is kept in screen coordinates, from the position captured before the transfer.
    SYSTEM_Pointer.cornerX[page] = x + PointerOffset(OPM_GFX_XOFFSET);
    SYSTEM_Pointer.cornerY[page] = y + PointerOffset(OPM_GFX_YOFFSET);
    if (SYSTEM_Pointer.x != x || SYSTEM_Pointer.y != y) {
        SYSTEM_RemoveMousePtr();
        SYSTEM_DrawMousePtr();
    }
    // The caller cleared shown before composing; the pointer counts as shown again only now.
    SYSTEM_Pointer.shown = 1;
}

// Arguments: image, page address, image line length, then x, y, width and height on the screen.
template <typename Image>
using RectRoutine = void (*)(Image, std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t);

// The rectangle routine of the output kind (by kind number), at the current
// page with its first scan line added.
template <typename Image>
void OnPage(const RectRoutine<Image> (&routines)[3], Image image, std::int32_t line, std::int32_t x, std::int32_t y,
            std::int32_t width, std::int32_t height)
{
    const std::uint32_t page = DSA_Display.pageAddress[DSA_Display.currentPage];
    // Adding the page's first line sends VBE two-page drawing into the lower picture.
    y += static_cast<std::int32_t>(DSA_Display.pageFirstLine[DSA_Display.currentPage]);
    // The routine arrays are ordered by kind number; any kind above DSA_KIND_UNCHAINED uses the
    // unchained routine.
    routines[DSA_Display.kind <= DSA_KIND_UNCHAINED ? DSA_Display.kind : DSA_KIND_UNCHAINED](image, page, line, x, y,
                                                                                           width, height);
}

bool PointerComposes()
{
    // With two pages the pointer is not composed; DSA_FlipPages handles it instead. A pointer
    // without image or width is never composed.
    return SYSTEM_Pointer.shown != 0 && DSA_Display.pageCount == 1 && SYSTEM_Pointer.gfx != nullptr &&
           SYSTEM_Pointer.width > 0;
}

} // namespace

int DSA_Init()
{
    if (gInitialised != 0)
        return 1;
    // BASEMEM must be ready, because OpenVesa takes its VBE blocks from it.
    if (BASEMEM_Init() == 0) {
        Record(kInitNoBasemem, 0, 0);
        return 0;
    }
    gInitialised = 1;
    return 1;
}

void DSA_Exit()
{
    if (gInitialised == 0)
        return;
    DSA_CloseScreen();
    gInitialised = 0;
}

int DSA_OpenScreen(OPM* map, std::uint32_t flags)
{
    // Closing first restores the saved mode before a new one is saved.
    if (DSA_Display.mode != DSA_NO_MODE)
        DSA_CloseScreen();
    DSA_ScreenRecord.flags = flags;
    const DSA_Resolution* entry = nullptr;
    for (const DSA_Resolution* e = DSA_ResolutionTable; e->width != 0; ++e) {
        if (e->width != map->width || e->height != map->height || e->bytesPerPixel != map->bytesPerPixel)
            continue;
        if ((flags & DSA_FLAG_VESA_ONLY) && e->kind != DSA_KIND_VBE)
            continue;
        if ((flags & DSA_FLAG_UNCHAINED_ONLY) && e->kind != DSA_KIND_UNCHAINED)
            continue;
        if ((flags & DSA_FLAG_TWO_PAGES) && e->twoPages == 0)
            continue;
        entry = e;
        break;
    }
    // The map's width and height go into the error entry.
    if (entry == nullptr) {
        Record(kUnknownResolution, map->width, map->height);
        MarkClosed();
        return 0;
    }
    DSA_ScreenRecord.open = 1;
    DSA_Display.lengthsDiffer = false;
    DSA_ScreenRecord.map = map;
    DSA_ScreenRecord.palette = &DSA_ScreenPalette;
    DSA_ScreenPalette = DSA_Palette();

    SYSTEM_Pointer.areaLeft = 0;
    SYSTEM_Pointer.areaTop = 0;
    // The pointer may range over the whole map and starts in the middle: (159, 99) on 320x200.
    SYSTEM_Pointer.areaRight = map->width - 1;
    SYSTEM_Pointer.areaBottom = map->height - 1;
    SYSTEM_Pointer.x = (map->width - 1) / 2;
    SYSTEM_Pointer.y = (map->height - 1) / 2;

    DSA_Display.pictureSize = map->size;
    DSA_Display.pictureLineLength = map->bytesPerLine;
    DSA_Display.pictureHeight = map->height;
    // The line length starts as the map's; OpenVesa changes it if the mode's differs.
    DSA_Display.lineLength = map->bytesPerLine;
    DSA_Display.mode = entry->mode;
    DSA_Display.kind = entry->kind;

    switch (entry->kind) {
    case DSA_KIND_LINEAR:
        DSA_Display.savedMode = SaveBiosMode();
        Bios(0x0013);
        for (int i = 0; i < DSA_PAGE_SLOTS; ++i) {
            DSA_Display.pageAddress[i] = DSA_VIDEO_WINDOW;
            DSA_Display.pageFirstLine[i] = 0;
        }
        DSA_Display.pageCount = 1;
        DSA_Display.currentPage = 0;
        // A linear mode keeps one page, so clearing the flag makes DSA_FlipPages return at once.
        DSA_ScreenRecord.flags &= ~DSA_FLAG_TWO_PAGES;
        return 1;
    case DSA_KIND_UNCHAINED: {
        DSA_Display.savedMode = SaveBiosMode();
        Bios(entry->mode);
        DSA_SetUnchained(map->width, map->height);
        // Each of the four planes holds a quarter of the picture, 16000 bytes for 320x200; page 1
        // starts 16 bytes past that.
        const std::uint32_t planeBytes = DSA_Display.pictureSize / 4;
        const bool two = (flags & DSA_FLAG_TWO_PAGES) != 0;
        for (int i = 0; i < DSA_PAGE_SLOTS; ++i) {
            DSA_Display.pageAddress[i] =
                DSA_VIDEO_WINDOW + (two ? (planeBytes + 16) * static_cast<std::uint32_t>(i) : 0);
            DSA_Display.pageFirstLine[i] = 0;
        }
        DSA_Display.pageCount = two ? 2 : 1;
        // As in VESA, drawing goes to page 1 while page 0, set as the start address below, is
        // shown.
        DSA_Display.currentPage = two ? 1 : 0;
        DSA_SetStartAddress(DSA_Display.pageAddress[0]);
        return 1;
    }
    default:
        return OpenVesa(*entry, flags);
    }
}

void DSA_CloseScreen()
{
    if (DSA_Display.mode == DSA_NO_MODE)
        return;
    // The pointer is hidden while the mode still holds, before the blocks go and the old mode
    // returns.
    SYSTEM_HideMousePtr();
    DSA_ScreenRecord.open = 0;
    FreeVbeBlocks();
    Bios(DSA_Display.savedMode);
    DSA_Display.mode = DSA_NO_MODE;
}

void DSA_PutRectPage(const std::uint8_t* source, std::int32_t sourceLine, std::int32_t x, std::int32_t y,
                     std::int32_t width, std::int32_t height)
{
    // Ordered by kind number, as OnPage indexes it.
    static constexpr RectRoutine<const std::uint8_t*> kPut[3] = {DSA_PutRectBanked, DSA_PutRectLinear,
                                                                  DSA_PutRectPlanar};
    OnPage(kPut, source, sourceLine, x, y, width, height);
    // The card cannot see writes into its memory: a window shows the new
    // picture at its next retrace once it is told.
    platform::Machine::Instance().NotePictureChange();
}

void DSA_GetRectPage(std::uint8_t* target, std::int32_t targetLine, std::int32_t x, std::int32_t y,
                     std::int32_t width, std::int32_t height)
{
    // Reading changes no picture, so no change is noted.
    static constexpr RectRoutine<std::uint8_t*> kGet[3] = {DSA_GetRectBanked, DSA_GetRectLinear, DSA_GetRectPlanar};
    OnPage(kGet, target, targetLine, x, y, width, height);
}

void DSA_ShowScreen(std::int32_t force)
{
    OPM* screen = DSA_ScreenRecord.map;
    if (DSA_Display.mode == DSA_NO_MODE || screen == nullptr)
        return;
    // An unchanged map is sent only when force is nonzero.
    if ((screen->flags & OPM_FLAG_CHANGED) == 0 && force == 0)
        return;
    const bool composed = PointerComposes();
    std::int32_t cornerX = 0, cornerY = 0;
    const std::int32_t x = SYSTEM_Pointer.x, y = SYSTEM_Pointer.y;
    if (composed) {
        // shown stays 0 while the map holds the composed pointer.
        SYSTEM_Pointer.shown = 0;
        ComposePointer(screen, 0, 0, cornerX, cornerY);
    }
    const int page = DSA_Display.currentPage;
    switch (DSA_Display.kind) {
    case DSA_KIND_VBE:
        // The whole-picture copy takes no line length or line offset, so it is used only for page
        // 0 with equal line lengths.
        if (DSA_Display.lengthsDiffer || page == 1)
            DSA_PutRectBanked(screen->data, DSA_Display.pageAddress[page], screen->bytesPerLine, 0,
                              static_cast<std::int32_t>(DSA_Display.pageFirstLine[page]), screen->width,
                              screen->height);
        else
            DSA_CopyBanked(screen->data, DSA_Display.pageAddress[page]);
        break;
    case DSA_KIND_LINEAR:
        DSA_CopyLinear(screen->data, DSA_Display.pageAddress[page]);
        break;
    default:
        DSA_CopyPlanar(screen->data, DSA_Display.pageAddress[page]);
        break;
    }
    if (composed)
        UncomposePointer(screen, cornerX, cornerY, x, y);
    // Cleared only after the transfer, so the next change is noticed.
    screen->flags &= ~OPM_FLAG_CHANGED;
    platform::Machine::Instance().NotePictureChange();
}

void DSA_FlipPages()
{
    if ((DSA_ScreenRecord.flags & DSA_FLAG_TWO_PAGES) == 0 || DSA_Display.mode == DSA_NO_MODE)
        return;
    DSA_WaitDisplay();
    const bool shown = SYSTEM_Pointer.shown != 0;
    if (shown) {
        SYSTEM_Pointer.shown = 0;
        SYSTEM_DrawMousePtr();
    }
    const int page = DSA_Display.currentPage;
    if (DSA_Display.kind == DSA_KIND_VBE)
        Bios(0x4F07, 0, 0, static_cast<std::uint16_t>(DSA_Display.pageFirstLine[page]));
    else if (DSA_Display.kind == DSA_KIND_UNCHAINED)
        DSA_SetStartAddress(DSA_Display.pageAddress[page] & 0xFFFF);
    DSA_WaitRetraceStart();
    // The page just shown becomes the display, and drawing moves to the other one.
    DSA_Display.currentPage ^= 1;
    if (shown) {
        SYSTEM_RemoveMousePtr();
        SYSTEM_Pointer.shown = 1;
    }
}

void DSA_CopyOPMToScreen(OPM* map, std::int32_t x, std::int32_t y, std::int32_t force)
{
    if (DSA_Display.mode == DSA_NO_MODE || DSA_ScreenRecord.map == nullptr)
        return;
    if ((map->flags & OPM_FLAG_CHANGED) == 0 && force == 0)
        return;
    ScreenPart part;
    if (!CutPartial(map, x, y, part))
        return;
    // Where the map's pixel (0, 0) lies on the screen, even when that point is cut away.
    const std::int32_t screenX = part.x - part.mapX;
    const std::int32_t screenY = part.y - part.mapY;
    // The pointer is composed only when its rectangle at the position
    // overlaps the copied one.
    bool composed = false;
    std::int32_t cornerX = 0, cornerY = 0;
    const std::int32_t px = SYSTEM_Pointer.x, py = SYSTEM_Pointer.y;
    // Overlap is tested with the pointer's position and its width and height against the cut
    // rectangle.
    if (PointerComposes() && px < part.x + part.width && px + SYSTEM_Pointer.width > part.x &&
        py < part.y + part.height && py + SYSTEM_Pointer.height > part.y) {
        composed = true;
        SYSTEM_Pointer.shown = 0;
        ComposePointer(map, screenX, screenY, cornerX, cornerY);
    }
    // The source starts at the first uncut pixel, and its lines stay one map line apart.
    DSA_PutRectPage(map->data + static_cast<std::ptrdiff_t>(part.mapY) * map->bytesPerLine + part.mapX,
                    map->bytesPerLine, part.x, part.y, part.width, part.height);
    if (composed)
        UncomposePointer(map, cornerX, cornerY, px, py);
    map->flags &= ~OPM_FLAG_CHANGED;
}

void DSA_CopyScreenToOPM(OPM* map, std::int32_t x, std::int32_t y)
{
    if (DSA_Display.mode == DSA_NO_MODE || DSA_ScreenRecord.map == nullptr)
        return;
    ScreenPart part;
    if (!CutPartial(map, x, y, part))
        return;
    DSA_GetRectPage(map->data + static_cast<std::ptrdiff_t>(part.mapY) * map->bytesPerLine + part.mapX,
                    map->bytesPerLine, part.x, part.y, part.width, part.height);
    // The map now holds screen pixels, so it is marked changed even though nothing was drawn into
    // it.
    map->flags |= OPM_FLAG_CHANGED;
}

void DSA_SetPalette(const DSA_Palette* source, std::int32_t firstSource, std::int32_t count,
                    std::int32_t firstTarget)
{
    if (firstSource < 0 || firstSource >= 256 || firstTarget < 0)
        return;
    // Stops at count or when either index reaches 256: source 250, count 10, target 0 copies 6
    // entries.
    for (std::int32_t i = 0; i < count && firstSource + i < 256 && firstTarget + i < 256; ++i)
        std::memcpy(DSA_ScreenPalette.entries + 4 * (firstTarget + i), source->entries + 4 * (firstSource + i), 4);
}

void DSA_SetPaletteEntry(std::int32_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (index < 0 || index >= 256)
        return;
    std::uint8_t* e = DSA_ScreenPalette.entries + 4 * index;
    e[0] = red;
    e[1] = green;
    e[2] = blue;
    // The fourth byte of each entry is always written as 0.
    e[3] = 0;
}

void DSA_ActivatePalette()
{
    // Always loads all 256 entries, whatever part was changed.
    DSA_LoadDAC(DSA_ScreenPalette.entries, 256);
}

void DSA_ErrorText(char* out, std::size_t room, const std::uint8_t* record)
{
    MESSAGE_FormatRecord(out, room, record, kMessages, kMessageCount);
}

void DSA_ResetForProgramStart()
{
    // Clears the screen record, the palette and the video state so the next DSA_Init starts
    // afresh.
    DSA_ScreenRecord = DSA_Screen();
    DSA_ScreenPalette = DSA_Palette();
    DSA_ResetVideoState();
    gInitialised = 0;
}
