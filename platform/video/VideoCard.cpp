/*
 * Models a display card with a VESA BIOS built on the VGA register block. It owns the video
 * memory, the 256-entry DAC, the current mode, and a small option ROM and BIOS data area in
 * conventional memory, and it answers the program's port I/O and video BIOS calls. Every mode set,
 * whether by BIOS number, VBE number or state restore, goes through EnterMode. EnterMode reloads
 * the VGA registers, remaps the A000h window and rewrites the BIOS data. In unchained mode 13h the
 * window holds a copy of one plane, and CarryWindow pushes the program's writes into the planes
 * before port access, plane lookup and scanout. Scanout turns memory into 0x00RRGGBB pixels, and a
 * beam model times the input status register.
 */
#include "platform/video/VideoCard.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/dpmi/LinearMemory.h"
#include "platform/machine/LittleEndian.h"
#include "platform/machine/Machine.h"
#include "platform/video/VideoMemory.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Packs a real-mode segment:offset the way VBE blocks hold far pointers, with the segment in the
// high word: 0x1234:0x0010 gives 0x12340010.
std::uint32_t FarPointer(std::uint16_t segment, std::uint16_t offset)
{
    return static_cast<std::uint32_t>(segment) << 16 | offset;
}

// The static entry points below receive only registers, so they reach the card through the machine
// singleton.
VideoCard& Card()
{
    return Machine::Instance().Card();
}

// Widens a colour field of the given size to 8 bits.
std::uint32_t Widen(std::uint32_t value, int size)
{
    // Scales an n-bit field to 0-255 with rounding. For 6 bits, 63 gives (16065 + 31) / 63 = 255
    // and 42 gives (10710 + 31) / 63 = 170. Fields of 8 bits or more keep their top eight bits,
    // and a size of zero gives 0.
    if (size <= 0)
        return 0;
    if (size >= 8)
        return value >> (size - 8) & 0xFF;
    const std::uint32_t max = (1u << size) - 1;
    return (value * 255 + max / 2) / max;
}

bool IsBiosMode(std::uint16_t mode)
{
    // These numbers are set through SetBiosMode; any other number has to be found in the profile's
    // VBE mode list.
    return mode <= 0x03 || mode == 0x07 || mode == 0x13 || mode == 0x54;
}

} // namespace

