/*
 * Sets up and drives SVGA graphics through the VESA BIOS, keeping all state in the shared record
 * that Svga() returns. SvgaInit runs first: it reads the controller information, lists the
 * graphics modes and copies the protected-mode bank switch, which later decides the bank kind and
 * whether a virtual linear buffer is possible. SvgaSetMode sets a VESA mode or BIOS mode 13h, then
 * fills in geometry, colour fields and the bank switch, maps the window or linear buffer and picks
 * drawing routines. SvgaRestore returns to text mode. Palette loading, colour packing and a
 * built-in font work on top of the chosen mode.
 */
#include "display/vesa/SvgaModeSet.h"

#include "display/vesa/DosPrimitives.h"
#include "display/vesa/DpmiServices.h"
#include "display/vesa/VesaBios.h"
#include "display/vesa/VirtualLfb.h"
#include "platform/dpmi/Processor.h"
#include "platform/machine/ProgramExit.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kVideoBios = 0x10;

// The glyphs the font draws: 3x5 shapes, rows top to bottom.
struct Shape {
    char c;
    const char* rows; // 15 characters '0'/'1'
};
// Characters missing from this table stay blank in SvgaFont; each upper-case letter also supplies
// its lower-case glyph.
constexpr Shape kShapes[] = {
    {'!', "010010010000010"}, {'"', "101101000000000"}, {'#', "101111101111101"}, {'$', "011110010011110"},
    {'%', "101001010100101"}, {'&', "010101010101011"}, {'\'', "010010000000000"}, {'(', "001010010010001"},
    {')', "100010010010100"}, {'*', "000101010101000"}, {'+', "000010111010000"}, {',', "000000000010100"},
    {'-', "000000111000000"}, {'.', "000000000000010"}, {'/', "001001010100100"}, {'0', "111101101101111"},
    {'1', "010110010010111"}, {'2', "111001111100111"}, {'3', "111001111001111"}, {'4', "101101111001001"},
    {'5', "111100111001111"}, {'6', "111100111101111"}, {'7', "111001001001001"}, {'8', "111101111101111"},
    {'9', "111101111001111"}, {':', "000010000010000"}, {';', "000010000010100"}, {'<', "001010100010001"},
    {'=', "000111000111000"}, {'>', "100010001010100"}, {'?', "111001011000010"}, {'@', "111101111100111"},
    {'A', "010101111101101"}, {'B', "110101110101110"}, {'C', "011100100100011"}, {'D', "110101101101110"},
    {'E', "111100110100111"}, {'F', "111100110100100"}, {'G', "011100101101011"}, {'H', "101101111101101"},
    {'I', "111010010010111"}, {'J', "001001001101010"}, {'K', "101101110101101"}, {'L', "100100100100111"},
    {'M', "101111111101101"}, {'N', "110101101101101"}, {'O', "010101101101010"}, {'P', "110101110100100"},
    {'Q', "010101101110011"}, {'R', "110101110101101"}, {'S', "011100010001110"}, {'T', "111010010010010"},
    {'U', "101101101101111"}, {'V', "101101101101010"}, {'W', "101101111111101"}, {'X', "101101010101101"},
    {'Y', "101101010010010"}, {'Z', "111001010100111"}, {'[', "011010010010011"}, {'\\', "100100010001001"},
    {']', "110010010010110"}, {'^', "010101000000000"}, {'_', "000000000000111"}, {'`', "100010000000000"},
    {'{', "011010110010011"}, {'|', "010010010010010"}, {'}', "110010011010110"}, {'~', "000011110000000"},
};

void Restore()
{
    SvgaRestore();
}

[[noreturn]] void MappingFailed()
{
    // Text mode is restored before exiting, so a mapping failure does not leave the screen in
    // graphics.
    Restore();
    platform::ProgramExit::Exit(1);
}

