/*
 * Moves 8-bit pixels between memory images and the three video memory layouts: the unchained four
 * planes, the VESA bank window and linear mode 13h memory. It also programs the DAC, the unchained
 * VGA set-up and the display start, and waits on the vertical retrace. All routines share two
 * globals: DSA_Display, which holds the geometry and the current bank, and DSA_Video, which holds
 * the busy, in-progress and saved register values. The mouse interrupt code brackets its drawing
 * with DSA_SaveBank/DSA_SavePlanes and DSA_RestoreBank/DSA_RestorePlanes, so the transfer it
 * interrupted goes on with the bank and planes it had selected. The planar routines record their
 * selections only while interruptContext is 0, so the interrupt's own selections never replace the
 * recorded ones.
 */
#include "setup/support/VideoRoutines.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/machine/Cpu.h"

#include <algorithm>
#include <cstring>

// Both globals start at their member defaults; DSA_ResetVideoState assigns the same defaults back.
DSA_DisplayState DSA_Display;
DSA_VideoState DSA_Video;

namespace {

constexpr std::uint16_t kSequencerIndex = 0x3C4;
constexpr std::uint16_t kSequencerData = 0x3C5;
constexpr std::uint16_t kMiscOutput = 0x3C2;
constexpr std::uint16_t kDacWriteIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;
constexpr std::uint16_t kGraphicsIndex = 0x3CE;
constexpr std::uint16_t kGraphicsData = 0x3CF;
constexpr std::uint16_t kCrtcIndex = 0x3D4;
constexpr std::uint16_t kCrtcData = 0x3D5;
constexpr std::uint16_t kInputStatus = 0x3DA;
// Bit of the input status register that is set while the vertical retrace is active.
constexpr std::uint8_t kRetrace = 0x08;

// A poll of the status port that never comes would hang; the beam comes
// round within a frame, a few ten thousand reads.
constexpr int kReadLimit = 1 << 22;

// Bytes cleared in each plane by the unchained set-up.
constexpr std::size_t kPlaneClear = 65532;

// Gives a host pointer to the bytes at a linear address of the first megabyte; length is the span
// the caller will touch from that pointer.
std::uint8_t* Host(std::uint32_t linear, std::uint32_t length)
{
    return platform::ConventionalMemory::Instance().HostPointer(linear, length);
}

// Writes the register number to the index port, then the value to the data port; the two writes
// must stay in that order.
void Out(std::uint16_t index, std::uint16_t data, std::uint8_t reg, std::uint8_t value)
{
    platform::PortOut8(index, reg);
    platform::PortOut8(data, value);
}

// --- planes -----------------------------------------------------------------

// The selection is recorded before the register is written: a mouse
// interrupt that comes in between restores the plane that is about to be
// selected, never the one before it.
void SelectWritePlanes(std::uint8_t mask)
{
    if (DSA_Video.interruptContext == 0)
        DSA_Video.mapMask = mask;
    // Sequencer register 2 is the map mask: each set bit enables writes to that plane.
    Out(kSequencerIndex, kSequencerData, 2, mask);
    platform::Machine::Instance().TransferStep();
}

void SelectReadPlane(std::uint8_t plane)
{
    if (DSA_Video.interruptContext == 0)
        DSA_Video.readMap = plane;
    // Graphics controller register 4 selects the single plane that reads return.
    Out(kGraphicsIndex, kGraphicsData, 4, plane);
    platform::Machine::Instance().TransferStep();
}

// The masks of a rectangle's partial 4-pixel groups.
constexpr std::uint8_t kLeftMasks[4] = {0x00, 0x0E, 0x0C, 0x08};
// Masks of the planes inside the rectangle for a partial group: kLeftMasks by x & 3 (1 gives
// planes 1-3, 0Eh), kRightMasks by (x + width) & 3 (3 gives planes 0-2, 07h); 0 means the edge
// falls on a group boundary.
constexpr std::uint8_t kRightMasks[4] = {0x00, 0x01, 0x03, 0x07};

// A rectangle of the unchained layout, either way: put writes the memory
// image into the planes, get reads them into it.
template <bool Put>
void PlanarRect(std::uint8_t* image, std::uint32_t page, std::int32_t imageLine, std::int32_t x, std::int32_t y,
                std::int32_t width, std::int32_t height)
{
    // An empty or negative size touches no register and no memory.
    if (width <= 0 || height <= 0)
        return;
    // Each plane holds one byte of every 4-pixel group, so a plane line is a quarter of the line
    // length, for example 360 gives 90.
    const std::int32_t planeLine = static_cast<std::int32_t>(DSA_Display.lineLength / 4);
    const std::int32_t end = x + width;
    // The first whole group starts at the first multiple of 4 not below x;
    // the whole groups end at the last multiple of 4 not above x + width.
    const std::int32_t firstWhole = (x + 3) & ~3;
    const std::int32_t endWhole = end & ~3;
    std::uint8_t leftMask = kLeftMasks[x & 3];
    std::uint8_t rightMask = kRightMasks[end & 3];
    const std::int32_t leftGroup = x & ~3;
    // Example: x = 5, width = 10 gives end 15, firstWhole 8, endWhole 12, leftMask 0Eh (pixels
    // 5-7), rightMask 07h (pixels 12-14), leftGroup 4 and one whole group (pixels 8-11).
    std::int32_t wholeGroups = std::max(0, (endWhole - firstWhole) / 4);
    // Both partial groups in one group: only that group, with both masks.
    if (leftMask != 0 && rightMask != 0 && leftGroup == (end & ~3)) {
        // Example: x = 5, width = 2 gives end 7, both groups at 4, leftMask 0Eh & 07h = 06h: only
        // planes 1 and 2, that is pixels 5 and 6.
        leftMask &= rightMask;
        rightMask = 0;
        wholeGroups = 0;
    }
    std::uint8_t* window = Host(page, 0x10000);
    // The in-progress flag tells DSA_RestorePlanes which register an interrupted transfer depends
    // on; it is set only outside interrupt context, like the recorded selections.
    const bool recording = DSA_Video.interruptContext == 0;
    if (recording) {
        if (Put)
            DSA_Video.writeInProgress = 0xFF;
        else
            DSA_Video.readInProgress = 0xFF;
    }
    // Plane by plane, so each plane register is written once per rectangle; plane p holds the
    // pixels whose x & 3 equals p, and a plane with no pixel in the rectangle is skipped.
    for (int plane = 0; plane < 4; ++plane) {
        const std::uint8_t bit = static_cast<std::uint8_t>(1 << plane);
        const bool left = (leftMask & bit) != 0;
        const bool right = (rightMask & bit) != 0;
        if (!left && !right && wholeGroups == 0)
            continue;
        if (Put)
            SelectWritePlanes(bit);
        else
            SelectReadPlane(static_cast<std::uint8_t>(plane));
        for (std::int32_t row = 0; row < height; ++row) {
            std::uint8_t* line = image + static_cast<std::ptrdiff_t>(row) * imageLine;
            std::uint8_t* plan = window + static_cast<std::ptrdiff_t>(y + row) * planeLine;
            // The screen x selects byte x >> 2 of the plane line, and x minus the rectangle's left
            // edge selects the byte of the image line.
            auto move = [&](std::int32_t screenX) {
                std::uint8_t& memory = plan[screenX >> 2];
                std::uint8_t& pixel = line[screenX - x];
                if (Put)
                    memory = pixel;
                else
                    pixel = memory;
            };
            if (left)
                move(leftGroup + plane);
            for (std::int32_t g = 0; g < wholeGroups; ++g)
                move(firstWhole + 4 * g + plane);
            if (right)
                move(endWhole + plane);
        }
    }
    if (recording) {
        if (Put)
            DSA_Video.writeInProgress = 0;
        else
            DSA_Video.readInProgress = 0;
    }
}

// A rectangle through the bank window, either way. The window ends inside a
// line or in the gap after it; the line is split at the window's end, or the
// next line starts in the next window.
template <bool Put>
void BankedRect(std::uint8_t* image, std::uint32_t page, std::int32_t imageLine, std::int32_t x, std::int32_t y,
                std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        return;
    const std::int64_t windowSize = DSA_Display.windowSize;
    const std::int64_t line = DSA_Display.lineLength;
    std::uint8_t* window = Host(page, static_cast<std::uint32_t>(windowSize));
    const std::int64_t offset = static_cast<std::int64_t>(y) * line + x;
    std::uint16_t bank = static_cast<std::uint16_t>(offset / windowSize * DSA_Display.bankStep);
    DSA_SwitchBank(bank);
    std::int64_t position = offset % windowSize;
    // room is the byte count from the current line's start to the window's end.
    std::int64_t room = windowSize - position;
    auto copy = [&](std::uint8_t* memory, std::uint8_t* pixels, std::int64_t bytes) {
        if (Put)
            std::memcpy(memory, pixels, static_cast<std::size_t>(bytes));
        else
            std::memcpy(pixels, memory, static_cast<std::size_t>(bytes));
    };
    auto nextBank = [&] {
        // The next bank is computed from the cached current bank; bankStep is one window expressed
        // in bank units.
        bank = static_cast<std::uint16_t>(DSA_Display.currentBank + DSA_Display.bankStep);
        DSA_SwitchBank(bank);
    };
    for (std::int32_t row = 0; row < height; ++row) {
        std::uint8_t* pixels = image + static_cast<std::ptrdiff_t>(row) * imageLine;
        // room stays non-negative when the whole line, including the gap to the next line, fits in
        // this window; the next row then starts a line further on in the same window.
        room -= line;
        if (room >= 0) {
            copy(window + position, pixels, width);
            position += line;
            continue;
        }
        const std::int64_t before = room + line;
        if (before <= width) {
            // The window ends inside this line.
            copy(window + position, pixels, before);
            nextBank();
            copy(window, pixels + before, width - before);
        } else {
            // The window ends in the gap after the visible width, so the whole row is copied
            // before the bank changes for the next line.
            copy(window + position, pixels, width);
            nextBank();
        }
        // The next line starts -room bytes into the new window; in the example, 65280 + 640 =
        // 65536 + 384 gives position 384. If a line ends exactly at the window end, the next row
        // copies 0 bytes before the switch.
        position = -room;
        room += windowSize;
    }
}

// A rectangle of linear video memory, either way.
template <bool Put>
void LinearRect(std::uint8_t* image, std::uint32_t page, std::int32_t imageLine, std::int32_t x, std::int32_t y,
                std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        return;
    const std::uint32_t line = DSA_Display.lineLength;
    // One host span covers everything from the first pixel to the last row's last pixel: (height -
    // 1) lines plus width bytes.
    std::uint8_t* memory = Host(page + static_cast<std::uint32_t>(y) * line + static_cast<std::uint32_t>(x),
                                static_cast<std::uint32_t>(height - 1) * line + static_cast<std::uint32_t>(width));
    for (std::int32_t row = 0; row < height; ++row, image += imageLine, memory += line) {
        if (Put)
            std::memcpy(memory, image, static_cast<std::size_t>(width));
        else
            std::memcpy(image, memory, static_cast<std::size_t>(width));
    }
}

void CopyFromBits(std::uint8_t* target, std::uint32_t bits)
{
    // Stores the word's bytes in host byte order; DSA_CopyPlanar puts the leftmost pixel in the
    // low byte.
    std::memcpy(target, &bits, 4);
}

} // namespace

