/*
 * Exercises the emulated display card from outside: VGA and VBE BIOS functions go through
 * real-mode INT 10h on the shared machine, VGA ports through PortIn8 and PortOut8, and the results
 * are read back from the card's memory, DAC, mode and Scanout picture. The fixture's Bios helper
 * loads AX to DX and points ES:DI at a block of conventional memory, so VBE calls that fill or
 * read buffers (mode information, palette, save and restore) use plain addresses below 1 MB. Use
 * swaps in a named card profile first, because which functions and modes answer depends on it. The
 * timing tests rely on the machine's virtual clock, which status-port reads and waits advance, and
 * on a beam whose retrace and blanking follow the mode's line count.
 */
#include "platform/video/VideoCard.h"

#include "platform/video/CardProfiles.h"
#include "platform/dpmi/ConventionalMemory.h"
#include "platform/machine/Cpu.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/dpmi/LinearMemory.h"
#include "platform/machine/Machine.h"
#include "tests/support/MachineTest.h"

#include <array>
#include <cstring>
#include <vector>

using platform::CardProfile;
using platform::ConventionalMemory;
using platform::DpmiRegisters;
using platform::VideoCard;
using testsupport::TheMachine;

namespace {

class VideoCardTest : public testsupport::MachineTest {
protected:
    // Bound once per test to the machine's one card; Use changes that same card's profile in
    // place, so later Bios calls see the new profile.
    VideoCard& card = TheMachine().Card();

    // INT 10h as a real-mode interrupt, with ES:DI on a block of
    // conventional memory when one is given.
    DpmiRegisters Bios(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0,
                       std::uint32_t block = 0)
    {
        DpmiRegisters regs;
        regs.SetAX(ax);
        regs.SetBX(bx);
        regs.SetCX(cx);
        regs.SetDX(dx);
        // A linear block address becomes a real-mode segment and offset: 20000h gives ES = 2000h
        // and DI = 0.
        regs.es = static_cast<std::uint16_t>(block >> 4);
        regs.SetDI(static_cast<std::uint16_t>(block & 15));
        // The interrupt leaves its results in regs, which are returned so that tests can read AL,
        // AH, BX, CX and DX.
        TheMachine().RealModeInterrupt(0x10, regs);
        return regs;
    }
    std::uint8_t* Window() { return ConventionalMemory::Instance().HostPointer(0xA0000, 0x10000); }
    void Use(const char* name)
    {
        CardProfile p;
        ASSERT_TRUE(platform::cards::ByName(name, p));
        card.SelectProfile(p);
    }
};

TEST_F(VideoCardTest, PowersOnInTextModeWithTheBiosData)
{
    // BIOS data area: 49h holds the mode (3), 4Ah the columns (80), 84h the rows minus one (24)
    // and 85h the character height (16).
    const std::uint8_t* bda = ConventionalMemory::Instance().HostPointer(0x400, 0x100);
    EXPECT_EQ(bda[0x49], 3);
    EXPECT_EQ(bda[0x4A], 80);
    EXPECT_EQ(bda[0x84], 24);
    EXPECT_EQ(bda[0x85], 16);
    EXPECT_TRUE(card.Mode().text);
    // Function 0Fh answers with the mode in AL and the columns in AH.
    DpmiRegisters regs = Bios(0x0F00);
    EXPECT_EQ(regs.AL(), 3);
    EXPECT_EQ(regs.AH(), 80);
    const platform::ScanoutImage image = card.Scanout();
    EXPECT_TRUE(image.text);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 400);
}

TEST_F(VideoCardTest, TextModeFontsChangeTheRows)
{
    // 400 lines over an 8-line font make 50 rows, so 1130h reports DL = 49 (rows minus one) and CX
    // = 8 (character height).
    Bios(0x1112); // 8x8 font: 50 rows
    DpmiRegisters regs = Bios(0x1130);
    EXPECT_EQ(regs.DL(), 49);
    EXPECT_EQ(regs.CX(), 8);
    // Setting mode 3 again brings back the 16-line font and so 25 rows.
    Bios(0x0003);
    EXPECT_EQ(Bios(0x1130).DL(), 24);
    Bios(0x0054);
    EXPECT_EQ(Bios(0x0F00).AL(), 0x54);
    EXPECT_EQ(Bios(0x1130).DL(), 42);
    // In mode 13h the font load has no effect and the row count stays 24.
    Bios(0x0013); // no font calls in graphics modes
    Bios(0x1112);
    EXPECT_EQ(Bios(0x1130).DL(), 24);
}

