/*
 * Tests the routines that move pixels between memory and the test card's video memory, and those
 * that program the card's ports. It covers copies through a banked window, unchained planar
 * writes, the unchained timing, DAC loading, the start address and retrace waits, and saving and
 * restoring the bank and planes. Each test opens a screen through the fixture's Open, which names
 * a test card, makes a screen map of the size and opens it with the flags. The assertions read
 * what the card and the machine logged: window switches, port writes and the memory or planes
 * themselves. The last test runs random rectangles on every display kind and compares the result
 * with a plain reference picture.
 */
#include "setup/support/VideoRoutines.h"

#include "setup/support/BaseMemory.h"
#include "setup/support/PixelMap.h"
#include "setup/support/Screen.h"
#include "tests/setup/support/ScreenTestSupport.h"

#include "platform/dpmi/ConventionalMemory.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

using platform::PortAccess;
using platform::VideoCard;
using setuptest::Card;
using setuptest::UseCard;

namespace {

class VideoRoutinesTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        // A fatal failure here stops the test body, so no test runs without an initialised display
        // layer.
        ASSERT_EQ(DSA_Init(), 1);
    }

    void TearDown() override
    {
        // Open deletes the previous screen before making the next one, so a test may open several
        // screens; only the last is left for this call.
        OPM_Del(&screen_);
        SetupTest::TearDown();
    }

    // Opens a screen of the size with the flags on the card.
    void Open(const std::string& card, int width, int height, std::uint32_t flags)
    {
        UseCard(card);
        OPM_Del(&screen_);
        ASSERT_EQ(OPM_New(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1, &screen_, nullptr), 1);
        // The card and size are streamed into the message, so a failure names the configuration
        // that was being opened.
        ASSERT_EQ(DSA_OpenScreen(&screen_, flags), 1) << card << " " << width << "x" << height;
    }

    // Filters the machine's port log down to the writes on one port, keeps their logged order and
    // cuts each value to a byte.
    std::vector<std::uint8_t> Writes(std::uint16_t port)
    {
        std::vector<std::uint8_t> values;
        for (const PortAccess& a : platform::Machine::Instance().Ports().Log())
            if (a.write && a.port == port)
                values.push_back(static_cast<std::uint8_t>(a.value));
        return values;
    }

    OPM screen_;
};

// Builds deterministic test bytes. Because 31 is odd, i * 31 runs through every byte value. The i
// / 251 term makes the sequence drift, so pieces a bank apart differ. For example, seed 1 gives 7
// at i = 0, 38 at i = 1 and (7781 + 7 + 1) & 0xFF = 109 at i = 251.
std::vector<std::uint8_t> Pattern(std::size_t size, int seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 31 + static_cast<std::size_t>(seed) * 7 + i / 251) & 0xFF);
    return bytes;
}

TEST_F(VideoRoutinesTest, AWholePictureThroughA64KbWindow)
{
    Open("banked64", 640, 480, 0);
    // With a 64 KB window and a bank step of 1, bank n shows the bytes from n * 65536.
    EXPECT_EQ(DSA_Display.windowSize, 65536u);
    EXPECT_EQ(DSA_Display.bankStep, 1u);
    const auto picture = Pattern(640 * 480, 1);
    Card().StartLog();
    DSA_CopyBanked(picture.data(), DSA_VIDEO_WINDOW);
    // 307200 bytes need five banks: four cover 262144 bytes and the fifth holds the rest.
    const std::vector<VideoCard::WindowSet> banks = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
    EXPECT_EQ(Card().WindowLog(), banks);
    const std::uint8_t* memory = Card().Memory();
    EXPECT_EQ(std::vector<std::uint8_t>(memory, memory + picture.size()), picture);
    EXPECT_EQ(307200 - 4 * 65536, 45056) << "the last piece in bank 4";
    // Bank 4 spans up to 5 * 65536 = 327680, so the 20480 bytes after the picture must stay
    // untouched.
    EXPECT_EQ(std::vector<std::uint8_t>(memory + 307200, memory + 5 * 65536), std::vector<std::uint8_t>(20480, 0));

    // Again: bank 4 is current, so bank 0 is set first.
    Card().StartLog();
    DSA_CopyBanked(picture.data(), DSA_VIDEO_WINDOW);
    EXPECT_EQ(Card().WindowLog(), banks);
}