// --- DAC ------------------------------------------------------------------------

void DSA_LoadDAC(const std::uint8_t* entries, std::int32_t count)
{
    // After index 0 the DAC takes three data writes per colour and then moves to the next colour.
    // Interrupts stay off so that no other DAC access splits the sequence. The shift turns 8-bit
    // components into the DAC's 6 bits (255 gives 63), and the fourth byte of each entry is
    // skipped.
    platform::InterruptsOff off;
    platform::PortOut8(kDacWriteIndex, 0);
    for (std::int32_t i = 0; i < count; ++i) {
        platform::PortOut8(kDacData, static_cast<std::uint8_t>(entries[4 * i] >> 2));
        platform::PortOut8(kDacData, static_cast<std::uint8_t>(entries[4 * i + 1] >> 2));
        platform::PortOut8(kDacData, static_cast<std::uint8_t>(entries[4 * i + 2] >> 2));
    }
}

void DSA_SetColor0(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    platform::InterruptsOff off;
    // The components are written without a shift, so callers pass values of 0 to 63.
    platform::PortOut8(kDacWriteIndex, 0);
    platform::PortOut8(kDacData, red);
    platform::PortOut8(kDacData, green);
    platform::PortOut8(kDacData, blue);
}

// --- whole pictures -------------------------------------------------------------

