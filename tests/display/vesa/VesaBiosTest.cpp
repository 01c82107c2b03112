/*
 * Checks the VESA BIOS layer against emulated card profiles: controller and mode information, mode
 * setting with and without the linear frame buffer, windows, display start, the DAC, palette data,
 * scan lines, the protected-mode interface, selectors and the DOS transfer buffer. LayerVersion,
 * Expect and FindMode work out from a CardProfile what the layer should report, including the
 * VORTEX version rule, the reporting of packed-pixel modes over 8 bits as direct colour, 15-bit
 * modes and image-page counts. The parameterised tests run over every card. The single-card tests
 * swap profiles with UseCard and VesaBios::Reset, then probe limits such as the copy-area cut,
 * chunked palette transfers, retried mappings and the exit callbacks. Tests that query or set
 * modes call GetControllerInfo first.
 */
#include "display/vesa/VesaBios.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/dpmi/LinearMemory.h"
#include "platform/dpmi/Processor.h"
#include "tests/display/vesa/VesaTest.h"
#include "tests/support/ExitCapture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

using platform::CardMode;
using platform::CardProfile;
using testsupport::TheMachine;

namespace {

// --- what the layer should report, worked out from the profile --------------

int LayerVersion(const CardProfile& p)
{
    // A card without a VESA BIOS reports version 0.
    if (!p.vesa)
        return 0;
    // The first six characters are uppercased and compared, so "VoRtEx 3D" matches while "VORTE"
    // (too short) and "A VORTEX" do not. Only versions above 0200h are lowered, to 0102h.
    std::string prefix = p.oem.substr(0, 6);
    for (char& c : prefix)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return p.version > 0x0200 && prefix == "VORTEX" ? 0x0102 : p.version;
}

// Holds what the layer should report for one mode. masks keeps size and position pairs for red,
// green, blue and reserved, in the order VbeModeInfo is read in the tests.
struct Expected {
    bool ok = false;
    int bits = 0;
    int model = 0;
    std::array<int, 8> masks{};
    int pages = 0;
};

Expected Expect(const CardProfile& p, const CardMode& m)
{
    Expected e;
    // A mode counts only if it both answers and is supported.
    e.ok = m.answers && m.supported;
    e.bits = m.bitsPerPixel;
    e.model = m.memoryModel;
    e.masks = {m.redSize, m.redPosition, m.greenSize, m.greenPosition,
               m.blueSize, m.bluePosition, m.reservedSize, m.reservedPosition};
    // Packed-pixel modes (model 4) deeper than 8 bits are reported as direct colour (model 6) with
    // standard fields: 15-bit is 5:5:5 with a reserved bit 15, 16-bit is 5:6:5, and 24-bit is
    // 8:8:8.
    if (e.model == 4 && e.bits > 8) {
        e.model = 6;
        if (e.bits == 15)
            e.masks = {5, 10, 5, 5, 5, 0, 1, 15};
        else if (e.bits == 16)
            e.masks = {5, 11, 6, 5, 5, 0, 0, 0};
        else if (e.bits == 24)
            e.masks = {8, 16, 8, 8, 8, 0, 0, 0};
    }
    // A 16-bit mode with a one-bit reserved field is reported as 15 bits.
    if (e.bits == 16 && e.masks[6] == 1)
        e.bits = 15;
    const std::uint32_t size = static_cast<std::uint32_t>(m.Pitch()) * m.height;
    // A non-negative profile value is used as given; otherwise it is whole pages in memory less
    // the shown one, clamped to 0..255. For example, 1,048,576 bytes over a 307,200-byte page
    // gives 3, so 2 pages.
    e.pages = m.imagePages >= 0 ? m.imagePages
                                : std::clamp<int>(static_cast<int>(p.MemoryBytes() / size) - 1, 0, 255);
    // Below VBE 2.0 a zero page count is worked out again from pages rounded up to 64 KB. For
    // 4-bit modes memory is counted per plane, a quarter, and a page of at most 8, 16 or 32 KB
    // takes that smaller size: a 8,000-byte page uses 8,192.
    if (LayerVersion(p) < 0x0200 && e.pages == 0 && m.width > 0 && m.height > 0) {
        std::uint32_t memory = p.MemoryBytes();
        std::uint32_t page = (size + 0xFFFF) / 0x10000 * 0x10000;
        if (e.bits == 4) {
            memory /= 4;
            for (std::uint32_t small : {8192u, 16384u, 32768u})
                if (size <= small && page > small)
                    page = small;
        }
        e.pages = static_cast<std::uint8_t>(memory / page - 1);
    }
    return e;
}

// The first mode of the card with the size and depth (after the layer's
// normalisation), or null.
const CardMode* FindMode(const CardProfile& p, int width, int height, int bits)
{
    for (const CardMode& m : p.modes) {
        if (p.Find(m.number) != &m)
            continue;
        const Expected e = Expect(p, m);
        if (e.ok && m.width == width && m.height == height && e.bits == bits && m.Graphics())
            return &m;
    }
    return nullptr;
}

// Adds nothing to the every-card base and exists so the tests below get their own instantiation.
class VesaOnEveryCard : public vesatest::EveryCard {};

TEST_P(VesaOnEveryCard, ControllerInformation)
{
    VbeControllerInfo info;
    const int version = VesaBios::GetControllerInfo(info);
    // The version returned is also what VesaBios::Version reports afterwards.
    EXPECT_EQ(version, LayerVersion(profile));
    EXPECT_EQ(VesaBios::Version(), LayerVersion(profile));
    if (!profile.vesa) {
        EXPECT_EQ(info.oemString, nullptr);
        return;
    }
    EXPECT_EQ(info.Version(), LayerVersion(profile)) << "the block carries the version the layer uses";
    // memoryBlocks counts 64 KB units, and the layer reports kilobytes.
    EXPECT_EQ(VesaBios::VideoMemoryKb(), profile.memoryBlocks * 64);
    ASSERT_NE(info.oemString, nullptr);
    EXPECT_EQ(std::string(info.oemString), profile.oem);
    std::vector<std::uint16_t> listed;
    // The list is read up to its end mark and must match the profile's numbers in order,
    // duplicates included.
    for (int i = 0; info.Mode(i) != VbeControllerInfo::EndOfList; ++i)
        listed.push_back(info.Mode(i));
    std::vector<std::uint16_t> expected;
    for (const CardMode& m : profile.modes)
        expected.push_back(m.number);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(info.ModeCount(), static_cast<int>(expected.size()));
    // The copies live in the layer's copy area.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(info.oemString), VesaBios::CopyArea());
}

TEST_P(VesaOnEveryCard, ModeInformationIsNormalised)
{
    VbeControllerInfo controller;
    if (VesaBios::GetControllerInfo(controller) == 0) {
        VbeModeInfo info;
        EXPECT_EQ(VesaBios::GetModeInfo(0x101, info), 0) << "no VESA BIOS, no mode information";
        return;
    }
    // Each distinct mode number is checked once; a mode answers exactly when Expect says it
    // should.
    for (const CardMode& m : profile.modes) {
        if (profile.Find(m.number) != &m)
            continue; // a number listed twice answers with its first entry
        const Expected e = Expect(profile, m);
        VbeModeInfo info;
        const int ok = VesaBios::GetModeInfo(m.number, info);
        ASSERT_EQ(ok != 0, e.ok) << std::hex << m.number;
        if (!ok)
            continue;
        EXPECT_EQ(info.XResolution(), m.width) << std::hex << m.number;
        EXPECT_EQ(info.BitsPerPixel(), e.bits) << std::hex << m.number;
        EXPECT_EQ(info.MemoryModel(), e.model) << std::hex << m.number;
        const std::array<int, 8> masks = {info.RedMaskSize(),  info.RedFieldPosition(),  info.GreenMaskSize(),
                                          info.GreenFieldPosition(), info.BlueMaskSize(), info.BlueFieldPosition(),
                                          info.ReservedMaskSize(), info.ReservedFieldPosition()};
        EXPECT_EQ(masks, e.masks) << std::hex << m.number;
        EXPECT_EQ(info.NumberOfImagePages(), e.pages) << std::hex << m.number;
    }
}

TEST_P(VesaOnEveryCard, ModeSetWithAndWithoutTheLinearFrameBuffer)
{
    VbeControllerInfo controller;
    VesaBios::GetControllerInfo(controller);
    const CardMode* mode = FindMode(profile, 640, 480, 8);
    if (mode == nullptr) {
        EXPECT_EQ(VesaBios::SetMode(0x101), 0) << "a card without VESA BIOS sets no VBE mode";
        EXPECT_EQ(Card().Mode().biosMode, 3);
        return;
    }
    VbeModeInfo info;
    ASSERT_EQ(VesaBios::GetModeInfo(mode->number, info), 1);
    // The linear part below runs only when the mode's attributes offer a linear frame buffer.
    const bool linear = (info.ModeAttributes() & VbeModeInfo::LinearAvailable) != 0;
    const std::uint32_t pitch = info.BytesPerScanLine();
    std::uint8_t* memory = Card().Memory();

    // Banked: the window shows the bank set last.
    ASSERT_EQ(VesaBios::SetMode(mode->number), 1);
    EXPECT_EQ(Card().Mode().vbeMode, mode->number);
    EXPECT_FALSE(Card().Mode().linear);
    EXPECT_EQ(VesaBios::GetMode(), mode->number);
    // The banked window must be window A's real-mode segment seen as a near pointer.
    std::uint8_t* window = VesaBios::GetWindowAddress(info);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, RealToNear(info.WindowASegment(), 0));
    window[0] = 0x21;
    window[pitch + 1] = 0x22;
    const int banks = 64 / info.WindowGranularity(); // granularity units per 64 KB
    // Window 0 is moved to the third 64 KB of video memory, bank 2.
    ASSERT_EQ(VesaBios::SetWindow(0, 2 * banks), 1);
    EXPECT_EQ(VesaBios::GetWindow(0), 2 * banks);
    window[5] = 0x23;
    // Bytes written before the switch stay at their bank-0 offsets.
    EXPECT_EQ(memory[0], 0x21);
    EXPECT_EQ(memory[pitch + 1], 0x22);
    EXPECT_EQ(memory[2 * 65536 + 5], 0x23);
    EXPECT_EQ(window[0], memory[2 * 65536]) << "the window shows bank 2 now";