TEST_F(VideoRoutinesTest, BankedRectanglesSplitAtTheWindowEnd)
{
    struct Case {
        const char* card;
        int x, y, width;
        std::vector<VideoCard::WindowSet> banks;
    };
    // On banked4 a bank unit is 4 KB, so 64 KB is bank 16 and 128 KB is bank 32. In the last case
    // the row starts at 204 * 640 + 500 = 131060, which is 12 bytes before 131072, so the 40-byte
    // line crosses from bank 16 into bank 32.
    const Case cases[] = {
        // 102 x 640 + 200 = 65480: the window ends 56 bytes into the line.
        {"banked64", 200, 102, 100, {{0, 0}, {0, 1}}},
        // 65280: the line fits, the window ends in the gap after it.
        {"banked64", 0, 102, 100, {{0, 0}, {0, 1}}},
        // The same on 4 KB granularity, window B set with A.
        {"banked4", 200, 102, 100, {{0, 0}, {1, 0}, {0, 16}, {1, 16}}},
        {"banked4", 500, 204, 40, {{0, 16}, {1, 16}, {0, 32}, {1, 32}}},
    };
    for (const Case& c : cases) {
        Open(c.card, 640, 480, 0);
        // Seeding with x gives each case different bytes, so data left over from an earlier case
        // cannot pass.
        const auto image = Pattern(static_cast<std::size_t>(c.width) * 3, c.x);
        Card().StartLog();
        DSA_PutRectBanked(image.data(), DSA_VIDEO_WINDOW, c.width, c.x, c.y, c.width, 3);
        EXPECT_EQ(Card().WindowLog(), c.banks) << c.card << " " << c.x << "," << c.y;
        const std::uint8_t* memory = Card().Memory();
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(std::vector<std::uint8_t>(memory + (c.y + row) * 640 + c.x, memory + (c.y + row) * 640 + c.x + c.width),
                      std::vector<std::uint8_t>(image.begin() + row * c.width, image.begin() + (row + 1) * c.width))
                << c.card << " row " << row;
        // The buffer is zeroed first, so any byte the read skips shows up as a difference.
        std::vector<std::uint8_t> back(image.size(), 0);
        DSA_GetRectBanked(back.data(), DSA_VIDEO_WINDOW, c.width, c.x, c.y, c.width, 3);
        EXPECT_EQ(back, image) << c.card;
    }
}

TEST_F(VideoRoutinesTest, APlanarRectangleInsideOneGroup)
{
    Open("vbe2", 320, 200, DSA_FLAG_UNCHAINED_ONLY);
    platform::Machine::Instance().Ports().StartLog({0x3C4, 0x3C5});
    const std::uint8_t image[2] = {11, 12};
    // Pixels 5 and 6 land in planes 1 and 2, both at plane offset 5 / 4 = 1. The map mask for
    // plane p is 1 << p, which gives 0x02 and 0x04 on data port 0x3C5.
    DSA_PutRectPlanar(image, DSA_VIDEO_WINDOW, 2, 5, 0, 2, 1);
    EXPECT_EQ(Writes(0x3C5), (std::vector<std::uint8_t>{0x02, 0x04})) << "planes 1 and 2";
    EXPECT_EQ(Card().Plane(1)[1], 11);
    EXPECT_EQ(Card().Plane(2)[1], 12);
    EXPECT_EQ(Card().Plane(0)[1], 0);
    EXPECT_EQ(Card().Plane(3)[1], 0);
    EXPECT_EQ(DSA_Video.mapMask, 0x04) << "the last plane selected is recorded";
    EXPECT_EQ(DSA_Video.writeInProgress, 0);

    // In the interrupt context nothing is recorded.
    DSA_Video.interruptContext = 1;
    // Pixel (0, 1) goes to plane 0 at offset 80, the start of row 1 in an 80-byte plane line. It
    // writes mask 0x01, yet mapMask stays at 0x04.
    DSA_PutRectPlanar(image, DSA_VIDEO_WINDOW, 2, 0, 1, 1, 1);
    EXPECT_EQ(DSA_Video.mapMask, 0x04);
    EXPECT_EQ(Card().Plane(0)[80], 11);
}