TEST_F(VideoCardTest, ModeSetClearsVideoMemoryUnlessBit7OrBit15IsSet)
{
    Bios(0x0013);
    EXPECT_EQ(card.Mode().width, 320);
    // In mode 13h the window is the card memory itself: the store at offset 100 is read at
    // Memory()[100].
    Window()[100] = 7;
    EXPECT_EQ(card.Memory()[100], 7) << "mode 13h shows the first 64 KB at A0000h";
    Bios(0x0093); // 13h, keep memory
    EXPECT_EQ(card.Memory()[100], 7);
    EXPECT_EQ(Bios(0x0F00).AL(), 0x93) << "AL carries the keep bit of the last set";
    Bios(0x0013);
    EXPECT_EQ(card.Memory()[100], 0);

    // VBE success is AX = 004Fh; bit 15 of BX (8101h) keeps memory the way bit 7 of AL (93h) does
    // for the standard set.
    EXPECT_EQ(Bios(0x4F02, 0x0101).AX(), 0x004F);
    card.Memory()[5] = 9;
    EXPECT_EQ(Bios(0x4F02, 0x8101).AX(), 0x004F);
    EXPECT_EQ(card.Memory()[5], 9);
    EXPECT_EQ(Bios(0x4F02, 0x0101).AX(), 0x004F);
    EXPECT_EQ(card.Memory()[5], 0);
    // After a VBE set, function 0Fh answers ExtendedModeByte, while 4F03h gives the VBE mode
    // without the keep bit.
    EXPECT_EQ(Bios(0x0F00).AL(), VideoCard::ExtendedModeByte);
    EXPECT_EQ(Bios(0x4F03).BX(), 0x0101);
}

TEST_F(VideoCardTest, TheWindowAndTheLinearFrameBufferAreOneMemory)
{
    // Bit 14 (4111h) asks for the linear frame buffer; mapping 4 MB at physical E0000000h yields
    // the very pointer card.Memory() returns.
    ASSERT_EQ(Bios(0x4F02, 0x4111).AX(), 0x004F);
    std::uint32_t linear = 0;
    ASSERT_TRUE(platform::LinearMemory::Instance().MapPhysical(0xE0000000u, 4u << 20, linear));
    std::uint8_t* lfb = platform::LinearMemory::Instance().ToHost(linear, 4u << 20);
    ASSERT_EQ(lfb, card.Memory());
    // With 64 KB banks, offset 30005h is bank 3, byte 5, which the window reads once bank 3 is
    // selected below.
    lfb[0x30005] = 0xAB;
    // Bank switching in a linear mode fails with AH = 03h.
    EXPECT_EQ(Bios(0x4F05, 0x0000, 0, 3).AX(), 0x034F) << "no banks in a linear mode";

    ASSERT_EQ(Bios(0x4F02, 0x8111).AX(), 0x004F); // banked, memory kept
    EXPECT_EQ(Bios(0x4F05, 0x0000, 0, 3).AX(), 0x004F);
    EXPECT_EQ(Window()[5], 0xAB) << "the window reads what the frame buffer wrote";
    Window()[0xFFFF] = 0xCD;
    EXPECT_EQ(lfb[0x3FFFF], 0xCD) << "and the frame buffer what the window wrote";
    // BH = 01h reads the window position back in DX.
    EXPECT_EQ(Bios(0x4F05, 0x0100).DX(), 3);
    EXPECT_EQ(Bios(0x4F05, 0x0001, 0, 1).AX(), 0x014F) << "this card has no window B";
}

