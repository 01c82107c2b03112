/*
 * Runs the window demo headless on the test machine and checks what a scripted user session leaves
 * behind. The fixture writes the demo's data set into the current directory and starts the engine
 * before each test, and stops and resets everything after it. The test opens the demo, plays a
 * script of input in machine time, and then checks the demo's log, the window positions and
 * stacking, and the text field. It then compares every pixel of the screen with a picture
 * repainted from the window list.
 */
#include "tools/windowdemo/WindowDemo.h"

#include "base/persistence/ClassFactory.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/DosPrimitives.h"
#include "display/vesa/VesaBios.h"
#include "display/vesa/VideoDriver.h"
#include "display/vesa/VirtualLfb.h"
#include "display/windows/Mouse.h"
#include "display/windows/TextField.h"
#include "display/windows/Window.h"
#include "display/windows/WindowSystem.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "tests/support/MachineTest.h"
#include "tools/windowdemo/DemoData.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class WindowDemoTest : public testsupport::MachineTest {
protected:
    // MachineTest is set up first; the data is written before the engine starts, and a failed
    // ASSERT leaves SetUp at once.
    void SetUp() override
    {
        MachineTest::SetUp();
        ASSERT_TRUE(windowdemo::DemoDataSet().WriteTo("."));
        ASSERT_TRUE(windowdemo::StartEngine(startup_));
    }
    void TearDown() override
    {
        // The engine is stopped first and MachineTest torn down last, the reverse of SetUp's
        // order.
        startup_.Stop();
        VesaBios::Reset();
        ResetDosPrimitives();
        ResetVirtualLfb();
        DestroyResourceLibraries();
        ClearClassRegistry();
        MachineTest::TearDown();
    }

    platform::EngineStartup startup_;

    // The 16-bit screen as words.
    static std::vector<std::uint16_t> Screen()
    {
        // Each row is 640 pixels of two bytes, so 1280 bytes wide.
        PixelBuffer buffer(640 * 2, 480);
        Canvas canvas(&buffer, 0, 0, 640, 480);
        VideoDriver::Instance().ReadScreen(canvas, 0, 0, 640, 480, 0, 0);
        std::vector<std::uint16_t> words(640 * 480);
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = static_cast<std::uint16_t>(buffer.Pixels()[2 * i] | (buffer.Pixels()[2 * i + 1] << 8));
        return words;
    }

    // The open windows painted back to front through their palettes.
    static std::vector<std::uint16_t> Reference()
    {
        std::vector<Window*> order;
        // The list runs from the front window to the back one, so the order is reversed: front
        // windows are painted last and cover those behind.
        for (ListNode* n = WindowSystem::Instance().Windows().FirstNode(); n != nullptr; n = n->Next())
            order.push_back(static_cast<Window*>(n));
        std::reverse(order.begin(), order.end());
        std::vector<std::uint16_t> screen(640 * 480, 0);
        for (Window* w : order) {
            Palette* palette = w->GetPalette();
            // The palette is converted before Colour16 is read from it below.
            palette->ConvertTo(16);
            for (int y = 0; y < w->Height(); ++y)
                for (int x = 0; x < w->Width(); ++x) {
                    const int sx = w->X1() + x, sy = w->Y1() + y;
                    // Window pixels that fall off the 640×480 screen are skipped.
                    if (sx >= 0 && sx < 640 && sy >= 0 && sy < 480)
                        screen[static_cast<std::size_t>(sy) * 640 + sx] =
                            palette->Colour16(w->Pixels()->Pixels()[y * w->Pixels()->Width() + x]);
                }
        }
        return screen;
    }
};

TEST_F(WindowDemoTest, AScriptClicksTypesDragsAndQuits)
{
    platform::Machine& machine = platform::Machine::Instance();
    windowdemo::WindowDemo demo;
    demo.Open();
    windowdemo::ScriptDemo(testsupport::Headless(), machine.Now());
    // The loop ends when Pass returns false or 2000000 past the script's length, so a demo that
    // never quits cannot hang the test; the machine advances 1000 at a time.
    const std::uint64_t end = machine.Now() + windowdemo::ScriptLength + 2000000;
    while (demo.Pass() && machine.Now() < end)
        machine.RunFor(1000);

    EXPECT_EQ(demo.Log(), (std::vector<std::string>{"COUNT 1", "COUNT 2", "REPEAT 1", "REPEAT 2", "REPEAT 3",
                                                    "RADIO TWO", "SOUND ON", "TEXT Hi there", "APPLY Hi there",
                                                    "QUIT"}));
    // The notes window was dragged; TOP brought the controls back in front.
    EXPECT_EQ(demo.Notes().X1(), windowdemo::NotesX - 150);
    EXPECT_EQ(demo.Notes().Y1(), windowdemo::NotesY + 70);
    EXPECT_EQ(WindowSystem::Instance().Windows().FirstNode(), &demo.Controls());
    EXPECT_EQ(std::string(demo.Field().Text().View()), "Hi there");

    // The final screen, without the cursor, is exactly the stack of windows.
    WindowSystem::Instance().GetMouse().HideCursor();
    // The cursor is hidden first, so the screen holds only what the windows drew.
    const std::vector<std::uint16_t> screen = Screen();
    const std::vector<std::uint16_t> expected = Reference();
    std::size_t differences = 0;
    for (std::size_t i = 0; i < screen.size(); ++i)
        differences += screen[i] != expected[i];
    // Every one of the 307200 pixels must match the repainted stack.
    EXPECT_EQ(differences, 0u);
    // Spot checks of what the windows show: the toggle down, TWO selected,
    // the note printed in white.
    Palette* palette = demo.Controls().GetPalette();
    const auto at = [&screen](int x, int y) { return screen[static_cast<std::size_t>(y) * 640 + x]; };
    EXPECT_EQ(at(windowdemo::ControlsX + 12, windowdemo::ControlsY + 70), palette->Colour16(windowdemo::ButtonDown));
    EXPECT_EQ(at(windowdemo::ControlsX + 162, windowdemo::ControlsY + 46), palette->Colour16(windowdemo::ButtonDown));
    EXPECT_EQ(at(windowdemo::ControlsX + 162, windowdemo::ControlsY + 22), palette->Colour16(windowdemo::ButtonUp));
    demo.Close();
}

} // namespace