    // The picture shows what was written, through the DAC.
    SetDacEntry(0x22, 252, 128, 4);
    // Pixel (1,1) holds 22h, written at pitch+1; SetDacEntry drops the low two bits of 252, 128
    // and 4, leaving 63, 32 and 1.
    const platform::ScanoutImage picture = Card().Scanout();
    ASSERT_EQ(picture.width, 640);
    EXPECT_EQ(picture.Pixel(1, 1), 0xFF8204u) << "6-bit 63, 32, 1 widened";

    // Linear: the frame buffer is the same memory.
    if (!linear) {
        // Asking for bit 4000h on a mode without a linear frame buffer fails.
        EXPECT_EQ(VesaBios::SetMode(mode->number | 0x4000), 0) << "no linear frame buffer on this mode";
        return;
    }
    ASSERT_EQ(VesaBios::SetMode(mode->number | 0x4000), 1);
    EXPECT_TRUE(Card().Mode().linear);
    EXPECT_EQ(VesaBios::GetMode(), mode->number | 0x4000);
    // A mode set without bit 8000h cleared what the banked part wrote.
    EXPECT_EQ(memory[pitch + 1], 0) << "the mode set cleared video memory";
    std::uint8_t* lfb = VesaBios::GetLinearFrameBuffer(info);
    ASSERT_NE(lfb, nullptr);
    lfb[3 * 65536 + 7] = 0x44;
    EXPECT_EQ(memory[3 * 65536 + 7], 0x44);
    // An empty VbeModeInfo still returns the same pointer, so the mapping is kept from the first
    // call.
    EXPECT_EQ(VesaBios::GetLinearFrameBuffer(VbeModeInfo{}), lfb) << "mapped once";
    EXPECT_EQ(VesaBios::SetWindow(0, 1), 0) << "no banks in a linear mode";