void DSA_CopyLinear(const std::uint8_t* source, std::uint32_t target)
{
    // Picture size / 4 whole 32-bit words, as the original moved them.
    const std::uint32_t bytes = DSA_Display.pictureSize & ~3u;
    std::memcpy(Host(target, bytes), source, bytes);
}

void DSA_CopyBanked(const std::uint8_t* source, std::uint32_t window)
{
    const std::uint32_t windowSize = DSA_Display.windowSize;
    // Every bank shows through the same window address; the bank switch decides which part of the
    // picture the bytes reach.
    std::uint8_t* to = Host(window, windowSize);
    std::uint16_t bank = 0;
    std::uint32_t left = DSA_Display.pictureSize;
    while (left > 0) {
        DSA_SwitchBank(bank);
        // Every window but the last is filled completely. For example, 307200 bytes through a
        // 65536-byte window are four full banks and then 45056 bytes.
        const std::uint32_t piece = std::min(left, windowSize);
        std::memcpy(to, source, piece);
        source += piece;
        left -= piece;
        bank = static_cast<std::uint16_t>(bank + DSA_Display.bankStep);
    }
}

// Four pixels of a plane gathered into one 32-bit word: pixels p, p + 4,
// p + 8 and p + 12 of 16 source bytes.
void DSA_CopyPlanar(const std::uint8_t* source, std::uint32_t page)
{
    // 320 bytes a line, or else 360.
    const std::int32_t line = DSA_Display.pictureLineLength == 320 ? 320 : 360;
    const std::int32_t planeLine = line / 4;
    // Example: pictureSize 86400 with 360-byte lines gives 240 lines.
    const std::int32_t lines = static_cast<std::int32_t>(DSA_Display.pictureSize / static_cast<std::uint32_t>(line));
    std::uint8_t* window = Host(page, 0x10000);
    const bool recording = DSA_Video.interruptContext == 0;
    if (recording)
        DSA_Video.writeInProgress = 0xFF;
    for (int plane = 0; plane < 4; ++plane) {
        SelectWritePlanes(static_cast<std::uint8_t>(1 << plane));
        const int shift = 8 * plane;
        for (std::int32_t y = 0; y < lines; ++y) {
            const std::uint8_t* from = source + static_cast<std::ptrdiff_t>(y) * line;
            std::uint8_t* to = window + static_cast<std::ptrdiff_t>(y) * planeLine;
            std::int32_t i = 0;
            // Each 16 source bytes fill 4 bytes of a plane. Shifting by 8 * plane and by 8 * plane
            // + 32 picks source bytes plane and plane + 4 of each 8-byte half as it is laid out in
            // host byte order; plane 1 takes bytes 1, 5, 9 and 13.
            for (; i + 4 <= planeLine; i += 4, from += 16) {
                std::uint64_t a, b;
                std::memcpy(&a, from, 8);
                std::memcpy(&b, from + 8, 8);
                const std::uint32_t word = static_cast<std::uint32_t>((a >> shift) & 0xFF) |
                                           static_cast<std::uint32_t>((a >> (shift + 32)) & 0xFF) << 8 |
                                           static_cast<std::uint32_t>((b >> shift) & 0xFF) << 16 |
                                           static_cast<std::uint32_t>((b >> (shift + 32)) & 0xFF) << 24;
                CopyFromBits(to + i, word);
            }
            // Handles the bytes left over when a plane line is not a multiple of 4: 90 bytes from
            // 360 leave 2 after 22 words, while 80 bytes from 320 leave none.
            for (; i < planeLine; ++i, from += 4)
                to[i] = from[plane];
        }
    }
    if (recording)
        DSA_Video.writeInProgress = 0;
}