const std::array<std::uint8_t, 768>& VgaDefaultPalette()
{
    // The table is built once, on the first call, and is shared by every later call.
    static const std::array<std::uint8_t, 768> palette = [] {
        std::array<std::uint8_t, 768> p{};
        auto set = [&p](int i, int r, int g, int b) {
            p[i * 3] = static_cast<std::uint8_t>(r);
            p[i * 3 + 1] = static_cast<std::uint8_t>(g);
            p[i * 3 + 2] = static_cast<std::uint8_t>(b);
        };
        // The 16 text colours.
        static const std::uint8_t text[16][3] = {
            {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
            {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
            {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
        // Entries 0-15 hold the text colours in 6-bit DAC units (0-63).
        for (int i = 0; i < 16; ++i)
            set(i, text[i][0], text[i][1], text[i][2]);
        // 16 greys.
        static const std::uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
        // Entries 16-31 hold a grey ramp from 0 to 63.
        for (int i = 0; i < 16; ++i)
            set(16 + i, greys[i], greys[i], greys[i]);
        // 24 hues around the colour circle, at three intensities, each at
        // three saturations: the five levels a component takes from its
        // low to its high value.
        static const std::uint8_t levels[3][3][5] = {
            {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}},
            {{0, 7, 14, 21, 28}, {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28}},
            {{0, 4, 8, 12, 16}, {8, 10, 12, 14, 16}, {11, 12, 13, 15, 16}}};
        // The hue circle as level indices of red, green, blue.
        static const std::uint8_t hues[24][3] = {
            {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
            {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
            {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
        // Entries 32-247 hold 3 intensities × 3 saturations × 24 hues = 216 colours, with
        // intensity as the outer loop. Each hue picks one of the five levels for red, green and
        // blue. Hue {1, 0, 4} at the first intensity and saturation gives 16, 0, 63.
        int index = 32;
        for (int intensity = 0; intensity < 3; ++intensity)
            for (int saturation = 0; saturation < 3; ++saturation)
                for (int h = 0; h < 24; ++h) {
                    const std::uint8_t* l = levels[intensity][saturation];
                    set(index++, l[hues[h][0]], l[hues[h][1]], l[hues[h][2]]);
                }
        return p; // 248-255 stay black
    }();
    return palette;
}

// The ROM, the BIOS data, the window and the first mode all come from Reset, which this
// constructor does not call.
VideoCard::VideoCard(Machine& machine) : machine_(machine), memory_(std::make_unique<VideoMemory>(Capacity))
{
    profile_ = cards::Vbe2();
}

VideoCard::~VideoCard() = default;

std::uint8_t* VideoCard::Memory()
{
    return memory_->View();
}

void VideoCard::SelectProfile(const CardProfile& profile)
{
    profile_ = profile;
    // memoryBlocks counts 64 KB units (Capacity >> 16). A profile that claims more than the card
    // holds is cut down, so MemoryBytes stays within memory_.
    if (profile_.MemoryBytes() > Capacity)
        profile_.memoryBlocks = static_cast<std::uint16_t>(Capacity >> 16);
    // Reset follows so that the ROM strings, the mode list and the BIOS data describe the new
    // profile.
    Reset();
}

void VideoCard::Reset()
{
    memory_->Clear();
    LinearMemory& linear = LinearMemory::Instance();
    // The apertures of the previous profile are removed first. A linear frame buffer is mapped
    // only when the profile has a physical address; it maps onto the same host bytes as memory_
    // and is at least VideoMemory::MinimumSize long.
    linear.RemoveApertures();
    if (profile_.lfbPhysical != 0)
        linear.AddAperture(profile_.lfbPhysical, std::max(profile_.MemoryBytes(), VideoMemory::MinimumSize),
                           memory_->View());
    dacMask_ = 0xFF;
    writeIndex_ = readIndex_ = 0;
    writeComponent_ = readComponent_ = 0;
    dacReading_ = false;
    statusReads_ = 0;
    lastStatusRetrace_ = false;
    // Returns to text mode 3 with memory cleared. The counters are zeroed after the mode set, so
    // that set is not counted.
    SetBiosMode(0x03, false);
    modeSets_ = 0;
    windowChanges_ = 0;
    // WriteRom comes last because it ends by rewriting the BIOS data area for the mode just set.
    WriteRom();
}

// --- ROM and BIOS data ------------------------------------------------------

void VideoCard::WriteRom()
{
    constexpr std::uint32_t kRomSize = 0x8000;
    constexpr std::uint16_t kFontOffset = 0x6000;
    // The whole 32 KB ROM image is rewritten, so every offset stored in rom_ is recomputed on each
    // reset.
    std::uint8_t* rom = ConventionalMemory::Instance().HostPointer(RomSegment * 16u, kRomSize);
    std::memset(rom, 0, kRomSize);
    // This is the option ROM header: the 55h AAh signature, then the size in 512-byte units
    // (0x8000 / 512 = 64).
    rom[0] = 0x55;
    rom[1] = 0xAA;
    rom[2] = kRomSize / 512;

    std::uint16_t at = 0x0100;
    // Copies at most 0x0FFF bytes and a terminating zero at the cursor, then returns the offset
    // where they start. The cursor moves past the zero.
    auto string = [&](const std::string& s) {
        const std::uint16_t start = at;
        const std::size_t length = std::min<std::size_t>(s.size(), 0x0FFF);
        std::memcpy(rom + at, s.data(), length);
        rom[at + length] = 0;
        at = static_cast<std::uint16_t>(at + length + 1);
        return start;
    };
    rom_.oem = string(profile_.oem);
    rom_.vendor = string(profile_.vendor);
    rom_.product = string(profile_.product);
    rom_.revision = string(profile_.revision);

    // The mode list starts on a word boundary and ends with 0xFFFF.
    at = static_cast<std::uint16_t>((at + 1) & ~1u);
    rom_.modes = at;
    for (const CardMode& mode : profile_.modes) {
        // The check at + 4 leaves room for this entry and for the end mark, so the list stays
        // below 0x5000 and clear of the font at 0x6000.
        if (at + 4 > 0x5000)
            break; // a list longer than the ROM holds is cut
        Put16(rom + at, mode.number);
        at = static_cast<std::uint16_t>(at + 2);
    }
    Put16(rom + at, 0xFFFF);
    at = static_cast<std::uint16_t>(at + 2);

    // The real-mode window function: trap, RETF.
    at = static_cast<std::uint16_t>((at + 15) & ~15u);
    rom_.windowFunction = at;
    const std::uint8_t window[] = {0x0F, 0x0B, ServiceWindowFunction, 0xCB};
    std::memcpy(rom + at, window, sizeof window);
    at = static_cast<std::uint16_t>(at + sizeof window);

    // The protected-mode interface.
    at = static_cast<std::uint16_t>((at + 15) & ~15u);
    rom_.interface = at;
    std::uint8_t* table = rom + at;
    // The table starts with four 16-bit offsets (set window, display start, palette, port list) in
    // bytes 0-7. The length-signature card adds two double words in bytes 8-15, so its code begins
    // at byte 16.
    std::uint16_t o = 8;
    if (profile_.interfaceLengthSignature)
        o = 16;
    // Set window: trap, (a NOP on the card that gives the length), RET.
    const std::uint16_t setWindow = o;
    table[o++] = 0x0F, table[o++] = 0x0B, table[o++] = ServiceSetWindow;
    if (profile_.interfaceLengthSignature)
        table[o++] = 0x90;
    table[o++] = 0xC3;
    // The set-window code is 4 bytes long, or 5 with the NOP. On the length-signature card this
    // length is stored at byte 12.
    const std::uint16_t setWindowLength = static_cast<std::uint16_t>(o - setWindow);
    const std::uint16_t displayStart = o;
    table[o++] = 0x0F, table[o++] = 0x0B, table[o++] = ServiceSetDisplayStart, table[o++] = 0xC3;
    const std::uint16_t palette = o;
    table[o++] = 0x0F, table[o++] = 0x0B, table[o++] = ServiceSetPalette, table[o++] = 0xC3;
    // Ports the code uses, then the memory it uses (none but on the card
    // with the length signature, whose code has a register block).
    const std::uint16_t ports = o;
    Put16(table + o, DacWriteIndexPort), o += 2;
    Put16(table + o, DacDataPort), o += 2;
    Put16(table + o, 0xFFFF), o += 2;
    if (profile_.interfaceLengthSignature) {
        Put32(table + o, profile_.lfbPhysical + 0x00400000u), o += 4;
        Put16(table + o, 0x1000), o += 2;
    }
    Put16(table + o, 0xFFFF), o += 2;
    Put16(table + 0, setWindow);
    Put16(table + 2, displayStart);
    Put16(table + 4, palette);
    Put16(table + 6, ports);
    if (profile_.interfaceLengthSignature) {
        Put32(table + 8, 0xFBADFBADu);
        Put32(table + 12, setWindowLength);
    }
    // o now points past the end of the memory list; 4F0Ah returns this value in CX as the table's
    // length.
    rom_.interfaceLength = o;
    rom_.font = kFontOffset; // 8x16 glyphs of the ROM font (their bitmaps are not modelled)
    WriteBiosData();
}

std::uint32_t VideoCard::RomAddress(const char* what) const
{
    // Maps a name to the linear address of that ROM item. Any other name, including "vendor" or
    // "product", gives offset 0, the ROM's start.
    const std::string w = what;
    std::uint16_t offset = 0;
    if (w == "oem")
        offset = rom_.oem;
    else if (w == "modes")
        offset = rom_.modes;
    else if (w == "window")
        offset = rom_.windowFunction;
    else if (w == "interface")
        offset = rom_.interface;
    else if (w == "font")
        offset = rom_.font;
    return RomSegment * 16u + offset;
}

void VideoCard::WriteBiosData()
{
    // The BIOS data area starts at 400h; the fields below are offsets into it.
    std::uint8_t* bda = ConventionalMemory::Instance().HostPointer(0x400, 0x100);
    bda[0x49] = static_cast<std::uint8_t>(mode_.biosMode);
    // Modes 0, 1 and 13h report 40 columns and mode 54h reports 132. VBE modes report their width
    // in characters: text VBE widths already count characters, graphics widths are divided into
    // 8-pixel cells. Every other mode reports 80.
    int columns = 80;
    if (mode_.biosMode <= 1 || mode_.biosMode == 0x13)
        columns = 40;
    else if (mode_.biosMode == 0x54)
        columns = 132;
    else if (mode_.vbeMode >= 0x100)
        columns = mode_.text ? mode_.width : mode_.width / 8;
    Put16(bda + 0x4A, static_cast<std::uint16_t>(columns));
    // The regen size counts two bytes (character and attribute) per cell: 80 × 25 × 2 = 4000.
    // Graphics modes store 0.
    Put16(bda + 0x4C, static_cast<std::uint16_t>(mode_.text ? columns * textRows_ * 2 : 0));
    Put16(bda + 0x4E, 0);
    bda[0x62] = 0;
    // Mode 7 uses the CRTC at 3B4h; every other mode uses 3D4h.
    Put16(bda + 0x63, mode_.biosMode == 0x07 ? 0x3B4 : 0x3D4);
    bda[0x84] = static_cast<std::uint8_t>(textRows_ - 1);
    Put16(bda + 0x85, static_cast<std::uint16_t>(charHeight_));
    // Only bit 7 of 87h is written: it is set when the last mode set kept memory. The other bits
    // stay as they were.
    bda[0x87] = static_cast<std::uint8_t>((bda[0x87] & 0x7F) | (keepMemoryBit_ ? 0x80 : 0));
}

// --- modes --------------------------------------------------------------------

VideoCard::PixelFormat VideoCard::FormatOf(const CardMode& mode)
{
    // Modes of 8 bits or less use one DAC index per pixel. Direct colour uses the mode's field
    // sizes and positions. When all three sizes are zero, it falls back to a layout chosen by
    // depth: 5:5:5 for 15 bits, 5:6:5 for 16 bits, 8:8:8 otherwise. In the fallback the blue
    // position keeps PixelFormat's default.
    PixelFormat f;
    if (mode.bitsPerPixel <= 8) {
        f.bytesPerPixel = 1;
        f.palette = true;
        return f;
    }
    f.palette = false;
    f.bytesPerPixel = mode.BytesPerPixel();
    if (mode.redSize | mode.greenSize | mode.blueSize) {
        f.redSize = mode.redSize, f.redPosition = mode.redPosition;
        f.greenSize = mode.greenSize, f.greenPosition = mode.greenPosition;
        f.blueSize = mode.blueSize, f.bluePosition = mode.bluePosition;
    } else if (mode.bitsPerPixel == 15) {
        f.redSize = 5, f.redPosition = 10, f.greenSize = 5, f.greenPosition = 5, f.blueSize = 5;
    } else if (mode.bitsPerPixel == 16) {
        f.redSize = 5, f.redPosition = 11, f.greenSize = 6, f.greenPosition = 5, f.blueSize = 5;
    } else {
        f.redSize = 8, f.redPosition = 16, f.greenSize = 8, f.greenPosition = 8, f.blueSize = 8;
    }
    return f;
}

void VideoCard::LoadDefaultPalette()
{
    dac_ = VgaDefaultPalette();
}

void VideoCard::MapWindow()
{
    // Points the A000h window at the right memory. In unchained mode it is a detached copy of one
    // plane; otherwise it is an alias of memory_ at window A's offset.
    std::uint8_t* window = ConventionalMemory::Instance().HostPointer(ConventionalMemory::VideoWindow,
                                                                     ConventionalMemory::VideoWindowSize);
    if (Unchained()) {
        // On entering the planar layout the window is detached once, then filled from the selected
        // plane. Later plane changes only reload it.
        if (!planarWindow_) {
            memory_->DetachWindow(window, ConventionalMemory::VideoWindowSize);
            planarWindow_ = true;
        }
        LoadWindow();
        return;
    }
    // On leaving the planar layout, the program's writes are carried into the planes first; after
    // that the window aliases memory_ again and its copy is no longer compared.
    if (planarWindow_) {
        CarryWindow();
        planarWindow_ = false;
    }
    // When AliasWindow refuses window A's offset, window A is reset to 0 and the window is aliased
    // at the start of memory.
    if (!memory_->AliasWindow(window, ConventionalMemory::VideoWindowSize, windowA_ * Granularity())) {
        windowA_ = 0;
        memory_->AliasWindow(window, ConventionalMemory::VideoWindowSize, 0);
    }
}

bool VideoCard::SetWindow(int window, std::uint32_t position)
{
    // Logging happens before any check, so rejected calls appear in the log too.
    if (logging_)
        windowLog_.push_back({window, position});
    // Window B is only recorded and reported; the A000h window follows window A alone.
    if (window == 1) {
        windowB_ = position;
        return true;
    }
    const std::uint64_t offset = static_cast<std::uint64_t>(position) * Granularity();
    // The whole window must fit in memory. For example, with 64 KB granularity, a 64 KB window and
    // 1 MB of memory, positions 0-15 pass and 16 fails.
    if (offset + ConventionalMemory::VideoWindowSize > memory_->Span())
        return false;
    if (position != windowA_) {
        windowA_ = position;
        MapWindow();
    }
    // Every accepted window A call is counted, even one to the position it already had.
    ++windowChanges_;
    return true;
}

void VideoCard::SetBiosMode(std::uint8_t number, bool keepMemory)
{
    // Mode 13h is 320×200 at 8 bits, with 25 rows of 8-line characters. Every other number gives a
    // 640×400 text picture whose pitch is two bytes per column: 80 for the 40-column modes, 264
    // for mode 54h (132 columns, 43 rows of 8 lines), and 160 for the rest (25 rows of 16 lines).
    ModeState m;
    m.biosMode = number;
    m.vbeMode = -1;
    m.linear = false;
    if (number == 0x13) {
        m.text = false;
        m.width = 320;
        m.height = 200;
        m.bitsPerPixel = 8;
        m.pitch = 320;
        m.format = PixelFormat{};
        textRows_ = 25;
        charHeight_ = 8;
    } else {
        m.text = true;
        m.width = 640;
        m.height = 400;
        m.bitsPerPixel = 4;
        m.pitch = number <= 1 ? 80 : number == 0x54 ? 264 : 160;
        textRows_ = number == 0x54 ? 43 : 25;
        charHeight_ = number == 0x54 ? 8 : 16;
    }
    EnterMode(m, nullptr, keepMemory);
}

bool VideoCard::SetVbeMode(std::uint16_t number, bool linear, bool keepMemory)
{
    // The mode set is refused, leaving the current mode as it was, in these cases: the mode is
    // unknown, unanswered or unsupported; one page (pitch × height) exceeds the card's memory;
    // linear is asked but the card offers none for this mode; or banked access is asked of a
    // linear-only mode. Linear needs an LFB address, a linear graphics mode and VBE 2.0 or later.
    const CardMode* mode = profile_.Find(number);
    if (mode == nullptr || !mode->answers || !mode->supported)
        return false;
    if (static_cast<std::uint64_t>(mode->Pitch()) * mode->height > profile_.MemoryBytes())
        return false;
    const bool linearOffered = profile_.lfbPhysical != 0 && mode->linear && mode->Graphics() &&
                               profile_.version >= 0x0200;
    if (linear && !linearOffered)
        return false;
    if (!linear && mode->linearOnly)
        return false;
    ModeState m;
    m.text = !mode->Graphics();
    // A VBE number below 100h is also stored as the BIOS mode; higher numbers store
    // ExtendedModeByte at 0449h.
    m.biosMode = number < 0x100 ? number : ExtendedModeByte;
    m.vbeMode = number;
    m.linear = linear;
    // Text VBE modes give width and height in characters drawn as 8×8 cells, so 132 × 43 becomes a
    // 1056 × 344 picture. Graphics modes count rows of 16 lines: 480 / 16 = 30.
    if (m.text) {
        m.width = mode->width * 8;
        m.height = mode->height * 8;
        textRows_ = mode->height;
        charHeight_ = 8;
    } else {
        m.width = mode->width;
        m.height = mode->height;
        textRows_ = mode->height / 16;
        charHeight_ = 16;
    }
    m.bitsPerPixel = mode->bitsPerPixel;
    m.pitch = mode->Pitch();
    m.format = FormatOf(*mode);
    EnterMode(m, mode, keepMemory);
    return true;
}

// What every mode set does once the mode is known: memory cleared unless the
// program asked to keep it, both windows and the display start at 0, the
// default DAC loaded for the palette modes (direct colour leaves the DAC as
// it is), and the BIOS data area brought up to date.
void VideoCard::EnterMode(const ModeState& m, const CardMode* vbe, bool keepMemory)
{
    // The observer runs before mode_ changes, so it still sees the old mode.
    if (modeObserver_)
        modeObserver_();
    mode_ = m;
    vbe_ = vbe;
    keepMemoryBit_ = keepMemory;
    if (!keepMemory)
        memory_->Clear();
    if (m.text)
        vga_.LoadTextMode();
    else
        vga_.LoadMode13h();
    // Plane 0 is selected before mapping; MapWindow then chooses by the new mode, and a text or
    // VBE mode is never unchained.
    windowPlane_ = 0;
    windowA_ = windowB_ = 0;
    displayStart_ = 0;
    MapWindow();
    if (m.bitsPerPixel <= 8)
        LoadDefaultPalette();
    ++modeSets_;
    WriteBiosData();
    machine_.NotePictureChange();
}

// --- DAC and status --------------------------------------------------------------

std::array<std::uint8_t, 3> VideoCard::DacEntry(int index) const
{
    // The index is masked to 0-255, so any int reads a real entry: 256 reads entry 0.
    const int i = (index & 0xFF) * 3;
    return {dac_[i], dac_[i + 1], dac_[i + 2]};
}

void VideoCard::SetDacEntry(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const int i = (index & 0xFF) * 3;
    // DAC components are 6 bits; the top two bits of each value are dropped, so 0xFF is stored as
    // 63.
    dac_[i] = red & 0x3F;
    dac_[i + 1] = green & 0x3F;
    dac_[i + 2] = blue & 0x3F;
    machine_.NotePictureChange();
}

// Mode 13h shows the scan lines its CRTC timing gives (400, or 480 for the
// unchained 360x240), text modes 400, VBE modes their height.
int VideoCard::VisibleLines() const
{
    if (mode_.text)
        return 400;
    if (mode_.biosMode == 0x13 && mode_.vbeMode < 0)
        return vga_.DisplayedLines();
    return mode_.height;
}

int VideoCard::TotalLines() const
{
    const int visible = VisibleLines();
    // Blanking adds a twelfth of the visible lines plus 4: 400 visible lines give 400 + 33 + 4 =
    // 437 in total.
    return visible + visible / 12 + 4;
}

BeamState VideoCard::Beam(std::uint64_t microseconds) const
{
    const int visible = VisibleLines();
    const int total = TotalLines();
    // A frame lasts FrameTimeNs, split into total lines of equal length. The remainder of that
    // division falls into the last line, which the min clamps to.
    const std::uint64_t lineNs = FrameTimeNs / static_cast<std::uint64_t>(total);
    const std::uint64_t position = microseconds * 1000 % FrameTimeNs;
    BeamState beam;
    beam.line = static_cast<int>(std::min<std::uint64_t>(position / lineNs, static_cast<std::uint64_t>(total - 1)));
    const std::uint64_t inLine = position - static_cast<std::uint64_t>(beam.line) * lineNs;
    const int retraceStart = visible + (total - visible) / 4;
    beam.verticalRetrace = beam.line >= retraceStart && beam.line < retraceStart + 2;
    beam.displayEnabled = beam.line < visible && inLine < lineNs * 4 / 5;
    return beam;
}

std::uint8_t VideoCard::InputStatus(std::uint64_t microseconds) const
{
    const BeamState beam = Beam(microseconds);
    // Bit 0 is set whenever the display is not enabled, and bit 3 during vertical retrace; every
    // other bit reads 0.
    return static_cast<std::uint8_t>((beam.displayEnabled ? 0 : 1) | (beam.verticalRetrace ? 8 : 0));
}

std::uint64_t VideoCard::NextStatusChange(std::uint8_t bits, std::uint64_t microseconds) const
{
    // Only bits 0 and 3 ever change, so a mask with neither returns NoChange at once.
    bits &= 0x09;
    if (bits == 0)
        return NoChange;
    // The status is constant between the beam's edges, which lie at fixed
    // places of the frame (in nanoseconds from its start): the end of each
    // line's display part (bit 0 set) and the start of each line (bit 0
    // clear again on a visible line; bit 3 set at the first retrace line and
    // clear after the second); the last line lasts to the end of the frame.
    // Walk the edges from the beam's place on, through the rest of this frame
    // and the whole next one, and take the first that changes the bits. A
    // status read at microsecond t sees the beam at t x 1000 ns, so an edge at
    // e ns is seen first at the microsecond e / 1000 rounded up.
    const int visible = mode_.text || mode_.biosMode == 0x13 ? 400 : mode_.height;
    const int total = TotalLines();
    const std::uint64_t lineNs = FrameTimeNs / static_cast<std::uint64_t>(total);
    const int retraceStart = visible + (total - visible) / 4;
    const std::uint8_t now = InputStatus(microseconds) & bits;
    const std::uint64_t at = microseconds * 1000;
    const std::uint64_t frameStart = at - at % FrameTimeNs;
    const auto statusOfLine = [&](int line, bool displayPart) {
        const bool retrace = line >= retraceStart && line < retraceStart + 2;
        const bool enabled = line < visible && displayPart;
        return static_cast<std::uint8_t>(((enabled ? 0 : 1) | (retrace ? 8 : 0)) & bits);
    };
    // The walk covers the rest of the current frame and all of the next one; if no edge changes
    // the asked bits in that span, it gives NoChange.
    for (std::uint64_t frame = frameStart; frame <= frameStart + FrameTimeNs; frame += FrameTimeNs) {
        for (int line = 0; line < total; ++line) {
            const std::uint64_t lineStart = frame + static_cast<std::uint64_t>(line) * lineNs;
            const std::uint64_t edges[2] = {lineStart, lineStart + lineNs * 4 / 5};
            const std::uint8_t after[2] = {statusOfLine(line, true), statusOfLine(line, false)};
            for (int k = 0; k < 2; ++k) {
                // Edges at or before the current time are skipped, and so are edges that leave the
                // asked bits as they are now.
                if (edges[k] <= at || after[k] == now)
                    continue;
                // Rounding up means an edge at 16,683,500 ns is first seen at microsecond 16,684.
                const std::uint64_t seen = (edges[k] + 999) / 1000;
                // Two edges within one microsecond: the later one decides.
                if ((InputStatus(seen) & bits) != now)
                    return seen;
            }
        }
    }
    return NoChange;
}

std::uint64_t VideoCard::NextChange(std::uint16_t port, std::uint8_t bits, std::uint64_t now) const
{
    return port == InputStatusPort ? NextStatusChange(bits, now) : NoChange;
}

std::uint8_t VideoCard::In8(std::uint16_t port)
{
    // The window's writes are carried into the planes first, so nothing the program does through a
    // port runs ahead of memory it has already written.
    CarryWindow();
    switch (port) {
    case InputStatusPort: {
        const std::uint8_t status = InputStatus(machine_.Now());
        ++statusReads_;
        // The program sees the beam enter the retrace: a moment to show the
        // picture.
        const bool retrace = (status & 0x08) != 0;
        // lastStatusRetrace_ holds the previous read's bit 3, so only the first read inside each
        // retrace notifies the machine.
        if (retrace && !lastStatusRetrace_)
            machine_.NoteVerticalRetrace();
        lastStatusRetrace_ = retrace;
        // Under virtual time each status read moves the clock on by StatusReadTime, so a program
        // polling this port sees the beam advance.
        if (machine_.GetBackend().VirtualTime())
            machine_.GetBackend().LetTimePass(StatusReadTime);
        return status;
    }
    case DacMaskPort:
        return dacMask_;
    case DacReadIndexPort:
        // This is the DAC state: 3 after a read-index write, 0 after a write-index write.
        return dacReading_ ? 0x03 : 0x00;
    case DacWriteIndexPort:
        return writeIndex_;
    case DacDataPort: {
        // Three reads return red, green and blue of one entry; then the read index moves to the
        // next entry.
        const std::uint8_t value = dac_[readIndex_ * 3 + readComponent_];
        if (++readComponent_ == 3) {
            readComponent_ = 0;
            ++readIndex_;
        }
        return value;
    }
    default:
        return vga_.In8(port);
    }
}

void VideoCard::Out8(std::uint16_t port, std::uint8_t value)
{
    CarryWindow();
    switch (port) {
    case DacMaskPort:
        dacMask_ = value;
        machine_.NotePictureChange();
        return;
    case DacReadIndexPort:
        // A read-index or write-index write restarts at the red component and switches the DAC
        // state reported at the read-index port.
        readIndex_ = value;
        readComponent_ = 0;
        dacReading_ = true;
        return;
    case DacWriteIndexPort:
        writeIndex_ = value;
        writeComponent_ = 0;
        dacReading_ = false;
        return;
    case DacDataPort:
        // Each data write stores one 6-bit component; after blue, the write index moves to the
        // next entry.
        dac_[writeIndex_ * 3 + writeComponent_] = value & 0x3F;
        machine_.NotePictureChange();
        if (++writeComponent_ == 3) {
            writeComponent_ = 0;
            ++writeIndex_;
        }
        return;
    default: {
        // The caller records whether this was a sequencer data write, since that decides below
        // whether the map mask or the read map picks the window's plane.
        const bool mapMask = port == VgaRegisters::SequencerDataPort;
        const VgaRegisters::Change change = vga_.Out8(port, value);
        if (change & VgaRegisters::Planes)
            SelectWindowPlane(mapMask);
        if (change & VgaRegisters::Picture)
            machine_.NotePictureChange();
        return;
    }
    }
}

// --- the unchained layout ----------------------------------------------------

bool VideoCard::Unchained() const
{
    // Only BIOS mode 13h with chain 4 cleared is unchained; VBE modes and text modes always use
    // the chained path.
    return !mode_.text && mode_.biosMode == 0x13 && mode_.vbeMode < 0 && !vga_.Chain4();
}

std::uint8_t* VideoCard::Plane(int p)
{
    CarryWindow();
    // Each plane is PlaneSize bytes long and sits PlaneSize bytes after the previous one in
    // memory_; p & 3 keeps any index within the four planes.
    return memory_->View() + static_cast<std::uint32_t>(p & 3) * PlaneSize;
}

// A plane register was written (the map mask or the memory mode through the
// sequencer, or the read map): the window shows the plane it selects.
void VideoCard::SelectWindowPlane(bool sequencerWritten)
{
    // After a sequencer write, or outside unchained mode, the window shows the lowest plane the
    // map mask enables: mask 0x0C selects plane 2. An empty mask gives 4, meaning no plane. A read
    // map write in unchained mode shows the read plane instead.
    if (sequencerWritten || !Unchained()) {
        const std::uint8_t mask = vga_.MapMask();
        windowPlane_ = 4;
        for (int p = 0; p < 4; ++p)
            if (mask & (1 << p)) {
                windowPlane_ = p;
                break;
            }
    } else {
        windowPlane_ = vga_.ReadMap();
    }
    MapWindow();
}

// The window gets the plane's bytes (zeroes for no plane), and the copy that
// later changes are found against.
void VideoCard::LoadWindow()
{
    std::uint8_t* window = ConventionalMemory::Instance().HostPointer(ConventionalMemory::VideoWindow, PlaneSize);
    // Plane 4 stands for no plane, so the window is filled with zeroes.
    if (windowPlane_ < 4)
        std::memcpy(window, memory_->View() + static_cast<std::uint32_t>(windowPlane_) * PlaneSize, PlaneSize);
    else
        std::memset(window, 0, PlaneSize);
    // windowCopy_ is the baseline that CarryWindow compares the window against.
    windowCopy_.assign(window, window + PlaneSize);
}

// Carries what the program changed in the window since it was loaded into
// every plane of the map mask.
void VideoCard::CarryWindow() const
{
    // An aliased window writes straight into memory_, so there is nothing to carry.
    if (!planarWindow_)
        return;
    const std::uint8_t* window = ConventionalMemory::Instance().HostPointer(ConventionalMemory::VideoWindow, PlaneSize);
    std::uint8_t* memory = memory_->View();
    const std::uint8_t mask = vga_.MapMask();
    constexpr std::uint32_t kChunk = 64;
    // Unchanged 64-byte chunks are skipped with one memcmp. Within a changed chunk, each differing
    // byte goes to every plane of the map mask as it is now, and the byte also becomes the new
    // baseline. A mask of zero only updates the baseline.
    for (std::uint32_t at = 0; at < PlaneSize; at += kChunk) {
        if (std::memcmp(window + at, windowCopy_.data() + at, kChunk) == 0)
            continue;
        for (std::uint32_t i = at; i < at + kChunk; ++i) {
            if (window[i] == windowCopy_[i])
                continue;
            windowCopy_[i] = window[i];
            for (int p = 0; p < 4; ++p)
                if (mask & (1 << p))
                    memory[static_cast<std::uint32_t>(p) * PlaneSize + i] = window[i];
        }
    }
}

bool VideoCard::ScanoutUnchained(std::vector<std::uint32_t>& pixels, int& width, int& height,
                                 const std::array<std::uint32_t, 256>& palette) const
{
    CarryWindow();
    // The picture size comes from the CRTC, not from mode_, so a program's changes to the timing
    // registers change the picture's dimensions.
    width = vga_.PictureWidth();
    height = vga_.PictureHeight();
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    const std::uint8_t* memory = memory_->View();
    const std::uint32_t line = static_cast<std::uint32_t>(vga_.PlaneLineBytes());
    for (int y = 0; y < height; ++y) {
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * width;
        // Line y starts at the start address plus y times the offset register's bytes. Pixel x
        // comes from plane x & 3 at byte x / 4 of the line, so x = 5 reads plane 1 at byte 1.
        const std::uint32_t row = vga_.StartAddress() + static_cast<std::uint32_t>(y) * line;
        for (int x = 0; x < width; ++x) {
            // Plane addresses wrap at 64 KB.
            const std::uint32_t at = (row + static_cast<std::uint32_t>(x) / 4) & (PlaneSize - 1);
            out[x] = palette[memory[static_cast<std::uint32_t>(x & 3) * PlaneSize + at]];
        }
    }
    return true;
}

void VideoCard::StartLog()
{
    // Turning logging on clears both logs, so they hold only the calls made since.
    logging_ = true;
    biosLog_.clear();
    windowLog_.clear();
}

void VideoCard::WaitForRetrace()
{
    // Until the beam is in the vertical retrace (the model reaches it within
    // a frame); the reads are bounded all the same.
    for (int i = 0; i < 1000000; ++i) {
        if (machine_.In8(InputStatusPort) & 0x08)
            return;
        // Each pass waits for bit 3 of the input status to change, then reads it again.
        machine_.Wait("the video BIOS's wait for the vertical retrace", PortWatch{InputStatusPort, 0x08});
    }
}

bool VideoCard::SetPalette(int first, int count, const std::uint8_t* table, bool wait)
{
    // The range first..first + count must lie within 0-256, and a table is needed when count is
    // above zero. A count of zero succeeds without touching the DAC, though it still waits when
    // asked.
    if (first < 0 || count < 0 || first + count > 256 || (count > 0 && table == nullptr))
        return false;
    if (wait)
        WaitForRetrace();
    for (int i = 0; i < count; ++i) {
        // Each table entry is 4 bytes: blue, green, red, then an unused byte. So e[2] is red.
        const std::uint8_t* e = table + 4 * i;
        SetDacEntry(first + i, e[2], e[1], e[0]);
    }
    return true;
}

// --- scanout --------------------------------------------------------------------------

ScanoutImage VideoCard::Scanout() const
{
    ScanoutImage image;
    image.text = mode_.text;
    Scanout(image.pixels, image.width, image.height);
    // In text modes the image is blank pixels at the mode's size; the characters themselves are
    // not drawn here.
    if (image.text) {
        image.width = mode_.width;
        image.height = mode_.height;
        image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    }
    return image;
}

bool VideoCard::Scanout(std::vector<std::uint32_t>& pixels, int& width, int& height) const
{
    if (mode_.text)
        return false;
    width = mode_.width;
    height = mode_.height;
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    const int imageWidth = width;
    const int imageHeight = height;
    const std::uint8_t* memory = memory_->View();
    const std::uint64_t span = memory_->Span();
    const PixelFormat& f = mode_.format;
    const int bytes = f.bytesPerPixel;
    // Each colour field widened to 8 bits and put in place, by table: the
    // DAC for 8-bit modes, one table per field for direct colour.
    std::array<std::uint32_t, 256> palette{};
    // The DAC's 6-bit components are widened to 8 bits, so (42, 42, 42) becomes 0x00AAAAAA.
    for (int i = 0; i < 256; ++i)
        palette[i] = Widen(dac_[i * 3], 6) << 16 | Widen(dac_[i * 3 + 1], 6) << 8 | Widen(dac_[i * 3 + 2], 6);
    // The unchained layout reads the planes through the CRTC instead of mode_, but it shares the
    // palette built above.
    if (Unchained())
        return ScanoutUnchained(pixels, width, height, palette);
    struct Field {
        std::uint32_t mask = 0;
        int position = 0;
        std::array<std::uint32_t, 256> value{};
    };
    Field fields[3];
    const int sizes[3] = {f.redSize, f.greenSize, f.blueSize};
    const int positions[3] = {f.redPosition, f.greenPosition, f.bluePosition};
    for (int c = 0; c < 3; ++c) {
        // Sizes are clamped to 0-8 so each table has at most 256 entries. Red is placed at bits
        // 16-23, green at 8-15 and blue at 0-7. In 5:6:5, pixel 0xF800 has red field 31, which
        // gives 255 << 16.
        const int size = std::clamp(sizes[c], 0, 8);
        fields[c].mask = size > 0 ? (1u << size) - 1 : 0;
        fields[c].position = positions[c];
        for (std::uint32_t v = 0; v <= fields[c].mask; ++v)
            fields[c].value[v] = Widen(v, size) << (16 - 8 * c);
    }
    for (int y = 0; y < imageHeight; ++y) {
        // displayStart_ shifts the whole picture: row y starts at displayStart_ + y × pitch.
        const std::uint64_t row = displayStart_ + static_cast<std::uint64_t>(y) * mode_.pitch;
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * imageWidth;
        // The pixels of the row that lie inside video memory.
        std::int64_t inside = 0;
        if (row < span)
            inside = std::min<std::int64_t>(imageWidth, static_cast<std::int64_t>((span - row) / static_cast<std::uint64_t>(bytes)));
        const std::uint8_t* p = memory + (row < span ? row : 0);
        if (f.palette) {
            for (std::int64_t x = 0; x < inside; ++x)
                out[x] = palette[p[x]];
            continue;
        }
        for (std::int64_t x = 0; x < inside; ++x, p += bytes) {
            // Pixels are read little-endian, two to four bytes each; a 3-byte pixel reads p[0] to
            // p[2].
            std::uint32_t v = p[0] | static_cast<std::uint32_t>(p[1]) << 8;
            if (bytes > 2)
                v |= static_cast<std::uint32_t>(p[2]) << 16;
            if (bytes > 3)
                v |= static_cast<std::uint32_t>(p[3]) << 24;
            out[x] = fields[0].value[(v >> fields[0].position) & fields[0].mask] |
                     fields[1].value[(v >> fields[1].position) & fields[1].mask] |
                     fields[2].value[(v >> fields[2].position) & fields[2].mask];
        }
    }
    return true;
}

// --- BIOS ---------------------------------------------------------------------------------

void VideoCard::BiosEntry(DpmiRegisters& regs)
{
    Card().Bios(regs);
}

void VideoCard::WindowFunctionEntry(DpmiRegisters& regs)
{
    Card().WindowFunction(regs);
}

void VideoCard::SetWindowEntry(DpmiRegisters& regs)
{
    Card().ProtectedSetWindow(regs);
}

void VideoCard::SetDisplayStartEntry(DpmiRegisters& regs)
{
    Card().ProtectedSetDisplayStart(regs);
}

void VideoCard::SetPaletteEntry(DpmiRegisters& regs)
{
    Card().ProtectedSetPalette(regs);
}

void VideoCard::Bios(DpmiRegisters& regs)
{
    // Each call is logged with AX, BX, CX and DX before it is handled, whether or not it succeeds.
    if (logging_)
        biosLog_.push_back({regs.AX(), regs.BX(), regs.CX(), regs.DX()});
    switch (regs.AH()) {
    case 0x00:
        // Bit 7 of AL asks to keep memory. Numbers outside the BIOS list are tried as VBE modes
        // when the card has a VESA BIOS. An unknown number, or a VBE mode that SetVbeMode refuses,
        // changes nothing.
        if (IsBiosMode(regs.AL() & 0x7F))
            SetBiosMode(regs.AL() & 0x7F, (regs.AL() & 0x80) != 0);
        else if (profile_.vesa && profile_.Find(regs.AL() & 0x7F) != nullptr)
            SetVbeMode(regs.AL() & 0x7F, false, (regs.AL() & 0x80) != 0);
        return;
    case 0x0F: {
        const std::uint8_t* bda = ConventionalMemory::Instance().HostPointer(0x400, 0x100);
        // AL gets the mode with the keep-memory bit from 87h, AH gets the low byte of the column
        // count, and BH gets the active page.
        regs.SetAL(static_cast<std::uint8_t>(bda[0x49] | (bda[0x87] & 0x80)));
        regs.SetAH(bda[0x4A]);
        regs.SetBH(bda[0x62]);
        return;
    }
    case 0x11:
        switch (regs.AL()) {
        case 0x01: case 0x11:
        case 0x02: case 0x12:
        case 0x04: case 0x14:
            if (mode_.text) {
                // AL x1 selects the 14-line font, x2 the 8-line font and x4 the 16-line font. The
                // rows are the scan lines divided by the height: 400 / 14 = 28, 400 / 8 = 50, and
                // mode 54h gives 344 / 8 = 43. In graphics modes the call changes nothing.
                const int height = (regs.AL() & 0x0F) == 1 ? 14 : (regs.AL() & 0x0F) == 2 ? 8 : 16;
                const int lines = mode_.biosMode == 0x54 ? 344 : 400;
                charHeight_ = height;
                textRows_ = lines / height;
                WriteBiosData();
            }
            return;
        case 0x30: {
            // Returns the character height, the rows minus one, and ES:BP pointing at the ROM
            // font; only the low word of EBP is replaced.
            regs.SetCX(static_cast<std::uint16_t>(charHeight_));
            regs.SetDL(static_cast<std::uint8_t>(textRows_ - 1));
            regs.es = RomSegment;
            regs.ebp = (regs.ebp & 0xFFFF0000u) | rom_.font;
            return;
        }
        default:
            return;
        }
    case 0x4F:
        Vbe(regs);
        return;
    default:
        return;
    }
}

void VideoCard::Vbe(DpmiRegisters& regs)
{
    if (!profile_.vesa)
        return; // no VESA BIOS: AX stays as it was
    ConventionalMemory& conventional = ConventionalMemory::Instance();
    // fail puts its code in AH beside 4Fh in AL: 1 by default, 3 when the current mode does not
    // allow the function, and 2 for a pitch that is too large.
    const auto ok = [&regs] { regs.SetAX(0x004F); };
    const auto fail = [&regs](std::uint8_t code = 1) { regs.SetAX(static_cast<std::uint16_t>(code << 8 | 0x4F)); };
    // ES:DI as a real-mode linear address, for the functions that read or fill a buffer there.
    const std::uint32_t esdi = static_cast<std::uint32_t>(regs.es) * 16 + regs.DI();
    // 4F06h and 4F07h need a graphics mode set through VBE; mode 13h set through the BIOS fails
    // with 3.
    const bool graphicsVbe = vbe_ != nullptr && !mode_.text;
    switch (regs.AL()) {
    case 0x00: {
        std::uint8_t* block = conventional.HostPointer(esdi, 512);
        if (block == nullptr) {
            fail();
            return;
        }
        // A block that begins with "VBE2" gets the 512-byte form; any other block has only 256
        // bytes cleared.
        FillControllerInfo(block, std::memcmp(block, "VBE2", 4) == 0);
        ok();
        return;
    }
    case 0x01: {
        const CardMode* mode = profile_.Find(regs.CX());
        std::uint8_t* block = conventional.HostPointer(esdi, 256);
        // Supported is not required here, so the program can see an unsupported mode's attribute
        // bit 0 clear.
        if (mode == nullptr || !mode->answers || block == nullptr) {
            fail();
            return;
        }
        FillModeInfo(*mode, block);
        ok();
        return;
    }
    case 0x02: {
        // BX holds the mode in bits 0-13, linear in bit 14 and keep memory in bit 15. A BIOS
        // number without linear, such as 0x0013, goes to SetBiosMode.
        const std::uint16_t number = regs.BX() & 0x3FFF;
        const bool linear = (regs.BX() & 0x4000) != 0;
        const bool keep = (regs.BX() & 0x8000) != 0;
        if (number < 0x100 && IsBiosMode(number) && !linear) {
            SetBiosMode(static_cast<std::uint8_t>(number), keep);
            ok();
        } else if (SetVbeMode(number, linear, keep)) {
            ok();
        } else {
            fail();
        }
        return;
    }
    case 0x03:
        // Returns the VBE number, with 4000h added when linear, or else the BIOS mode.
        regs.SetBX(static_cast<std::uint16_t>(mode_.vbeMode >= 0 ? mode_.vbeMode | (mode_.linear ? 0x4000 : 0)
                                                                 : mode_.biosMode));
        ok();
        return;
    case 0x04:
        SaveRestoreState(regs);
        return;
    case 0x05: {
        const int window = regs.BL();
        // Window 1 exists only on cards with window B, and in a linear mode no window can be used
        // at all.
        if (window > 1 || (window == 1 && !profile_.windowB)) {
            fail();
            return;
        }
        if (mode_.linear) {
            fail(3);
            return;
        }
        if (regs.BH() == 0x00) {
            if (SetWindow(window, regs.DX()))
                ok();
            else
                fail();
        } else if (regs.BH() == 0x01) {
            regs.SetDX(static_cast<std::uint16_t>(WindowPosition(window)));
            ok();
        } else {
            fail();
        }
        return;
    }
    case 0x06: {
        if (!graphicsVbe) {
            fail(3);
            return;
        }
        // BL 0 sets the pitch in pixels and BL 2 in bytes, rounded up to a whole pixel; BL 1 only
        // reports and BL 3 reports the maximum. The maximum is memory / height, at most 0x7FFF,
        // cut to a whole pixel: 1 MB / 600 = 1747, which with 4-byte pixels gives 1744.
        const std::uint32_t bpp = static_cast<std::uint32_t>(mode_.format.bytesPerPixel);
        const std::uint32_t minimum = static_cast<std::uint32_t>(mode_.width) * bpp;
        const std::uint32_t maximum =
            std::min<std::uint32_t>(0x7FFF, profile_.MemoryBytes() / static_cast<std::uint32_t>(mode_.height)) / bpp * bpp;
        std::uint32_t pitch = mode_.pitch;
        switch (regs.BL()) {
        case 0x00:
            pitch = static_cast<std::uint32_t>(regs.CX()) * bpp;
            break;
        case 0x02:
            pitch = (static_cast<std::uint32_t>(regs.CX()) + bpp - 1) / bpp * bpp;
            break;
        case 0x01:
            break;
        case 0x03:
            regs.SetBX(static_cast<std::uint16_t>(maximum));
            regs.SetCX(static_cast<std::uint16_t>(maximum / bpp));
            ok();
            return;
        default:
            fail();
            return;
        }
        if (regs.BL() == 0x00 || regs.BL() == 0x02) {
            // A request below the mode's width is raised to it. One above the maximum fails with 2
            // and keeps the old pitch.
            pitch = std::max(pitch, minimum);
            if (pitch > maximum) {
                fail(2);
                return;
            }
            mode_.pitch = pitch;
            machine_.NotePictureChange();
        }
        regs.SetBX(static_cast<std::uint16_t>(mode_.pitch));
        regs.SetCX(static_cast<std::uint16_t>(mode_.pitch / bpp));
        // DX reports how many whole lines at this pitch the memory holds, at most 0xFFFF.
        regs.SetDX(static_cast<std::uint16_t>(std::min<std::uint32_t>(0xFFFF, profile_.MemoryBytes() / mode_.pitch)));
        ok();
        return;
    }
    case 0x07: {
        if (!graphicsVbe) {
            fail(3);
            return;
        }
        const std::uint32_t bpp = static_cast<std::uint32_t>(mode_.format.bytesPerPixel);
        if (regs.BL() == 0x00 || regs.BL() == 0x80) {
            // The offset is DX lines × pitch plus CX pixels × bytes: with pitch 1280, DX 480 and
            // CX 0 it is 614400. An offset at or past the end of memory fails. BL 80h waits for
            // retrace before the change.
            const std::uint64_t offset = static_cast<std::uint64_t>(regs.DX()) * mode_.pitch + regs.CX() * bpp;
            if (offset >= profile_.MemoryBytes()) {
                fail();
                return;
            }
            if (regs.BL() == 0x80)
                WaitForRetrace();
            displayStart_ = static_cast<std::uint32_t>(offset);
            machine_.NotePictureChange();
            ok();
        } else if (regs.BL() == 0x01) {
            regs.SetBH(0);
            // Reading back splits displayStart_ into a line (DX) and a pixel within it (CX).
            regs.SetCX(static_cast<std::uint16_t>(displayStart_ % mode_.pitch / bpp));
            regs.SetDX(static_cast<std::uint16_t>(displayStart_ / mode_.pitch));
            ok();
        } else {
            fail();
        }
        return;
    }
    case 0x08:
        if (regs.BL() == 0x00 || regs.BL() == 0x01) {
            regs.SetBH(6); // the DAC is fixed at 6 bits per colour
            ok();
        } else {
            fail();
        }
        return;
    case 0x09: {
        // Before VBE 2.0 this is not a function, so AX is left as it was.
        if (profile_.version < 0x0200)
            return;
        const int first = regs.DX();
        const int count = regs.CX();
        if (regs.BL() == 0x00 || regs.BL() == 0x80) {
            // The table is read from ES:DI, 4 bytes per entry; SetPalette checks the range and the
            // buffer.
            const std::uint8_t* table = conventional.HostPointer(esdi, static_cast<std::uint32_t>(count) * 4);
            if (SetPalette(first, count, table, regs.BL() == 0x80))
                ok();
            else
                fail();
        } else if (regs.BL() == 0x01) {
            std::uint8_t* table = conventional.HostPointer(esdi, static_cast<std::uint32_t>(count) * 4);
            // Read-back writes the same blue, green, red, zero form that SetPalette reads.
            if (first + count > 256 || table == nullptr) {
                fail();
                return;
            }
            for (int i = 0; i < count; ++i) {
                const auto e = DacEntry(first + i);
                table[4 * i] = e[2];
                table[4 * i + 1] = e[1];
                table[4 * i + 2] = e[0];
                table[4 * i + 3] = 0;
            }
            ok();
        } else {
            fail();
        }
        return;
    }
    case 0x0A:
        if (profile_.version < 0x0200)
            return;
        // Only BL 0 is answered. It returns ES:DI pointing at the ROM table and CX holding its
        // length.
        if (!profile_.protectedModeInterface || regs.BL() != 0x00) {
            fail();
            return;
        }
        regs.es = RomSegment;
        regs.SetDI(rom_.interface);
        regs.SetCX(rom_.interfaceLength);
        ok();
        return;
    default:
        return; // not a function of this BIOS
    }
}

namespace {

// The parts of the state 4F04h keeps, by bit of CX, and their sizes.
constexpr int kHardwareBytes = 4;   // DAC mask, write index, read index, mode
constexpr int kBiosBytes = 30 + 7;  // 0449h-0466h, 0484h-048Ah
constexpr int kDacBytes = 768;
// The layout is mode (2 bytes), flags (1), window A (2), window B (2), display start (4) and pitch
// (4): 15 of the 16 bytes.
constexpr int kSvgaBytes = 16;      // mode, linear, windows, display start, pitch

int StateBytes(int mask)
{
    // A 2-byte header plus each selected part. All four bits give 2 + 4 + 37 + 768 + 16 = 827
    // bytes, which DL 0 reports as 13 blocks of 64.
    return 2 + (mask & 1 ? kHardwareBytes : 0) + (mask & 2 ? kBiosBytes : 0) + (mask & 4 ? kDacBytes : 0) +
           (mask & 8 ? kSvgaBytes : 0);
}

} // namespace

void VideoCard::SaveRestoreState(DpmiRegisters& regs)
{
    const int mask = regs.CX() & 0x0F;
    const auto fail = [&regs] { regs.SetAX(0x014F); };
    if (regs.DL() == 0x00) {
        regs.SetBX(static_cast<std::uint16_t>((StateBytes(mask) + 63) / 64));
        regs.SetAX(0x004F);
        return;
    }
    if (regs.DL() != 0x01 && regs.DL() != 0x02) {
        fail();
        return;
    }
    ConventionalMemory& conventional = ConventionalMemory::Instance();
    const std::uint32_t at = static_cast<std::uint32_t>(regs.es) * 16 + regs.BX();
    const bool save = regs.DL() == 0x01;
    // The buffer holds the parts named in its first word.
    const std::uint8_t* header = conventional.HostPointer(at, 2);
    // Save writes the call's mask as the header. Restore takes the saved parts from the header and
    // fails when CX asks for a part the buffer lacks, for example header 3 with CX 4.
    const int saved = save ? mask : header != nullptr ? header[0] & 0x0F : 0;
    std::uint8_t* buffer = conventional.HostPointer(at, static_cast<std::uint32_t>(StateBytes(saved)));
    std::uint8_t* bda = conventional.HostPointer(0x400, 0x100);
    if (buffer == nullptr || (saved & mask) != mask) {
        fail(); // no buffer, or it does not hold what is asked for
        return;
    }
    if (save)
        Put16(buffer, static_cast<std::uint16_t>(mask));
    std::uint8_t* p = buffer + 2;
    // Parts sit in bit order, and only the parts saved are present, so a restore of fewer parts
    // still finds each part at its saved offset.
    const auto next = [&p, saved](int bit, int size) {
        std::uint8_t* at = (saved & bit) ? p : nullptr;
        if (saved & bit)
            p += size;
        return at;
    };
    std::uint8_t* hardware = next(1, kHardwareBytes);
    std::uint8_t* bios = next(2, kBiosBytes);
    std::uint8_t* dac = next(4, kDacBytes);
    std::uint8_t* svga = next(8, kSvgaBytes);
    if (save) {
        if (mask & 1) {
            // The hardware part holds the DAC mask, the write index, the read index, and 1 when
            // the DAC was in the read state.
            hardware[0] = dacMask_, hardware[1] = writeIndex_, hardware[2] = readIndex_;
            hardware[3] = dacReading_ ? 1 : 0;
        }
        if (mask & 2) {
            std::memcpy(bios, bda + 0x49, 30);
            std::memcpy(bios + 30, bda + 0x84, 7);
        }
        if (mask & 4)
            std::memcpy(dac, dac_.data(), kDacBytes);
        if (mask & 8) {
            Put16(svga, static_cast<std::uint16_t>(mode_.vbeMode >= 0 ? mode_.vbeMode : mode_.biosMode));
            // Flag bit 0 marks a VBE mode and bit 1 a linear one; restore uses them to choose
            // between SetVbeMode and SetBiosMode.
            svga[2] = static_cast<std::uint8_t>((mode_.vbeMode >= 0 ? 1 : 0) | (mode_.linear ? 2 : 0));
            Put16(svga + 3, static_cast<std::uint16_t>(windowA_));
            Put16(svga + 5, static_cast<std::uint16_t>(windowB_));
            Put32(svga + 7, displayStart_);
            Put32(svga + 11, mode_.pitch);
        }
        regs.SetAX(0x004F);
        return;
    }
    // Restore: the mode first (memory kept), then what it reset.
    if (mask & 8) {
        const std::uint16_t number = Get16(svga);
        if (svga[2] & 1)
            SetVbeMode(number, (svga[2] & 2) != 0, true);
        else
            SetBiosMode(static_cast<std::uint8_t>(number), true);
        SetWindow(0, Get16(svga + 3));
        SetWindow(1, Get16(svga + 5));
        displayStart_ = Get32(svga + 7);
        mode_.pitch = Get32(svga + 11);
    }
    if (mask & 4) {
        for (int i = 0; i < kDacBytes; ++i)
            dac_[static_cast<std::size_t>(i)] = dac[i] & 0x3F;
    }
    if (mask & 2) {
        std::memcpy(bda + 0x49, bios, 30);
        std::memcpy(bda + 0x84, bios + 30, 7);
    }
    if (mask & 1) {
        dacMask_ = hardware[0], writeIndex_ = hardware[1], readIndex_ = hardware[2];
        dacReading_ = hardware[3] != 0;
        // The component counters restart at red, since the buffer does not hold them.
        writeComponent_ = readComponent_ = 0;
    }
    machine_.NotePictureChange();
    regs.SetAX(0x004F);
}

void VideoCard::WindowFunction(DpmiRegisters& regs)
{
    // BL & 1 turns any window number into 0 or 1, and AX is left as it was in every case.
    if (regs.BH() == 0x00)
        SetWindow(regs.BL() & 1, regs.DX());
    else if (regs.BH() == 0x01)
        regs.SetDX(static_cast<std::uint16_t>(WindowPosition(regs.BL() & 1)));
}

void VideoCard::ProtectedSetWindow(DpmiRegisters& regs)
{
    // The protected-mode entry only sets window positions, with the window number taken from BL &
    // 1.
    SetWindow(regs.BL() & 1, regs.DX());
}

void VideoCard::ProtectedSetDisplayStart(DpmiRegisters& regs)
{
    if (regs.BL() & 0x80)
        WaitForRetrace();
    // The start address in double words, bits 0-15 in CX, 16-31 in DX.
    const std::uint64_t offset = static_cast<std::uint64_t>(DpmiRegisters::Pair(regs.DX(), regs.CX())) * 4;
    if (offset < profile_.MemoryBytes()) {
        displayStart_ = static_cast<std::uint32_t>(offset);
        machine_.NotePictureChange();
    }
}

void VideoCard::ProtectedSetPalette(DpmiRegisters& regs)
{
    // The palette table comes through hostPointer instead of a real-mode address; bit 7 of BL asks
    // to wait for retrace.
    SetPalette(regs.DX(), regs.CX(), static_cast<const std::uint8_t*>(regs.hostPointer), (regs.BL() & 0x80) != 0);
}

void VideoCard::FillControllerInfo(std::uint8_t* block, bool vbe2) const
{
    // The block holds the version at 4, far pointers to the OEM string at 6 and to the mode list
    // at 14, the capabilities at 10, and memory in 64 KB blocks at 18. The VBE 2.0 fields start at
    // 20.
    std::memset(block, 0, vbe2 ? 512 : 256);
    std::memcpy(block, "VESA", 4);
    Put16(block + 4, profile_.version);
    Put32(block + 6, FarPointer(RomSegment, rom_.oem));
    Put32(block + 10, profile_.capabilities);
    Put32(block + 14, FarPointer(RomSegment, rom_.modes));
    Put16(block + 18, profile_.memoryBlocks);
    if (profile_.version >= 0x0200) {
        Put16(block + 20, profile_.softwareRevision);
        Put32(block + 22, FarPointer(RomSegment, rom_.vendor));
        Put32(block + 26, FarPointer(RomSegment, rom_.product));
        Put32(block + 30, FarPointer(RomSegment, rom_.revision));
    }
}

void VideoCard::FillModeInfo(const CardMode& mode, std::uint8_t* block) const
{
    std::memset(block, 0, 256);
    // A mode offers a linear frame buffer only under the same conditions SetVbeMode uses for
    // linear sets.
    const bool lfb = profile_.lfbPhysical != 0 && mode.linear && mode.Graphics() && profile_.version >= 0x0200;
    // Bit 0 is set for a supported mode, bits 1-3 are always set, bit 4 for graphics, bit 5 for
    // non-VGA, bit 6 for linear only and bit 7 when a linear frame buffer is offered.
    const std::uint16_t attributes = static_cast<std::uint16_t>(
        (mode.supported ? 0x01 : 0) | 0x02 | 0x04 | 0x08 | (mode.Graphics() ? 0x10 : 0) |
        (mode.nonVga ? 0x20 : 0) | (mode.linearOnly ? 0x40 : 0) | (lfb ? 0x80 : 0));
    Put16(block + 0, attributes);
    // Using VBE's window attribute bits, window A is readable and writable when it is the only
    // window. With window B, A is write-only and B read-only, both at A000h. Linear-only modes
    // report no windows.
    block[2] = mode.linearOnly ? 0 : (profile_.windowB ? 0x05 : 0x07);
    block[3] = (profile_.windowB && !mode.linearOnly) ? 0x03 : 0;
    Put16(block + 4, profile_.granularityKb);
    Put16(block + 6, profile_.windowKb);
    Put16(block + 8, mode.linearOnly ? 0 : 0xA000);
    Put16(block + 10, profile_.windowB && !mode.linearOnly ? 0xA000 : 0);
    Put32(block + 12, FarPointer(RomSegment, rom_.windowFunction));
    Put16(block + 16, mode.Pitch());
    Put16(block + 18, mode.width);
    Put16(block + 20, mode.height);
    // The character cell is 8×16 in graphics modes and 8×8 in text modes, with one plane and one
    // bank.
    block[22] = 8;
    block[23] = mode.Graphics() ? 16 : 8;
    block[24] = 1;
    block[25] = mode.bitsPerPixel;
    block[26] = 1;
    block[27] = mode.memoryModel;
    block[28] = 0;
    int pages = mode.imagePages;
    // When the profile gives no page count, it is memory divided by one page, minus one, clamped
    // to 0-255. With 1 MB and a 640×480 8-bit page (307200 bytes) that is 3 - 1 = 2.
    if (pages < 0) {
        const std::uint32_t page = static_cast<std::uint32_t>(mode.Pitch()) * mode.height;
        pages = page == 0 ? 0 : std::clamp<int>(static_cast<int>(profile_.MemoryBytes() / page) - 1, 0, 255);
    }
    block[29] = static_cast<std::uint8_t>(pages);
    block[30] = 1;
    block[31] = mode.redSize, block[32] = mode.redPosition;
    block[33] = mode.greenSize, block[34] = mode.greenPosition;
    block[35] = mode.blueSize, block[36] = mode.bluePosition;
    block[37] = mode.reservedSize, block[38] = mode.reservedPosition;
    block[39] = 0;
    Put32(block + 40, lfb ? profile_.lfbPhysical : 0);
}

} // namespace platform
