/*
 * Wraps the VESA BIOS calls (INT 10h, AH 4Fh) in one Layer record. The record holds the version
 * and memory size from the controller call, a DOS transfer buffer allocated on first use, cached
 * mappings and selectors, and a copy of the protected-mode interface table. Calls that pass a
 * block go through CallWithBuffer, which copies the block in, points ES:DI at it and copies it
 * back. The stored version steers GetModeInfo, SetMode and GetProtectedModeInterface, so
 * GetControllerInfo has to run before them for them to see it. Reset frees the table and empties
 * the record. The functions after the namespace handle mappings, a real-mode far-call stub, the
 * transfer buffer, the DAC ports and mode descriptions.
 */
#include "display/vesa/VesaBios.h"

#include "base/memory/MemoryManager.h"
#include "platform/machine/Cpu.h"
#include "platform/dpmi/LinearMemory.h"
#include "platform/machine/ProgramData.h"
#include "platform/machine/ProgramExit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Where the DOS transfer buffer sits, seen two ways: selector and offset for copies from protected
// mode, segment and real offset for the BIOS's ES:DI.
struct TransferBuffer {
    std::uint16_t selector = 0;
    std::uint16_t offset = 0;
    std::uint16_t segment = 0;
    std::uint16_t realOffset = 0;
    bool allocated = false;
};

// copyArea holds FillCopyArea's near copies, and table, tableLength and tableSelector come from
// GetProtectedModeInterface. stub is rebuilt by each CopyPmBankSwitch call. The selectors and
// mappings are made on first use, with 0 or null meaning not yet.
struct Layer {
    int version = 0;
    int memoryKb = 0;
    std::array<std::uint8_t, VesaBios::CopyAreaSize> copyArea{};
    TransferBuffer buffer;
    std::uint8_t* window = nullptr;
    std::uint8_t* linear = nullptr;
    // The protected-mode interface.
    bool interfaceAsked = false;
    std::uint8_t* table = nullptr;
    int tableLength = 0;
    std::uint16_t tableSelector = 0;
    std::array<std::uint8_t, 256> stub{};
    std::uint16_t realModeSelector = 0;
    std::uint16_t biosDataSelector = 0;
    // One selector per screen-memory base, so returning to an address already seen allocates
    // nothing.
    std::map<std::uint32_t, std::uint16_t> screenSelectors;
};

Layer layer;
// The transfer buffer, the selectors and the mappings were the machine's:
// after a power-on the next program allocates its own.
[[maybe_unused]] const bool layerReset = platform::RegisterProgramData(&VesaBios::Reset);

// AL 4Fh means the function is supported and AH 00h means it succeeded.
constexpr std::uint16_t kVbeOk = 0x004F;
constexpr int kVideoBios = 0x10;

// The far pointer's linear address.
std::uint32_t Linear(std::uint32_t far)
{
    // Segment x 16 + offset: C000h:1234h gives C1234h.
    return (far >> 16) * 16 + (far & 0xFFFF);
}

// INT 10h AX=4F..h without a block; true when the BIOS answered 004Fh.
bool Vbe(RealModeRegisters& regs)
{
    DpmiRealModeInterrupt(kVideoBios, regs);
    return regs.ax == kVbeOk;
}

// The bytes of a real-mode address, read through the real-mode selector,
// stopping at the end of the megabyte.
std::uint32_t BytesLeft(std::uint32_t linear)
{
    // Example: FFFF0h leaves 16 bytes; an address from 100000h on leaves none, so nothing is read
    // there.
    return linear < 0x100000 ? 0x100000 - linear : 0;
}

