/*
 * Drives the DSA screen layer against a simulated video card. Each test picks a card profile,
 * opens a pixel map as the screen with a set of flags, and checks several results: the mode the
 * card ends in, the INT 10h calls logged since StartLog, the page layout in DSA_Display and the
 * pixels the card scans out. The fixture initialises DSA before every test, then closes the screen
 * and frees its map afterwards, so a test may leave a screen open. Pointer tests draw through the
 * SYSTEM pointer code after DistinctDac has given every palette index its own colour, and compare
 * the result against the picture WithArrow builds.
 */
#include "setup/support/Screen.h"

#include "setup/support/BaseMemory.h"
#include "setup/support/SystemPointer.h"
#include "tests/setup/support/ScreenTestSupport.h"

#include "platform/dpmi/ConventionalMemory.h"

#include <string>
#include <vector>

using platform::VideoCard;
using setuptest::Card;
using setuptest::UseCard;

namespace {

class ScreenTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        // DSA_Init reports success as 1; the ASSERT stops the test before any open runs on an
        // uninitialised layer.
        ASSERT_EQ(DSA_Init(), 1);
    }

    void TearDown() override
    {
        // Runs even when the test already closed the screen or never opened one; the display is
        // closed before the map it was opened on is freed.
        DSA_CloseScreen();
        OPM_Del(&screen_);
        SetupTest::TearDown();
    }

    OPM& NewScreen(int width, int height)
    {
        // Frees the previous map first so a loop can reuse screen_ for each case. OPM_New returns
        // 1 on success and, given nullptr, takes its own pixel buffer: the one base memory entry
        // counted after a close.
        OPM_Del(&screen_);
        EXPECT_EQ(OPM_New(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1, &screen_, nullptr), 1);
        return screen_;
    }

    // The AX values of the INT 10h calls since the log started.
    static std::vector<std::uint16_t> BiosCalls()
    {
        std::vector<std::uint16_t> calls;
        // Keeps only AX of each logged call, which tells which service ran but not the VBE mode
        // number passed in BX.
        for (const VideoCard::BiosCall& c : Card().BiosLog())
            calls.push_back(c.ax);
        return calls;
    }

    // The 64 KB of conventional memory at A0000h, the VGA graphics window, as the host sees it; in
    // mode 13h pixel (x, y) sits at byte y x 320 + x.
    static std::uint8_t* Window() { return platform::ConventionalMemory::Instance().HostPointer(0xA0000, 0x10000); }

    OPM screen_;
};

