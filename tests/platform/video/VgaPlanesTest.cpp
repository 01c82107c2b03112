// The VGA registers of the display card and its unchained four-plane layout.
#include "platform/video/VideoCard.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/machine/Cpu.h"
#include "platform/machine/Machine.h"
#include "tests/support/MachineTest.h"

#include <vector>

using platform::VideoCard;

namespace {

class VgaPlanesTest : public testsupport::MachineTest {
protected:
    static VideoCard& Card() { return platform::Machine::Instance().Card(); }
    // The 64 KB of conventional memory at A0000h, where program stores go to the card's planes or
    // memory.
    static std::uint8_t* Window() { return platform::ConventionalMemory::Instance().HostPointer(0xA0000, 0x10000); }

    // The index goes to indexPort and the value to the port one above it; the data port acts on
    // whichever index was written last, so the order matters.
    static void Set(std::uint16_t indexPort, std::uint8_t index, std::uint8_t value)
    {
        platform::PortOut8(indexPort, index);
        platform::PortOut8(static_cast<std::uint16_t>(indexPort + 1), value);
    }

    // Mode 13h with chain 4 off.
    static void Unchain()
    {
        platform::DpmiRegisters regs;
        regs.SetAX(0x0013);
        // The BIOS set comes first because it loads mode 13h with chain 4 on; writing memory mode
        // 06h afterwards turns chain 4 off without the set undoing it.
        platform::SoftwareInterrupt(0x10, regs);
        Set(0x3C4, 4, 0x06);
    }
};

TEST_F(VgaPlanesTest, TheWindowFollowsThePlaneRegisterWrittenLast)
{
    Unchain();
    ASSERT_TRUE(Card().Unchained());
    for (int p = 0; p < 4; ++p) {
        // One plane in the map mask at a time, so offset 10 of plane p holds 40h + p and any read
        // of it names its plane.
        Set(0x3C4, 2, static_cast<std::uint8_t>(1 << p));
        Window()[10] = static_cast<std::uint8_t>(0x40 + p);
    }
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(Card().Plane(p)[10], 0x40 + p) << p;
    // Graphics controller index 4 selects the plane reads come from; plane 2 holds 42h.
    Set(0x3CE, 4, 2);
    EXPECT_EQ(Window()[10], 0x42) << "the read map's plane";
    // Different planes selected: the register written last decides.
    Set(0x3C4, 2, 0x01);
    EXPECT_EQ(Window()[10], 0x40) << "the map mask was written last";
    Set(0x3CE, 4, 3);
    EXPECT_EQ(Window()[10], 0x43);
    // No plane in the mask: writes go to no plane.
    Set(0x3C4, 2, 0x00);
    // With an empty mask the store reaches no plane and all four keep 40h + p.
    Window()[10] = 0x77;
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(Card().Plane(p)[10], 0x40 + p);
}

TEST_F(VgaPlanesTest, AMaskOfSeveralPlanesWritesToAll)
{
    Unchain();
    Set(0x3C4, 2, 0x02);
    Window()[5] = 9;
    // Plane 1 is left out of 0Dh, so it keeps the 9 from the first store at offset 5.
    Set(0x3C4, 2, 0x0D); // planes 0, 2, 3
    Window()[5] = 3;
    Window()[6] = 4;
    (void)platform::PortIn8(0x3DA); // the next access of a card port carries the writes
    const int expected5[4] = {3, 9, 3, 3};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(Card().Plane(p)[5], expected5[p]) << p;
        // Offset 6 was only written while plane 1 was left out, so plane 1 holds 0 there after the
        // clearing mode set.
        EXPECT_EQ(Card().Plane(p)[6], p == 1 ? 0 : 4) << p;
    }
}

TEST_F(VgaPlanesTest, TheUnchainedScanout)
{
    Unchain();
    // Underline location 0 and mode control E3h select byte addressing, so each line is 80 bytes
    // of each plane, as the comment below counts.
    Set(0x3D4, 0x14, 0x00);
    Set(0x3D4, 0x17, 0xE3);
    // Pixel x of line y: plane x mod 4, byte start + y x 80 + x / 4.
    for (int p = 0; p < 4; ++p) {
        Set(0x3C4, 2, static_cast<std::uint8_t>(1 << p));
        Window()[0] = static_cast<std::uint8_t>(1 + p);     // line 0, x = p
        Window()[80 + 2] = static_cast<std::uint8_t>(5 + p); // line 1, x = 8 + p
        Window()[1000] = static_cast<std::uint8_t>(9 + p);
    }
    platform::ScanoutImage image = Card().Scanout();
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    for (int p = 0; p < 4; ++p) {
        const auto colour = [](int index) {
            const auto e = Card().DacEntry(index);
            // Widens a 6-bit DAC value to 8 bits with rounding: 63 gives (63 x 255 + 31) / 63 =
            // 255, and 32 gives 130.
            const auto widen = [](std::uint32_t v) { return (v * 255 + 31) / 63; };
            return widen(e[0]) << 16 | widen(e[1]) << 8 | widen(e[2]);
        };
        EXPECT_EQ(image.Pixel(p, 0), colour(1 + p));
        EXPECT_EQ(image.Pixel(8 + p, 1), colour(5 + p));
    }
    // The start address moves the picture: byte 1000 becomes line 0.
    Set(0x3D4, 0x0C, 1000 >> 8);
    Set(0x3D4, 0x0D, 1000 & 0xFF);
    image = Card().Scanout();
    // With start 1000, pixel (3, 0) is plane 3's byte 1000 (colour 12) and pixel (2, 0) plane 2's
    // (colour 11).
    const platform::ScanoutImage before = image;
    EXPECT_NE(image.Pixel(3, 0), image.Pixel(2, 0)) << "plane 3's byte 1000 against plane 2's";
    Set(0x3C4, 2, 0x08);
    Window()[1000] = 0; // plane 3's byte 1000 back to colour 0: pixel (3, 0) follows it
    image = Card().Scanout();
    // Pixel (100, 100) was never written, so it shows colour 0, the colour pixel (3, 0) takes once
    // its byte is cleared.
    EXPECT_EQ(image.Pixel(3, 0), before.Pixel(100, 100));
    EXPECT_NE(before.Pixel(3, 0), before.Pixel(100, 100));
}