TEST_F(VideoCardTest, FourKilobyteBanksAndASecondWindow)
{
    Use("banked4");
    // This profile has no linear frame buffer, so a set with bit 14 fails with AH = 01h.
    ASSERT_EQ(Bios(0x4F02, 0x4101).AX(), 0x014F) << "no linear frame buffer";
    ASSERT_EQ(Bios(0x4F02, 0x0101).AX(), 0x004F);
    // Both windows A and B take bank 17; with 4 KB granularity that places them at 17 x 4096 =
    // 69,632.
    EXPECT_EQ(Bios(0x4F05, 0x0000, 0, 17).AX(), 0x004F);
    EXPECT_EQ(Bios(0x4F05, 0x0001, 0, 17).AX(), 0x004F);
    Window()[1] = 0x5E;
    EXPECT_EQ(card.Memory()[17 * 4096 + 1], 0x5E);
    EXPECT_EQ(Bios(0x4F05, 0x0101).DX(), 17);
    EXPECT_EQ(card.WindowPosition(1), 17u);
}

TEST_F(VideoCardTest, ModeInformationBlock)
{
    const std::uint32_t block = 0x20000;
    // Mode 117h is 1024 x 768 at 16 bits; the block is filled at ES:DI = 2000h:0000h.
    DpmiRegisters regs = Bios(0x4F01, 0, 0x0117, 0, block);
    ASSERT_EQ(regs.AX(), 0x004F);
    const std::uint8_t* b = ConventionalMemory::Instance().HostPointer(block, 256);
    const auto word = [b](int at) { return b[at] | b[at + 1] << 8; };
    EXPECT_EQ(word(0), 0x9F) << "supported, colour graphics with a linear frame buffer";
    // Bytes per scan line: 1024 pixels x 2 bytes = 2048; words 18 and 20 give the resolution.
    EXPECT_EQ(word(16), 2048);
    EXPECT_EQ(word(18), 1024);
    EXPECT_EQ(word(20), 768);
    // Byte 25 is bits per pixel, 27 the memory model (6, direct colour), 33 the green mask size (6
    // bits of 5:6:5), and bytes 40 to 43 the frame buffer's physical address.
    EXPECT_EQ(b[25], 16);
    EXPECT_EQ(b[27], 6);
    EXPECT_EQ(b[33], 6);
    EXPECT_EQ(b[40] | b[41] << 8 | b[42] << 16 | static_cast<std::uint32_t>(b[43]) << 24, 0xE0000000u);
    // An unknown mode number fails with AH = 01h.
    EXPECT_EQ(Bios(0x4F01, 0, 0x0999, 0, block).AX(), 0x014F);
}

// Each case stores one pixel at byte offset bytes, which is pixel (1, 0), and checks its colour
// after widening; blue 16 of 31 gives 84h = 132, 16 x 255 / 31 = 131.6 rounded up, and the 32-bit
// case's top byte FFh is ignored.
TEST_F(VideoCardTest, ScanoutFollowsTheModesColourFields)
{
    struct Case {
        std::uint16_t mode;
        std::uint32_t pixel; // little-endian bytes of pixel (1, 0)
        int bytes;
        std::uint32_t rgb;
    };
    const Case cases[] = {
        {0x0110, 0x7C00, 2, 0xFF0000}, // 15-bit red
        {0x0110, 0x03E0, 2, 0x00FF00},
        {0x0111, 0x07E0, 2, 0x00FF00}, // 16-bit green
        {0x0111, 0x0010, 2, 0x000084}, // blue 16 of 31
        {0x0112, 0x123456, 3, 0x123456},
        {0x0129, 0xFF654321u, 4, 0x654321},
    };
    for (const Case& c : cases) {
        // The linear set clears memory, so pixel (0, 0) stays black in every case.
        ASSERT_EQ(Bios(0x4F02, static_cast<std::uint16_t>(0x4000 | c.mode)).AX(), 0x004F);
        for (int i = 0; i < c.bytes; ++i)
            card.Memory()[c.bytes + i] = static_cast<std::uint8_t>(c.pixel >> (8 * i));
        const platform::ScanoutImage image = card.Scanout();
        EXPECT_EQ(image.Pixel(1, 0), c.rgb) << std::hex << c.mode << " " << c.pixel;
        EXPECT_EQ(image.Pixel(0, 0), 0u);
    }
}