TEST_F(ScreenTest, TheFlagsChooseTheMode)
{
    struct Case {
        const char* card;
        int width, height;
        std::uint32_t flags;
        int opened;
        int vbeMode; // -1: BIOS mode 13h
        bool unchained;
        int pages;
    };
    // Each row gives the card, the resolution, the flags and the expected return of
    // DSA_OpenScreen. It also gives the VBE mode set, whether the VGA ends unchained, and the page
    // count. The two failing rows show that only the first table entry matching the flags is
    // tried: when the card lacks that entry's VBE mode, the open fails instead of moving on to a
    // later entry.
    const Case cases[] = {
        {"vbe2", 320, 200, 0, 1, -1, false, 1},
        {"banked64", 320, 200, DSA_FLAG_VESA_ONLY, 1, 0x153, false, 1},
        {"vbe2", 320, 200, DSA_FLAG_UNCHAINED_ONLY, 1, -1, true, 1},
        {"banked64", 320, 200, DSA_FLAG_TWO_PAGES, 1, 0x153, false, 2},
        {"vbe2", 320, 200, DSA_FLAG_TWO_PAGES | DSA_FLAG_UNCHAINED_ONLY, 1, -1, true, 2},
        {"banked4", 360, 240, 0, 1, 0x157, false, 1},
        {"vbe2", 360, 240, 0, 0, -1, false, 0}, // entry 3 (157h) comes first; this card lacks it
        {"vbe2", 360, 240, DSA_FLAG_UNCHAINED_ONLY, 1, -1, true, 1},
        {"banked64", 640, 480, 0, 1, 0x101, false, 1},
        {"vbe2", 1280, 1024, 0, 1, 0x107, false, 1},
        {"vbe2", 320, 200, DSA_FLAG_TWO_PAGES, 0, -1, false, 0}, // entry 1 (153h) before entry 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + " flags " +
                     std::to_string(c.flags));
        UseCard(c.card);
        // The log restarts for each case, so BiosCalls sees only this open's calls.
        Card().StartLog();
        EXPECT_EQ(DSA_OpenScreen(&NewScreen(c.width, c.height), c.flags), c.opened);
        if (!c.opened) {
            // A failed open records no mode and never switches the card out of text mode.
            EXPECT_EQ(DSA_Display.mode, DSA_NO_MODE);
            EXPECT_TRUE(Card().Mode().text) << "the text mode stays";
            continue;
        }
        EXPECT_EQ(Card().Mode().vbeMode, c.vbeMode);
        // For mode 13h the whole log is exactly two calls, so no VESA query was made first.
        if (c.vbeMode < 0) {
            EXPECT_EQ(Card().Mode().biosMode, 0x13);
            const std::vector<std::uint16_t> calls = {0x0F00, 0x0013};
            EXPECT_EQ(BiosCalls(), calls) << "the BIOS mode saved, then mode 13h set";
        }
        EXPECT_EQ(Card().Unchained(), c.unchained);
        EXPECT_EQ(DSA_Display.pageCount, c.pages);
        // The current page is the last one: 0 with one page, 1 with two.
        EXPECT_EQ(DSA_Display.currentPage, c.pages - 1);
        if (c.pages == 2 && c.vbeMode > 0) {
            const std::vector<std::uint16_t> calls = BiosCalls();
            ASSERT_GE(calls.size(), 3u);
            EXPECT_EQ(std::vector<std::uint16_t>(calls.end() - 3, calls.end()),
                      (std::vector<std::uint16_t>{0x4F02, 0x4F06, 0x4F07}));
            EXPECT_EQ(DSA_Display.pageFirstLine[1], 200u);
        }
        DSA_CloseScreen();
        EXPECT_TRUE(Card().Mode().text) << "closing restores the text mode";
        EXPECT_EQ(DSA_Display.mode, DSA_NO_MODE);
        // Base memory taken for VBE queries must be released, both by a close and by a failed
        // open.
        EXPECT_EQ(BASEMEM_UsedEntries(), 1) << "only the screen's pixels; the VBE blocks are freed";
    }
    // This holds across all cases, including the two refused VESA opens, which fail without
    // reporting.
    EXPECT_TRUE(TakeErrors().empty()) << "VESA failures push no error";
}

TEST_F(ScreenTest, TheRecordKeepsTheFlags)
{
    // Two pages never pick entry 0, so kind 1 finds the two-page flag clear;
    // other bits stay in the record.
    ASSERT_EQ(DSA_OpenScreen(&NewScreen(320, 200), 0x20001), 1);
    // A plain 320x200 open gets the linear kind, and the flags word lands in DSA_ScreenRecord
    // exactly as passed.
    EXPECT_EQ(DSA_Display.kind, DSA_KIND_LINEAR);
    EXPECT_EQ(DSA_ScreenRecord.flags, 0x20001u);
    // A second open overwrites the record with its own flags.
    ASSERT_EQ(DSA_OpenScreen(&NewScreen(320, 200), 0x10008), 1);
    EXPECT_EQ(DSA_ScreenRecord.flags, 0x10008u);
}

TEST_F(ScreenTest, AnUnknownResolutionIsRefused)
{
    // 400x300 matches no table entry at any flags: the open returns 0, the record stays closed and
    // one error naming the size is pushed.
    EXPECT_EQ(DSA_OpenScreen(&NewScreen(400, 300), 0), 0);
    EXPECT_EQ(DSA_ScreenRecord.open, 0u);
    EXPECT_EQ(TakeErrors(),
              (std::vector<std::string>{"KZDSA Library: ERROR!: DSA_OpenScreen: unknown resolution width,height:  400, 300"}));
    DSA_ShowScreen(1); // no screen: nothing happens
    EXPECT_TRUE(Card().Mode().text);
    // No entry is both VESA and unchained.
    EXPECT_EQ(DSA_OpenScreen(&NewScreen(320, 200), DSA_FLAG_VESA_ONLY | DSA_FLAG_UNCHAINED_ONLY), 0);
    // A refusal caused by the flags alone gets the same unknown-resolution text, which names the
    // size but not the flags.
    EXPECT_EQ(TakeErrors(),
              (std::vector<std::string>{"KZDSA Library: ERROR!: DSA_OpenScreen: unknown resolution width,height:  320, 200"}));
}