// --- rectangles -------------------------------------------------------------------

void DSA_PutRectLinear(const std::uint8_t* source, std::uint32_t page, std::int32_t sourceLine, std::int32_t x,
                       std::int32_t y, std::int32_t width, std::int32_t height)
{
    // The template takes a non-const image for both directions; the put direction only reads it.
    LinearRect<true>(const_cast<std::uint8_t*>(source), page, sourceLine, x, y, width, height);
}

void DSA_GetRectLinear(std::uint8_t* target, std::uint32_t page, std::int32_t targetLine, std::int32_t x,
                       std::int32_t y, std::int32_t width, std::int32_t height)
{
    LinearRect<false>(target, page, targetLine, x, y, width, height);
}

void DSA_PutRectBanked(const std::uint8_t* source, std::uint32_t page, std::int32_t sourceLine, std::int32_t x,
                       std::int32_t y, std::int32_t width, std::int32_t height)
{
    BankedRect<true>(const_cast<std::uint8_t*>(source), page, sourceLine, x, y, width, height);
}

void DSA_GetRectBanked(std::uint8_t* target, std::uint32_t page, std::int32_t targetLine, std::int32_t x,
                       std::int32_t y, std::int32_t width, std::int32_t height)
{
    BankedRect<false>(target, page, targetLine, x, y, width, height);
}