// Fills the copy area with the OEM string and the mode list, bounded: the
// string keeps at most OemCharacters characters and its terminator (half the
// area, so that a runaway string still leaves room for the modes), the list
// follows at an even offset with as many whole numbers as fit before its
// FFFFh, which a cut list gets too.
void FillCopyArea(VbeControllerInfo& info)
{
    std::array<std::uint8_t, VesaBios::CopyAreaSize>& area = layer.copyArea;
    // Cleared first so that nothing from an earlier controller call survives past the new
    // terminators.
    area.fill(0);
    const std::uint16_t real = VesaBios::RealModeSelector();
    std::size_t at = 0;
    const std::uint32_t oem = Linear(info.OemStringPointer());
    const std::uint32_t oemLimit = std::min<std::uint32_t>(BytesLeft(oem), VesaBios::OemCharacters);
    for (std::uint32_t i = 0; i < oemLimit; ++i) {
        const std::uint8_t c = FarPeekByte(real, oem + i);
        if (c == 0)
            break;
        area[at++] = c;
    }
    // The terminator is always written, even when the string stopped at the limit or at the
    // megabyte's end.
    area[at++] = 0;
    info.oemString = reinterpret_cast<const char*>(area.data());

    // Rounded up to even: after "ABCD" and its terminator at is 5, so the list starts at 6; after
    // "ABC" it stays at 4.
    at = (at + 1) & ~std::size_t{1};
    const std::size_t listStart = at;
    const std::uint32_t list = Linear(info.VideoModePointer());
    const std::uint32_t listLimit = BytesLeft(list) / 2;
    for (std::uint32_t i = 0;; ++i) {
        // A read that would pass the megabyte's end counts as the list's end.
        const std::uint16_t number =
            i < listLimit ? FarPeekWord(real, list + 2 * i) : VbeControllerInfo::EndOfList;
        // at + 4 keeps room for this number and the FFFFh after it. When that room is missing,
        // FFFFh goes in the number's place and the list is cut there.
        if (number == VbeControllerInfo::EndOfList || at + 4 > area.size()) {
            vbe::Put16(&area[at], VbeControllerInfo::EndOfList);
            break;
        }
        vbe::Put16(&area[at], number);
        at += 2;
    }
    // Both pointers refer into layer.copyArea, so the next controller call rewrites what they
    // show.
    info.modeList = area.data() + listStart;
}

// Compares the first n characters without regard to case; a text shorter than n never matches.
bool BeginsWithNoCase(const char* text, const char* prefix, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] == '\0' ||
            std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// Counts the halvings from 64 / granularity down to 1: 4 KB gives 16 units and shift 4, 64 KB
// gives 0, and a granularity of 0 or less also gives 0.
int ShiftFor(int granularityKb)
{
    int shift = 0;
    if (granularityKb <= 0)
        return 0;
    for (int units = 64 / granularityKb; units > 1; units >>= 1)
        ++shift;
    return shift;
}

} // namespace

