/*
 * Implements the second mode-set path's pixel routines and bank handling over one file-wide
 * SvgaState, whose mode fields SvgaSetMode sets and which ResetSvga clears at the machine's reset.
 * SvgaRoutinesFor picks a table by bytes per pixel and by access. Each table holds put-pixel and
 * clear functions templated on that byte count, plus one shared line routine. Banked routines turn
 * each address into a 64 KB bank and call SvgaSetBank, which runs the chosen bank-switch routine
 * only when the bank changes. Linear routines copy into the mapped buffer or through the flat
 * selector. The page functions move the drawing offset and the shown start.
 */
#include "display/vesa/SvgaPixels.h"

#include "display/vesa/DosPrimitives.h"
#include "display/vesa/DpmiServices.h"
#include "display/vesa/VesaBios.h"
#include "display/vesa/VirtualLfb.h"
#include "platform/machine/Cpu.h"
#include "platform/dpmi/Processor.h"
#include "platform/machine/ProgramData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The one state every routine here reads; Svga() hands it out and ResetSvga replaces it with a
// default-built copy.
SvgaState state;
// Registered in the program-data list so that the machine's reset runs ResetSvga.
[[maybe_unused]] const bool stateReset = platform::RegisterProgramData(&ResetSvga);

// Banks are 64 KB units, so window offsets run from 0 to FFFFh.
constexpr std::uint32_t kWindow = 0x10000;

// --- memory access ---------------------------------------------------------

void StoreWindow(std::uint32_t offset, std::uint8_t value)
{
    state.window[offset] = value;
}

// Offsets count from the frame buffer's start. With virtualBase set, the bytes go through the flat
// selector at that base; otherwise they go straight into the mapped linear buffer.
void StoreLinear(std::uint32_t offset, const std::uint8_t* bytes, int n)
{
    if (state.virtualBase != 0)
        FarCopyTo(VirtualLfbFlatSelector(), state.virtualBase + offset, bytes, static_cast<std::uint32_t>(n));
    else
        std::memcpy(state.linearBase + offset, bytes, static_cast<std::size_t>(n));
}

// Example: pitch 1024, 2 bytes a pixel, pixel (10, 3) and page offset 0 give 3072 + 20 = 3092.
// Nothing is clipped, so callers keep x and y on the page.
std::uint32_t Offset(int x, int y)
{
    return static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(state.pitch) +
           static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(state.bytesPerPixel) + state.pageOffset;
}

// Splits the colour little-endian into its n low bytes, the order in which the frame buffer stores
// them; 0x00AABBCC with n 3 gives CC, BB, AA.
void Bytes(std::uint32_t colour, std::uint8_t* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(colour >> (8 * i));
}

// --- put pixel ---------------------------------------------------------------

template <int N>
void PutPixelBanked(int x, int y, std::uint32_t colour)
{
    std::uint8_t bytes[4];
    Bytes(colour, bytes, N);
    // at >> 16 is the 64 KB bank and at & FFFFh is the window offset; SvgaSetBank skips the switch
    // when that bank is already selected.
    std::uint32_t at = Offset(x, y);
    SvgaSetBank(static_cast<int>(at >> 16));
    const std::uint32_t offset = at & 0xFFFF;
    // The common case: the whole pixel fits before the window end, so one bank serves all N bytes.
    if (offset + N <= kWindow) {
        for (int i = 0; i < N; ++i)
            StoreWindow(offset + static_cast<std::uint32_t>(i), bytes[i]);
        return;
    }
    // A pixel cut by the window end: byte by byte across the bank change.
    for (int i = 0; i < N; ++i, ++at) {
        SvgaSetBank(static_cast<int>(at >> 16));
        StoreWindow(at & 0xFFFF, bytes[i]);
    }
}

template <int N>
void PutPixelLinear(int x, int y, std::uint32_t colour)
{
    std::uint8_t bytes[4];
    Bytes(colour, bytes, N);
    StoreLinear(Offset(x, y), bytes, N);
}

// --- clear ----------------------------------------------------------------------