// Notes whether the text mode before the mode set has 50 lines.
void NoteTextLines()
{
    RealModeRegisters regs;
    regs.ax = 0x0F00;
    // AH=0Fh returns the current mode in AL; bit 7 is masked off. Only text mode 3 goes on to the
    // font query; in other modes fiftyLines keeps its earlier value.
    DpmiRealModeInterrupt(kVideoBios, regs);
    if ((regs.ax & 0x7F) != 3)
        return;
    regs = RealModeRegisters{};
    regs.ax = 0x1130;
    regs.bx = 0x0000;
    DpmiRealModeInterrupt(kVideoBios, regs);
    // AX=1130h with BH=0 returns the text rows minus one in DL, so 49 means 50 lines, which
    // SvgaRestore brings back with the 8x8 font.
    Svga().fiftyLines = (regs.dx & 0xFF) == 49;
}

// The mode information of BIOS mode 13h.
VbeModeInfo Mode13Info()
{
    VbeModeInfo info;
    // The bytes follow the VESA mode information layout: attributes, window A attributes,
    // granularity and window size in KB, window segment, then bytes per line at 16, width at 18,
    // height at 20, planes at 24, bits per pixel at 25 and memory model at 27.
    vbe::Put16(&info.bytes[0], VbeModeInfo::Supported | VbeModeInfo::Graphics | 0x0E);
    // Window A readable and writable makes SvgaSetMode pick a single-window bank switch; the 64 KB
    // granularity gives shift 0.
    info.bytes[2] = 0x07;
    vbe::Put16(&info.bytes[4], 64);
    vbe::Put16(&info.bytes[6], 64);
    vbe::Put16(&info.bytes[8], 0xA000);
    vbe::Put16(&info.bytes[16], 320);
    vbe::Put16(&info.bytes[18], 320);
    vbe::Put16(&info.bytes[20], 200);
    info.bytes[24] = 1;
    info.bytes[25] = 8;
    info.bytes[27] = VbeModeInfo::ModelPackedPixel;
    return info;
}

int ShiftFor(int granularityKb)
{
    int shift = 0;
    // Counts the halvings of 64 / granularity: 4 KB gives 16 and shift 4, 16 KB gives shift 2, 64
    // KB gives 0. A zero granularity or one above 64 also gives 0.
    for (int units = granularityKb > 0 ? 64 / granularityKb : 1; units > 1; units >>= 1)
        ++shift;
    return shift;
}

} // namespace

int SvgaInit()
{
    SvgaState& s = Svga();
    s.initialised = false;
    s.modes.clear();
    // Version 0 means the controller information could not be read; the function then returns 0
    // with initialised false and an empty mode list.
    s.version = VesaBios::GetControllerInfo(s.controller);
    if (s.version == 0)
        return 0;
    int granularity = 64;
    bool first = true;
    for (int i = 0; s.controller.Mode(i) != VbeControllerInfo::EndOfList; ++i) {
        const std::uint16_t number = s.controller.Mode(i);
        VbeModeInfo info;
        // Only VESA numbers from 0x100 up whose information reads and whose attributes mark
        // graphics are kept.
        if (number < 0x100 || !VesaBios::GetModeInfo(number, info) ||
            (info.ModeAttributes() & VbeModeInfo::Graphics) == 0)
            continue;
        s.modes.push_back(number);
        // The bank-switch stub below is copied for the window granularity of the first kept mode.
        if (first) {
            granularity = info.WindowGranularity();
            first = false;
        }
        // Keeps the physical base of the first kept mode that offers a linear buffer; later modes
        // do not replace it.
        if (s.firstLinearAddress == 0 && (info.ModeAttributes() & VbeModeInfo::LinearAvailable))
            s.firstLinearAddress = info.PhysicalBasePointer();
    }
    s.memoryKb = VesaBios::VideoMemoryKb();
    // Cut to the buffer and terminated (the copy alone leaves no terminator
    // when the string fills the buffer).
    CopyStringN(s.oem, s.controller.oemString, sizeof s.oem - 1);
    s.oem[sizeof s.oem - 1] = '\0';
    s.bankStub.clear();
    if (s.version >= 0x0200) {
        int length = 0;
        if (const std::uint8_t* stub = VesaBios::CopyPmBankSwitch(granularity, length)) {
            s.bankStub.assign(stub, stub + length);
            // 0xC3 is a near RET, appended so the stub can be called and returns. GetVirtualLfb
            // receives the length without this byte.
            s.bankStub.push_back(0xC3);
        }
    }
    // A virtual buffer needs the protected-mode stub, so it stays off on VBE 1.x or when no stub
    // was copied.
    s.virtualPossible = !s.bankStub.empty() && VirtualLfbPossible() == 1;
    s.initialised = true;
    return 1;
}