namespace VesaBios {

int Version()
{
    return layer.version;
}

int VideoMemoryKb()
{
    return layer.memoryKb;
}

const std::uint8_t* CopyArea()
{
    return layer.copyArea.data();
}

// After the interrupt, size bytes are copied back over the block, so the caller sees what the BIOS
// wrote. A size outside 0 to TransferBufferSize makes no call and returns 0, and the registers
// keep what the caller set.
int CallWithBuffer(RealModeRegisters& regs, void* block, int size)
{
    if (size < 0 || size > TransferBufferSize)
        return 0;
    // Allocated on first use; if that fails, the program ends with exit code 1.
    AllocTransferBuffer();
    const TransferBuffer& b = layer.buffer;
    FarCopyTo(b.selector, b.offset, block, static_cast<std::uint32_t>(size));
    RealModeSegments segments;
    segments.es = b.segment;
    regs.di = b.realOffset;
    DpmiRealModeInterruptSeg(kVideoBios, regs, segments);
    FarCopyFrom(block, b.selector, b.offset, static_cast<std::uint32_t>(size));
    return 1;
}

int GetControllerInfo(VbeControllerInfo& info)
{
    // The "VBE2" signature asks a VBE 2.0 BIOS for the full 512-byte block; the check below needs
    // "VESA" back.
    std::memcpy(info.bytes.data(), "VBE2", 4);
    RealModeRegisters regs;
    regs.ax = 0x4F00;
    CallWithBuffer(regs, info.bytes.data(), VbeControllerInfo::Size);
    if (regs.ax != kVbeOk || !info.SignatureIs("VESA"))
        return 0;
    FillCopyArea(info);
    // The VORTEX rule: such cards claim more than they do; treat them as
    // VBE 1.2 cards.
    if (info.Version() > 0x0200 && BeginsWithNoCase(info.oemString, "VORTEX", 6))
        info.SetVersion(0x0102);
    // TotalMemory counts 64 KB blocks, so 16 blocks give 1024 KB.
    layer.memoryKb = info.TotalMemory() * 64;
    layer.version = info.Version();
    // Returns the version (0102h for a VORTEX card) or 0 on failure; layer.version changes only on
    // success.
    return layer.version;
}

std::uint32_t PageSize(const VbeModeInfo& info)
{
    const std::uint32_t size = static_cast<std::uint32_t>(info.BytesPerScanLine()) * info.YResolution();
    if (info.BitsPerPixel() == 4) {
        for (std::uint32_t small = 8192; small <= 32768; small *= 2)
            if (size <= small)
                return small;
    }
    return (size + 0xFFFF) & ~0xFFFFu;
}

int GetModeInfo(int mode, VbeModeInfo& info)
{
    RealModeRegisters regs;
    regs.ax = 0x4F01;
    regs.cx = static_cast<std::uint16_t>(mode);
    CallWithBuffer(regs, info.bytes.data(), VbeModeInfo::Size);
    if (regs.ax != kVbeOk || (info.ModeAttributes() & VbeModeInfo::Supported) == 0)
        return 0;
    const std::uint8_t bits = info.BitsPerPixel();
    // Packed-pixel modes above 8 bits are reported as direct colour with fixed masks: 15 bits as
    // 5-5-5 at 10, 5 and 0 with one reserved bit at 15, 16 bits as 5-6-5, and 24 bits as 8-8-8.
    if (info.MemoryModel() == VbeModeInfo::ModelPackedPixel && bits > 8) {
        info.SetMemoryModel(VbeModeInfo::ModelDirectColour);
        switch (bits) {
        case 15: info.SetMasks(5, 10, 5, 5, 5, 0, 1, 15); break;
        case 16: info.SetMasks(5, 11, 6, 5, 5, 0, 0, 0); break;
        case 24: info.SetMasks(8, 16, 8, 8, 8, 0, 0, 0); break;
        default: break; // 32 bits keep their fields
        }
    }
    // A 16-bit mode with a 1-bit reserved field is reported as 15 bits.
    if (info.BitsPerPixel() == 16 && info.ReservedMaskSize() == 1)
        info.SetBitsPerPixel(15);
    // (A block without a scan line length gives no page size; it keeps its 0.)
    if (layer.version < 0x0200 && info.NumberOfImagePages() == 0 && info.XResolution() > 0 &&
        info.YResolution() > 0 && PageSize(info) > 0) {
        // Before VBE 2.0, a page count of 0 is derived from memory, and the field holds the pages
        // beyond the first. So 1048576 bytes over 327680-byte pages gives 3 pages and a field of
        // 2. 4-bit modes use a quarter of the memory.
        std::uint32_t memory = static_cast<std::uint32_t>(layer.memoryKb) * 1024;
        if (info.BitsPerPixel() == 4)
            memory /= 4;
        info.SetNumberOfImagePages(static_cast<std::uint8_t>(memory / PageSize(info) - 1));
    }
    // 1 means the BIOS answered and the mode is supported; the block then carries the adjustments
    // above.
    return 1;
}

int SetMode(int number)
{
    RealModeRegisters regs;
    // Below VBE 2.0, standard modes use the plain BIOS mode set (AH 00h), which reports nothing,
    // so this path always returns 1.
    if (layer.version < 0x0200 && number < 0x100) {
        regs.ax = static_cast<std::uint16_t>(number & 0xFF); // AH=00h, AL = mode
        DpmiRealModeInterrupt(kVideoBios, regs);
        return 1;
    }
    regs.ax = 0x4F02;
    // BX carries the number as given, so bit 14, the linear frame buffer, reaches the BIOS.
    regs.bx = static_cast<std::uint16_t>(number);
    return Vbe(regs) ? 1 : 0;
}

int GetMode()
{
    RealModeRegisters regs;
    regs.ax = 0x4F03;
    // The current mode number comes from BX, or -1 when the BIOS refuses.
    return Vbe(regs) ? regs.bx : -1;
}

int SetWindow(int window, int bank)
{
    RealModeRegisters regs;
    regs.ax = 0x4F05;
    regs.bx = static_cast<std::uint16_t>(window & 0xFF); // BH 00h: set
    regs.dx = static_cast<std::uint16_t>(bank);
    return Vbe(regs) ? 1 : 0;
}

int GetWindow(int window)
{
    RealModeRegisters regs;
    regs.ax = 0x4F05;
    // BH 01h reads back the window's position; the result is -1 on failure.
    regs.bx = static_cast<std::uint16_t>(0x0100 | (window & 0xFF));
    return Vbe(regs) ? regs.dx : -1;
}

namespace {

// The BL subfunction: 0 sets the length in pixels, 1 reads it, 2 sets it in bytes and 3 reads the
// maximum. On success BX, CX and DX come back as bytes per line, pixels per line and most lines;
// on failure the outputs are left untouched.
int ScanLine(std::uint8_t function, int value, int& bytesPerLine, int& pixelsPerLine, int& maxLines)
{
    RealModeRegisters regs;
    regs.ax = 0x4F06;
    regs.bx = function;
    regs.cx = static_cast<std::uint16_t>(value);
    if (!Vbe(regs))
        return 0;
    bytesPerLine = regs.bx;
    pixelsPerLine = regs.cx;
    maxLines = regs.dx;
    return 1;
}

} // namespace

int SetScanLinePixels(int pixels, int& bytesPerLine, int& pixelsPerLine, int& maxLines)
{
    return ScanLine(0x00, pixels, bytesPerLine, pixelsPerLine, maxLines);
}

int GetScanLine(int& bytesPerLine, int& pixelsPerLine, int& maxLines)
{
    return ScanLine(0x01, 0, bytesPerLine, pixelsPerLine, maxLines);
}

int SetScanLineBytes(int bytes, int& bytesPerLine, int& pixelsPerLine, int& maxLines)
{
    return ScanLine(0x02, bytes, bytesPerLine, pixelsPerLine, maxLines);
}

int GetMaxScanLine(int& bytesPerLine, int& pixelsPerLine)
{
    int lines = 0;
    // The line count from DX is dropped.
    return ScanLine(0x03, 0, bytesPerLine, pixelsPerLine, lines);
}

int SetDisplayStart(int x, int y, int wait)
{
    RealModeRegisters regs;
    regs.ax = 0x4F07;
    // BL 80h makes the change wait for the vertical retrace; CX is the pixel column and DX the
    // line.
    regs.bx = wait ? 0x0080 : 0x0000;
    regs.cx = static_cast<std::uint16_t>(x);
    regs.dx = static_cast<std::uint16_t>(y);
    return Vbe(regs) ? 1 : 0;
}

int GetDisplayStart(int& x, int& y)
{
    RealModeRegisters regs;
    regs.ax = 0x4F07;
    regs.bx = 0x0001;
    if (!Vbe(regs))
        return 0;
    x = regs.cx;
    y = regs.dx;
    return 1;
}

int SetDacWidth(int bits)
{
    RealModeRegisters regs;
    regs.ax = 0x4F08;
    // BH holds the width and BL 00h selects set; 8 bits gives BX 0800h.
    regs.bx = static_cast<std::uint16_t>((bits & 0xFF) << 8);
    return Vbe(regs) ? 1 : 0;
}

int GetDacWidth()
{
    RealModeRegisters regs;
    regs.ax = 0x4F08;
    regs.bx = 0x0001;
    // BL 01h reads the width, which comes back in BH.
    return Vbe(regs) ? regs.bx >> 8 : -1;
}

int SetPaletteData(int first, int count, const std::uint8_t* table, int wait)
{
    // In chunks that fit the transfer buffer (the original copied the whole
    // table into it, overrunning it beyond 256 entries).
    constexpr int kChunk = TransferBufferSize / 4;
    if (count < 0 || (count > 0 && table == nullptr))
        return 0;
    // A separate copy is needed because CallWithBuffer writes the buffer back into the block it is
    // given, and the table is const.
    std::array<std::uint8_t, TransferBufferSize> chunk{};
    int done = 0;
    // A count of 0 still makes one call, with CX 0. Each chunk starts at first + done; with kChunk
    // at 256, 600 entries would go as 256, 256 and 88.
    do {
        const int n = std::min(count - done, kChunk);
        if (n > 0)
            std::memcpy(chunk.data(), table + 4 * done, static_cast<std::size_t>(n) * 4);
        RealModeRegisters regs;
        regs.ax = 0x4F09;
        regs.bx = wait ? 0x0080 : 0x0000;
        regs.cx = static_cast<std::uint16_t>(n);
        regs.dx = static_cast<std::uint16_t>(first + done);
        CallWithBuffer(regs, chunk.data(), n * 4);
        if (regs.ax != kVbeOk)
            return 0;
        done += n;
    } while (done < count);
    return 1;
}

int GetProtectedModeInterface()
{
    // Asked once: later calls answer from the cached table without another BIOS call.
    if (layer.interfaceAsked)
        return layer.table != nullptr ? 1 : 0;
    // Before VBE 2.0 nothing is asked, and interfaceAsked stays false.
    if (layer.version < 0x0200)
        return 0;
    layer.interfaceAsked = true;
    RealModeRegisters regs;
    RealModeSegments segments;
    regs.ax = 0x4F0A;
    regs.bx = 0x0000;
    DpmiRealModeInterruptSeg(kVideoBios, regs, segments);
    // CX is the table's length; fewer than 8 bytes cannot hold the three entry offsets and the
    // list offset.
    if (regs.ax != kVbeOk || regs.cx < 8)
        return 0;
    const std::uint8_t* source = RealToNear(segments.es, regs.di);
    // The table must lie wholly below 1 MB. The allocated copy is what Entry and CopyPmBankSwitch
    // read.
    if (source == nullptr || BytesLeft(static_cast<std::uint32_t>(segments.es) * 16 + regs.di) < regs.cx)
        return 0;
    layer.table = static_cast<std::uint8_t*>(MemoryManager::Instance().Alloc(regs.cx));
    if (layer.table == nullptr)
        return 0;
    std::memcpy(layer.table, source, regs.cx);
    layer.tableLength = regs.cx;
    // The port and memory list: ports up to FFFFh, then a memory area.
    const std::uint16_t list = vbe::Get16(layer.table + 6);
    if (list != 0) {
        // Skips the port numbers up to their FFFFh. The memory entry after it is a 4-byte base and
        // a 2-byte length, and only an entry that is present (not FFFFh) gets a selector, with
        // limit length - 1.
        int at = list;
        while (at + 2 <= layer.tableLength && vbe::Get16(layer.table + at) != 0xFFFF)
            at += 2;
        at += 2;
        if (at + 6 <= layer.tableLength && vbe::Get16(layer.table + at) != 0xFFFF) {
            const std::uint32_t base = vbe::Get32(layer.table + at);
            const std::uint16_t length = vbe::Get16(layer.table + at + 4);
            layer.tableSelector = DpmiAllocSelector(base, static_cast<std::uint32_t>(length) - 1);
        }
    }
    return 1;
}

const std::uint8_t* ProtectedModeTable()
{
    return layer.table;
}

int ProtectedModeTableLength()
{
    return layer.tableLength;
}

namespace {

const std::uint8_t* Entry(int word)
{
    // The table's first words are offsets from its start: word 0 for set window, 1 for set display
    // start, 2 for set palette; the result is null before the interface is read.
    if (layer.table == nullptr)
        return nullptr;
    return layer.table + vbe::Get16(layer.table + 2 * word);
}

} // namespace

const std::uint8_t* ProtectedSetWindow()
{
    return Entry(0);
}

const std::uint8_t* ProtectedSetDisplayStart()
{
    return Entry(1);
}

const std::uint8_t* ProtectedSetPalette()
{
    return Entry(2);
}

std::uint16_t ProtectedModeSelector()
{
    return layer.tableSelector;
}

const std::uint8_t* CopyPmBankSwitch(int granularityKb, int& length)
{
    length = 0;
    // The result is null with length 0 when there is no interface. The stub lives in layer.stub,
    // so each call overwrites the code the previous call returned.
    if (!GetProtectedModeInterface())
        return nullptr;
    std::array<std::uint8_t, 256>& stub = layer.stub;
    stub.fill(0);
    // push ebx; push edx; xchg eax, edx; xor ebx, ebx; shl edx, n; nop; nop.
    // The whole register is shifted: shifting only DL, as the stub was first
    // written, lost the bank's high bits beyond 15 banks of 4 KB granularity
    // and sent drawing above the first megabyte to the wrong bank.
    const std::uint8_t prologue[10] = {0x53, 0x52, 0x92, 0x31, 0xDB, 0xC1, 0xE2,
                                       static_cast<std::uint8_t>(ShiftFor(granularityKb)), 0x90, 0x90};
    std::memcpy(stub.data(), prologue, sizeof prologue);
    int at = sizeof prologue;
    const std::uint8_t* code = ProtectedSetWindow();
    const std::uint8_t* end = layer.table + layer.tableLength;
    int codeLength = 0;
    // When the table carries FBADFBADh at offset 8, the dword after it, less one, gives the
    // set-window code's length. Otherwise the code runs up to its first C3h (RET) byte, which is
    // left out.
    if (layer.tableLength >= 16 && vbe::Get32(layer.table + 8) == 0xFBADFBADu) {
        codeLength = static_cast<int>(vbe::Get32(layer.table + 12)) - 1;
    } else {
        while (code + codeLength < end && code[codeLength] != 0xC3)
            ++codeLength;
    }
    // The copy stays inside the table and leaves two bytes for the pops that restore EDX and EBX.
    codeLength = std::clamp(codeLength, 0, std::min<int>(static_cast<int>(end - code), 256 - at - 2));
    std::memcpy(stub.data() + at, code, static_cast<std::size_t>(codeLength));
    at += codeLength;
    stub[static_cast<std::size_t>(at++)] = 0x5A; // pop edx
    stub[static_cast<std::size_t>(at++)] = 0x5B; // pop ebx
    length = at;
    return stub.data();
}

std::uint8_t* GetWindowAddress(const VbeModeInfo& info)
{
    // Mapped once from window A's segment (A000h gives A0000h); later calls return that mapping
    // whatever info they are given.
    if (layer.window == nullptr)
        layer.window = MapPhysicalToNear(static_cast<std::uint32_t>(info.WindowASegment()) * 16, WindowMapSize);
    return layer.window;
}

std::uint8_t* GetLinearFrameBuffer(const VbeModeInfo& info)
{
    // The same once-only mapping, for the frame buffer at the mode's physical base; a failed
    // mapping stays null and is tried again on the next call.
    if (layer.linear == nullptr)
        layer.linear = MapPhysicalToNear(info.PhysicalBasePointer(), LinearMapSize);
    return layer.linear;
}

std::uint16_t RealModeSelector()
{
    // Base 0 with limit FFFFFh covers the whole real-mode megabyte, for reading what BIOS far
    // pointers point at.
    if (layer.realModeSelector == 0)
        layer.realModeSelector = DpmiAllocSelector(0, 0xFFFFF);
    return layer.realModeSelector;
}

std::uint16_t BiosDataSelector()
{
    // Base 400h covers the BIOS data area, where byte 49h holds the current video mode.
    if (layer.biosDataSelector == 0)
        layer.biosDataSelector = DpmiAllocSelector(0x400, 0xFFFF);
    return layer.biosDataSelector;
}

std::uint16_t ScreenMemorySelector()
{
    const std::uint8_t mode = FarPeekByte(BiosDataSelector(), 0x49);
    // Mode 3 uses B8000h, mode 7 uses B0000h, and any other mode uses A0000h.
    const std::uint32_t address = mode == 3 ? 0xB8000 : mode == 7 ? 0xB0000 : 0xA0000;
    // operator[] adds an entry of 0 for a new address, which then gets its selector.
    std::uint16_t& selector = layer.screenSelectors[address];
    if (selector == 0)
        selector = DpmiAllocSelector(address, 0xFFFF);
    return selector;
}

void Reset()
{
    // Only the table is released; the selectors, mappings and buffer go with the record because
    // the machine they belonged to has been reset.
    if (layer.table != nullptr)
        MemoryManager::Release(layer.table);
    layer = Layer{};
}

} // namespace VesaBios