template <int N>
void ClearBanked(std::uint32_t colour)
{
    // The colour repeated (8-bit: four copies, 16-bit: two, 24-bit: 3-byte
    // groups from each line's start, crossing banks inside a pixel), bank by
    // bank over the page.
    std::uint8_t pixel[4];
    Bytes(colour, pixel, N);
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(state.pitch);
    for (int y = 0; y < state.height; ++y) {
        std::uint32_t at = state.pageOffset + static_cast<std::uint32_t>(y) * rowBytes;
        const std::uint32_t end = at + rowBytes;
        // phase restarts at 0 on each line, because a line starts on a pixel boundary. It carries
        // across bank changes inside the line, so a 24-bit pixel cut by a bank end goes on with
        // its next byte.
        std::uint32_t phase = 0;
        while (at < end) {
            SvgaSetBank(static_cast<int>(at >> 16));
            const std::uint32_t offset = at & 0xFFFF;
            // run stops at the window end or the line end, whichever comes first; offset F000h
            // with 8192 bytes of line left gives 4096, and the rest goes into the next bank.
            const std::uint32_t run = std::min(kWindow - offset, end - at);
            for (std::uint32_t i = 0; i < run; ++i) {
                StoreWindow(offset + i, pixel[phase]);
                phase = (phase + 1) % N;
            }
            at += run;
        }
    }
}

template <int N>
void ClearLinear(std::uint32_t colour)
{
    std::uint8_t pixel[4];
    Bytes(colour, pixel, N);
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(state.pitch);
    // One line's bytes are built once and copied for every line; the whole pitch gets the repeated
    // colour, including any bytes past the visible width.
    std::vector<std::uint8_t> row(rowBytes);
    for (std::uint32_t i = 0; i < rowBytes; ++i)
        row[i] = pixel[i % N];
    // height x pitch bytes: the page (not one line more).
    for (int y = 0; y < state.height; ++y)
        StoreLinear(state.pageOffset + static_cast<std::uint32_t>(y) * rowBytes, row.data(), static_cast<int>(rowBytes));
}

// --- line ------------------------------------------------------------------------

void Line(int x1, int y1, int x2, int y2, std::uint32_t colour)
{
    // Ordering by x means x only ever grows, so only y needs a sign, stepY.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int dx = x2 - x1;
    const int dy = std::abs(y2 - y1);
    const int stepY = y2 < y1 ? -1 : 1;
    const bool xMajor = dx >= dy;
    const int major = xMajor ? dx : dy;
    const int minor = xMajor ? dy : dx;
    // Bresenham's decision term. Trace (0,0) to (4,2): major 4, minor 2 and a start of 0 plot
    // (0,0), (1,1), (2,1), (3,2), (4,2) as the term alternates between 0 and -4.
    int decision = 2 * minor - major;
    int x = x1, y = y1;
    // major + 1 steps draw both end points; a zero-length line plots one pixel.
    for (int i = 0; i <= major; ++i) {
        state.routines.putPixel(x, y, colour);
        if (decision >= 0) {
            if (xMajor)
                y += stepY;
            else
                ++x;
            decision += 2 * minor - 2 * major;
        } else {
            decision += 2 * minor;
        }
        if (xMajor)
            ++x;
        else
            y += stepY;
    }
}

// The line routine draws only through state.routines.putPixel, so this table must be stored in
// state.routines before line is called.
template <int N>
SvgaRoutines Table(bool linear)
{
    SvgaRoutines r;
    r.putPixel = linear ? PutPixelLinear<N> : PutPixelBanked<N>;
    r.clearPage = linear ? ClearLinear<N> : ClearBanked<N>;
    r.line = Line;
    return r;
}

} // namespace

SvgaState& Svga()
{
    return state;
}

void ResetSvga()
{
    state = SvgaState{};
}

SvgaRoutines SvgaRoutinesFor(int bitsPerPixel, bool linear)
{
    // Bits are rounded up to whole bytes: 8 gives 1, 15 and 16 give 2, 24 gives 3 and 32 gives 4.
    // Any other byte count gets a table of null pointers.
    switch ((bitsPerPixel + 7) / 8) {
    case 1: return Table<1>(linear);
    case 2: return Table<2>(linear);
    case 3: return Table<3>(linear);
    case 4: return Table<4>(linear);
    default: return SvgaRoutines{};
    }
}

void SvgaPixelAddress(int x, int y, int& bank, std::uint32_t& offset)
{
    const std::uint32_t at = Offset(x, y);
    bank = static_cast<int>(at >> 16);
    offset = at & 0xFFFF;
}