int SvgaSetMode(int mode)
{
    SvgaState& s = Svga();
    // Bit 0x4000 requests the linear frame buffer. The mode is chosen by the number without that
    // bit, while SetMode receives the full value.
    const int number = mode & ~0x4000;
    const bool linear = (mode & 0x4000) != 0;
    if (number != 0x13 && number < 0x100)
        return 0;
    // The line count is read before the mode changes, while the old text mode may still be active.
    NoteTextLines();
    RemoveVirtualLfb();
    VbeModeInfo info;
    if (number == 0x13) {
        if (linear)
            return 0;
        RealModeRegisters regs;
        regs.ax = 0x0013;
        DpmiRealModeInterrupt(kVideoBios, regs);
        // BIOS mode 13h has no VESA mode information, so Mode13Info builds the record.
        info = Mode13Info();
    } else {
        if (!VesaBios::GetModeInfo(number, info) || !VesaBios::SetMode(mode))
            return 0;
    }
    s.mode = mode;
    s.info = info;
    s.width = info.XResolution();
    s.height = info.YResolution();
    s.pitch = info.BytesPerScanLine();
    s.bitsPerPixel = info.BitsPerPixel();
    // Rounds up: 15 bits gives 2 bytes, 24 gives 3 and 4 gives 1.
    s.bytesPerPixel = (s.bitsPerPixel + 7) / 8;
    if (s.bitsPerPixel <= 8) {
        // Palette modes get a fixed 3-3-2 layout (red in bits 5-7, green 2-4, blue 0-1), which
        // SvgaPackColour uses.
        s.redSize = 3, s.redPosition = 5, s.greenSize = 3, s.greenPosition = 2, s.blueSize = 2, s.bluePosition = 0;
    } else {
        s.redSize = info.RedMaskSize(), s.redPosition = info.RedFieldPosition();
        s.greenSize = info.GreenMaskSize(), s.greenPosition = info.GreenFieldPosition();
        s.blueSize = info.BlueMaskSize(), s.bluePosition = info.BlueFieldPosition();
    }
    s.shift = ShiftFor(info.WindowGranularity());
    s.pageOffset = 0;
    s.pageSize = VesaBios::PageSize(info);
    s.currentBank = 0; // the mode set left both windows at bank 0

    // The bank switch: one window or both, through which entry.
    const bool both = (info.WindowAAttributes() & 0x06) != 0x06;
    // The order of preference is the copied protected-mode stub, then the far window function from
    // the mode information, then the BIOS call.
    if (s.version >= 0x0200 && !s.bankStub.empty()) {
        s.bankKind = both ? SvgaBankSwitch::ProtectedAB : SvgaBankSwitch::ProtectedA;
        s.bankSwitch = both ? SvgaBankProtectedAB : SvgaBankProtectedA;
    } else if (info.WindowFunction() != 0) {
        s.bankKind = both ? SvgaBankSwitch::FarAB : SvgaBankSwitch::FarA;
        s.bankSwitch = both ? SvgaBankFarAB : SvgaBankFarA;
    } else {
        s.bankKind = both ? SvgaBankSwitch::BiosAB : SvgaBankSwitch::BiosA;
        s.bankSwitch = both ? SvgaBankBiosAB : SvgaBankBiosA;
    }

    s.window = nullptr;
    s.linearBase = nullptr;
    s.virtualBase = 0;
    s.linear = false;
    // A windowed mode must map its window; if mapping fails, text mode is restored and the program
    // ends instead of returning 0.
    if ((info.ModeAttributes() & VbeModeInfo::NoWindowed) == 0) {
        s.window = VesaBios::GetWindowAddress(info);
        if (s.window == nullptr)
            MappingFailed();
    }
    if (linear) {
        s.linearBase = VesaBios::GetLinearFrameBuffer(info);
        if (s.linearBase == nullptr)
            MappingFailed();
        s.linear = true;
    } else if (s.bitsPerPixel > 4 && s.virtualPossible) {
        s.virtualBase = GetVirtualLfb(static_cast<std::uint32_t>(info.WindowASegment()) * 16,
                                      info.WindowGranularity(), static_cast<int>(s.bankStub.size()) - 1,
                                      s.bankStub.data());
        // A zero base means the virtual buffer could not be built, so the mode keeps banked
        // routines.
        s.linear = s.virtualBase != 0;
    }
    s.routines = SvgaRoutinesFor(s.bitsPerPixel, s.linear);
    if (s.bitsPerPixel == 8)
        SvgaSetPalette(0, 256, SvgaStandardPalette().data(), -1);
    return 1;
}

