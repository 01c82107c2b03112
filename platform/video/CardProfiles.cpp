/*
 * Builds the named display-card profiles as plain data and looks modes up in them. Small helpers
 * each make one CardMode: 8-bit packed pixel, direct colour with the usual fields of its depth,
 * the same reported as packed pixel with no fields, or text. Each profile function fills a
 * CardProfile and sets its mode list from these helpers, sometimes patching single modes to give
 * odd reports. Names and ByName expose the profiles by name and must list the same set.
 */
#include "platform/video/CardProfiles.h"

namespace platform {

// Scans in list order and returns the first match, so a number listed twice, as in the quirks
// profile, resolves to its earlier entry. It returns null for an absent number or an empty list,
// and the pointer holds only while the modes vector is left unchanged.
const CardMode* CardProfile::Find(std::uint16_t number) const
{
    for (const CardMode& mode : modes)
        if (mode.number == number)
            return &mode;
    return nullptr;
}

namespace cards {

namespace {

// An 8-bit mode of memory model 4 whose colour fields all stay zero; linear, supported and the
// page count keep their defaults.
CardMode Packed8(std::uint16_t number, std::uint16_t width, std::uint16_t height)
{
    CardMode m;
    m.number = number;
    m.width = width;
    m.height = height;
    m.bitsPerPixel = 8;
    m.memoryModel = 4;
    return m;
}

// A direct-colour mode with the usual fields of its depth.
CardMode Direct(std::uint16_t number, std::uint16_t width, std::uint16_t height, std::uint8_t bits)
{
    CardMode m;
    m.number = number;
    m.width = width;
    m.height = height;
    m.bitsPerPixel = bits;
    m.memoryModel = 6;
    // 15 bits is 1-5-5-5, with the spare top bit as the reserved field; 16 bits is 5-6-5, with
    // green one bit wider.
    switch (bits) {
    case 15:
        m.redSize = 5, m.redPosition = 10, m.greenSize = 5, m.greenPosition = 5;
        m.blueSize = 5, m.bluePosition = 0, m.reservedSize = 1, m.reservedPosition = 15;
        break;
    case 16:
        m.redSize = 5, m.redPosition = 11, m.greenSize = 6, m.greenPosition = 5;
        m.blueSize = 5, m.bluePosition = 0;
        break;
    // Any depth other than 15 and 16 takes 8-8-8, and only 32 adds an 8-bit reserved field at bit
    // 24, so 24 bits has reserved size 0.
    default: // 24 and 32
        m.redSize = 8, m.redPosition = 16, m.greenSize = 8, m.greenPosition = 8;
        m.blueSize = 8, m.bluePosition = 0;
        if (bits == 32)
            m.reservedSize = 8, m.reservedPosition = 24;
        break;
    }
    return m;
}

// A direct-colour mode as old BIOSes report it: packed pixel, no fields.
CardMode OldStyle(std::uint16_t number, std::uint16_t width, std::uint16_t height, std::uint8_t bits)
{
    // Going through Direct keeps number, size and bits per pixel equal to the direct-colour
    // version; only the model and the fields change.
    CardMode m = Direct(number, width, height, bits);
    m.memoryModel = 4;
    m.redSize = m.redPosition = m.greenSize = m.greenPosition = 0;
    m.blueSize = m.bluePosition = m.reservedSize = m.reservedPosition = 0;
    return m;
}

// Width and height hold columns and rows. Model 0 makes Graphics() false, so Pitch() falls back to
// columns times 2 (80 columns: 160 bytes), and the linear frame buffer is never offered.
CardMode Text(std::uint16_t number, std::uint16_t columns, std::uint16_t rows)
{
    CardMode m;
    m.number = number;
    m.width = columns;
    m.height = rows;
    m.bitsPerPixel = 4;
    m.memoryModel = 0;
    m.linear = false;
    return m;
}

// The usual VESA list: every display mode of the video driver, and more.
std::vector<CardMode> StandardModes()
{
    // The shared list of 17 modes for vbe2, banked64, banked4 and padded; each call builds a new
    // vector the caller may change.
    return {
        Packed8(0x100, 640, 400),    Packed8(0x101, 640, 480),     Packed8(0x103, 800, 600),
        Packed8(0x105, 1024, 768),   Packed8(0x107, 1280, 1024),   Text(0x108, 80, 60),
        Direct(0x110, 640, 480, 15), Direct(0x111, 640, 480, 16),  Direct(0x112, 640, 480, 24),
        Direct(0x113, 800, 600, 15), Direct(0x114, 800, 600, 16),  Direct(0x115, 800, 600, 24),
        Direct(0x116, 1024, 768, 15), Direct(0x117, 1024, 768, 16), Direct(0x129, 640, 480, 32),
        Direct(0x13D, 640, 400, 15), Direct(0x13E, 640, 400, 16),
    };
}

// The low-resolution 8-bit modes some cards add: 320x200 and 360x240.
void AddLowResolutionModes(std::vector<CardMode>& modes)
{
    // Appended after the standard list, so in list order these two come last.
    modes.push_back(Packed8(0x153, 320, 200));
    modes.push_back(Packed8(0x157, 360, 240));
}

} // namespace

CardProfile Vbe2()
{
    CardProfile p;
    p.name = "vbe2";
    p.version = 0x0200;
    p.oem = "Stand-in VBE 2.0 display card";
    p.vendor = "undersea";
    p.product = "Linear frame buffer card";
    p.revision = "1.0";
    p.memoryBlocks = 64;
    p.lfbPhysical = 0xE0000000u;
    p.modes = StandardModes();
    return p;
}

CardProfile Banked64()
{
    CardProfile p;
    p.name = "banked64";
    p.version = 0x0102;
    p.oem = "Stand-in VBE 1.2 banked card";
    p.memoryBlocks = 32;
    p.lfbPhysical = 0;
    p.protectedModeInterface = false;
    p.modes = StandardModes();
    AddLowResolutionModes(p.modes);
    return p;
}

CardProfile Banked4()
{
    CardProfile p;
    p.name = "banked4";
    p.version = 0x0200;
    p.oem = "Stand-in VBE 2.0 card with 4 KB banks";
    p.vendor = "undersea";
    p.product = "Fine-grained banked card";
    p.revision = "1.0";
    p.memoryBlocks = 64;
    p.lfbPhysical = 0;
    p.granularityKb = 4;
    p.windowB = true;
    p.modes = StandardModes();
    AddLowResolutionModes(p.modes);
    return p;
}

CardProfile Padded()
{
    // Starts from a full vbe2 copy, so only the fields set below differ and the padding applies to
    // the standard list.
    CardProfile p = Vbe2();
    p.name = "padded";
    p.oem = "Stand-in VBE 2.0 card with padded scan lines";
    p.product = "Padded pitch card";
    p.lfbPhysical = 0xD0000000u;
    for (CardMode& m : p.modes) {
        if (!m.Graphics())
            continue;
        // The smallest power of two from 256 that holds one line: 640 pixels at 16 bits need 1,280
        // bytes, giving 256, 512, 1,024, then 2,048.
        std::uint32_t pitch = 256;
        while (pitch < static_cast<std::uint32_t>(m.width) * m.BytesPerPixel())
            pitch *= 2;
        m.bytesPerLine = static_cast<std::uint16_t>(pitch);
    }
    // 800x600 at 24 bits would need 4 MB with 4,096-byte lines.
    std::erase_if(p.modes, [](const CardMode& m) {
        // Drops any mode whose padded pitch times height, taken in 32 bits, exceeds 4 MB less 64
        // KB, which is 4,128,768 bytes.
        return static_cast<std::uint32_t>(m.Pitch()) * m.height > 4u * 1024 * 1024 - 65536;
    });
    return p;
}

CardProfile Quirks()
{
    CardProfile p;
    p.name = "quirks";
    p.version = 0x0300;
    p.oem = "Vortex Stand-in Graphics BIOS";
    p.vendor = "undersea";
    p.product = "Quirky card";
    p.revision = "0.9";
    p.memoryBlocks = 64;
    p.lfbPhysical = 0xE8000000u;
    p.interfaceLengthSignature = true;

    CardMode first16 = OldStyle(0x170, 640, 480, 16); // model 4 without fields
    CardMode second16 = Direct(0x111, 640, 480, 16);  // the same mode again
    CardMode reserved1 = Direct(0x114, 800, 600, 16); // a "16-bit" mode of 1-5-5-5
    // Turns Direct's 5-6-5 into 1-5-5-5: red moves to bit 10, green shrinks to 5 bits and bit 15
    // becomes reserved, while the mode still reports 16 bits per pixel.
    reserved1.redPosition = 10, reserved1.greenSize = 5;
    reserved1.reservedSize = 1, reserved1.reservedPosition = 15;
    CardMode unsupported = Packed8(0x107, 1280, 1024);
    unsupported.supported = false;
    CardMode silent = Packed8(0x1FF, 640, 480);
    silent.answers = false;
    CardMode linearOnly = Direct(0x11A, 1280, 1024, 16);
    linearOnly.linearOnly = true;
    linearOnly.nonVga = true;
    CardMode mode13 = Packed8(0x013, 320, 200);
    mode13.linear = false;

    // Order matters here: 0x101 appears first and again near the end, and Find returns the first
    // one, while index 3 is the mode that keeps a page count below.
    p.modes = {
        Packed8(0x101, 640, 480), first16, second16, OldStyle(0x110, 640, 480, 15), reserved1,
        OldStyle(0x112, 640, 480, 24), OldStyle(0x12A, 640, 480, 32), Packed8(0x103, 800, 600),
        unsupported, silent, linearOnly, mode13, Packed8(0x101, 640, 480), Text(0x108, 80, 60),
    };
    // Old BIOSes leave the page counts to the program.
    for (CardMode& m : p.modes)
        m.imagePages = 0;
    // Index 3 is OldStyle 0x110 (640x480, 15 bits); reordering the list above moves this count to
    // another mode.
    p.modes[3].imagePages = 5; // except for one mode
    return p;
}

CardProfile NoVesa()
{
    CardProfile p;
    p.name = "novesa";
    // The mode list and strings stay empty, and 4 blocks make MemoryBytes() 262,144.
    p.vesa = false;
    p.version = 0;
    p.memoryBlocks = 4;
    p.protectedModeInterface = false;
    return p;
}

CardProfile No16Bit()
{
    CardProfile p;
    p.name = "no16";
    p.version = 0x0200;
    p.oem = "Stand-in VBE 2.0 card without 640x480 at 16 bits";
    p.vendor = "undersea";
    p.product = "Fifteen-bit card";
    p.revision = "1.0";
    p.memoryBlocks = 32;
    p.lfbPhysical = 0xE0000000u;
    CardMode fake16 = Direct(0x111, 640, 480, 16);
    fake16.redPosition = 10, fake16.greenSize = 5;
    fake16.reservedSize = 1, fake16.reservedPosition = 15;
    p.modes = {
        Packed8(0x100, 640, 400), Packed8(0x101, 640, 480), Packed8(0x103, 800, 600),
        Packed8(0x105, 1024, 768), fake16, Direct(0x113, 800, 600, 15), Direct(0x114, 800, 600, 16),
    };
    return p;
}

CardProfile InBlock()
{
    CardProfile p;
    p.name = "inblock";
    p.version = 0x0102;
    p.oem = "Stand-in VBE 1.2 card, modes in the block";
    p.memoryBlocks = 32;
    p.lfbPhysical = 0;
    p.protectedModeInterface = false;
    p.modeListInBlock = true;
    p.modes = {
        Packed8(0x100, 640, 400),     Packed8(0x101, 640, 480),     Packed8(0x103, 800, 600),
        Direct(0x110, 640, 480, 15),  Direct(0x111, 640, 480, 16),  Direct(0x113, 800, 600, 15),
        Direct(0x114, 800, 600, 16),
    };
    return p;
}

// A function-local static built on the first call; ByName recognises exactly these eight names, so
// the two change together.
const std::vector<std::string>& Names()
{
    static const std::vector<std::string> names = {"vbe2",   "banked64", "banked4", "padded",
                                                   "quirks", "novesa",   "no16",   "inblock"};
    return names;
}

// Comparison is exact and case-sensitive. An unknown name leaves profile untouched and returns
// false, while a match overwrites it whole.
bool ByName(const std::string& name, CardProfile& profile)
{
    if (name == "vbe2")
        profile = Vbe2();
    else if (name == "banked64")
        profile = Banked64();
    else if (name == "banked4")
        profile = Banked4();
    else if (name == "padded")
        profile = Padded();
    else if (name == "quirks")
        profile = Quirks();
    else if (name == "novesa")
        profile = NoVesa();
    else if (name == "no16")
        profile = No16Bit();
    else if (name == "inblock")
        profile = InBlock();
    else
        return false;
    return true;
}

} // namespace cards

} // namespace platform