void SvgaSetBank(int bank)
{
    // currentBank starts at -1, and ResetSvga restores that, so the first call always switches;
    // with no bank-switch routine the call does nothing.
    if (bank == state.currentBank || state.bankSwitch == nullptr)
        return;
    state.bankSwitch(bank);
    state.currentBank = bank;
}

void SvgaBankBiosA(int bank)
{
    // shift turns the 64 KB bank into granularity units; with 4 KB granularity the shift is 4, so
    // bank 3 is sent as 48.
    VesaBios::SetWindow(0, bank << state.shift);
}

void SvgaBankBiosAB(int bank)
{
    VesaBios::SetWindow(0, bank << state.shift);
    VesaBios::SetWindow(1, bank << state.shift);
}

namespace {

// Calls the real-mode window function whose far pointer the mode information holds, with BX set to
// the window and DX to the position in granularity units, through a temporary interrupt stub.
void FarWindow(int window, int bank)
{
    const std::uint32_t entry = state.info.WindowFunction();
    RealModeRegisters regs;
    RealModeSegments segments;
    regs.bx = static_cast<std::uint16_t>(window);
    regs.dx = static_cast<std::uint16_t>(bank << state.shift);
    RealModeInterruptViaStub(static_cast<std::uint16_t>(entry >> 16), static_cast<std::uint16_t>(entry), regs,
                             segments);
}

} // namespace

void SvgaBankFarA(int bank)
{
    FarWindow(0, bank);
}

void SvgaBankFarAB(int bank)
{
    FarWindow(0, bank);
    FarWindow(1, bank);
}

void SvgaBankProtectedA(int bank)
{
    platform::DpmiRegisters regs;
    // The bank goes unscaled in EAX; any conversion to granularity units is left to the code in
    // bankStub.
    regs.eax = static_cast<std::uint32_t>(bank);
    platform::Processor::Instance().CallCode(state.bankStub.data(), regs);
}

void SvgaBankProtectedAB(int bank)
{
    SvgaBankProtectedA(bank);
    platform::DpmiRegisters regs;
    regs.ebx = 1; // window B
    // Window B goes straight to the protected set-window entry, so here the bank is scaled by
    // shift first.
    regs.edx = static_cast<std::uint32_t>(bank << state.shift);
    platform::Processor::Instance().CallCode(VesaBios::ProtectedSetWindow(), regs);
}

void SvgaSetActivePage(int page)
{
    // Only moves where drawing goes; the shown page stays as it was.
    state.pageOffset = static_cast<std::uint32_t>(page) * state.pageSize;
}

void SvgaSetVisualPage(int page, int wait)
{
    const std::uint32_t offset = static_cast<std::uint32_t>(page) * state.pageSize;
    if (state.version >= 0x0200 && VesaBios::ProtectedSetDisplayStart() != nullptr) {
        platform::DpmiRegisters regs;
        // 80h asks for the change to happen during the vertical retrace.
        regs.ebx = wait ? 0x80 : 0x00;
        regs.ecx = (offset / 4) & 0xFFFF;
        regs.edx = (offset / 4) >> 16;
        platform::Processor::Instance().CallCode(VesaBios::ProtectedSetDisplayStart(), regs);
        return;
    }
    VesaBios::SetDisplayStart(static_cast<int>(offset % static_cast<std::uint32_t>(state.pitch)) / state.bytesPerPixel,
                              static_cast<int>(offset / static_cast<std::uint32_t>(state.pitch)), wait);
}

void SvgaLoadDac(int first, int count, const std::uint8_t* table, int wait)
{
    if (wait)
        WaitRetraceStart();
    platform::PortOut8(0x3C8, static_cast<std::uint8_t>(first));
    for (int i = 0; i < count; ++i) {
        // Entries are stored blue, green, red, spare, but the DAC takes red, green, blue after the
        // index write and steps to the next index by itself. Values go out unscaled, so they must
        // already be 6-bit.
        platform::PortOut8(0x3C9, table[4 * i + 2]);
        platform::PortOut8(0x3C9, table[4 * i + 1]);
        platform::PortOut8(0x3C9, table[4 * i]);
    }
}