TEST_F(VideoCardTest, ScanoutUsesThePitchAndTheDisplayStart)
{
    // This profile pads 640-pixel lines of mode 111h to a pitch of 2048 bytes instead of 1280.
    Use("padded");
    ASSERT_EQ(Bios(0x4F02, 0x4111).AX(), 0x004F);
    EXPECT_EQ(card.Mode().pitch, 2048u);
    card.Memory()[2048 * 2 + 2] = 0x1F; // (1, 2) blue
    EXPECT_EQ(card.Scanout().Pixel(1, 2), 0x0000FFu);
    // CX is the first pixel and DX the first line, so the start becomes 2 x 2048 + 1 x 2 = 4098
    // bytes and that blue pixel moves to (0, 0); BL = 01h reads both back.
    EXPECT_EQ(Bios(0x4F07, 0x0000, 1, 2).AX(), 0x004F);
    EXPECT_EQ(card.DisplayStart(), 2048u * 2 + 2);
    EXPECT_EQ(card.Scanout().Pixel(0, 0), 0x0000FFu);
    DpmiRegisters regs = Bios(0x4F07, 0x0001);
    EXPECT_EQ(regs.CX(), 1);
    EXPECT_EQ(regs.DX(), 2);
}

TEST_F(VideoCardTest, DacPortsAutoIncrementAndKeepSixBits)
{
    // Nine data bytes after write index 254 fill entries 254, 255 and, after the index wraps, 0;
    // each byte keeps its low six bits, FFh giving 3Fh and 41h giving 01h.
    platform::PortOut8(0x3C8, 254);
    for (std::uint8_t v : {0xFF, 0x41, 0x02, 0x10, 0x20, 0x30, 0x07, 0x08, 0x09})
        platform::PortOut8(0x3C9, v);
    EXPECT_EQ(card.DacEntry(254), (std::array<std::uint8_t, 3>{0x3F, 0x01, 0x02}));
    EXPECT_EQ(card.DacEntry(255), (std::array<std::uint8_t, 3>{0x10, 0x20, 0x30}));
    EXPECT_EQ(card.DacEntry(0), (std::array<std::uint8_t, 3>{7, 8, 9})) << "the index wraps";
    // The write index has moved on to entry 1.
    EXPECT_EQ(platform::PortIn8(0x3C8), 1);
    // Writing 255 to 3C7h sets the read index; a read of 3C7h then reports 3, and three data reads
    // step to entry 0.
    platform::PortOut8(0x3C7, 255);
    EXPECT_EQ(platform::PortIn8(0x3C7), 3) << "read mode";
    EXPECT_EQ(platform::PortIn8(0x3C9), 0x10);
    EXPECT_EQ(platform::PortIn8(0x3C9), 0x20);
    EXPECT_EQ(platform::PortIn8(0x3C9), 0x30);
    EXPECT_EQ(platform::PortIn8(0x3C9), 7) << "the next entry";
}

TEST_F(VideoCardTest, ModeSetsLoadTheDefaultPaletteIn8BitModes)
{
    const auto& palette = platform::VgaDefaultPalette();
    // Entry 15 is white (red 63), entry 32 pure blue and entry 248 black in red.
    EXPECT_EQ(palette[15 * 3], 63);
    EXPECT_EQ(palette[32 * 3 + 2], 63) << "the colour circle starts at blue";
    EXPECT_EQ(palette[248 * 3], 0);
    card.SetDacEntry(40, 1, 2, 3);
    // Direct-colour mode 111h leaves the DAC alone; 8-bit mode 101h reloads entry 40 from palette
    // bytes 40 x 3 = 120 to 122.
    Bios(0x4F02, 0x0111);
    EXPECT_EQ(card.DacEntry(40), (std::array<std::uint8_t, 3>{1, 2, 3})) << "not in direct-colour modes";
    Bios(0x4F02, 0x0101);
    EXPECT_EQ(card.DacEntry(40), (std::array<std::uint8_t, 3>{palette[120], palette[121], palette[122]}));
}