TEST_F(ScreenTest, ShowCopiesAChangedPictureOrWhenForced)
{
    OPM& screen = NewScreen(320, 200);
    ASSERT_EQ(DSA_OpenScreen(&screen, 0), 1);
    OPM_FillBox(&screen, 0, 0, 320, 200, 5);
    // The fill set OPM_FLAG_CHANGED, so a show with force 0 copies the map into the window and
    // clears the flag.
    DSA_ShowScreen(0);
    EXPECT_EQ(Window()[100], 5);
    EXPECT_EQ(screen.flags & OPM_FLAG_CHANGED, 0u);
    // Writing the window directly makes it differ from the map, so the next two shows reveal
    // whether a copy happened.
    Window()[100] = 9;
    DSA_ShowScreen(0);
    EXPECT_EQ(Window()[100], 9) << "unchanged: nothing copied";
    DSA_ShowScreen(1);
    EXPECT_EQ(Window()[100], 5) << "forced: copied";
    // Text leaves the flag alone: setup shows with force 1.
    OPM_Text(&screen, "X", 0, 0, 1);
    Window()[100] = 9;
    DSA_ShowScreen(0);
    EXPECT_EQ(Window()[100], 9);
}

TEST_F(ScreenTest, ThePaletteRecord)
{
    ASSERT_EQ(DSA_OpenScreen(&NewScreen(320, 200), 0), 1);
    // Source entry i holds the bytes i, i+1, i+2, i+3, four per colour, so each copied byte tells
    // which source entry it came from.
    DSA_Palette source;
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 4; ++c)
            source.entries[4 * i + c] = static_cast<std::uint8_t>(i + c);
    // Copies from source entry 0 into the record from entry 250. Of the 10 asked for, only the 6
    // up to entry 255 fit, and record entries 0 to 249 keep the black that opening set.
    DSA_SetPalette(&source, 0, 10, 250);
    for (int i = 0; i < 250; ++i)
        EXPECT_EQ(DSA_ScreenPalette.entries[4 * i], 0) << i;
    for (int i = 250; i < 256; ++i)
        EXPECT_EQ(DSA_ScreenPalette.entries[4 * i], i - 250) << i;
    // A source start of 256 is past the table, so nothing changes. From source 250 only entries
    // 250 to 255 exist, so record entries 0 to 5 receive them and entry 6 stays black.
    DSA_SetPalette(&source, 256, 10, 0);
    DSA_SetPalette(&source, 250, 10, 0);
    EXPECT_EQ(DSA_ScreenPalette.entries[4 * 5], 255);
    EXPECT_EQ(DSA_ScreenPalette.entries[4 * 6], 0) << "the source ends at 255 too";
    // Record values are 8-bit and the DAC takes 6 bits: 255, 128, 4 become 63, 32, 1 once the two
    // low bits are dropped. Index 256 lies outside the 256 entries.
    DSA_SetPaletteEntry(1, 255, 128, 4);
    DSA_SetPaletteEntry(256, 1, 1, 1);
    EXPECT_EQ(Card().DacEntry(1), (std::array<std::uint8_t, 3>{0, 0, 42})) << "visible only when activated";
    DSA_ActivatePalette();
    EXPECT_EQ(Card().DacEntry(1), (std::array<std::uint8_t, 3>{63, 32, 1}));
    // Record entry 251 holds 1, 2, 3 from source entry 1, and these all shift to 0 in 6 bits.
    EXPECT_EQ(Card().DacEntry(251), (std::array<std::uint8_t, 3>{0, 0, 0}));
    // Opening resets the record to black.
    DSA_OpenScreen(&NewScreen(320, 200), 0);
    EXPECT_EQ(DSA_ScreenPalette.entries[4], 0);
    // The record covers all 256 entries again after the open.
    EXPECT_EQ(DSA_ScreenPalette.count, 256);
}

