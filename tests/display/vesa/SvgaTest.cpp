/*
 * Checks the SVGA drawing layer on emulated cards by resetting its state, initialising it, setting
 * a VBE mode, drawing, and then comparing the card's video memory, window positions, DAC and
 * scanout picture with values worked out in the test. The parameterised fixture runs over every
 * card profile. It compares drawn lines with ReferenceLine and turns pixel values into 24-bit
 * colours with Shown, through either the mode's field layout or the DAC. The single-card fixture
 * covers the bank crossing of a 24-bit pixel, the linear clear, text, palette timing, the
 * text-mode restore, the bank-switch routines, the virtual window and the exit on a failed
 * mapping. Both fixtures call ResetSvga after the base set-up and again before the base tear-down,
 * so no SVGA state passes between tests.
 */
#include "display/vesa/SvgaModeSet.h"

#include "display/vesa/VirtualLfb.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/dpmi/Processor.h"
#include "tests/display/vesa/VesaTest.h"
#include "tests/support/ExitCapture.h"

#include <cstdlib>
#include <string>
#include <set>
#include <utility>
#include <vector>

using platform::CardMode;
using testsupport::TheMachine;

namespace {

// The pixels of a line by the integer decision rule, worked out here.
std::vector<std::pair<int, int>> ReferenceLine(int x1, int y1, int x2, int y2)
{
    // Swapping both ends makes x run left to right and keeps the same segment, so dx below is
    // never negative.
    if (x2 < x1)
        std::swap(x1, x2), std::swap(y1, y2);
    std::vector<std::pair<int, int>> pixels;
    // sy is the y step, -1 when the line rises; dy is taken as an absolute value so one rule
    // serves both directions.
    const int dx = x2 - x1, dy = std::abs(y2 - y1), sy = y2 < y1 ? -1 : 1;
    // Shallow lines, including 45 degrees and a single point, get one pixel per x; steep lines get
    // one per y.
    if (dx >= dy) {
        // Worked for (3,200)-(130,140): dx 127, dy 60, sy -1, and d starts at 120-127 = -7. So
        // (3,200) and (4,200) are drawn, then d reaches 113 and y steps, giving (5,199).
        int d = 2 * dy - dx, y = y1;
        for (int x = x1; x <= x2; ++x) {
            pixels.emplace_back(x, y);
            // A d of exactly zero steps y, so ties go to the next row.
            if (d >= 0)
                y += sy, d += 2 * dy - 2 * dx;
            else
                d += 2 * dy;
        }
    } else {
        // This is the steep case with x and y swapped; the loop counts dy+1 pixels while y moves
        // by sy.
        int d = 2 * dx - dy, x = x1;
        for (int i = 0, y = y1; i <= dy; ++i, y += sy) {
            pixels.emplace_back(x, y);
            if (d >= 0)
                ++x, d += 2 * dx - 2 * dy;
            else
                d += 2 * dx;
        }
    }
    // Returns dx+1 or dy+1 pixels; equal ends give one pixel.
    return pixels;
}

// Runs once per card profile, with the SVGA state reset around each test.
class SvgaOnEveryCard : public vesatest::EveryCard {
protected:
    void SetUp() override
    {
        EveryCard::SetUp();
        // This runs after the base set-up, so the card for the parameter is already in place.
        ResetSvga();
    }
    void TearDown() override
    {
        // Resetting before the base tear-down keeps SVGA state from reaching the next card.
        ResetSvga();
        EveryCard::TearDown();
    }
    // The scanout's colour for a pixel value of the current mode.
    std::uint32_t Shown(std::uint32_t value)
    {
        // In palette modes the value is a DAC index, and each 6-bit entry is widened with
        // rounding. For example, 63 becomes 255, 32 becomes (8160+31)/63 = 130 (82h), and 1
        // becomes 4.
        const platform::VideoCard::PixelFormat& f = Card().Mode().format;
        if (f.palette) {
            const auto e = Card().DacEntry(static_cast<int>(value));
            auto w = [](int v) { return static_cast<std::uint32_t>((v * 255 + 31) / 63); };
            return w(e[0]) << 16 | w(e[1]) << 8 | w(e[2]);
        }
        // Direct-colour fields are cut out by size and position, and fields under 8 bits are
        // scaled to 0..255 with rounding. A 5-bit 31 gives 255 and a 6-bit 32 gives (8160+31)/63 =
        // 130.
        auto field = [value](int size, int position) {
            const std::uint32_t max = (1u << size) - 1;
            const std::uint32_t v = (value >> position) & max;
            return size >= 8 ? v : (v * 255 + max / 2) / max;
        };
        // The three fields are packed as 0xRRGGBB, the format the scanout image reports.
        return field(f.redSize, f.redPosition) << 16 | field(f.greenSize, f.greenPosition) << 8 |
               field(f.blueSize, f.bluePosition);
    }
};

TEST_P(SvgaOnEveryCard, DrawsThePixelsItIsAskedForInEveryDepthAndAccess)
{
    // SvgaInit returning 0 is accepted only on a card without a VESA BIOS.
    if (SvgaInit() == 0) {
        EXPECT_FALSE(profile.vesa);
        return;
    }
    std::set<int> depths;
    for (std::uint16_t number : Svga().modes) {
        VbeModeInfo info;
        ASSERT_EQ(VesaBios::GetModeInfo(number, info), 1);
        // The depth is recorded before the access checks, so only the first mode of at most 800
        // pixels wide is tried for each depth.
        if (info.XResolution() > 800 || !depths.insert(info.BitsPerPixel()).second)
            continue; // one mode of each depth
        for (bool linear : {false, true}) {
            const bool offered = (info.ModeAttributes() & VbeModeInfo::LinearAvailable) != 0;
            const bool windowed = (info.ModeAttributes() & VbeModeInfo::NoWindowed) == 0;
            // The linear pass needs the LinearAvailable attribute, and the banked pass needs
            // NoWindowed clear.
            if ((linear && !offered) || (!linear && !windowed))
                continue;
            SCOPED_TRACE(testing::Message() << std::hex << number << (linear ? " linear" : " banked"));
            // Bit 4000h of the mode number asks for the linear frame buffer.
            ASSERT_EQ(SvgaSetMode(number | (linear ? 0x4000 : 0)), 1);
            const SvgaState& s = Svga();
            const std::uint32_t background = SvgaPackColour(0x20, 0x40, 0x60);
            const std::uint32_t ink = SvgaPackColour(0xF0, 0xA0, 0x10);
            s.routines.clearPage(background);
            s.routines.line(3, 200, 130, 140, ink); // crosses banks in every depth
            // Equal ends draw the single point (50,50), which the reference set adds by hand.
            s.routines.line(50, 50, 50, 50, ink);
            const auto line = ReferenceLine(3, 200, 130, 140);
            std::set<std::pair<int, int>> inked(line.begin(), line.end());
            inked.insert({50, 50});
            const platform::ScanoutImage picture = Card().Scanout();
            // The rectangle x 0..139, y 40..209 holds the whole line (x 3..130, y 140..200) and
            // the point, and every other pixel in it must show the background.
            for (int y = 40; y < 210; ++y)
                for (int x = 0; x < 140; ++x)
                    ASSERT_EQ(picture.Pixel(x, y), Shown(inked.count({x, y}) ? ink : background)) << x << "," << y;
            // The bottom-right pixel lies far from the drawing, so it proves the clear reached the
            // end of the page.
            EXPECT_EQ(picture.Pixel(s.width - 1, s.height - 1), Shown(background)) << "the whole page cleared";
        }
    }
}

TEST_P(SvgaOnEveryCard, PagesAndTheBankSwitchChosen)
{
    // Cards without VESA or without mode 101h pass without checks.
    if (SvgaInit() == 0)
        return;
    const CardMode* mode = profile.Find(0x101);
    if (mode == nullptr)
        return;
    ASSERT_EQ(SvgaSetMode(0x101), 1);
    const SvgaState& s = Svga();
    // The protected-mode switch is expected only from VBE 2.0 on, with an OEM string not starting
    // with the exact text "Vortex", and with the card offering the interface. The rfind at
    // position 0 is a prefix test.
    const bool protectedMode = profile.version >= 0x0200 && profile.oem.rfind("Vortex", 0) != 0 &&
                               profile.protectedModeInterface;
    // A card with window B expects the AB variant, which moves both windows.
    const bool both = profile.windowB;
    EXPECT_EQ(s.bankKind, protectedMode ? (both ? SvgaBankSwitch::ProtectedAB : SvgaBankSwitch::ProtectedA)
                                        : (both ? SvgaBankSwitch::FarAB : SvgaBankSwitch::FarA));
    // With page 1 active, pixel (0,0) lands pageSize bytes into video memory.
    SvgaSetActivePage(1);
    s.routines.putPixel(0, 0, 0x0F);
    EXPECT_EQ(Card().Memory()[s.pageSize], 0x0F);
    SvgaSetVisualPage(1, 0);
    // The visual page sets the display start to the page's first byte, and 0Fh shows as white
    // through the default palette.
    EXPECT_EQ(Card().DisplayStart(), s.pageSize);
    EXPECT_EQ(Card().Scanout().Pixel(0, 0), 0xFFFFFFu);
    if (both) {
        // The AB switch keeps window B at window A's position.
        EXPECT_EQ(Card().WindowPosition(1), Card().WindowPosition(0));
    }
}

// Creates one instance of the fixture for each card profile.
INSTANTIATE_ON_EVERY_CARD(SvgaOnEveryCard);

// Uses the fixture's default single card unless a test picks another with UseCard.
class SvgaTest : public vesatest::VesaTest {
protected:
    void SetUp() override
    {
        VesaTest::SetUp();
        ResetSvga();
    }
    void TearDown() override
    {
        ResetSvga();
        VesaTest::TearDown();
    }
};

TEST_F(SvgaTest, ATwentyFourBitPixelCutByTheWindowEndIsWrittenAcrossTheBanks)
{
    ASSERT_EQ(SvgaInit(), 1);
    ASSERT_EQ(SvgaSetMode(0x112), 1); // 640x480x24, banked: 1,920 bytes a line
    int bank = 0;
    std::uint32_t offset = 0;
    // The pixel's first byte is the last byte of bank 0, so its three bytes straddle banks 0 and
    // 1.
    SvgaPixelAddress(85, 34, bank, offset); // 34 x 1920 + 85 x 3 = 65535
    EXPECT_EQ(bank, 0);
    EXPECT_EQ(offset, 0xFFFFu);
    Svga().routines.putPixel(85, 34, 0x123456);
    // Bytes are stored low first: blue 56h, then green 34h, then red 12h in the next bank.
    EXPECT_EQ(Card().Memory()[65535], 0x56);
    EXPECT_EQ(Card().Memory()[65536], 0x34);
    EXPECT_EQ(Card().Memory()[65537], 0x12);
    // Writing the two bytes past the window leaves bank 1 selected.
    EXPECT_EQ(Svga().currentBank, 1);
    EXPECT_EQ(Card().Scanout().Pixel(85, 34), 0x123456u);
}

TEST_F(SvgaTest, TheLinearClearFillsThePageAndNoMore)
{
    ASSERT_EQ(SvgaInit(), 1);
    ASSERT_EQ(SvgaSetMode(0x4101), 1);
    // One 640x480 8-bit page is 307,200 bytes; the byte at that offset is the first one after the
    // page.
    const std::uint32_t page = 640 * 480;
    Card().Memory()[page] = 0x77;
    Svga().routines.clearPage(0x05);
    EXPECT_EQ(Card().Memory()[page - 1], 0x05);
    EXPECT_EQ(Card().Memory()[page], 0x77) << "the line after the page is left alone";
}

TEST_F(SvgaTest, ColoursTextAndThePalette)
{
    ASSERT_EQ(SvgaInit(), 1);
    ASSERT_EQ(SvgaSetMode(0x4101), 1);
    // In the 8-bit mode the value packs 3-3-2 with red on top: 4<<5 = 80h plus 2<<2 = 08h gives
    // 88h.
    EXPECT_EQ(SvgaPackColour(255, 255, 255), 0xFFu);
    EXPECT_EQ(SvgaPackColour(0x80, 0x40, 0x20), 0x88u); // red 4, green 2, blue 0
    // The standard palette is the VGA's.
    const auto& vga = platform::VgaDefaultPalette();
    // The DAC must hold the VGA default palette, three 6-bit bytes per entry.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(Card().DacEntry(i), (std::array<std::uint8_t, 3>{vga[3 * i], vga[3 * i + 1], vga[3 * i + 2]})) << i;

    Svga().routines.clearPage(0);
    SvgaDrawText(16, 8, "Az", 0x0F);
    const auto& font = SvgaFont();
    const platform::ScanoutImage picture = Card().Scanout();
    int lit = 0;
    for (int c = 0; c < 2; ++c)
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 8; ++col) {
                // Each glyph is 16 bytes, one per row, with bit 7 the leftmost column; character c
                // starts 8*c pixels right of x 16.
                const bool on = font[static_cast<std::size_t>("Az"[c]) * 16 + row] & (0x80 >> col);
                lit += on;
                ASSERT_EQ(picture.Pixel(16 + 8 * c + col, 8 + row), on ? 0xFFFFFFu : 0u);
            }
    // A minimum of lit pixels shows the glyphs are not blank, so the check above is not met by an
    // empty screen.
    EXPECT_GT(lit, 30);