TEST_F(VideoCardTest, TheBeamCyclesOncePerFrame)
{
    Bios(0x4F02, 0x0101); // 480 lines
    const int total = card.TotalLines();
    int retraceLines = 0;
    int lastLine = -1;
    bool sawBlankInVisibleLine = false;
    // One frame at 70 Hz lasts 1,000,000 / 70 = 14,285 microseconds, each sampled once.
    for (std::uint64_t t = 0; t < 1000000 / 70; ++t) {
        const platform::BeamState beam = card.Beam(t);
        // Lines only grow, except that after the last line the beam starts again from 0.
        ASSERT_GE(beam.line, lastLine == total - 1 ? 0 : lastLine) << t;
        if (beam.line != lastLine && beam.verticalRetrace)
            ++retraceLines;
        if (beam.line < 480 && !beam.displayEnabled)
            sawBlankInVisibleLine = true;
        // Status bit 0 is set while the display is disabled and bit 3 during vertical retrace.
        EXPECT_EQ(card.InputStatus(t) & 1, beam.displayEnabled ? 0 : 1);
        EXPECT_EQ(card.InputStatus(t) & 8, beam.verticalRetrace ? 8 : 0);
        lastLine = beam.line;
    }
    // Two distinct lines pass while the retrace is on.
    EXPECT_EQ(retraceLines, 2);
    EXPECT_TRUE(sawBlankInVisibleLine) << "horizontal blanking";
    // 100,000 microseconds hold seven frames of 14,285.7, so time 100,003 lands on the same line
    // as time 3.
    EXPECT_EQ(card.Beam(100000 + 3).line, card.Beam(3).line) << "periodic: seven frames take 0.1 s";
}

TEST_F(VideoCardTest, PollingTheStatusPortLetsVirtualTimePassSoRetraceWaitsEnd)
{
    const std::uint64_t start = TheMachine().Now();
    int reads = 0;
    // Each status read costs StatusReadTime of virtual time, so the loops end: first the retrace
    // in progress runs out, then the next one begins.
    while (platform::PortIn8(0x3DA) & 8)
        ++reads;
    while (!(platform::PortIn8(0x3DA) & 8))
        ++reads;
    // The beam at the last read's own time, one read before Now, was in retrace.
    EXPECT_TRUE(card.Beam(TheMachine().Now() - VideoCard::StatusReadTime).verticalRetrace);
    // Every read, the two that ended the loops too, took its time.
    EXPECT_EQ(TheMachine().Now() - start, static_cast<std::uint64_t>(reads + 2) * VideoCard::StatusReadTime);
    EXPECT_EQ(card.StatusReads(), reads + 2);
    // Both loops together take less than 15,000 microseconds, just over one frame.
    EXPECT_LT(TheMachine().Now() - start, 15000u) << "within a frame";
}

// Text mode 3 shows 400 lines: 437 in all (400 + 400 / 12 + 4), each
// 14,285,714 / 437 = 32,690 ns; the retrace covers lines 409 and 410
// (400 + 37 / 4), from 409 x 32,690 = 13,370,210 ns to 13,435,590 ns, and
// each line displays for its first 26,152 ns (four fifths). A read at
// microsecond t sees the beam at t x 1000 ns.
TEST_F(VideoCardTest, TheStatusBitsNextChangeAtTheBeamsEdges)
{
    struct Case {
        std::uint8_t bits;
        std::uint64_t from;
        std::uint64_t change;
    };
    const Case cases[] = {
        {0x08, 0, 13371},            // into the retrace
        {0x08, 13370, 13371},
        {0x08, 13371, 13436},        // out of it
        {0x08, 13436, 27656},        // the next frame's (14,285,714 + 13,370,210 ns)
        {0x01, 0, 27},               // line 0's blank
        {0x01, 27, 33},              // line 1's display (32,690 ns)
        {0x09, 13000, 13005},        // line 397 blanks at 13,004,082 ns
        {0x01, 13100, 14286},        // the vertical blank lasts to the next frame
        {0x09, 13100, 13371},        // ... but the retrace comes first
    };
    // NextStatusChange gives the first whole microsecond whose read of the masked bits differs
    // from the read at from: the retrace begins at 13,370,210 ns, so microsecond 13,370 still
    // reads outside and 13,371 is the first inside.
    for (const Case& c : cases)
        EXPECT_EQ(card.NextStatusChange(c.bits, c.from), c.change)
            << "bits " << int(c.bits) << " from " << c.from;
    // Bits the status never changes, and any port other than the status port, give NoChange.
    EXPECT_EQ(card.NextStatusChange(0x06, 0), platform::PortDevice::NoChange) << "bits that never change";
    EXPECT_EQ(card.NextChange(0x3C8, 0xFF, 0), platform::PortDevice::NoChange) << "another port";
}