std::uint8_t* MapPhysicalToNear(std::uint32_t physical, std::uint32_t size)
{
    const std::uint32_t linear = DpmiMapPhysical(physical, size);
    // Null when the DPMI mapping fails.
    if (linear == 0)
        return nullptr;
    return platform::LinearMemory::Instance().ToHost(linear, size);
}

std::uint8_t* RealToNear(std::uint16_t segment, std::uint16_t offset)
{
    // Segment x 16 + offset, turned into a host pointer.
    return platform::LinearMemory::Instance().ToHost(static_cast<std::uint32_t>(segment) * 16 + offset);
}

int RealModeInterruptViaStub(std::uint16_t segment, std::uint16_t offset, RealModeRegisters& regs,
                             RealModeSegments& segments)
{
    constexpr int kStubInterrupt = 0x6A;
    std::uint16_t selector = 0, stubSegment = 0;
    // The far routine is reached through an interrupt stub in DOS memory. The stub holds the
    // target's far address at 0, and code at 4 calls it and returns with IRET. Vector 6Ah points
    // at that code for this one call and is restored afterwards. The result is 0, with no call
    // made, when the DOS memory cannot be had.
    if (!DpmiAllocDosMemory(16, selector, stubSegment))
        return 0;
    // far address; STI; CALL FAR CS:[0000h]; IRET
    const std::uint8_t stub[11] = {static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(offset >> 8),
                                   static_cast<std::uint8_t>(segment), static_cast<std::uint8_t>(segment >> 8),
                                   0xFB, 0x2E, 0xFF, 0x1E, 0x00, 0x00, 0xCF};
    FarCopyTo(selector, 0, stub, sizeof stub);
    const std::uint32_t previous = DosGetVector(kStubInterrupt);
    DosSetVector(kStubInterrupt, static_cast<std::uint32_t>(stubSegment) << 16 | 4);
    const int result = DpmiRealModeInterruptSeg(kStubInterrupt, regs, segments);
    DosSetVector(kStubInterrupt, previous);
    DpmiFreeDosMemory(selector);
    return result;
}