TEST_F(ScreenTest, TwoVesaPagesWithoutTheMemoryForThem)
{
    platform::CardProfile small;
    ASSERT_TRUE(platform::cards::ByName("banked64", small));
    // Two 320x200 pages need 128 000 bytes, twice the 64 000 of one page and more than this 64 KB
    // card has.
    small.memoryBlocks = 1; // 64 KB: one 320x200 picture, not two
    Card().SelectProfile(small);
    Card().StartLog();
    // Mode 153h is set before the memory check fails, so the open must switch back. The logged VBE
    // set-mode calls show 153h and then 3, the card ends in BIOS text mode 3, and no error is
    // pushed.
    EXPECT_EQ(DSA_OpenScreen(&NewScreen(320, 200), DSA_FLAG_TWO_PAGES), 0);
    EXPECT_TRUE(Card().Mode().text);
    EXPECT_EQ(Card().Mode().biosMode, 3);
    std::vector<std::pair<std::uint16_t, std::uint16_t>> sets;
    for (const VideoCard::BiosCall& c : Card().BiosLog())
        if (c.ax == 0x4F02)
            sets.emplace_back(c.ax, c.bx);
    EXPECT_EQ(sets, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{0x4F02, 0x153}, {0x4F02, 0x0003}}));
    EXPECT_EQ(BASEMEM_UsedEntries(), 1) << "the VBE blocks are freed";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(ScreenTest, ASecondOpenRestoresTheFirstsMode)
{
    Card().StartLog();
    // The first open saves text mode 3 and sets 13h.
    ASSERT_EQ(DSA_OpenScreen(&NewScreen(320, 200), 0), 1);
    OPM second;
    ASSERT_EQ(OPM_New(320, 200, 1, &second, nullptr), 1);
    // The second open first restores mode 3 (the third logged call) and then reads the mode again,
    // so savedMode is still 3 rather than 13h; the close sets 3 once more.
    ASSERT_EQ(DSA_OpenScreen(&second, DSA_FLAG_UNCHAINED_ONLY), 1);
    EXPECT_EQ(DSA_Display.savedMode, 3);
    DSA_CloseScreen();
    EXPECT_EQ(BiosCalls(), (std::vector<std::uint16_t>{0x0F00, 0x0013, 0x0003, 0x0F00, 0x0013, 0x0003}));
    EXPECT_TRUE(Card().Mode().text);
    OPM_Del(&second);
}

