// The mouse interrupt that comes in while the screen is shown: the pointer
// is moved in video memory by the handler between two steps of the
// transfer (after a bank switch, after a plane select), and the transfer goes
// on with the bank or the planes it had.
#include "setup/support/Screen.h"
#include "setup/support/SystemInterrupts.h"
#include "setup/support/SystemPointer.h"
#include "tests/setup/support/ScreenTestSupport.h"

#include "platform/headless/HeadlessBackend.h"
#include "platform/input/DosMouseDriver.h"
#include "platform/input/MouseScript.h"
#include "platform/machine/Machine.h"

#include <memory>
#include <vector>

using platform::VideoCard;
using setuptest::Card;
using setuptest::UseCard;
using testsupport::Headless;
using testsupport::TheMachine;

namespace {

class PointerInterruptTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        mouse_ = std::make_unique<platform::MouseScript>(Headless()); // the backend of this test
        SYSTEM_Pointer.options = SYSTEM_OPTION_NO_KEYBOARD | SYSTEM_OPTION_NO_TIMER;
        ASSERT_EQ(SYSTEM_Init(), 1);
    }

    void TearDown() override
    {
        DSA_CloseScreen();
        SYSTEM_Exit();
        OPM_Del(&screen_);
        SetupTest::TearDown();
    }

    // Opens the 320x200 screen and shows the arrow at the screen's middle
    // (159, 99); a first mouse event gives the handler its reference.
    void Open(std::uint32_t flags)
    {
        ASSERT_EQ(OPM_New(320, 200, 1, &screen_, nullptr), 1);
        ASSERT_EQ(DSA_OpenScreen(&screen_, flags), 1);
        setuptest::DistinctDac();
        ASSERT_EQ(SYSTEM_ShowMousePtr(SYSTEM_MousePointerArrow), 1);
        mouse_->MoveTo(TheMachine().Now() + 1000, 10, 10);
        TheMachine().RunFor(2000);
        ASSERT_EQ(SYSTEM_Pointer.x, 159);
        ASSERT_EQ(SYSTEM_Pointer.y, 99);
    }

    // A picture of stripes, different for each seed.
    std::vector<std::uint8_t> Draw(int seed)
    {
        for (int y = 0; y < 200; ++y)
            OPM_HorLine(&screen_, 0, y, 320, static_cast<std::uint8_t>(16 + (y * 7 + seed * 31) % 200));
        OPM_FillBox(&screen_, 150 + seed, 90, 40, 40, static_cast<std::uint8_t>(3 + seed));
        return std::vector<std::uint8_t>(screen_.data, screen_.data + screen_.size);
    }

    // The mouse moves (+30, +20) now; the k-th step of the next transfer
    // lets the interrupt in.
    void MoveAtStep(int k)
    {
        mouse_->MoveTo(TheMachine().Now(), 40, 30);
        TheMachine().ArmTransferStep(k);
    }

    OPM screen_;
    std::unique_ptr<platform::MouseScript> mouse_;
};