void AllocTransferBuffer()
{
    TransferBuffer& b = layer.buffer;
    if (b.allocated)
        return;
    // Once allocated, the buffer stays until FreeTransferBuffer, which is registered to run at
    // exit.
    if (!DpmiAllocDosMemory(VesaBios::TransferBufferSize, b.selector, b.segment))
        platform::ProgramExit::Exit(1);
    b.offset = 0;
    b.realOffset = 0;
    b.allocated = true;
    AddExitCallback(FreeTransferBuffer);
}

void FreeTransferBuffer()
{
    TransferBuffer& b = layer.buffer;
    if (!b.allocated)
        return;
    DpmiFreeDosMemory(b.selector);
    // Cleared so that a later AllocTransferBuffer allocates afresh.
    b = TransferBuffer{};
}

std::uint16_t TransferBufferSelector()
{
    return layer.buffer.selector;
}

std::uint16_t TransferBufferSegment()
{
    return layer.buffer.segment;
}

void SetDacEntry(int index, int red, int green, int blue)
{
    // 8-bit components go out as 6-bit DAC values, so 255 becomes 63.
    platform::PortOut8(0x3C8, static_cast<std::uint8_t>(index));
    platform::PortOut8(0x3C9, static_cast<std::uint8_t>(red >> 2));
    platform::PortOut8(0x3C9, static_cast<std::uint8_t>(green >> 2));
    platform::PortOut8(0x3C9, static_cast<std::uint8_t>(blue >> 2));
}