TEST_F(ScreenTest, EveryKindShowsThePictureWithThePointer)
{
    struct Config {
        const char* card;
        std::uint32_t flags;
    };
    const Config configs[] = {{"vbe2", 0}, {"vbe2", DSA_FLAG_UNCHAINED_ONLY}, {"banked64", DSA_FLAG_VESA_ONLY},
                              {"banked4", DSA_FLAG_VESA_ONLY}};
    for (const Config& c : configs) {
        SCOPED_TRACE(std::string(c.card) + " flags " + std::to_string(c.flags));
        UseCard(c.card);
        // Puts the pointer back at its start, the centre (159, 99) of 320x200, so every card
        // repeats the same checks.
        SYSTEM_ResetPointerForProgramStart();
        OPM& screen = NewScreen(320, 200);
        ASSERT_EQ(DSA_OpenScreen(&screen, c.flags), 1);
        // Called after the open, because ShownIndices relies on each index having a colour of its
        // own.
        setuptest::DistinctDac();
        EXPECT_EQ(SYSTEM_Pointer.x, 159);
        EXPECT_EQ(SYSTEM_Pointer.y, 99);
        ASSERT_EQ(SYSTEM_ShowMousePtr(SYSTEM_MousePointerArrow), 1);
        // Rows of changing colours from index 16 upward, so a shifted or misplaced copy shows up
        // as wrong indices; the 30x30 box of 77 lies under the pointer.
        for (int y = 0; y < 200; ++y)
            OPM_HorLine(&screen, 0, y, 320, static_cast<std::uint8_t>(16 + (y * 3 + y / 7) % 200));
        OPM_FillBox(&screen, 150, 90, 30, 30, 77);
        const std::vector<std::uint8_t> picture(screen.data, screen.data + screen.size);
        // The show puts the arrow only into what the card receives. The map's bytes stay the
        // picture, while the scanout has index 0 for the outline and 255 inside.
        DSA_ShowScreen(1);
        EXPECT_EQ(std::vector<std::uint8_t>(screen.data, screen.data + screen.size), picture)
            << "the pixel map keeps its own pixels";
        EXPECT_EQ(setuptest::ShownIndices().pixels, setuptest::WithArrow(picture, 320, 200, 159, 99));
        EXPECT_EQ(SYSTEM_Pointer.shown, 1);

        // Moved to the bottom right corner: cut there, and nothing outside
        // the maps is read or written.
        SYSTEM_SetMousePos(315, 195);
        // SYSTEM_MousePointerOld redraws the pointer shown last at its new place; at (315, 195)
        // only 5x5 of the 11x11 arrow is on screen.
        ASSERT_EQ(SYSTEM_ShowMousePtr(SYSTEM_MousePointerOld), 1);
        OPM_FillBox(&screen, 300, 180, 20, 20, 99);
        const std::vector<std::uint8_t> corner(screen.data, screen.data + screen.size);
        DSA_ShowScreen(1);
        EXPECT_EQ(setuptest::ShownIndices().pixels, setuptest::WithArrow(corner, 320, 200, 315, 195));
        // At (-4, -6) the arrow's first 4 columns and first 6 rows fall off the top left.
        SYSTEM_SetMousePos(-4, -6);
        ASSERT_EQ(SYSTEM_ShowMousePtr(SYSTEM_MousePointerOld), 1);
        DSA_ShowScreen(1);
        EXPECT_EQ(setuptest::ShownIndices().pixels, setuptest::WithArrow(corner, 320, 200, -4, -6));

        // Hiding puts the picture back.
        SYSTEM_HideMousePtr();
        EXPECT_EQ(setuptest::ShownIndices().pixels, std::vector<int>(corner.begin(), corner.end()));
        DSA_CloseScreen();
    }
}

TEST_F(ScreenTest, ThePointerMovedWhileShowingIsRedrawn)
{
    OPM& screen = NewScreen(320, 200);
    ASSERT_EQ(DSA_OpenScreen(&screen, 0), 1);
    setuptest::DistinctDac();
    ASSERT_EQ(SYSTEM_ShowMousePtr(SYSTEM_MousePointerArrow), 1);
    OPM_FillBox(&screen, 0, 0, 320, 200, 40);
    const std::vector<std::uint8_t> picture(screen.data, screen.data + screen.size);
    // This show records what lies under the arrow at (159, 99). SYSTEM_RemoveMousePtr restores
    // exactly that, so no trace of the arrow is left at the old place.
    DSA_ShowScreen(1);
    // The interrupt moves the pointer: it takes it away with the background
    // that the show recorded and draws it at the new place.
    SYSTEM_RemoveMousePtr();
    SYSTEM_SetMousePos(20, 30);
    SYSTEM_DrawMousePtr();
    EXPECT_EQ(setuptest::ShownIndices().pixels, setuptest::WithArrow(picture, 320, 200, 20, 30));
}