// The edge walk against the status read microsecond by microsecond, in a
// mode of another height (480 visible lines of 524).
TEST_F(VideoCardTest, TheNextChangeIsTheFirstMicrosecondThatReadsOtherwise)
{
    // Mode 111h has 524 lines, so the edges fall elsewhere than in text mode.
    Bios(0x4F02, 0x0111);
    // Three frames of reads, so each start checked in the first two frames has its next change in
    // the table.
    constexpr std::uint64_t Span = 3 * 1000000 / 70;
    for (std::uint8_t bits : {0x01, 0x08, 0x09}) {
        std::vector<std::uint8_t> status(Span);
        for (std::uint64_t t = 0; t < Span; ++t)
            status[t] = card.InputStatus(t) & bits;
        // next[t]: the first later microsecond that reads otherwise.
        std::vector<std::uint64_t> next(Span, 0);
        // Walks back from Span - 2 to 0; each entry is either the next microsecond or the answer
        // already found for it.
        for (std::uint64_t t = Span - 1; t-- > 0;)
            next[t] = status[t + 1] != status[t] ? t + 1 : next[t + 1];
        // Checks every seventh microsecond of two frames against the brute-force table.
        for (std::uint64_t t = 0; t < 2 * 1000000 / 70; t += 7)
            ASSERT_EQ(card.NextStatusChange(bits, t), next[t]) << "bits " << int(bits) << " at " << t;
    }
}

// A loop that waits on the status port through the machine's wait ends on
// the edge itself, after a read or two per virtual millisecond instead of
// one read per microsecond.
TEST_F(VideoCardTest, WaitingOnTheStatusPortEndsOnTheEdge)
{
    // Watches bit 3 of the input status port, the bit the loop waits for.
    const platform::PortWatch retraceBit{VideoCard::InputStatusPort, 0x08};
    while (!(platform::PortIn8(0x3DA) & 8))
        platform::Wait("waiting for the retrace", retraceBit);
    // The read at 13,371 us saw it and took its microsecond.
    EXPECT_EQ(TheMachine().Now(), 13372u);
    // The reads are 1001 microseconds apart from 0 to 13,013 (14 reads), and the edge read at
    // 13,371 makes 15.
    EXPECT_EQ(card.StatusReads(), 15) << "reads at 0, 1001, ..., 13013 and 13371";
    // Thirteen waits of 1000 microseconds, plus one of 357 from 13,014 to 13,371, make 13,357.
    EXPECT_EQ(TheMachine().WaitTimeUsed(), 13357u) << "the waits count what they let pass, not the reads";

    // The video BIOS's own wait (display start with BL = 80h) does the same.
    Bios(0x4F02, 0x0111);
    // Moves the clock away from the start of the frame before the BIOS waits.
    TheMachine().RunFor(2000);
    const int reads = card.StatusReads();
    // BL = 80h sets the display start during a vertical retrace, which still holds one microsecond
    // before Now.
    EXPECT_EQ(Bios(0x4F07, 0x0080).AX(), 0x004F);
    EXPECT_TRUE(card.Beam(TheMachine().Now() - 1).verticalRetrace);
    EXPECT_LT(card.StatusReads() - reads, 20);
}