    ASSERT_EQ(SvgaSetMode(0x4111), 1);
    // Mode 111h packs 5-6-5: full red fills the top five bits and full green the middle six.
    EXPECT_EQ(SvgaPackColour(255, 0, 0), 0xF800u);
    EXPECT_EQ(SvgaPackColour(0, 255, 0), 0x07E0u);
}

// A card that does not answer on the input status port: the retrace wait
// gives up after its bounded reads and the DAC is loaded all the same.
TEST_F(SvgaTest, DacLoadWithTheWaitEndsWithoutTheStatusPort)
{
    UseCard(Named("banked64"));
    platform::PortBus& ports = TheMachine().Ports();
    // The card's device is saved so the port can be given back to it after the load.
    platform::PortDevice* card = ports.Owner(platform::VideoCard::InputStatusPort);
    ports.Release(platform::VideoCard::InputStatusPort, 1);
    // Entries are stored blue, green, red and a fourth byte, so DAC entry 3 gets red 7 and blue 5.
    std::vector<std::uint8_t> table = {5, 6, 7, 0};
    SvgaLoadDac(3, 1, table.data(), 1);
    ports.Claim(platform::VideoCard::InputStatusPort, 1, card);
    EXPECT_EQ(Card().DacEntry(3)[0], 7);
    EXPECT_EQ(Card().DacEntry(3)[2], 5);
}

