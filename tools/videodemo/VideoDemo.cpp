#include "tools/videodemo/VideoDemo.h"

#include "base/memory/MemoryManager.h"
#include "base/persistence/ClassFactory.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/DisplayClasses.h"
#include "display/images/Image.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/VideoDriver.h"
#include "platform/files/Console.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/scenerender/DemoWindow.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

std::uint16_t Rgb565(int r, int g, int b)
{
    return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// A horizontal run of one 16-bit colour (a line of the canvas's own drawer).
void HorizontalRun(Canvas& canvas, int x0, int x1, int y, std::uint16_t colour)
{
    canvas.DrawLine16(x0 << 16, y << 16, x1 << 16, y << 16, colour);
}


} // namespace

bool WriteVideoDemoFixtures()
{
    using namespace fixturegen;
    DataSet set;
    set.Add("gfx\\fnt\\std1.fnt", BlockFontFile(TagFontShape16, 32, 96).Data());
    const Picture16 picture = MakePicture16(48, 32, 1234);
    set.Add("gfx\\img\\demo.img",
            ImageFile(TagImageRle16, picture.width, picture.height, 0, 0, RunLengthData16(picture)).Data());
    return set.WriteTo(".");
}

void DrawVideoDemo(Canvas& canvas)
{
    // Fills: the canvas's fills count bytes, so they go through a byte view
    // of the same buffer; a byte value v gives 16-bit pixels v * 0101h.
    Canvas bytes(canvas.Buffer(), 0, 0, canvas.Buffer()->Width(), canvas.Buffer()->Height());
    bytes.Clear(0x08);
    bytes.FillRect(0, 0, 1280, 40, 0x00);
    bytes.FillRect(80, 60, 1120, 8, 0xF8);
    bytes.FillRect(80, 440, 1120, 8, 0x1F);
    // Colour ramps: 32 reds, 64 greens and 32 blues, each band 10 lines.
    for (int i = 0; i < 64; ++i) {
        const int x0 = 64 + i * 8;
        for (int y = 0; y < 10; ++y) {
            if (i < 32) {
                HorizontalRun(canvas, x0, x0 + 7, 80 + y, static_cast<std::uint16_t>(i << 11));
                HorizontalRun(canvas, x0 + 256, x0 + 263, 80 + y, static_cast<std::uint16_t>(i));
            }
            HorizontalRun(canvas, x0, x0 + 7, 95 + y, static_cast<std::uint16_t>(i << 5));
        }
    }
    // A burst of lines.
    for (int i = 0; i < 24; ++i) {
        const int x = 40 + i * 24;
        canvas.DrawLine16(320 << 16, 300 << 16, x << 16, 130 << 16, Rgb565(255, 255 - i * 10, i * 10));
        canvas.DrawLine16(320 << 16, 300 << 16, x << 16, 430 << 16, Rgb565(i * 10, 255, 255 - i * 10));
    }
    // A dimmed panel over part of the burst.
    canvas.DimRect16(420, 200, 160, 120, 1);
    // Images from the image library.
    if (PersistentObject* object = ImageLibrary().Get("demo.img")) {
        if (auto* image = dynamic_cast<Image*>(object)) {
            for (int i = 0; i < 5; ++i)
                image->Draw(canvas, 60 + i * 110, 340);
        }
        ImageLibrary().Release(object);
    }
    // Text in the 16-bit shape font.
    canvas.SetFont("std1.fnt");
    canvas.SetColour(Rgb565(255, 255, 0));
    canvas.SetBackground(Canvas::NoBackground);
    canvas.SetCursor(40, 12);
    canvas.PrintText("VIDEO DRIVER TEST PICTURE: MODE 7, 640 X 480, 16 BITS");
    canvas.SetColour(Rgb565(255, 255, 255));
    canvas.SetCursor(40, 120);
    canvas.PrintText("fills, lines, images and text");
}

int RunVideoDemo(const VideoDemoOptions& options)
{
    // The demo's part of the engine; every way out, a return here or an exit
    // from inside the show (the window's close box, a signal, a fatal file
    // error), stops it in reverse order.
    platform::EngineStartup startup;
    startup.Register(platform::SingletonSlot::MemoryManager, [] { MemoryManager::Instance(); },
                     [] { MemoryManager::DestroyInstance(); });
    RegisterVideoDriverSingleton(startup);
    RegisterImageAndFontLibraries(startup);
    startup.StopOnProgramExit();
    startup.Start();
    if (!WriteVideoDemoFixtures()) {
        platform::Console::Print("videodemo: cannot write the demo's resources below the current directory\n");
        return 1;
    }
    VideoDriver& video = VideoDriver::Instance();
    if (video.VbeVersion() == 0) {
        platform::Console::Print("videodemo: no VESA BIOS\n");
        return 101;
    }
    if (!video.IsModeAvailable(7) || !video.SetMode(7, 1)) {
        platform::Console::Print("videodemo: the card has no 640x480 16-bit mode\n");
        return 110;
    }
    int code = 0;
    {
        PixelBuffer back(640 * 2, 480);
        Canvas canvas(&back, 0, 0, 640, 480);
        DrawVideoDemo(canvas);
        video.Present16(canvas, 0, 0, 640, 480, 0, 0);
        if (video.SaveScreenshot(0, 0, 640, 480)) {
            platform::Console::Print("videodemo: wrote shoot%d.tga\n", video.ScreenshotCounter());
        } else {
            platform::Console::Print("videodemo: cannot write the screenshot\n");
            code = 1;
        }

        platform::Machine& machine = platform::Machine::Instance();
        if (!machine.GetBackend().VirtualTime() || options.seconds > 0) {
            // Show the picture (the window follows the card at its retrace)
            // until the time is up, the window closes or Escape.
            const std::uint64_t start = machine.Now();
            const std::uint64_t limit = static_cast<std::uint64_t>(options.seconds * 1e6);
            bool escape = false;
            while (!escape && (options.seconds <= 0 || machine.Now() - start < limit)) {
                video.WaitRetrace();
                machine.Wait("videodemo: showing the picture");
                escape = demo::EscapePressed(machine);
            }
        }
        if (!demo::CaptureWindow(machine, options.windowCapture, "videodemo"))
            code = 1;
    }
    startup.Stop();
    ClearClassRegistry();
    return code;
}