    // Bit 15 keeps video memory.
    ASSERT_EQ(VesaBios::SetMode(mode->number | 0x4000 | 0x8000), 1);
    // Bit 8000h keeps the byte written before this mode set.
    EXPECT_EQ(memory[3 * 65536 + 7], 0x44);
}

TEST_P(VesaOnEveryCard, DisplayStartMovesThePicture)
{
    VbeControllerInfo controller;
    VesaBios::GetControllerInfo(controller);
    const CardMode* mode = FindMode(profile, 640, 480, 8);
    if (mode == nullptr) {
        int x = 0, y = 0;
        // Without a suitable mode the display-start calls fail.
        EXPECT_EQ(VesaBios::SetDisplayStart(0, 1, 0), 0);
        EXPECT_EQ(VesaBios::GetDisplayStart(x, y), 0);
        return;
    }
    VbeModeInfo info;
    ASSERT_EQ(VesaBios::GetModeInfo(mode->number, info), 1);
    ASSERT_EQ(VesaBios::SetMode(mode->number), 1);
    const std::uint32_t pitch = info.BytesPerScanLine();
    Card().Memory()[3 * pitch + 8] = 0x0F; // white in the default palette
    ASSERT_EQ(VesaBios::SetDisplayStart(8, 3, 0), 1);
    int x = -1, y = -1;
    ASSERT_EQ(VesaBios::GetDisplayStart(x, y), 1);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(Card().Scanout().Pixel(0, 0), 0xFFFFFFu);

    // With the wait flag the BIOS waits for the vertical retrace.
    const std::uint64_t before = TheMachine().Now();
    // A wait flag of 1 makes the call return during a vertical retrace.
    ASSERT_EQ(VesaBios::SetDisplayStart(0, 0, 1), 1);
    EXPECT_TRUE(Card().Beam(TheMachine().Now() - 1).verticalRetrace);
    EXPECT_LT(TheMachine().Now() - before, 20000u) << "within a frame";
}