// Two unchained pages: the handler draws the pointer into the page being
// written after plane 2 was selected; it selects planes itself and puts the
// transfer's map mask back, so that planes 2 and 3 of the picture land where
// they belong.
TEST_F(PointerInterruptTest, APlanarShowKeepsItsPlanes)
{
    Open(DSA_FLAG_UNCHAINED_ONLY | DSA_FLAG_TWO_PAGES);
    Draw(1);
    DSA_ShowScreen(1);
    DSA_FlipPages();
    const std::vector<std::uint8_t> picture = Draw(2);

    TheMachine().Ports().StartLog({0x3C4, 0x3C5});
    MoveAtStep(3); // the copy's selects of planes 0, 1 and 2
    DSA_ShowScreen(1);
    TheMachine().Ports().StopLog();
    EXPECT_EQ(SYSTEM_Pointer.x, 189) << "the handler ran inside the show";
    EXPECT_EQ(SYSTEM_Pointer.y, 119);
    EXPECT_EQ(TheMachine().Mouse().HandlerCalls(), 2);
    EXPECT_EQ(DSA_Video.writeInProgress, 0);
    EXPECT_EQ(DSA_Video.mapMask, 8) << "the handler's selects were not recorded";

    // The map masks written: the copy's 1, 2 and 4, the handler's, 4 again
    // (restored), then the copy's 8.
    std::vector<int> masks;
    int index = -1;
    for (const platform::PortAccess& a : TheMachine().Ports().Log()) {
        if (a.port == 0x3C4)
            index = a.value;
        else if (a.port == 0x3C5 && index == 2)
            masks.push_back(a.value);
    }
    ASSERT_GE(masks.size(), 6u);
    EXPECT_EQ(std::vector<int>(masks.begin(), masks.begin() + 3), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(std::vector<int>(masks.end() - 2, masks.end()), (std::vector<int>{4, 8}));

    DSA_FlipPages();
    EXPECT_EQ(setuptest::ShownIndices().pixels, setuptest::WithArrow(picture, 320, 200, 189, 119));
}

// Two VESA pages through a 64 KB window: page 1 (lines 200-399) begins in
// bank 0 and goes on in bank 1. The handler comes in after the switch to
// bank 0 and draws the pointer in bank 1; the bank goes back to 0 for the
// rest of the copy.
TEST_F(PointerInterruptTest, ABankedShowKeepsItsBank)
{
    UseCard("banked64");
    Open(DSA_FLAG_TWO_PAGES);
    ASSERT_EQ(DSA_Display.currentPage, 1);
    Draw(1);
    DSA_ShowScreen(1);
    DSA_FlipPages();
    Draw(2);
    DSA_ShowScreen(1);
    DSA_FlipPages();
    ASSERT_EQ(DSA_Display.currentPage, 1);
    ASSERT_EQ(DSA_Display.currentBank, 1) << "left by the flip's pointer work on page 1";
    const std::vector<std::uint8_t> picture = Draw(3);

    Card().StartLog();
    MoveAtStep(1);
    DSA_ShowScreen(1);
    Card().StopLog();
    EXPECT_EQ(SYSTEM_Pointer.x, 189);
    EXPECT_EQ(SYSTEM_Pointer.y, 119);
    std::vector<int> banks;
    for (const VideoCard::BiosCall& c : Card().BiosLog())
        if (c.ax == 0x4F05 && c.bx == 0)
            banks.push_back(c.dx);
    // The copy's bank 0, the handler's bank 1 (page 1's line 319 lies at
    // byte 102080), bank 0 restored, the copy's bank 1.
    EXPECT_EQ(banks, (std::vector<int>{0, 1, 0, 1}));

    DSA_FlipPages();
    EXPECT_EQ(setuptest::ShownIndices().pixels, setuptest::WithArrow(picture, 320, 200, 189, 119));
}

// On one page the show composes the pointer into the picture and clears the
// shown flag meanwhile: the handler that comes in during the copy only moves
// the position, and the show draws the pointer at its new place afterwards.
TEST_F(PointerInterruptTest, OnOnePageThePointerFollowsAfterTheCopy)
{
    UseCard("banked64");
    ASSERT_EQ(OPM_New(640, 480, 1, &screen_, nullptr), 1);
    ASSERT_EQ(DSA_OpenScreen(&screen_, DSA_FLAG_VESA_ONLY), 1);
    setuptest::DistinctDac();
    ASSERT_EQ(SYSTEM_ShowMousePtr(SYSTEM_MousePointerArrow), 1);
    mouse_->MoveTo(TheMachine().Now() + 1000, 10, 10);
    TheMachine().RunFor(2000);
    OPM_FillBox(&screen_, 0, 0, 640, 480, 44);
    OPM_FillBox(&screen_, 300, 200, 100, 100, 45);
    const std::vector<std::uint8_t> picture(screen_.data, screen_.data + screen_.size);

    Card().StartLog();
    MoveAtStep(3); // inside the copy of five banks
    DSA_ShowScreen(1);
    Card().StopLog();
    EXPECT_EQ(SYSTEM_Pointer.x, 319 + 30);
    EXPECT_EQ(SYSTEM_Pointer.y, 239 + 20);
    std::vector<int> banks;
    for (const VideoCard::BiosCall& c : Card().BiosLog())
        if (c.ax == 0x4F05 && c.bx == 0)
            banks.push_back(c.dx);
    ASSERT_GE(banks.size(), 5u);
    EXPECT_EQ(std::vector<int>(banks.begin(), banks.begin() + 5), (std::vector<int>{0, 1, 2, 3, 4}))
        << "the handler drew nothing during the copy";
    const setuptest::Shown shown = setuptest::ShownIndices();
    EXPECT_EQ(shown.pixels, setuptest::WithArrow(picture, 640, 480, 349, 259));
}

} // namespace
