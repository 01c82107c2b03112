#include "world/notebook/AreaMapPage.h"

#include "base/containers/RingBuffer.h"
#include "base/strings/TextString.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/RawPicture.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "display/canvas/Rect.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/Mouse.h"
#include "display/windows/MouseArea.h"
#include "display/windows/WindowSystem.h"
#include "mission/shared/DesktopText.h"
#include "world/notebook/Notebook.h"
#include "world/notebook/PagePrinter.h"
#include "world/station/Area.h"
#include "world/station/Station.h"

AreaMapPage::AreaMapPage() = default;

AreaMapPage::~AreaMapPage()
{
    Close();
}

// The picture directory and "\notebook\" joined as they are: the name holds
// two backslashes in a row, which the file layer reads as one.
TextString AreaMapPage::MapFile(const TextString& mapName)
{
    return TextString("gfx\\pic\\") + "\\notebook\\" + mapName + ".r16";
}

void AreaMapPage::Open(Notebook& notebook)
{
    notebook_ = &notebook;
    window_ = Notebook::MakePageWindow();
    window_->AddWidget(new MouseArea(AreaId, 0, 0, window_->Content().GetWidth(), window_->Content().GetHeight()));
    WindowSystem& windows = WindowSystem::Instance();
    windows.AddWindow(window_.get());

    Area* area = notebook.GetStation().GetArea();
    const TextString file = MapFile(area != nullptr ? area->MapName() : TextString());
    RawPicture picture(MapWidth, MapHeight);
    if (area != nullptr && picture.Load(file.CStr())) {
        SoundEffects::Play(SoundEffects::AreaMap);
        // The content's screen origin: the page's place and its frame's
        // left and top margins (none: the page has no frame).
        VideoDriver& video = VideoDriver::Instance();
        Mouse& mouse = windows.GetMouse();
        mouse.BeginExclude(Rect(0, 0, video.GetWidth() - 1, video.GetHeight() - 1));
        picture.Present(Notebook::BookX + window_->Left(), Notebook::BookY + window_->Top());
        mouse.EndExclude();
    } else {
        DesktopText texts;
        PagePrinter printer(*window_, window_->Content());
        printer.Begin(0, TextLines);
        printer.Blanks(3);
        printer.Centred(texts[52]);
        printer.Centred(texts[53]);
        printer.Blanks(5);
        printer.Centred(texts[54]);
        window_->Redraw();
    }
    open_ = 1;
}

void AreaMapPage::Close()
{
    if (open_ == 0 && !window_)
        return;
    if (window_)
        WindowSystem::Instance().RemoveWindow(window_.get());
    window_.reset();
    open_ = 0;
}

std::int32_t AreaMapPage::Step()
{
    if (open_ == 0)
        return 0;
    if (window_->Events().IsNotEmpty()) {
        auto* widget = static_cast<Widget*>(window_->Events().Get());
        // Only a left press closes the page; releases and moves are taken
        // and ignored.
        if (widget->Id() == AreaId && static_cast<MouseArea*>(widget)->GetEvent() == MouseArea::LeftDownCode) {
            SoundEffects::Play(SoundEffects::Click);
            Close();
            return 0;
        }
    }
    if (Notebook::RightClickOn(window_.get())) {
        SoundEffects::Play(SoundEffects::Click);
        Close();
        return 0;
    }
    return 1;
}