void SvgaRestore()
{
    RemoveVirtualLfb();
    RealModeRegisters regs;
    regs.ax = 0x0003;
    DpmiRealModeInterrupt(kVideoBios, regs);
    if (Svga().fiftyLines) {
        regs = RealModeRegisters{};
        // AX=1112h with BL=0 loads the 8x8 font, restoring the 50-line text mode noted before the
        // mode set.
        regs.ax = 0x1112;
        regs.bx = 0x0000;
        DpmiRealModeInterrupt(kVideoBios, regs);
    }
    // -1 records that no graphics mode is set.
    Svga().mode = -1;
}

void SvgaSetPalette(int first, int count, const std::uint8_t* table, int chunk)
{
    const SvgaState& s = Svga();
    const bool wait = chunk != -1;
    // chunk -1 loads all count entries at once without waiting; 0 or another negative value also
    // loads them at once, but with the wait. A positive chunk splits the load: 256 entries with
    // chunk 64 make four calls starting at 0, 64, 128 and 192.
    const int step = chunk == -1 || chunk <= 0 ? count : chunk;
    for (int done = 0; done < count; done += step) {
        const int n = std::min(step, count - done);
        // Entries are 4 bytes each, so the part for entry done starts 4 x done bytes in.
        const std::uint8_t* part = table + 4 * done;
        if (s.version >= 0x0200) {
            if (const std::uint8_t* entry = VesaBios::ProtectedSetPalette()) {
                platform::DpmiRegisters regs;
                // 0x80 in BL asks the VBE palette function to write during vertical retrace.
                regs.ebx = wait ? 0x80 : 0x00;
                regs.ecx = static_cast<std::uint32_t>(n);
                regs.edx = static_cast<std::uint32_t>(first + done);
                regs.hostPointer = const_cast<std::uint8_t*>(part);
                platform::Processor::Instance().CallCode(entry, regs);
            } else {
                VesaBios::SetPaletteData(first + done, n, part, wait ? 1 : 0);
            }
        } else {
            // Before VBE 2.0 the DAC is loaded directly.
            SvgaLoadDac(first + done, n, part, wait ? 1 : 0);
        }
    }
}

std::uint32_t SvgaPackColour(int red, int green, int blue)
{
    const SvgaState& s = Svga();
    const auto field = [](int value, int size, int position) {
        // Keeps the top size bits of each 8-bit component. With red size 5 at position 11, red 255
        // gives 31 << 11 = 0xF800; in the 3-3-2 layout red 255 gives 0xE0. A size of 0 drops the
        // component.
        return static_cast<std::uint32_t>((value & 0xFF) >> (8 - size)) << position;
    };
    return field(red, s.redSize, s.redPosition) | field(green, s.greenSize, s.greenPosition) |
           field(blue, s.blueSize, s.bluePosition);
}

const std::array<std::uint8_t, 4096>& SvgaFont()
{
    static const std::array<std::uint8_t, 4096> font = [] {
        // 256 characters of 16 bytes, one byte per pixel row; any character without a shape stays
        // zero.
        std::array<std::uint8_t, 4096> f{};
        for (const Shape& shape : kShapes) {
            // Each 3x5 shape doubled both ways into the middle of the cell:
            // rows 3-12, columns 1-6.
            for (int c : {static_cast<int>(static_cast<unsigned char>(shape.c)),
                          shape.c >= 'A' && shape.c <= 'Z' ? shape.c - 'A' + 'a' : -1}) {
                // The second value is the lower-case copy of a letter; for other shapes it is -1
                // and is skipped.
                if (c < 0)
                    continue;
                for (int row = 0; row < 5; ++row) {
                    std::uint8_t bits = 0;
                    for (int col = 0; col < 3; ++col)
                        if (shape.rows[row * 3 + col] == '1')
                            bits |= static_cast<std::uint8_t>((0x40 >> (2 * col)) | (0x20 >> (2 * col)));
                    // Each shape row fills two font rows, 3 + 2 x row and the one below it.
                    f[static_cast<std::size_t>(c * 16 + 3 + 2 * row)] = bits;
                    f[static_cast<std::size_t>(c * 16 + 4 + 2 * row)] = bits;
                }
            }
        }
        return f;
    }();
    return font;
}