TEST_F(VgaPlanesTest, TheProtectBitGuardsTheFirstEightRegisters)
{
    Unchain();
    // Bit 7 of CRTC 11h drops writes to registers 0 to 7, except bit 4 of the overflow register
    // 07h.
    EXPECT_NE(Card().Vga().Crtc(0x11) & 0x80, 0) << "mode 13h sets it";
    Set(0x3D4, 0x01, 0x59);
    EXPECT_EQ(Card().Vga().Crtc(0x01), 0x4F);
    Set(0x3D4, 0x07, 0x10);
    // Bits other than 4 keep mode 13h's values, and bit 4 was already set, so 07h stays 1Fh.
    EXPECT_EQ(Card().Vga().Crtc(0x07), 0x1F) << "only bit 4 of the overflow passes";
    // 0Eh clears bit 7, so CRTC 01h then takes 59h.
    Set(0x3D4, 0x11, 0x0E);
    Set(0x3D4, 0x01, 0x59);
    EXPECT_EQ(Card().Vga().Crtc(0x01), 0x59);
    // 59h + 1 = 90 character clocks against mode 13h's 80 (4Fh + 1), widening 320 pixels to 360.
    EXPECT_EQ(Card().Vga().PictureWidth(), 360);
    platform::PortOut8(0x3D4, 0x01);
    EXPECT_EQ(platform::PortIn8(0x3D5), 0x59);
}

TEST_F(VgaPlanesTest, ModeSetsLoadTheRegisters)
{
    Unchain();
    Set(0x3D4, 0x11, 0x0E);
    // Vertical display end DFh with bit 8 from overflow bit 1 (set in 3Eh) and bit 9 from bit 6
    // (clear) gives 1DFh, so 480 lines.
    Set(0x3D4, 0x12, 0xDF);
    Set(0x3D4, 0x07, 0x3E);
    EXPECT_EQ(Card().Vga().DisplayedLines(), 480);
    EXPECT_EQ(Card().TotalLines(), 480 + 40 + 4) << "the beam follows the CRTC's lines";
    platform::DpmiRegisters regs;
    regs.SetAX(0x0013);
    // Logging starts just before the set, so the log holds that one call.
    Card().StartLog();
    platform::SoftwareInterrupt(0x10, regs);
    EXPECT_EQ(Card().BiosLog(), (std::vector<VideoCard::BiosCall>{{0x0013, 0, 0, 0}}));
    // The set undoes the unchained layout: chain 4 on and 400 displayed lines drawn as a 200-line
    // picture.
    EXPECT_FALSE(Card().Unchained());
    EXPECT_TRUE(Card().Vga().Chain4());
    EXPECT_EQ(Card().Vga().DisplayedLines(), 400);
    EXPECT_EQ(Card().Vga().PictureHeight(), 200);
    regs.SetAX(0x0003);
    platform::SoftwareInterrupt(0x10, regs);
    EXPECT_FALSE(Card().Vga().Chain4());
    EXPECT_EQ(platform::PortIn8(0x3CC), 0x67);
}

TEST_F(VgaPlanesTest, TheBankedCardsListTheLowResolutionModes)
{
    // Both banked profiles list modes 153h and 157h, and 157h is 360 x 240; the vbe2 profile has
    // no 153h.
    for (const char* name : {"banked64", "banked4"}) {
        platform::CardProfile p;
        ASSERT_TRUE(platform::cards::ByName(name, p));
        ASSERT_NE(p.Find(0x153), nullptr) << name;
        ASSERT_NE(p.Find(0x157), nullptr) << name;
        EXPECT_EQ(p.Find(0x157)->width, 360);
        EXPECT_EQ(p.Find(0x157)->height, 240);
    }
    platform::CardProfile vbe2;
    ASSERT_TRUE(platform::cards::ByName("vbe2", vbe2));
    EXPECT_EQ(vbe2.Find(0x153), nullptr);
}

} // namespace