TEST_F(ScreenTest, FlippingUnchainedPages)
{
    OPM& screen = NewScreen(320, 200);
    ASSERT_EQ(DSA_OpenScreen(&screen, DSA_FLAG_UNCHAINED_ONLY | DSA_FLAG_TWO_PAGES), 1);
    setuptest::DistinctDac();
    // Unchained, each of the 4 planes holds 320 x 200 / 4 = 16 000 bytes of a page. Page 1
    // therefore starts 16 000 + 16 bytes into the window, and its VGA start address is 16 016.
    EXPECT_EQ(DSA_Display.pageAddress[1], 0xA0000u + 16000 + 16);
    EXPECT_EQ(Card().Vga().StartAddress(), 0);
    OPM_FillBox(&screen, 0, 0, 320, 200, 12);
    // With two pages the show writes the hidden page 1 while page 0, at start address 0, is on
    // screen, so the scanout stays index 0.
    DSA_ShowScreen(1);
    EXPECT_EQ(setuptest::ShownIndices().pixels, std::vector<int>(64000, 0)) << "drawn on the hidden page";
    // The flip points the start address at page 1 and makes page 0 the one drawn next.
    DSA_FlipPages();
    EXPECT_EQ(Card().Vga().StartAddress(), 16016);
    EXPECT_EQ(DSA_Display.currentPage, 0);
    EXPECT_EQ(setuptest::ShownIndices().pixels, std::vector<int>(64000, 12));
    OPM_FillBox(&screen, 0, 0, 320, 200, 13);
    DSA_ShowScreen(1);
    // The second round draws into page 0 and flips back to start address 0.
    DSA_FlipPages();
    EXPECT_EQ(Card().Vga().StartAddress(), 0);
    EXPECT_EQ(setuptest::ShownIndices().pixels, std::vector<int>(64000, 13));
}

TEST_F(ScreenTest, FlippingVesaPagesWithThePointer)
{
    UseCard("banked64");
    OPM& screen = NewScreen(320, 200);
    ASSERT_EQ(DSA_OpenScreen(&screen, DSA_FLAG_TWO_PAGES), 1);
    setuptest::DistinctDac();
    ASSERT_EQ(SYSTEM_ShowMousePtr(SYSTEM_MousePointerArrow), 1);
    OPM_FillBox(&screen, 0, 0, 320, 200, 21);
    const std::vector<std::uint8_t> picture(screen.data, screen.data + screen.size);
    DSA_ShowScreen(1);
    DSA_FlipPages();
    EXPECT_EQ(Card().DisplayStart(), 200u * 320);
    EXPECT_EQ(setuptest::ShownIndices().pixels, setuptest::WithArrow(picture, 320, 200, 159, 99))
        << "the flip draws the pointer into the page it shows";
    // Page 0 must get its own arrow at the same spot when it becomes visible again.
    DSA_ShowScreen(1);
    DSA_FlipPages();
    EXPECT_EQ(Card().DisplayStart(), 0u);
    EXPECT_EQ(setuptest::ShownIndices().pixels, setuptest::WithArrow(picture, 320, 200, 159, 99));
}

TEST_F(ScreenTest, PartialCopiesOfViews)
{
    OPM& screen = NewScreen(320, 200);
    ASSERT_EQ(DSA_OpenScreen(&screen, 0), 1);
    OPM view;
    // A 10x10 view at (100, 50) of the screen map.
    OPM_CreateVirtualOPM(&screen, &view, 100, 50, 10, 10);
    OPM_FillBox(&view, 0, 0, 10, 10, 3);
    // Copies only the view's rectangle to its place in the window; the checks bound it to columns
    // 100 to 109 and rows 50 to 59.
    DSA_CopyOPMToScreen(&view, 0, 0, 0);
    EXPECT_EQ(Window()[50 * 320 + 100], 3) << "a view lands at its place";
    EXPECT_EQ(Window()[50 * 320 + 99], 0);
    EXPECT_EQ(Window()[59 * 320 + 109], 3);
    EXPECT_EQ(Window()[60 * 320 + 109], 0);

    // Reading back into a map marks it changed.
    OPM map;
    std::vector<std::uint8_t> pixels(4, 0);
    // The map uses the given vector as its pixels, so the read can be checked there. Its changed
    // flag is cleared so the test can see the copy set it.
    ASSERT_EQ(OPM_New(2, 2, 1, &map, pixels.data()), 1);
    map.flags &= ~OPM_FLAG_CHANGED;
    // Reads the 2x2 block at (109, 59): only its top left pixel lies inside the filled view,
    // giving 3, 0, 0, 0.
    DSA_CopyScreenToOPM(&map, 109, 59);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{3, 0, 0, 0}));
    EXPECT_NE(map.flags & OPM_FLAG_CHANGED, 0u);
}

} // namespace
