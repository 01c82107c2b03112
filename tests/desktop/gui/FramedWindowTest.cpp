#include "desktop/gui/FramedWindow.h"

#include "desktop/gui/TextButton.h"
#include "desktop/gui/WindowCanvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/ResourceLibrary.h"
#include "display/windows/WindowSystem.h"
#include "platform/machine/Machine.h"
#include "platform/machine/Machine.h"
#include "tests/desktop/DesktopFixture.h"

#include <memory>
#include <vector>

using desktoptest::DesktopTest;

namespace {

class FramedWindowTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        StartEngine();
        ASSERT_EQ(WindowSystem::Instance().SetVideoMode(7), 1);
    }

    static std::uint8_t PixelOf(const Window& window, int x, int y)
    {
        const PixelBuffer& pixels = *window.Pixels();
        return pixels.Pixels()[static_cast<std::size_t>(y) * pixels.Width() + x];
    }
};

TEST_F(FramedWindowTest, AFramedWindowIsTheContentAndTheFrameMargins)
{
    FramedWindow framed(0, 0, 622, 456, 3, 0, "", 0);
    EXPECT_EQ(framed.Width(), 640);
    EXPECT_EQ(framed.Height(), 480);
    EXPECT_EQ(framed.Content().GetX(), 9);
    EXPECT_EQ(framed.Content().GetY(), 15);
    EXPECT_EQ(framed.Content().GetWidth(), 622);
    EXPECT_EQ(framed.Content().GetHeight(), 456);
    // The drag strips and the exit button.
    for (std::int32_t id = 0; id <= 4; ++id)
        EXPECT_NE(framed.FindWidget(id), nullptr) << id;

    FramedWindow bare(0, 0, 622, 456, 3, 0, "", FramedWindow::NoFrame | FramedWindow::NoExitButton |
                                                    FramedWindow::NoDragStrips);
    EXPECT_EQ(bare.Width(), 622);
    EXPECT_EQ(bare.Height(), 456);
    EXPECT_EQ(bare.Content().GetX(), 0);
    EXPECT_EQ(bare.Content().GetY(), 0);
    EXPECT_EQ(bare.FindWidget(FramedWindow::ExitButton), nullptr);
    EXPECT_EQ(bare.FindWidget(FramedWindow::TopStrip), nullptr);
}

TEST_F(FramedWindowTest, TheTitleBarTakesTheWidestLayoutThatFits)
{
    // The demo pieces: corners 24 wide, bort1 20, bort5 24; layout 6 (bort1,
    // bort5) is 44 wide, layout 5 (bort1, bort2, bort5) 80.
    FramedWindow probe(0, 0, 100, 50, 1, 0, "", FramedWindow::NoExitButton);
    EXPECT_EQ(FramedWindow::LayoutWidth(6), 44);
    EXPECT_EQ(FramedWindow::LayoutWidth(5), 80);
    EXPECT_EQ(FramedWindow::LayoutWidth(7), 20);
    EXPECT_EQ(FramedWindow::ChooseLayout(100 - 48), 6);
    EXPECT_EQ(FramedWindow::ChooseLayout(80), 5);
    EXPECT_EQ(FramedWindow::ChooseLayout(19), -1);

    // A window 100 pixels wide (content 82): layout 6 from x = 28, the
    // pieces' middle rows in their marks (bort1 colour 6, bort5 colour 7).
    FramedWindow narrow(0, 0, 82, 50, 1, 0, "", FramedWindow::NoExitButton);
    ASSERT_EQ(narrow.Width(), 100);
    EXPECT_EQ(PixelOf(narrow, 30, 7), 6);
    EXPECT_EQ(PixelOf(narrow, 50, 7), 7);
    // A window 60 wide has 12 pixels for the bar: no layout, only the joint
    // after the left corner.
    FramedWindow tiny(0, 0, 42, 50, 1, 0, "", FramedWindow::NoExitButton);
    ASSERT_EQ(tiny.Width(), 60);
    EXPECT_EQ(PixelOf(tiny, 30, 7), 0);
    EXPECT_NE(PixelOf(tiny, 25, 7), 0);
}

TEST_F(FramedWindowTest, ACaptionIsDrawnAtTheCornerAndOnePixelFurtherWhilePressed)
{
    FramedWindow window(0, 0, 200, 100, 1, 0, "",
                        FramedWindow::NoFrame | FramedWindow::NoExitButton | FramedWindow::NoDragStrips);
    auto* button = new TextButton(7, 10, 20, 60, 15, "", "", TextString("AB"));
    button->SetFont("dplarge.fnt");
    window.AddWidget(button);
    // The first text pixel, row by row from the top left.
    const auto first = [&](int& fx, int& fy) {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (PixelOf(window, x, y) != 0) {
                    fx = x;
                    fy = y;
                    return;
                }
        fx = fy = -1;
    };
    int upX, upY, downX, downY;
    first(upX, upY);
    button->SetDown();
    first(downX, downY);
    // 'A' of the 9x15 font: its top row has a pixel at x 4, row 2.
    EXPECT_EQ(upX, 10 + 4);
    EXPECT_EQ(upY, 20 + 2);
    EXPECT_EQ(downX, upX + 1);
    EXPECT_EQ(downY, upY + 1);
    EXPECT_EQ(button->Width(), 60);
    EXPECT_EQ(button->Height(), 15);
}

