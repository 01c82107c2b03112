// desktop runs from its start word through the title screen to its end.
#include "tests/desktop/DesktopFixture.h"

#include "tests/support/ScratchDirectory.h"

using desktoptest::DesktopTest;

namespace {

constexpr int kCentre = 320;
// Middle of the main menu's buttons (large font, 15 pixels high).
constexpr int kQuitY = 408 + 7;

class TitleRunTest : public DesktopTest {};

TEST_F(TitleRunTest, ColdShowsTheTitleAndQuitsThroughTheClosingPicture)
{
    DumpAt(0.9, "cold-title");
    DumpAt(2.0, "cold-closing");
    ClickAt(1.0, kCentre, kQuitY);
    // The closing picture waits for a key or a mouse button.
    Mouse().Press(3000000).Release(3100000);
    const int code = RunMain({"cold"});
    EXPECT_EQ(code, 0);
    Dump("cold-end");
}

} // namespace