TEST_P(VesaOnEveryCard, DacRoundTripKeepsSixBits)
{
    // The DAC keeps 6 bits, so 255, 130 and 3 are stored as 63, 32 and 0 and read back times four
    // as 252, 128 and 0.
    SetDacEntry(7, 255, 130, 3);
    int r = 0, g = 0, b = 0;
    GetDacEntry(7, r, g, b);
    EXPECT_EQ(r, 252);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(Card().DacEntry(7), (std::array<std::uint8_t, 3>{63, 32, 0}));

    // The table holds 8-bit triples, so 4, 8 and 12 become 1, 2 and 3, and 255, 254 and 253 all
    // become 63.
    std::array<std::uint8_t, 9> table = {4, 8, 12, 16, 20, 24, 255, 254, 253};
    SetDacEntries(254, 3, table.data()); // entries 254, 255, then 0: the index wraps
    EXPECT_EQ(Card().DacEntry(254), (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(Card().DacEntry(255), (std::array<std::uint8_t, 3>{4, 5, 6}));
    EXPECT_EQ(Card().DacEntry(0), (std::array<std::uint8_t, 3>{63, 63, 63}));

    // ClearDac zeroes entries 0..254 only.
    ClearDac();
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(Card().DacEntry(i), (std::array<std::uint8_t, 3>{0, 0, 0})) << i;
    EXPECT_EQ(Card().DacEntry(255), (std::array<std::uint8_t, 3>{4, 5, 6})) << "entry 255 keeps its colour";
}

TEST_P(VesaOnEveryCard, PaletteDataThroughTheBios)
{
    VbeControllerInfo controller;
    VesaBios::GetControllerInfo(controller);
    std::vector<std::uint8_t> table(4 * 3);
    for (int i = 0; i < 3; ++i) {
        // Entries go blue, green, red, reserved, so entry 102 reads back as red 32, green 22, blue
        // 12.
        table[4 * i] = static_cast<std::uint8_t>(10 + i); // blue
        table[4 * i + 1] = static_cast<std::uint8_t>(20 + i);
        table[4 * i + 2] = static_cast<std::uint8_t>(30 + i); // red
    }
    const int ok = VesaBios::SetPaletteData(100, 3, table.data(), 0);
    // The BIOS palette function is expected only on VESA cards whose profile version is 0200h or
    // higher.
    const bool hasFunction = profile.vesa && profile.version >= 0x0200;
    EXPECT_EQ(ok, hasFunction ? 1 : 0);
    if (hasFunction) {
        EXPECT_EQ(Card().DacEntry(102), (std::array<std::uint8_t, 3>{32, 22, 12}));
    }
}

TEST_P(VesaOnEveryCard, ScanLineLengthAndDacWidth)
{
    VbeControllerInfo controller;
    VesaBios::GetControllerInfo(controller);
    const CardMode* mode = FindMode(profile, 800, 600, 8);
    if (mode == nullptr)
        return;
    ASSERT_EQ(VesaBios::SetMode(mode->number), 1);
    int bytes = 0, pixels = 0, lines = 0;
    ASSERT_EQ(VesaBios::GetScanLine(bytes, pixels, lines), 1);
    EXPECT_EQ(bytes, mode->Pitch());
    // At 8 bits, 1024 pixels are 1024 bytes a line, and the line count is video memory over that.
    ASSERT_EQ(VesaBios::SetScanLinePixels(1024, bytes, pixels, lines), 1);
    EXPECT_EQ(bytes, 1024);
    EXPECT_EQ(pixels, 1024);
    EXPECT_EQ(lines, static_cast<int>(profile.MemoryBytes() / 1024));
    // Setting the length in bytes changes the card's pitch to exactly 900.
    ASSERT_EQ(VesaBios::SetScanLineBytes(900, bytes, pixels, lines), 1);
    EXPECT_EQ(bytes, 900);
    EXPECT_EQ(Card().Mode().pitch, 900u);
    int maxBytes = 0, maxPixels = 0;
    ASSERT_EQ(VesaBios::GetMaxScanLine(maxBytes, maxPixels), 1);
    EXPECT_GE(maxBytes, 900);
    // Asking for an 8-bit DAC succeeds, but the width read back stays 6.
    EXPECT_EQ(VesaBios::SetDacWidth(8), 1);
    EXPECT_EQ(VesaBios::GetDacWidth(), 6) << "the DAC stays at 6 bits";
}

INSTANTIATE_ON_EVERY_CARD(VesaOnEveryCard);

// --- single cards ---------------------------------------------------------------

class VesaBiosTest : public vesatest::VesaTest {
protected:
    // Zeroes the buffer and returns DescribeMode's text only when it succeeds. result receives the
    // number to set, which carries 4000h when a linear mode is chosen, or 0.
    std::string Describe(int number, int linear, int& result)
    {
        VbeModeInfo info;
        EXPECT_EQ(VesaBios::GetModeInfo(number, info), 1) << std::hex << number;
        char text[DescribeModeTextSize];
        std::memset(text, 0, sizeof text);
        result = DescribeMode(text, info, number, linear);
        return result ? std::string(text) : std::string();
    }
};

TEST_F(VesaBiosTest, DescribeModeLines)
{
    struct Case {
        const char* card;
        int number;
        int linear;
        const char* text;
        int result;
    };
    // Each case gives the card, the mode, whether linear is allowed, the expected text and the
    // number returned. A text mode and a linear-only mode without linear allowed both give an
    // empty text and 0, while mode 13h on the quirks card is still described.
    const Case cases[] = {
        {"vbe2", 0x101, 1, " 640 x  480 8 bit (13 page, Banked+Linear)", 0x4101},
        {"vbe2", 0x101, 0, " 640 x  480 8 bit (13 page, Banked Only)", 0x101},
        {"vbe2", 0x111, 1, " 640 x  480 16 bit ( 6 page, Banked+Linear)", 0x4111},
        {"vbe2", 0x107, 1, "1280 x 1024 8 bit ( 3 page, Banked+Linear)", 0x4107},
        {"vbe2", 0x108, 1, "", 0}, // a text mode
        {"banked64", 0x101, 1, " 640 x  480 8 bit ( 6 page, Banked Only)", 0x101},
        {"quirks", 0x11A, 1, "1280 x 1024 16 bit ( 1 page, Linear Only, NonVGA)", 0x411A},
        {"quirks", 0x11A, 0, "", 0}, // linear only, linear not allowed
        {"quirks", 0x114, 1, " 800 x  600 15 bit ( 4 page, Banked+Linear)", 0x4114},
        {"quirks", 0x110, 1, " 640 x  480 15 bit ( 6 page, Banked+Linear)", 0x4110},
        {"quirks", 0x013, 1, " 320 x  200 8 bit (64 page, Banked Only)", 0x013},
    };
    for (const Case& c : cases) {
        UseCard(Named(c.card));
        VesaBios::Reset();
        VbeControllerInfo controller;
        ASSERT_NE(VesaBios::GetControllerInfo(controller), 0);
        int result = -1;
        EXPECT_EQ(Describe(c.number, c.linear, result), c.text) << c.card << " " << std::hex << c.number;
        EXPECT_EQ(result, c.result) << c.card << " " << std::hex << c.number;
    }
}

// Only a case-insensitive "VORTEX" prefix together with a version above 0200h gives 0102h.
TEST_F(VesaBiosTest, VortexRuleLowersOnlyVersionsAboveTwo)
{
    struct Case {
        const char* oem;
        std::uint16_t version;
        int expected;
    };
    const Case cases[] = {
        {"VORTEX card", 0x0300, 0x0102}, {"vortex", 0x0201, 0x0102}, {"VoRtEx 3D", 0x0300, 0x0102},
        {"Vortex", 0x0200, 0x0200},      {"VORTE", 0x0300, 0x0300},  {"A VORTEX", 0x0300, 0x0300},
    };
    for (const Case& c : cases) {
        CardProfile p = Named("vbe2");
        p.oem = c.oem;
        p.version = c.version;
        UseCard(p);
        VesaBios::Reset();
        VbeControllerInfo info;
        EXPECT_EQ(VesaBios::GetControllerInfo(info), c.expected) << c.oem << " " << std::hex << c.version;
        EXPECT_EQ(info.Version(), c.expected) << c.oem;
    }
}

// The quirks card is lowered to 0102h and so sets mode 13h through the BIOS.
TEST_F(VesaBiosTest, TheVortexCardSetsModesBelow100hThroughTheBios)
{
    UseCard(Named("quirks"));
    VbeControllerInfo controller;
    ASSERT_EQ(VesaBios::GetControllerInfo(controller), 0x0102);
    ASSERT_EQ(VesaBios::SetMode(0x13), 1);
    EXPECT_EQ(Card().Mode().biosMode, 0x13);
    EXPECT_EQ(Card().Mode().width, 320);
    // The same card still offers its linear frame buffer (the attribute
    // test does not look at the version).
    VbeModeInfo info;
    ASSERT_EQ(VesaBios::GetModeInfo(0x170, info), 1);
    EXPECT_NE(info.ModeAttributes() & VbeModeInfo::LinearAvailable, 0);
    EXPECT_EQ(VesaBios::SetMode(0x170 | 0x4000), 1);
    EXPECT_TRUE(Card().Mode().linear);
    EXPECT_EQ(Card().Mode().format.greenSize, 6) << "the card is 5-6-5 whatever it reports";
}

TEST_F(VesaBiosTest, ALongOemStringAndModeListAreCutToTheCopyArea)
{
    CardProfile p = Named("vbe2");
    // A 300-character OEM string and more than 200 modes overflow the copy area.
    p.oem = std::string(300, 'O');
    const std::vector<CardMode> modes = p.modes;
    for (int i = 0; i < 200; ++i) {
        CardMode m = modes[static_cast<std::size_t>(i) % modes.size()];
        m.number = static_cast<std::uint16_t>(0x200 + i);
        p.modes.push_back(m);
    }
    UseCard(p);
    VbeControllerInfo info;
    // A guard pattern right behind the copy area shows an overrun.
    ASSERT_EQ(VesaBios::GetControllerInfo(info), 0x0200);
    const std::string oem = info.oemString;
    // The string takes 128 bytes with its terminator.
    EXPECT_EQ(oem, std::string(127, 'O')) << "cut, terminated";
    // The list after it: what fits of the card's list, then FFFFh.
    EXPECT_EQ(info.ModeCount(), (VesaBios::CopyAreaSize - 128 - 2) / 2);
    // The first mode listed is the first of the vbe2 profile.
    EXPECT_EQ(info.Mode(0), 0x100);

    // A short string leaves room for a cut list of whole numbers.
    p.oem = "short";
    UseCard(p);
    VesaBios::Reset();
    ASSERT_EQ(VesaBios::GetControllerInfo(info), 0x0200);
    const int fits = (VesaBios::CopyAreaSize - 6 - 2) / 2; // after "short\0", before FFFFh
    EXPECT_EQ(info.ModeCount(), fits);
    EXPECT_EQ(info.Mode(0), p.modes[0].number);
    EXPECT_EQ(info.Mode(fits - 1), p.modes[static_cast<std::size_t>(fits - 1)].number);
    // The end mark follows the last whole mode number.
    const std::uint8_t* end = info.modeList + 2 * fits;
    EXPECT_EQ(end + 2, VesaBios::CopyArea() + VesaBios::CopyAreaSize) << "the end mark is the last word";
}

TEST_F(VesaBiosTest, PaletteDataLargerThanTheTransferBufferGoesInChunks)
{
    VbeControllerInfo controller;
    ASSERT_EQ(VesaBios::GetControllerInfo(controller), 0x0200);
    // A DOS block right behind the transfer buffer must not be touched.
    std::uint16_t guardSelector = 0, guardSegment = 0;
    // The assertion below checks that the 64-byte guard block starts exactly where the transfer
    // buffer ends, in linear addresses of segment times 16.
    ASSERT_EQ(DpmiAllocDosMemory(64, guardSelector, guardSegment), 1);
    ASSERT_EQ(static_cast<std::uint32_t>(guardSegment) * 16,
              static_cast<std::uint32_t>(TransferBufferSegment()) * 16 + VesaBios::TransferBufferSize);
    std::uint8_t* guard = RealToNear(guardSegment, 0);
    std::memset(guard, 0x5A, 64);

    std::vector<std::uint8_t> table(4 * 256);
    for (int i = 0; i < 256; ++i) {
        // Entry i gets blue i&63, green (i>>1)&63 and red (i>>2)&63, so entry 130 has red 32,
        // green 1 and blue 2, and entry 255 has all three at 63.
        table[4 * i] = static_cast<std::uint8_t>(i & 63);
        table[4 * i + 1] = static_cast<std::uint8_t>((i >> 1) & 63);
        table[4 * i + 2] = static_cast<std::uint8_t>((i >> 2) & 63);
    }
    ASSERT_EQ(VesaBios::SetPaletteData(0, 256, table.data(), 0), 1);
    EXPECT_EQ(Card().DacEntry(255), (std::array<std::uint8_t, 3>{63, 63, 63}));
    EXPECT_EQ(Card().DacEntry(130), (std::array<std::uint8_t, 3>{32, 1, 2}));

    // More entries than the DAC has: the first 256 go through in one chunk,
    // the BIOS refuses the rest, and nothing past the buffer is written.
    table.resize(4 * 300, 0x11);
    EXPECT_EQ(VesaBios::SetPaletteData(0, 300, table.data(), 0), 0);
    // The guard bytes must still hold 5Ah after the refused transfer.
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(guard[i], 0x5A) << i;
}

TEST_F(VesaBiosTest, TheWindowIsMappedForAllOfItsBytes)
{
    VbeControllerInfo controller;
    VesaBios::GetControllerInfo(controller);
    VbeModeInfo info;
    ASSERT_EQ(VesaBios::GetModeInfo(0x101, info), 1);
    ASSERT_EQ(VesaBios::SetMode(0x101), 1);
    std::uint8_t* window = VesaBios::GetWindowAddress(info);
    ASSERT_NE(window, nullptr);
    // Exactly one mapping, 64 KB at A0000h, is expected for the window.
    const auto& mappings = platform::LinearMemory::Instance().Mappings();
    ASSERT_EQ(mappings.size(), 1u);
    EXPECT_EQ(mappings[0].physical, 0xA0000u);
    EXPECT_EQ(mappings[0].size, 65536u);
    // The window's last byte, 65535, must reach video memory, so the mapping covers the whole
    // window.
    window[65535] = 0x99;
    EXPECT_EQ(Card().Memory()[65535], 0x99);
    EXPECT_EQ(VesaBios::GetWindowAddress(info), window) << "mapped once";
}

TEST_F(VesaBiosTest, AFailedMappingIsTriedAgain)
{
    VbeControllerInfo controller;
    VesaBios::GetControllerInfo(controller);
    VbeModeInfo info;
    ASSERT_EQ(VesaBios::GetModeInfo(0x111, info), 1);
    platform::DpmiHost::Instance().Refuse(platform::dpmi::MapPhysicalAddress);
    // While mapping is refused both calls fail, and the failure is not kept: they succeed once the
    // refusal is lifted.
    EXPECT_EQ(VesaBios::GetLinearFrameBuffer(info), nullptr);
    EXPECT_EQ(VesaBios::GetWindowAddress(info), nullptr);
    platform::DpmiHost::Instance().Refuse(platform::dpmi::MapPhysicalAddress, false);
    EXPECT_NE(VesaBios::GetLinearFrameBuffer(info), nullptr);
    EXPECT_NE(VesaBios::GetWindowAddress(info), nullptr);
}

TEST_F(VesaBiosTest, NoDosMemoryForTheTransferBufferEndsTheProgram)
{
    platform::DpmiHost::Instance().Refuse(platform::dpmi::AllocateDosMemory);
    // A refused DOS allocation ends the program with code 1.
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([] { AllocTransferBuffer(); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 1);
}

TEST_F(VesaBiosTest, TheTransferBufferIsFreedByTheExitCallbacks)
{
    AllocTransferBuffer();
    const int blocks = platform::ConventionalMemory::Instance().BlockCount();
    // Allocating the buffer registers one exit callback, and running it frees the DOS block and
    // clears the selector.
    EXPECT_EQ(ExitCallbackCount(), 1);
    RunExitCallbacks();
    EXPECT_EQ(platform::ConventionalMemory::Instance().BlockCount(), blocks - 1);
    EXPECT_EQ(TransferBufferSelector(), 0);
}

TEST_F(VesaBiosTest, ScreenAndBiosDataSelectors)
{
    const std::uint16_t bios = VesaBios::BiosDataSelector();
    // Offset 49h of the BIOS data area holds the current video mode, 3 here.
    EXPECT_EQ(FarPeekByte(bios, 0x49), 3);
    EXPECT_EQ(VesaBios::BiosDataSelector(), bios) << "made once";
    struct Case {
        int mode;
        std::uint32_t base;
    };
    // Modes 3, 7 and 13h put screen memory at B8000h, B0000h and A0000h; mode 3 is set twice to
    // return to its address.
    for (const Case c : {Case{3, 0xB8000}, Case{7, 0xB0000}, Case{0x13, 0xA0000}, Case{3, 0xB8000}}) {
        RealModeRegisters regs;
        regs.ax = static_cast<std::uint16_t>(c.mode);
        DpmiRealModeInterrupt(0x10, regs);
        const std::uint16_t screen = VesaBios::ScreenMemorySelector();
        EXPECT_EQ(DpmiGetSegmentBase(screen), c.base) << c.mode;
    }
    // A further call for the same address must not allocate another descriptor.
    const int descriptors = platform::DpmiHost::Instance().DescriptorCount();
    VesaBios::ScreenMemorySelector();
    EXPECT_EQ(platform::DpmiHost::Instance().DescriptorCount(), descriptors) << "one selector per address";
}

TEST_F(VesaBiosTest, RealModeVectorsAndAFarRoutineThroughTheStub)
{
    // Vector 6Ah is saved before the stub call so the test can check it is put back.
    const std::uint32_t original = DosGetVector(0x6A);
    // An unrelated vector round-trips through set and get.
    DosSetVector(0x61, 0x12345678u);
    EXPECT_EQ(DosGetVector(0x61), 0x12345678u);

    // The card's real-mode window function, called through the stub.
    VbeControllerInfo controller;
    VesaBios::GetControllerInfo(controller);
    VbeModeInfo info;
    ASSERT_EQ(VesaBios::GetModeInfo(0x101, info), 1);
    ASSERT_EQ(VesaBios::SetMode(0x101), 1);
    RealModeRegisters regs;
    RealModeSegments segments;
    regs.bx = 0x0000; // set window A
    regs.dx = 3;
    // The far window function has its segment in the high 16 bits and its offset in the low ones.
    RealModeInterruptViaStub(static_cast<std::uint16_t>(info.WindowFunction() >> 16),
                             static_cast<std::uint16_t>(info.WindowFunction()), regs, segments);
    // Window A is moved to position 3, and the get call below reads the same value back in DX.
    EXPECT_EQ(Card().WindowPosition(0), 3u);
    EXPECT_EQ(DosGetVector(0x6A), original) << "the previous vector is back";
    regs = RealModeRegisters{};
    regs.bx = 0x0100; // get
    RealModeInterruptViaStub(static_cast<std::uint16_t>(info.WindowFunction() >> 16),
                             static_cast<std::uint16_t>(info.WindowFunction()), regs, segments);
    EXPECT_EQ(regs.dx, 3);
}

TEST_F(VesaBiosTest, TheBankSwitchStubSetsTheBankInGranularityUnits)
{
    struct Case {
        const char* card;
        int granularity;
        int bank;
        std::uint32_t position;
    };
    // Bank 20 of 4 KB granularity is position 320: the whole number is
    // shifted, not only its low byte (which would give 64).
    const Case cases[] = {{"vbe2", 64, 5, 5}, {"banked4", 4, 3, 48}, {"banked4", 4, 20, 320}, {"quirks", 64, 2, 2}};
    for (const Case& c : cases) {
        UseCard(Named(c.card));
        VesaBios::Reset();
        VbeControllerInfo controller;
        ASSERT_NE(VesaBios::GetControllerInfo(controller), 0);
        if (std::string(c.card) == "quirks") {
            // The VORTEX rule makes it a VBE 1.2 card: no interface.
            int length = -1;
            // The quirks card reports 0102h, so there is no stub and the length is set to 0.
            EXPECT_EQ(VesaBios::CopyPmBankSwitch(64, length), nullptr);
            EXPECT_EQ(length, 0);
            continue;
        }
        int length = 0;
        const std::uint8_t* stub = VesaBios::CopyPmBankSwitch(c.granularity, length);
        ASSERT_NE(stub, nullptr) << c.card;
        // The stub is 15 bytes, with the granularity shift in byte 7: 4 for 4 KB and 0 for 64 KB.
        EXPECT_EQ(length, 10 + 3 + 2) << c.card;
        EXPECT_EQ(stub[7], c.granularity == 4 ? 4 : 0) << "the shift in the eighth byte";
        std::vector<std::uint8_t> code(stub, stub + length);
        // C3h is a near return, so CallCode comes back after the stub runs.
        code.push_back(0xC3);
        ASSERT_EQ(VesaBios::SetMode(0x101), 1);
        platform::DpmiRegisters regs;
        // The bank goes in EAX, and EBX and EDX hold marker values that must survive the call.
        regs.eax = static_cast<std::uint32_t>(c.bank);
        regs.ebx = 0xBBBB;
        regs.edx = 0xDDDD;
        platform::Processor::Instance().CallCode(code.data(), regs);
        EXPECT_EQ(Card().WindowPosition(0), c.position) << c.card;
        EXPECT_EQ(regs.ebx, 0xBBBBu) << "restored";
        EXPECT_EQ(regs.edx, 0xDDDDu) << "restored";
    }
}

TEST_F(VesaBiosTest, ProtectedModeInterfaceWithALengthSignatureAndAMemoryArea)
{
    CardProfile p = Named("quirks");
    // Keeping version 0200h stops the VORTEX rule, so the interface is read.
    p.version = 0x0200; // not lowered: the interface is asked for
    p.oem = "Length-signature card";
    UseCard(p);
    VbeControllerInfo controller;
    ASSERT_EQ(VesaBios::GetControllerInfo(controller), 0x0200);
    ASSERT_EQ(VesaBios::GetProtectedModeInterface(), 1);
    const std::uint16_t selector = VesaBios::ProtectedModeSelector();
    ASSERT_NE(selector, 0);
    // The memory-area selector has base 4 MB above the card's linear frame buffer and a 4 KB
    // limit.
    EXPECT_EQ(DpmiGetSegmentBase(selector), p.lfbPhysical + 0x00400000u);
    EXPECT_EQ(platform::DpmiHost::Instance().Find(selector)->limit, 0x0FFFu);
    int length = 0;
    const std::uint8_t* stub = VesaBios::CopyPmBankSwitch(64, length);
    ASSERT_NE(stub, nullptr);
    // The interface's given length less one gives 16 bytes, so the NOP at byte 13 stays in the
    // stub.
    EXPECT_EQ(length, 10 + 4 + 2) << "the given length less one: the code's NOP is kept";
    EXPECT_EQ(stub[13], 0x90);

    // The display-start and palette entries.
    ASSERT_EQ(VesaBios::SetMode(0x101), 1);
    platform::DpmiRegisters regs;
    regs.ebx = 0x00;
    regs.ecx = 160; // double words: byte 640, line 1
    regs.edx = 0;
    platform::Processor::Instance().CallCode(VesaBios::ProtectedSetDisplayStart(), regs);
    EXPECT_EQ(Card().DisplayStart(), 640u);
    // One entry in blue, green, red order starting at DAC entry 9, given by ECX as the count and
    // EDX as the start, reads back as red 3, green 2, blue 1.
    std::uint8_t entry[4] = {1, 2, 3, 0};
    regs = platform::DpmiRegisters{};
    regs.ecx = 1;
    regs.edx = 9;
    regs.hostPointer = entry;
    platform::Processor::Instance().CallCode(VesaBios::ProtectedSetPalette(), regs);
    EXPECT_EQ(Card().DacEntry(9), (std::array<std::uint8_t, 3>{3, 2, 1}));
}

TEST_F(VesaBiosTest, WithoutAVesaBiosNothingAnswers)
{
    // On a card with no VESA BIOS the getters return -1 and the others return 0.
    UseCard(Named("novesa"));
    VbeControllerInfo info;
    EXPECT_EQ(VesaBios::GetControllerInfo(info), 0);
    EXPECT_EQ(VesaBios::GetMode(), -1);
    EXPECT_EQ(VesaBios::GetWindow(0), -1);
    EXPECT_EQ(VesaBios::GetDacWidth(), -1);
    EXPECT_EQ(VesaBios::GetProtectedModeInterface(), 0);
}

} // namespace