TEST_F(VideoRoutinesTest, PlanarMasksAtTheGroupEdges)
{
    struct Case {
        int x, width;
        std::vector<std::uint8_t> masks;
    };
    // There is one mask write for each plane touched, in plane order, not one per pixel. Pixels 3
    // to 8 fall in planes 3, 0, 1, 2, 3 and 0, yet the masks are 0x01, 0x02, 0x04 and 0x08, each
    // written once.
    const Case cases[] = {
        {4, 2, {0x01, 0x02}},             // one group from its start
        {7, 1, {0x08}},                   // the last pixel of a group
        {5, 3, {0x02, 0x04, 0x08}},       // to the end of a group
        {3, 6, {0x01, 0x02, 0x04, 0x08}}, // across groups
        {0, 1, {0x01}},
    };
    Open("vbe2", 320, 200, DSA_FLAG_UNCHAINED_ONLY);
    for (const Case& c : cases) {
        platform::Machine::Instance().Ports().StartLog({0x3C5});
        // The log is cleared for each case so that Writes sees only that case's masks.
        platform::Machine::Instance().Ports().ClearLog();
        std::vector<std::uint8_t> image(static_cast<std::size_t>(c.width));
        for (int i = 0; i < c.width; ++i)
            image[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(100 + c.x + i);
        DSA_PutRectPlanar(image.data(), DSA_VIDEO_WINDOW, c.width, c.x, 3, c.width, 1);
        EXPECT_EQ(Writes(0x3C5), c.masks) << c.x << "+" << c.width;
        for (int i = 0; i < c.width; ++i) {
            const int x = c.x + i;
            // Pixel x sits in plane x & 3 at row offset 3 * 80 plus x / 4; for example, x = 5 is
            // plane 1, byte 241.
            EXPECT_EQ(Card().Plane(x & 3)[3 * 80 + x / 4], 100 + x) << x;
        }
    }
}

TEST_F(VideoRoutinesTest, SetUnchainedRefusesOtherSizes)
{
    Open("vbe2", 320, 200, 0);
    const std::uint64_t before = platform::Machine::Instance().Ports().AccessCount();
    // An unsupported size returns 0 before any port access, so the access count stays the same and
    // the card stays chained; a supported size returns 0xFFFF.
    EXPECT_EQ(DSA_SetUnchained(640, 480), 0);
    EXPECT_EQ(platform::Machine::Instance().Ports().AccessCount(), before);
    EXPECT_FALSE(Card().Unchained());
    EXPECT_EQ(DSA_SetUnchained(320, 200), 0xFFFF);
    EXPECT_TRUE(Card().Unchained());
}

TEST_F(VideoRoutinesTest, The360x240Timing)
{
    Open("vbe2", 320, 200, 0);
    platform::Machine::Instance().Ports().StartLog({0x3C2, 0x3D5});
    ASSERT_EQ(DSA_SetUnchained(360, 240), 0xFFFF);
    EXPECT_EQ(Card().Vga().Misc(), 0xE7);
    EXPECT_EQ(Card().Vga().Sequencer(4), 0x06);
    const std::uint8_t expected[24] = {0x6B, 0x59, 0x5A, 0x8E, 0x5E, 0x8A, 0x0D, 0x3E, 0x00, 0xC0, 0, 0,
                                       0,    0,    0,    0,    0xEA, 0xAC, 0xDF, 0x2D, 0x00, 0xE7, 0x06, 0xE3};
    // Only these CRTC indices are compared. Register 0x11 is checked below only for its protect
    // bit.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 16, 18, 19, 20, 21, 22, 23})
        EXPECT_EQ(Card().Vga().Crtc(i), expected[i]) << "CRTC " << i;
    EXPECT_EQ(Card().Vga().Crtc(0x11) & 0x80, 0x80) << "registers 0-7 protected again";
    EXPECT_EQ(Card().Vga().PictureWidth(), 360);
    EXPECT_EQ(Card().Vga().PictureHeight(), 240);
    // 90 bytes per plane line is 360 pixels divided over four planes.
    EXPECT_EQ(Card().Vga().PlaneLineBytes(), 90);
}

TEST_F(VideoRoutinesTest, LoadDacShiftsToSixBits)
{
    Open("vbe2", 320, 200, 0);
    platform::Machine::Instance().Ports().StartLog({0x3C8, 0x3C9});
    // Entries are four bytes wide, and only the first three are sent, each shifted right by 2. So
    // 255, 128 and 3 become 63, 32 and 0; 77 is skipped; and 4, 8 and 252 become 1, 2 and 63.
    const std::uint8_t entries[8] = {255, 128, 3, 77, 4, 8, 252, 0};
    DSA_LoadDAC(entries, 2);
    // The start index 0 is written once, and the data port then takes all six colour bytes.
    EXPECT_EQ(Writes(0x3C8), (std::vector<std::uint8_t>{0}));
    EXPECT_EQ(Writes(0x3C9), (std::vector<std::uint8_t>{63, 32, 0, 1, 2, 63}));
    EXPECT_EQ(Card().DacEntry(0), (std::array<std::uint8_t, 3>{63, 32, 0}));
    EXPECT_TRUE(platform::Machine::Instance().InterruptsEnabled());
    // SetColor0 writes its values unshifted to entry 0.
    DSA_SetColor0(1, 2, 3);
    EXPECT_EQ(Card().DacEntry(0), (std::array<std::uint8_t, 3>{1, 2, 3}));
}

TEST_F(VideoRoutinesTest, StartAddressAndRetraceWaits)
{
    Open("vbe2", 320, 200, DSA_FLAG_UNCHAINED_ONLY);
    // The address 0xA3E90 reaches the card as 0x3E90.
    DSA_SetStartAddress(0xA3E90);
    EXPECT_EQ(Card().Vga().StartAddress(), 0x3E90);
    DSA_WaitRetraceStart();
    // Bit 3 of the input status port 0x3DA is set during vertical retrace.
    EXPECT_NE(platform::Machine::Instance().In8(0x3DA) & 0x08, 0) << "in the retrace";
    DSA_WaitRetraceEnd();
    EXPECT_EQ(platform::Machine::Instance().In8(0x3DA) & 0x08, 0) << "past it";
}

TEST_F(VideoRoutinesTest, SaveAndRestoreBankAndPlanes)
{
    Open("banked64", 640, 480, 0);
    DSA_SwitchBank(3);
    DSA_SaveBank();
    DSA_SwitchBank(1);
    Card().StartLog();
    // The saved bank 3 is set again because bank 1 is current.
    DSA_RestoreBank();
    EXPECT_EQ(Card().WindowLog(), (std::vector<VideoCard::WindowSet>{{0, 3}}));
    DSA_RestoreBank();
    EXPECT_EQ(Card().WindowLog().size(), 1u) << "no switch when the bank is current";

    Open("vbe2", 320, 200, DSA_FLAG_UNCHAINED_ONLY);
    DSA_Video.mapMask = 0x04;
    DSA_Video.readMap = 1;
    DSA_SavePlanes();
    platform::Machine::Instance().Ports().StartLog({0x3C5, 0x3CF});
    // With no write or read marked in progress, RestorePlanes touches no port.
    DSA_RestorePlanes();
    EXPECT_TRUE(platform::Machine::Instance().Ports().Log().empty()) << "nothing in progress";
    DSA_Video.writeInProgress = 0xFF;
    DSA_RestorePlanes();
    // When a write is in progress, the saved map mask goes back to 0x3C5.
    EXPECT_EQ(Writes(0x3C5), (std::vector<std::uint8_t>{0x04}));
    DSA_Video.writeInProgress = 0;
    DSA_Video.readInProgress = 0xFF;
    DSA_RestorePlanes();
    // When a read is in progress, the saved read map goes back to 0x3CF.
    EXPECT_EQ(Writes(0x3CF), (std::vector<std::uint8_t>{0x01}));
}

TEST_F(VideoRoutinesTest, ComposeKeepsTheBackground)
{
    const std::uint8_t pointer[4] = {1, 0xEB, 2, 0xEB};
    std::uint8_t work[4] = {10, 11, 12, 13};
    std::uint8_t save[4] = {};
    // 0xEB marks transparent pointer pixels, which leave the background byte in work. The save
    // buffer receives the whole background as it was before composing.
    DSA_ComposeMousePtr(4, 0xEB, pointer, work, save);
    EXPECT_EQ(std::vector<std::uint8_t>(work, work + 4), (std::vector<std::uint8_t>{1, 11, 2, 13}));
    EXPECT_EQ(std::vector<std::uint8_t>(save, save + 4), (std::vector<std::uint8_t>{10, 11, 12, 13}));
}

// Random rectangles, crossing bank ends and plane groups and partly off the
// screen, through the put and get routines of every kind: the screen shows
// what a plain reference picture holds, and reading gives it back.
TEST_F(VideoRoutinesTest, EveryKindShowsWhatAPlainPictureHolds)
{
    struct Config {
        const char* card;
        int width, height;
        std::uint32_t flags;
        std::uint16_t kind;
    };
    const Config configs[] = {
        {"vbe2", 320, 200, 0, DSA_KIND_LINEAR},
        {"vbe2", 320, 200, DSA_FLAG_UNCHAINED_ONLY, DSA_KIND_UNCHAINED},
        {"vbe2", 360, 240, DSA_FLAG_UNCHAINED_ONLY, DSA_KIND_UNCHAINED},
        {"vbe2", 640, 480, 0, DSA_KIND_VBE},
        {"banked64", 320, 200, DSA_FLAG_VESA_ONLY, DSA_KIND_VBE},
        {"banked64", 640, 480, 0, DSA_KIND_VBE},
        {"banked4", 640, 480, 0, DSA_KIND_VBE},
        {"banked4", 360, 240, 0, DSA_KIND_VBE},
    };
    std::mt19937 random(12345);
    // The range is inclusive at both ends, and every draw comes from one seeded generator, so each
    // run sees the same rectangles.
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (const Config& c : configs) {
        SCOPED_TRACE(std::string(c.card) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        Open(c.card, c.width, c.height, c.flags);
        ASSERT_EQ(DSA_Display.kind, c.kind);
        setuptest::DistinctDac();
        // The reference starts at all zeros and is updated only for on-screen pixels of each
        // write.
        std::vector<int> reference(static_cast<std::size_t>(c.width) * c.height, 0);
        for (int round = 0; round < 30; ++round) {
            const int w = pick(1, c.width / 2 + 40);
            const int h = pick(1, c.height / 2 + 20);
            // A rectangle may hang up to half its size off either edge; for example, with width
            // 320 and w = 100, x runs from -50 to 270.
            const int x = pick(-w / 2, c.width - w / 2);
            const int y = pick(-h / 2, c.height - h / 2);
            OPM map;
            ASSERT_EQ(OPM_New(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 1, &map, nullptr), 1);
            // Two rounds in three write a random map, and every third round reads one back.
            if (round % 3 != 2) {
                for (std::uint32_t i = 0; i < map.size; ++i)
                    map.data[i] = static_cast<std::uint8_t>(pick(0, 255));
                DSA_CopyOPMToScreen(&map, x, y, 1);
                for (int row = 0; row < h; ++row)
                    for (int col = 0; col < w; ++col)
                        if (x + col >= 0 && x + col < c.width && y + row >= 0 && y + row < c.height)
                            reference[static_cast<std::size_t>((y + row) * c.width + x + col)] =
                                map.data[row * w + col];
            } else {
                // 0xEE fills the map, so off-screen pixels must come back with it unchanged.
                std::memset(map.data, 0xEE, map.size);
                DSA_CopyScreenToOPM(&map, x, y);
                for (int row = 0; row < h; ++row)
                    for (int col = 0; col < w; ++col) {
                        const bool inside = x + col >= 0 && x + col < c.width && y + row >= 0 && y + row < c.height;
                        const int expected =
                            inside ? reference[static_cast<std::size_t>((y + row) * c.width + x + col)] : 0xEE;
                        ASSERT_EQ(map.data[row * w + col], expected) << "round " << round << " at " << col << "," << row;
                    }
            }
            OPM_Del(&map);
        }
        // After all rounds the whole screen, taken back as colour indices, must equal the
        // reference.
        const setuptest::Shown shown = setuptest::ShownIndices();
        ASSERT_EQ(shown.width, c.width);
        ASSERT_EQ(shown.height, c.height);
        EXPECT_EQ(shown.pixels, reference);
    }
}

} // namespace