void GetDacEntry(int index, int& red, int& green, int& blue)
{
    // Port 3C7h sets the read index; the 6-bit values are scaled back to 8 bits, so 63 reads as
    // 252.
    platform::PortOut8(0x3C7, static_cast<std::uint8_t>(index));
    red = platform::PortIn8(0x3C9) << 2;
    green = platform::PortIn8(0x3C9) << 2;
    blue = platform::PortIn8(0x3C9) << 2;
}

void SetDacEntries(int first, int count, const std::uint8_t* table)
{
    // table holds count red, green, blue triplets of 8-bit values, each shifted down to 6 bits;
    // the DAC steps to the next index by itself.
    platform::PortOut8(0x3C8, static_cast<std::uint8_t>(first));
    for (int i = 0; i < count * 3; ++i)
        platform::PortOut8(0x3C9, static_cast<std::uint8_t>(table[i] >> 2));
}

void ClearDac()
{
    platform::PortOut8(0x3C8, 0);
    // Zeroes 255 entries starting at index 0.
    for (int i = 0; i < 255 * 3; ++i)
        platform::PortOut8(0x3C9, 0);
}

int DescribeMode(char* text, const VbeModeInfo& info, int number, int linearAllowed)
{
    const std::uint16_t attributes = info.ModeAttributes();
    // Text modes are skipped, and so are linear-only modes when linear access is not allowed; 0
    // means the mode is not listed.
    if ((attributes & VbeModeInfo::Graphics) == 0)
        return 0;
    if ((attributes & VbeModeInfo::NoWindowed) && !linearAllowed)
        return 0;
    // The page count is the image-pages field plus one. For example, 640x480 at 8 bits with 3
    // extra pages gives " 640 x  480 8 bit ( 4 page". text must hold DescribeModeTextSize bytes.
    int n = std::snprintf(text, DescribeModeTextSize, "%4d x %4d %d bit (%2d page", info.XResolution(),
                          info.YResolution(), info.BitsPerPixel(), info.NumberOfImagePages() + 1);
    const char* kind = ", Banked Only";
    if (linearAllowed && (attributes & VbeModeInfo::LinearAvailable))
        kind = (attributes & VbeModeInfo::NoWindowed) ? ", Linear Only" : ", Banked+Linear";
    n += std::snprintf(text + n, DescribeModeTextSize - static_cast<std::size_t>(n), "%s%s", kind,
                       (attributes & VbeModeInfo::NonVga) ? ", NonVGA)" : ")");
    // Bit 14 is added when the linear frame buffer can be used: 101h becomes 4101h, the form
    // SvgaSetMode takes as linear.
    if (linearAllowed && (attributes & VbeModeInfo::LinearAvailable))
        return number | 0x4000;
    return number;
}