TEST_F(VideoCardTest, PaletteFunctionOnlyFromVbe2)
{
    const std::uint32_t table = 0x30000;
    // Each table entry is four bytes, blue, green, red and a pad byte.
    std::uint8_t* t = ConventionalMemory::Instance().HostPointer(table, 8);
    const std::uint8_t entries[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    std::memcpy(t, entries, 8);
    // CX = 2 entries from DX = 10: entry 11 gets bytes 4, 5, 6 as blue, green and red, so its RGB
    // is 6, 5, 4.
    EXPECT_EQ(Bios(0x4F09, 0x0000, 2, 10, table).AX(), 0x004F);
    EXPECT_EQ(card.DacEntry(11), (std::array<std::uint8_t, 3>{6, 5, 4}));
    // Two entries from 255 would pass entry 255, so the call fails with AH = 01h.
    EXPECT_EQ(Bios(0x4F09, 0x0000, 2, 255, table).AX(), 0x014F) << "past entry 255";
    std::memset(t, 0, 8);
    // BL = 01h reads entry 11 back into the table in the same order: blue 4 first, red 6 third.
    EXPECT_EQ(Bios(0x4F09, 0x0001, 1, 11, table).AX(), 0x004F);
    EXPECT_EQ(t[0], 4);
    EXPECT_EQ(t[2], 6);
    Use("banked64");
    // A BIOS that does not know the function leaves AX as it was.
    EXPECT_EQ(Bios(0x4F09, 0x0000, 2, 10, table).AX(), 0x4F09) << "a VBE 1.2 BIOS does not know it";
    EXPECT_EQ(Bios(0x4F0A).AX(), 0x4F0A);
    Use("novesa");
    EXPECT_EQ(Bios(0x4F00, 0, 0, 0, table).AX(), 0x4F00);
}

TEST_F(VideoCardTest, EveryNamedProfileListsItsModesAndEveryDriverModeIsOnTheDefaultCard)
{
    for (const std::string& name : platform::cards::Names()) {
        CardProfile p;
        // Each listed name finds its profile, and that profile carries the same name.
        ASSERT_TRUE(platform::cards::ByName(name, p));
        EXPECT_EQ(p.name, name);
    }
    CardProfile unknown;
    // Lookup tells case: "VBE2" is no profile.
    EXPECT_FALSE(platform::cards::ByName("VBE2", unknown));

    const CardProfile p = platform::cards::Vbe2();
    const int driverModes[][3] = {{640, 480, 8},   {800, 600, 8},   {1024, 768, 8}, {1280, 1024, 8},
                                  {640, 480, 15},  {640, 480, 16},  {640, 400, 8},  {640, 400, 15},
                                  {640, 400, 16},  {800, 600, 15},  {800, 600, 16}, {1024, 768, 15},
                                  {1024, 768, 16}};
    // The default profile must offer each listed resolution and depth as a linear mode.
    for (const auto& d : driverModes) {
        bool found = false;
        for (const platform::CardMode& m : p.modes)
            found |= m.width == d[0] && m.height == d[1] && m.bitsPerPixel == d[2] && m.linear;
        EXPECT_TRUE(found) << d[0] << "x" << d[1] << "x" << d[2];
    }
}

} // namespace