void DSA_PutRectPlanar(const std::uint8_t* source, std::uint32_t page, std::int32_t sourceLine, std::int32_t x,
                       std::int32_t y, std::int32_t width, std::int32_t height)
{
    PlanarRect<true>(const_cast<std::uint8_t*>(source), page, sourceLine, x, y, width, height);
}

void DSA_GetRectPlanar(std::uint8_t* target, std::uint32_t page, std::int32_t targetLine, std::int32_t x,
                       std::int32_t y, std::int32_t width, std::int32_t height)
{
    PlanarRect<false>(target, page, targetLine, x, y, width, height);
}

// --- VGA set-up -------------------------------------------------------------------

std::uint16_t DSA_SetUnchained(std::int32_t width, std::int32_t height)
{
    // CRTC 0-23 for 360x240 (-1: left as mode 13h set it).
    static const std::int16_t k360x240[24] = {0x6B, 0x59, 0x5A, 0x8E, 0x5E, 0x8A, 0x0D, 0x3E, -1,   0xC0, -1,   -1,
                                              -1,   -1,   -1,   -1,   0xEA, 0xAC, 0xDF, 0x2D, 0x00, 0xE7, 0x06, 0xE3};
    std::uint8_t* planes = Host(DSA_VIDEO_WINDOW, 0x10000);
    auto crtc = [](std::uint8_t index) {
        platform::PortOut8(kCrtcIndex, index);
        return platform::PortIn8(kCrtcData);
    };
    if (width == 320 && height == 200) {
        platform::PortOut8(kSequencerIndex, 4);
        const std::uint8_t memoryMode = platform::PortIn8(kSequencerData);
        Out(kSequencerIndex, kSequencerData, 4, static_cast<std::uint8_t>(memoryMode & ~0x08)); // chain 4 off
        SelectWritePlanes(0x0F);
        // With all four planes write-enabled, a single clear of kPlaneClear bytes clears that many
        // bytes of every plane.
        std::memset(planes, 0, kPlaneClear);
        Out(kCrtcIndex, kCrtcData, 0x11, static_cast<std::uint8_t>(crtc(0x11) & 0x7F));
        Out(kCrtcIndex, kCrtcData, 0x17, 0xC3);
        Out(kCrtcIndex, kCrtcData, 0x14, 0x00);
        return 0xFFFF;
    }
    if (width == 360 && height == 240) {
        // Clearing bit 7 of CRTC register 11h lets the table's writes to registers 0-7 take
        // effect; the bit is set again once the table is written.
        Out(kCrtcIndex, kCrtcData, 0x11, static_cast<std::uint8_t>(crtc(0x11) & 0x7F));
        Out(kSequencerIndex, kSequencerData, 4, 0x06);
        {
            // The sequencer is held in reset (value 1 in register 0) while the miscellaneous
            // output changes and is restarted with 3; interrupts stay off for that span.
            platform::InterruptsOff off;
            Out(kSequencerIndex, kSequencerData, 0, 0x01);
            platform::PortOut8(kMiscOutput, 0xE7);
            Out(kSequencerIndex, kSequencerData, 0, 0x03);
        }
        SelectWritePlanes(0x0F);
        std::memset(planes, 0, kPlaneClear);
        for (int i = 0; i < 24; ++i)
            if (k360x240[i] >= 0)
                Out(kCrtcIndex, kCrtcData, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(k360x240[i]));
        Out(kCrtcIndex, kCrtcData, 0x11, static_cast<std::uint8_t>(crtc(0x11) | 0x80));
        return 0xFFFF;
    }
    // For any other size, neither a register nor the memory is changed.
    return 0;
}

void DSA_SetStartAddress(std::uint32_t address)
{
    platform::InterruptsOff off;
    // The high byte goes to register 0Ch and the low byte to 0Dh, so 4B00h writes 4Bh and 00h;
    // interrupts are off so both halves change together.
    Out(kCrtcIndex, kCrtcData, 0x0C, static_cast<std::uint8_t>(address >> 8));
    Out(kCrtcIndex, kCrtcData, 0x0D, static_cast<std::uint8_t>(address));
}