void SvgaDrawText(int x, int y, const char* text, std::uint32_t colour)
{
    const SvgaState& s = Svga();
    // Without a pixel routine for the current mode nothing is drawn.
    if (s.routines.putPixel == nullptr)
        return;
    const std::array<std::uint8_t, 4096>& font = SvgaFont();
    for (int i = 0; text[i] != '\0'; ++i) {
        const std::uint8_t* glyph = &font[static_cast<std::size_t>(static_cast<unsigned char>(text[i])) * 16];
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 8; ++col)
                if (glyph[row] & (0x80 >> col))
                    s.routines.putPixel(x + 8 * i + col, y + row, colour);
    }
}

const std::array<std::uint8_t, 1024>& SvgaStandardPalette()
{
    static const std::array<std::uint8_t, 1024> palette = [] {
        std::array<std::uint8_t, 1024> p{};
        int index = 0;
        auto add = [&](int r, int g, int b) {
            // Entries are stored blue, green, red with the fourth byte left 0, matching the 4-byte
            // steps SvgaSetPalette sends.
            p[static_cast<std::size_t>(4 * index)] = static_cast<std::uint8_t>(b);
            p[static_cast<std::size_t>(4 * index + 1)] = static_cast<std::uint8_t>(g);
            p[static_cast<std::size_t>(4 * index + 2)] = static_cast<std::uint8_t>(r);
            ++index;
        };
        // The 16 colours of the text modes: bit 0 blue, 1 green, 2 red, 3
        // bright; colour 6 is brown.
        for (int c = 0; c < 16; ++c) {
            // Values run 0-63 for the 6-bit DAC: bright red (12) gives 63, 21, 21, and brown (6)
            // gives 42, 21, 0.
            const int base = c & 8 ? 21 : 0;
            const int r = base + (c & 4 ? 42 : 0);
            int g = base + (c & 2 ? 42 : 0);
            const int b = base + (c & 1 ? 42 : 0);
            if (c == 6)
                g = 21;
            add(r, g, b);
        }
        // Entries 16-31 hold a grey ramp from black to 63.
        const int greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
        for (int grey : greys)
            add(grey, grey, grey);
        // 24 hues at three intensities and three saturations.
        const int levels[3][3][5] = {{{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}},
                                     {{0, 7, 14, 21, 28}, {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28}},
                                     {{0, 4, 8, 12, 16}, {8, 10, 12, 14, 16}, {11, 12, 13, 15, 16}}};
        // From entry 32, intensity is outermost, then saturation, then hue, so an entry's index is
        // 32 + 72 x intensity + 24 x saturation + hue, 216 entries in all.
        for (const auto& intensity : levels)
            for (const auto& l : intensity)
                for (int h = 0; h < 24; ++h) {
                    // Around the circle: blue to magenta, red, yellow, green,
                    // cyan and back; each leg rises or falls one component.
                    const int leg = h / 4, step = h % 4;
                    int r = 0, g = 0, b = 0;
                    switch (leg) {
                    case 0: r = step, g = 0, b = 4; break;
                    case 1: r = 4, g = 0, b = 4 - step; break;
                    case 2: r = 4, g = step, b = 0; break;
                    case 3: r = 4 - step, g = 4, b = 0; break;
                    case 4: r = 0, g = 4, b = step; break;
                    default: r = 0, g = 4 - step, b = 4; break;
                    }
                    // Each component's step (0-4) picks a level. For example, h 5 is leg 1 step 1,
                    // giving r 4, g 0, b 3, which with the first level row becomes 63, 0, 47.
                    add(l[r], l[g], l[b]);
                }
        return p; // 248-255 black
    }();
    return palette;
}