TEST_F(SvgaTest, PaletteChunksWaitForTheRetraceUnlessOnePiece)
{
    for (const char* card : {"vbe2", "banked64"}) {
        UseCard(Named(card));
        // The BIOS layer and the SVGA state are reset for each card so nothing carries over from
        // the previous one.
        VesaBios::Reset();
        ResetSvga();
        ASSERT_EQ(SvgaInit(), 1);
        std::vector<std::uint8_t> table(4 * 64);
        for (int i = 0; i < 64; ++i)
            table[static_cast<std::size_t>(4 * i + 2)] = static_cast<std::uint8_t>(i);
        std::uint64_t before = TheMachine().Now();
        // A chunk size of -1 loads the whole table at once, and the clock must not move.
        SvgaSetPalette(0, 64, table.data(), -1);
        EXPECT_EQ(TheMachine().Now(), before) << card << ": no wait";
        EXPECT_EQ(Card().DacEntry(63)[0], 63) << card;
        for (int i = 0; i < 64; ++i)
            table[static_cast<std::size_t>(4 * i + 1)] = 9;
        before = TheMachine().Now();
        // Chunks of 16 split the 64 entries into four pieces.
        SvgaSetPalette(0, 64, table.data(), 16);
        // Through the DAC ports each chunk waits for the start of a retrace;
        // the BIOS's palette function only for being in one.
        if (std::string(card) == "banked64") {
            // Four chunks that each wait for the start of a retrace must span more than three gaps
            // of 14000 ticks.
            EXPECT_GT(TheMachine().Now() - before, 3 * 14000u) << card << ": four chunks, four retraces";
        } else {
            EXPECT_GT(TheMachine().Now() - before, 0u) << card;
        }
        // The tick before the return was inside a vertical retrace, so the last chunk was written
        // during one.
        EXPECT_TRUE(Card().Beam(TheMachine().Now() - 1).verticalRetrace) << card;
        EXPECT_EQ(Card().DacEntry(40)[1], 9) << card;
    }
}