// --- retrace ------------------------------------------------------------------------

void DSA_WaitDisplay()
{
    // The loop stops when the retrace bit clears or after kReadLimit reads; the caller cannot tell
    // which of the two happened.
    for (int reads = 0; (platform::PortIn8(kInputStatus) & kRetrace) != 0 && reads < kReadLimit; ++reads) {
    }
}

void DSA_WaitRetrace()
{
    for (int reads = 0; (platform::PortIn8(kInputStatus) & kRetrace) == 0 && reads < kReadLimit; ++reads) {
    }
}

void DSA_WaitRetraceEnd()
{
    // Starting in the middle of the display, the routine first waits for a retrace, so the return
    // marks the end of a whole retrace.
    if ((platform::PortIn8(kInputStatus) & kRetrace) == 0)
        DSA_WaitRetrace();
    DSA_WaitDisplay();
}

void DSA_WaitRetraceStart()
{
    // A retrace already running is let go first, so the return is at the start of a new one.
    if ((platform::PortIn8(kInputStatus) & kRetrace) != 0)
        DSA_WaitDisplay();
    DSA_WaitRetrace();
}

// --- bank and planes --------------------------------------------------------------------

void DSA_SwitchBank(std::uint16_t bank)
{
    // The bank is cached in currentBank; its start value DSA_NO_BANK makes the first call switch.
    if (bank == DSA_Display.currentBank)
        return;
    // bankBusy is set before the cached bank and the BIOS call change and is cleared after both,
    // so the interrupt code never sees the switch half done.
    DSA_Video.bankBusy = 0xFFFF;
    DSA_Display.currentBank = bank;
    platform::DpmiRegisters regs;
    // VESA function 4F05h, BX 0 selects window A, DX is the bank in granularity units.
    regs.SetAX(0x4F05);
    regs.SetBX(0x0000);
    regs.SetDX(bank);
    platform::SoftwareInterrupt(0x10, regs);
    if (DSA_Display.windowBWithA) {
        platform::DpmiRegisters b;
        b.SetAX(0x4F05);
        b.SetBX(0x0001);
        b.SetDX(bank);
        platform::SoftwareInterrupt(0x10, b);
    }
    DSA_Video.bankBusy = 0;
    platform::Machine::Instance().TransferStep();
}

void DSA_SaveBank()
{
    // The interrupt code saves the bank before drawing, so that DSA_RestoreBank can put back the
    // window of a banked transfer it interrupted.
    DSA_Video.savedBank = DSA_Display.currentBank;
}

void DSA_RestoreBank()
{
    if (DSA_Display.currentBank != DSA_Video.savedBank)
        DSA_SwitchBank(DSA_Video.savedBank);
}

void DSA_SavePlanes()
{
    // The copies are the selections last recorded outside interrupt context.
    DSA_Video.savedMapMask = DSA_Video.mapMask;
    DSA_Video.savedReadMap = DSA_Video.readMap;
}

void DSA_RestorePlanes()
{
    // Only a register that a running planar transfer relies on is written back; between transfers
    // nothing is restored. Interrupts are off so the index and data writes stay together.
    if (DSA_Video.writeInProgress != 0) {
        platform::InterruptsOff off;
        Out(kSequencerIndex, kSequencerData, 2, DSA_Video.savedMapMask);
    }
    if (DSA_Video.readInProgress != 0) {
        platform::InterruptsOff off;
        Out(kGraphicsIndex, kGraphicsData, 4, DSA_Video.savedReadMap);
    }
}

void DSA_ComposeMousePtr(std::int32_t count, std::uint8_t transparent, const std::uint8_t* pointer,
                         std::uint8_t* work, std::uint8_t* save)
{
    for (std::int32_t i = 0; i < count; ++i) {
        // Every work pixel is saved, including those under transparent pointer pixels, so save
        // holds the whole background. Example with transparent 0: pointer [0, 7] over work [3, 4]
        // gives save [3, 4] and work [3, 7].
        save[i] = work[i];
        if (pointer[i] != transparent)
            work[i] = pointer[i];
    }
}

void DSA_ResetVideoState()
{
    // Default construction brings back the default values, including mode and currentBank FFFFh.
    DSA_Display = DSA_DisplayState();
    DSA_Video = DSA_VideoState();
}