// A press and a release over a picture background: the release erases the
// button's rectangle with the picture and prints the caption back where it
// was. Only the rectangle is erased, so a pressed caption that reached past
// it (one pixel right and down) keeps that edge outside, as the system
// draws it; with room for the shift nothing is left.
TEST_F(FramedWindowTest, AReleasedCaptionIsDrawnAgainOverThePictureInsideItsRectangle)
{
    // Room for the shift, and a rectangle smaller than the caption (one
    // measured in a smaller font than the button's own).
    const struct {
        int width, height;
        bool edgeLeft;
    } cases[] = {{20, 20, false}, {12, 10, true}};
    for (const auto& c : cases) {
        FramedWindow window(0, 0, 200, 100, 1, 0, "",
                            FramedWindow::NoFrame | FramedWindow::NoExitButton | FramedWindow::NoDragStrips);
        std::vector<std::uint8_t> picture(200 * 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                picture[static_cast<std::size_t>(y) * 200 + x] = static_cast<std::uint8_t>(20 + (x + 3 * y) % 7);
        window.SetBackgroundImage(picture.data(), 0);
        window.Erase();
        // 'A' and 'B' of the 9x15 font: 18 pixels wide, ink down to row 14.
        auto* button = new TextButton(7, 10, 20, c.width, c.height, "", "", TextString("AB"));
        button->SetFont("dplarge.fnt");
        window.AddWidget(button);
        const auto pixels = [&window] {
            const PixelBuffer& p = *window.Pixels();
            return std::vector<std::uint8_t>(p.Pixels(), p.Pixels() + static_cast<std::size_t>(p.Width()) * p.Height());
        };
        const std::vector<std::uint8_t> up = pixels();
        button->LeftDown(1, 1);
        EXPECT_NE(pixels(), up) << c.height;
        button->LeftUp(1, 1);
        const std::vector<std::uint8_t> released = pixels();
        int inside = 0, outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * 200 + x;
                if (released[i] != up[i])
                    ++(button->Contains(x, y) ? inside : outside);
            }
        EXPECT_EQ(inside, 0) << c.height;
        EXPECT_EQ(outside > 0, c.edgeLeft) << c.height;
    }
}

TEST_F(FramedWindowTest, DraggingTheTopStripMovesTheWindowAndItsChild)
{
    WindowSystem& windows = WindowSystem::Instance();
    auto* parent = new FramedWindow(100, 100, 200, 100, 1, 0, "", 0);
    auto* child = new FramedWindow(150, 150, 50, 40, 2, 0, "", 0);
    parent->AddChild(child);
    windows.AddWindow(parent);
    windows.AddWindow(child);
    // Grab the top strip of the parent left of the child and pull.
    Mouse().Drag(100000, 120, 105, 170, 145, 500000, 10);
    for (int i = 0; i < 1000; ++i) {
        windows.ProcessEvents();
        platform::Wait("drag test");
    }
    EXPECT_EQ(parent->X1(), 150);
    EXPECT_EQ(parent->Y1(), 140);
    EXPECT_EQ(child->X1(), 200);
    EXPECT_EQ(child->Y1(), 190);
    windows.RemoveWindow(child);
    windows.RemoveWindow(parent);
    delete parent; // takes the child with it
    EXPECT_EQ(FramedWindow::InstanceCount(), 0);
}

TEST_F(FramedWindowTest, TheFramePiecesAreLoadedByTheFirstWindowAndGivenBackByTheLast)
{
    ResourceLibrary& images = ImageLibrary();
    EXPECT_EQ(images.UseCount("desktop\\gui\\edgetl.img"), -1);
    auto first = std::make_unique<FramedWindow>(0, 0, 100, 50, 1, 0, "", 0);
    auto second = std::make_unique<FramedWindow>(0, 0, 100, 50, 1, 0, "", 0);
    EXPECT_EQ(FramedWindow::InstanceCount(), 2);
    for (const char* piece : {"desktop\\gui\\edgetl.img", "desktop\\gui\\bort9.img", "desktop\\gui\\borft.img"})
        EXPECT_EQ(images.UseCount(piece), 1) << piece;
    first.reset();
    EXPECT_EQ(images.UseCount("desktop\\gui\\borr.img"), 1);
    second.reset();
    EXPECT_EQ(FramedWindow::InstanceCount(), 0);
    EXPECT_EQ(images.UseCount("desktop\\gui\\borr.img"), 0);
    images.FreeUnused();
    EXPECT_EQ(images.UseCount("desktop\\gui\\borr.img"), -1);
}

TEST_F(FramedWindowTest, APcxBackgroundKeepsTheReservedGuiColours)
{
    FramedWindow window(0, 0, 640, 480, 1, 1, "", 15);
    window.SetBackgroundPcx("gfx\\pic\\title\\title.pcx", 0);
    const Palette& frame = *FramedWindow::SharedFramePalette();
    const std::vector<std::uint8_t> gui = fixturegen::GuiPaletteRgb();
    std::uint8_t rgb[3], expected[3];
    for (int i : {0, 1, 9, 246, 255}) {
        window.GetPalette()->GetColour(i, rgb);
        frame.GetColour(i, expected);
        EXPECT_EQ(std::vector<std::uint8_t>(rgb, rgb + 3), std::vector<std::uint8_t>(expected, expected + 3)) << i;
        EXPECT_EQ(rgb[0], gui[3 * i]) << i;
    }
    // A picture colour in between is the picture's (the sand ramp's start).
    window.GetPalette()->GetColour(200, rgb);
    EXPECT_EQ(rgb[0], 150);
    // The picture shows after a paint; with no picture the content is 0.
    window.PaintBackground();
    EXPECT_NE(PixelOf(window, 320, 470), 0);
    window.SetBackgroundFlags(FramedWindow::NoPicture);
    window.Erase();
    EXPECT_EQ(PixelOf(window, 320, 470), 0);
}

} // namespace