TEST_F(SvgaTest, RestoreReturnsToFiftyLines)
{
    RealModeRegisters regs;
    regs.ax = 0x1112; // the 8x8 font: 50 lines
    DpmiRealModeInterrupt(0x10, regs);
    ASSERT_EQ(SvgaInit(), 1);
    ASSERT_EQ(SvgaSetMode(0x101), 1);
    // Init has seen the 50-line text mode and records it.
    EXPECT_TRUE(Svga().fiftyLines);
    SvgaRestore();
    regs = RealModeRegisters{};
    // Function 1130h returns the number of text rows less one in DL, which is 49 for 50 rows.
    regs.ax = 0x1130;
    DpmiRealModeInterrupt(0x10, regs);
    EXPECT_EQ(regs.dx & 0xFF, 49);
    // Restoring also returns to BIOS mode 3.
    EXPECT_EQ(Card().Mode().biosMode, 3);
}

TEST_F(SvgaTest, TheBiosAndFarBankSwitches)
{
    // The banked4 card has 4 KB granularity, so a 64 KB bank is 16 units and the shift is 4.
    UseCard(Named("banked4"));
    ASSERT_EQ(SvgaInit(), 1);
    ASSERT_EQ(SvgaSetMode(0x101), 1);
    EXPECT_EQ(Svga().shift, 4);
    // Each AB routine moves both windows: bank 3 becomes position 3<<4 = 48.
    for (auto routine : {SvgaBankBiosAB, SvgaBankFarAB, SvgaBankProtectedAB}) {
        routine(0);
        routine(3);
        EXPECT_EQ(Card().WindowPosition(0), 48u);
        EXPECT_EQ(Card().WindowPosition(1), 48u);
    }
    // The A routines move only window A, so bank 2 gives 32 while window B keeps the 48 left by
    // the loop above.
    for (auto routine : {SvgaBankBiosA, SvgaBankFarA, SvgaBankProtectedA}) {
        routine(2);
        EXPECT_EQ(Card().WindowPosition(0), 32u);
        EXPECT_EQ(Card().WindowPosition(1), 48u);
    }
}

