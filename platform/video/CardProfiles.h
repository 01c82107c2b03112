// The display cards the stand-in machine can play.
//
// A profile is plain data: what the card's video BIOS reports (VBE version,
// OEM strings, memory, the mode list with each mode's information) and how
// its hardware is built (linear frame buffer or not, bank granularity,
// windows, protected-mode interface). The card (platform/video/VideoCard.h) is
// powered on with one; tests pick one by name or build their own (a copy of
// a named profile with a field changed, for instance a mode list longer than
// a BIOS ever gave).
//
// The named profiles:
// - "vbe2" (the default): VBE 2.0 with a linear frame buffer at E0000000h,
//   4 MB, 64 KB windows, the protected-mode interface; it lists a VBE mode for
//   every display mode of the video driver (640x480, 800x600, 1024x768 and
//   1280x1024 at 8 bits, 640x400 at 8, 15 and 16 bits, 640x480, 800x600 and
//   1024x768 at 15 and 16 bits), some 24- and 32-bit modes and a text mode.
// - "banked64": a VBE 1.2 card without a linear frame buffer, 2 MB, one
//   window of 64 KB granularity, no protected-mode interface; besides the
//   usual list the 8-bit modes 153h (320x200) and 157h (360x240).
// - "banked4": VBE 2.0 without a linear frame buffer, 4 KB granularity, a
//   write window A and a read window B at the same address; it lists 153h
//   and 157h too.
// - "padded": VBE 2.0 with a linear frame buffer whose scan lines are padded
//   to a power of two (640 16-bit pixels take 2,048 bytes).
// - "quirks": a VBE 3.0 card whose OEM string begins "Vortex" (the system
//   treats such cards as VBE 1.2), with a 640x480 16-bit mode listed twice
//   under two numbers (the first one of memory model 4 without masks) and a
//   number listed twice, an 800x600 "16-bit" mode with a 1-bit reserved
//   field, model 4 for its 15-, 24- and 32-bit modes, no image page counts,
//   mode 13h in its list, a mode that is not supported, a number the BIOS
//   has no information for, a linear-only non-VGA mode, and a
//   protected-mode interface whose set-window code carries its length.
// - "novesa": a VGA without VESA BIOS extensions.
// - "inblock": a VBE 1.2 card with 2 MB whose BIOS writes its mode list into
//   the reserved bytes of the caller's information block (from offset 34)
//   and points into that block, as some early BIOSes did; the 8-bit modes
//   and the 15- and 16-bit modes up to 800x600.
// - "no16": VBE 2.0 whose only 640x480 mode above 8 bits is a "16-bit" one
//   with a 1-bit reserved field (so 15 bits): it has no 640x480 16-bit mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct CardMode {
    std::uint16_t number = 0;
    std::uint16_t width = 0;  // pixels, or columns for a text mode
    std::uint16_t height = 0; // lines, or rows for a text mode
    std::uint8_t bitsPerPixel = 8;  // as the BIOS reports it
    std::uint8_t memoryModel = 4;   // 0 text, 4 packed pixel, 6 direct colour
    // Colour fields as the BIOS reports them: size and position of red,
    // green, blue and reserved. A direct-colour mode reported with all sizes
    // 0 has the usual layout of its bits per pixel (16: 5-6-5).
    std::uint8_t redSize = 0, redPosition = 0, greenSize = 0, greenPosition = 0;
    std::uint8_t blueSize = 0, bluePosition = 0, reservedSize = 0, reservedPosition = 0;
    std::uint16_t bytesPerLine = 0; // 0: width times bytes per pixel
    int imagePages = -1;            // -1: as many as the memory holds, less one
    bool linear = true;             // offers the linear frame buffer (when the card has one)
    bool supported = true;          // attribute bit 0
    bool nonVga = false;            // attribute bit 5
    bool linearOnly = false;        // attribute bit 6: no windowed access
    bool answers = true;            // 4F01h answers for the number

    bool Graphics() const { return memoryModel != 0; }
    int BytesPerPixel() const { return (bitsPerPixel + 7) / 8; }
    std::uint16_t Pitch() const
    {
        if (bytesPerLine != 0)
            return bytesPerLine;
        return static_cast<std::uint16_t>(Graphics() ? width * BytesPerPixel() : width * 2);
    }
};

struct CardProfile {
    std::string name;
    bool vesa = true;                 // answers the VBE functions at all
    std::uint16_t version = 0x0200;
    std::string oem;
    std::string vendor;
    std::string product;
    std::string revision;
    std::uint16_t softwareRevision = 0x0100;
    std::uint16_t memoryBlocks = 64;  // total memory in 64 KB blocks
    std::uint32_t capabilities = 0;   // bit 0 clear: the DAC is fixed at 6 bits
    std::uint32_t lfbPhysical = 0;    // 0: no linear frame buffer
    std::uint16_t granularityKb = 64;
    std::uint16_t windowKb = 64;
    bool windowB = false;             // a read window B at the address of window A
    bool protectedModeInterface = true;
    bool interfaceLengthSignature = false; // set-window code length after FBADFBAD
    bool modeListInBlock = false;     // the mode list inside the controller information block
    std::vector<CardMode> modes;      // in list order

    std::uint32_t MemoryBytes() const { return static_cast<std::uint32_t>(memoryBlocks) << 16; }
    // The first listed mode with the number, or null.
    const CardMode* Find(std::uint16_t number) const;
};

namespace cards {
CardProfile Vbe2();
CardProfile Banked64();
CardProfile Banked4();
CardProfile Padded();
CardProfile Quirks();
CardProfile NoVesa();
CardProfile No16Bit();
CardProfile InBlock();

// "vbe2", "banked64", "banked4", "padded", "quirks", "novesa", "no16",
// "inblock".
const std::vector<std::string>& Names();
// The profile of the name (case matters); false for an unknown name.
bool ByName(const std::string& name, CardProfile& profile);
} // namespace cards

} // namespace platform