namespace {

TEST_F(VideoCardTest, TheMachinesScanoutIsTheCardsAndTheCardNotesChangesAndRetraces)
{
    platform::Machine& m = TheMachine();
    ASSERT_TRUE(m.HasScanout());
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    // Text mode gives RunScanout no picture, so it returns false.
    EXPECT_FALSE(m.RunScanout(pixels, width, height)) << "nothing to show in text mode";

    // PictureGeneration grows with each change that alters the picture; each step below compares
    // it before and after one change.
    std::uint64_t generation = m.PictureGeneration();
    Bios(0x4F02, 0x4101);
    EXPECT_GT(m.PictureGeneration(), generation) << "mode set";
    // Offset 641 at 640 pixels a line is pixel (1, 1); entry 15 of the default palette is white.
    card.Memory()[641] = 15;
    ASSERT_TRUE(m.RunScanout(pixels, width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(pixels[641], 0xFFFFFFu);
    EXPECT_EQ(pixels, card.Scanout().pixels);

    generation = m.PictureGeneration();
    platform::PortOut8(0x3C8, 15);
    platform::PortOut8(0x3C9, 0);
    EXPECT_GT(m.PictureGeneration(), generation) << "DAC written";
    generation = m.PictureGeneration();
    Bios(0x4F07, 0x0000, 0, 1);
    EXPECT_GT(m.PictureGeneration(), generation) << "display start";
    generation = m.PictureGeneration();
    // A bank switch moves only the window, so the generation stays put.
    Bios(0x4F05, 0x0000, 0, 1);
    EXPECT_EQ(m.PictureGeneration(), generation) << "a bank switch changes no picture";

    const std::uint64_t retraces = m.VerticalRetraces();
    // Each pass waits for the retrace in progress to end and the next to begin, so three passes
    // see three retraces begin.
    for (int frame = 0; frame < 3; ++frame) {
        while (platform::PortIn8(0x3DA) & 8) {
        }
        while (!(platform::PortIn8(0x3DA) & 8)) {
        }
    }
    EXPECT_EQ(m.VerticalRetraces(), retraces + 3) << "one per retrace the program saw begin";
}

} // namespace

namespace {

TEST_F(VideoCardTest, SaveAndRestoreState)
{
    const std::uint32_t buffer = 0x40000;
    // DL = 00h asks for the buffer size of all states (CX = 0Fh) in 64-byte blocks: 827 bytes
    // round up to 13.
    DpmiRegisters regs = Bios(0x4F04, 0, 0x000F, 0x0000);
    ASSERT_EQ(regs.AX(), 0x004F);
    const int blocks = regs.BX();
    EXPECT_EQ(blocks, (2 + 4 + 37 + 768 + 16 + 63) / 64);

    Bios(0x4F02, 0x0111);
    Bios(0x4F05, 0x0000, 0, 4);
    Bios(0x4F07, 0x0000, 0, 3);
    card.SetDacEntry(200, 10, 20, 30);
    card.Memory()[100] = 0x42;
    // DL = 01h saves at ES:BX; the block helper sets ES from the 16-byte-aligned address and BX
    // gets the low four bits.
    ASSERT_EQ(Bios(0x4F04, static_cast<std::uint16_t>(buffer & 15), 0x000F, 0x0001, buffer & ~15u).AX(), 0x004F);

    // Memory is written again after the clearing set, so the check after the restore shows that
    // restoring leaves memory as it is.
    Bios(0x0003); // text mode; memory cleared
    card.Memory()[100] = 0x42;
    card.SetDacEntry(200, 0, 0, 0);
    // DL = 02h restores from the same buffer.
    ASSERT_EQ(Bios(0x4F04, static_cast<std::uint16_t>(buffer & 15), 0x000F, 0x0002, buffer & ~15u).AX(), 0x004F);
    EXPECT_EQ(card.Mode().vbeMode, 0x111);
    EXPECT_EQ(card.WindowPosition(0), 4u);
    // Three lines at 640 x 2 = 1280 bytes each make a display start of 3840.
    EXPECT_EQ(card.DisplayStart(), 3u * 1280);
    EXPECT_EQ(card.DacEntry(200), (std::array<std::uint8_t, 3>{10, 20, 30}));
    EXPECT_EQ(card.Memory()[100], 0x42) << "memory kept";
    EXPECT_EQ(Bios(0x0F00).AL(), VideoCard::ExtendedModeByte);

    // A buffer that holds only the DAC cannot restore the mode.
    ASSERT_EQ(Bios(0x4F04, 0, 0x0004, 0x0001, buffer).AX(), 0x004F);
    // Restoring with state mask 08h from a buffer saved with 04h only fails with AH = 01h.
    EXPECT_EQ(Bios(0x4F04, 0, 0x0008, 0x0002, buffer).AX(), 0x014F);
}

} // namespace