TEST_F(SvgaTest, BankedModesDrawThroughTheVirtualWindowWhereItIsPossible)
{
    // The Extender paging model is what makes the virtual window possible for banked modes.
    platform::Processor::Instance().SetPagingModel(platform::PagingModel::Extender);
    ASSERT_EQ(SvgaInit(), 1);
    EXPECT_TRUE(Svga().virtualPossible);
    ASSERT_EQ(SvgaSetMode(0x111), 1); // 640x480x16 without the linear bit
    EXPECT_EQ(Svga().virtualBase, VirtualLfbBase);
    EXPECT_TRUE(VirtualLfbInstalled());
    // Full red in 5-6-5 shows as FF0000h; the check uses the reference line for the same ends.
    Svga().routines.line(0, 0, 639, 479, 0xF800);
    const platform::ScanoutImage picture = Card().Scanout();
    for (const auto& [x, y] : ReferenceLine(0, 0, 639, 479))
        ASSERT_EQ(picture.Pixel(x, y), 0xFF0000u) << x << "," << y;
    // The reference line's second pixel is (1,1), because d starts at 958-639 = 319, so (1,0) must
    // stay unlit.
    EXPECT_EQ(picture.Pixel(1, 0), 0u);
    SvgaRestore();
    // SvgaRestore removes the virtual window again.
    EXPECT_FALSE(VirtualLfbInstalled());
}

TEST_F(SvgaTest, AFailedMappingRestoresTextModeAndEnds)
{
    ASSERT_EQ(SvgaInit(), 1);
    // With the mapping service refused, setting a mode must restore text mode and exit with code
    // 1, which RunCapturingExit captures.
    platform::DpmiHost::Instance().Refuse(platform::dpmi::MapPhysicalAddress);
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([] { SvgaSetMode(0x101); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(Card().Mode().biosMode, 3);
    EXPECT_EQ(SvgaSetMode(0x0012), 0) << "only 13h below 100h";
}

TEST_F(SvgaTest, TheOemStringIsKeptTerminated)
{
    platform::CardProfile p = Named("vbe2");
    // The 120-character OEM string must be cut to 79 characters with its terminator.
    p.oem = std::string(120, 'Q');
    UseCard(p);
    ASSERT_EQ(SvgaInit(), 1);
    EXPECT_EQ(std::string(Svga().oem), std::string(79, 'Q'));
    EXPECT_EQ(Svga().modes.size(), 16u) << "graphics modes from 100h on";
    // This is the vbe2 profile's linear frame buffer address as the layer records it.
    EXPECT_EQ(Svga().firstLinearAddress, 0xE0000000u);
}

} // namespace
