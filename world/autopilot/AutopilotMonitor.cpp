/*
 * Runs the autopilot monitor as one blocking call. It loads the frame picture and builds a
 * borderless window with the current area's map as background. It prints the heading and adds one
 * centred TextButton per reachable station, per mission and for cancel, then copies the frame to
 * the screen and adds the window. Each pass processes window events, takes at most one widget from
 * the window's queue and maps its id back to a StationList index. A choice ends the loop, removes
 * the window and returns the result.
 */
#include "world/autopilot/AutopilotMonitor.h"

#include "base/containers/RingBuffer.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/TextButton.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/Rect.h"
#include "display/images/Font.h"
#include "display/images/PcxPicture.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/Mouse.h"
#include "display/windows/Widget.h"
#include "display/windows/WindowSystem.h"
#include "mission/shared/DesktopText.h"
#include "mission/shared/Mission.h"
#include "platform/machine/Machine.h"
#include "world/autopilot/StationList.h"
#include "world/station/Area.h"
#include "world/station/Station.h"

#include <memory>

namespace {

constexpr const char* kFramePicture = "gfx\\pic\\apilot\\apmon.pcx";
constexpr const char* kMapDirectory = "gfx\\pic\\apilot\\";
constexpr const char* kFont = "nfont1b.fnt";
constexpr std::int32_t kSize = 180;
constexpr std::int32_t kFirstId = 5;
constexpr std::int32_t kCancelId = 104;
constexpr std::int32_t kCancelText = 140;
constexpr std::int32_t kHeadingText = 141;

// A caption's button: as wide as its text, one line high, centred.
void AddButton(FramedWindow& window, std::int32_t id, std::int32_t y, const TextString& caption)
{
    // Without a font the button is 0 x 0 at x = 90; a 60-pixel caption spans x 60 to 120 of the
    // 180-pixel content.
    const Font* font = window.Content().GetFont();
    const std::int32_t width = font != nullptr ? font->StringWidth(caption) : 0;
    const std::int32_t height = font != nullptr ? font->GetLineHeight() : 0;
    window.AddWidget(new TextButton(id, (kSize - width) / 2, y, width, height, "", "", caption));
}

} // namespace

std::int32_t AutopilotMonitor(StationList& list, std::int32_t x, std::int32_t y)
{
    SoundEffects effects;
    DesktopText texts;
    VideoDriver& video = VideoDriver::Instance();
    WindowSystem& windows = WindowSystem::Instance();
    Mouse& mouse = windows.GetMouse();

    PcxPicture frame;
    frame.LoadFile(kFramePicture);

    const Area* area = list.GameArea();
    // A null area leaves the map name empty, so the path is just the directory followed by ".pcx".
    const TextString map = TextString(kMapDirectory) + (area != nullptr ? area->MapName() : TextString()) + ".pcx";
    auto window = std::make_unique<FramedWindow>(x + 44, y + 39, kSize, kSize, 200, 2, "",
                                                 FramedWindow::NoFrame | FramedWindow::NoExitButton |
                                                     FramedWindow::NoDragStrips);
    window->SetBackgroundPcx(map.CStr(), 0);
    WindowCanvas& content = window->Content();
    window->GetCanvas().SetFont(kFont);
    content.SetFont(kFont);
    content.SetBackground(Canvas::NoBackground);
    window->Erase();
    const Font* font = content.GetFont();
    const std::int32_t line = font != nullptr ? font->GetLineHeight() : 0;
    const TextString& heading = texts[kHeadingText];
    content.CentreCursor(10, font != nullptr ? font->StringWidth(heading) : 0);
    content.Print(heading);

    const std::int32_t stations = list.ReachableCount();
    const std::int32_t missions = list.MissionCount();
    // Buttons start a sixth of the content down (30), and each takes one line plus 4 pixels; the
    // missions sit 5 pixels lower and cancel 8 below the last button.
    std::int32_t row = kSize / 6;
    for (std::int32_t i = 0; i < stations; ++i) {
        AddButton(*window, kFirstId + i, row, list.ReachableAt(i)->Name());
        row += line + 4;
    }
    if (missions > 0) {
        row += 5;
        for (std::int32_t j = 0; j < missions; ++j) {
            AddButton(*window, kFirstId + stations + j, row, list.MissionAt(j)->AreaMapName());
            row += line + 4;
        }
    }
    row += 8;
    AddButton(*window, kCancelId, row, texts[kCancelText]);

    // The frame straight onto the screen, the pointer kept off it.
    if (Canvas* canvas = frame.GetCanvas()) {
        // The palette is converted to the video mode's depth first, because its 16-bit colour
        // table feeds the transparent copy.
        frame.GetPalette()->ConvertTo(video.GetBitsPerPixel());
        mouse.BeginExclude(Rect(0, 0, video.GetWidth() - 1, video.GetHeight() - 1));
        video.Present8To16Transparent(*canvas, 0, 0, canvas->GetWidth(), canvas->GetHeight(), x, y,
                                      frame.GetPalette()->Colour16Table());
        mouse.EndExclude();
    }
    SoundEffects::Play(SoundEffects::WindowOpen);
    windows.AddWindow(window.get());

    std::int32_t choice = 0;
    bool chosen = false;
    while (!chosen) {
        windows.ProcessEvents();
        RingBuffer& events = window->Events();
        if (events.IsNotEmpty()) {
            // Only one queued widget is taken per pass, and its id alone decides the result.
            const std::int32_t id = static_cast<Widget*>(events.Get())->Id();
            SoundEffects::Play(SoundEffects::Click);
            if (id == kCancelId) {
                choice = -1;
                chosen = true;
            } else if (id - kFirstId >= 0 && id - kFirstId < stations + missions) {
                const std::int32_t k = id - kFirstId;
                // With 3 stations and 2 missions the ids are 5 to 9: id 7 gives station 2, and id
                // 8 gives k = 3, which is mission 0 and returns 100. Ids outside that range other
                // than 104 are ignored and the loop goes on.
                choice = k < stations ? k : k - stations + 100;
                chosen = true;
            }
        }
        // Checked only when no button decided this pass, and only while the window under the
        // pointer is the monitor's.
        if (!chosen && mouse.Right() == 0 && windows.WindowAt(mouse.X(), mouse.Y()) == window.get()) {
            SoundEffects::Play(SoundEffects::Click);
            choice = -1;
            chosen = true;
        }
        if (!chosen)
            platform::Wait("autopilot monitor");
    }

    // The window is removed here, before the unique_ptr frees it on return; the frame is not
    // erased.
    SoundEffects::Play(SoundEffects::WindowClose);
    windows.RemoveWindow(window.get());
    return choice;
}
