#include "cockpit/screens/CPIT_Screen.h"

#include "base/memory/MemoryManager.h"
#include "cockpit/Cockpit.h"
#include "cockpit/monitors/CPIT_Monitor.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Font.h"
#include "display/vesa/VideoDriver.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The line picture every screen prints through: 640 x 12 pixels of 16 bits,
// with the cockpit's first font and no text background.
struct LinePicture {
    PixelBuffer buffer{2 * CPIT_Screen::LinePictureWidth, CPIT_Screen::LinePictureHeight};
    Canvas canvas{&buffer, 0, 0, CPIT_Screen::LinePictureWidth, CPIT_Screen::LinePictureHeight};
};

std::unique_ptr<LinePicture> g_line;
int g_liveScreens = 0;

} // namespace

CPIT_Screen::CPIT_Screen(Cockpit* cockpit) : cockpit_(cockpit), scenario_(cockpit->GetScenario())
{
    ++g_liveScreens;
    if (!g_line) {
        g_line = std::make_unique<LinePicture>();
        MemoryManager::Fill(g_line->buffer.Pixels(), 0,
                            static_cast<std::size_t>(g_line->buffer.Width()) * g_line->buffer.Height());
        g_line->canvas.SetFont(cockpit_->FontName(0).CStr());
        g_line->canvas.SetBackground(Canvas::NoBackground);
    }
}

CPIT_Screen::~CPIT_Screen()
{
    if (--g_liveScreens == 0)
        g_line.reset();
}

void CPIT_Screen::ReleaseLinePicture()
{
    // The screens still counted live are never used again: the engine is
    // stopping. A screen made after a new start makes a new picture.
    g_line.reset();
}

bool CPIT_Screen::HasLinePicture()
{
    return g_line != nullptr;
}

int CPIT_Screen::LiveScreens()
{
    return g_liveScreens;
}

void CPIT_Screen::Open() {}

int CPIT_Screen::HandleKeys()
{
    return 0;
}

void CPIT_Screen::RedrawCockpit()
{
    // In the external views the monitors are not on the screen.
    if (cockpit_->CameraMode() != 0)
        return;
    for (CPIT_Monitor* monitor : cockpit_->Monitors())
        monitor->Blit();
}

std::string CPIT_Screen::Cut(const char* text)
{
    if (text == nullptr)
        return {};
    return std::string(text, strnlen(text, MaxLineLength));
}

std::int32_t CPIT_Screen::PrintLine(const char* text, std::int32_t x, std::int32_t y, std::int32_t alignment,
                                    std::int32_t font)
{
    Canvas& line = g_line->canvas;
    VideoDriver& video = VideoDriver::Instance();
    const std::int32_t screenWidth = video.GetWidth();

    // 1.-2. The width in the first font, whatever font prints the text, and
    //       the x of the alignment.
    std::int32_t w = line.TextWidth(text);
    if (alignment == Centred)
        x = (screenWidth - w) / 2;
    else if (alignment == Right)
        x = frameLeft_ + frameWidth_ - w - 4;
    const std::int32_t usedX = x;

    // Mended: the line is cut to the line picture and the screen.
    w = std::min(w, LinePictureWidth);
    if (x < 0) {
        w += x;
        x = 0;
    }
    w = std::min(w, screenWidth - x);
    if (w <= 0 || y < 0)
        return usedX;

    // 3. What lies under the line: the cockpit picture where the picture
    //    lies on the screen, darkened by two bits per channel (parts outside
    //    the picture stay black, as the screen there is). Mended: the
    //    picture was read at the line's screen place, as though it always
    //    began at the screen's corner; the small cockpit's picture, its
    //    view at (80, 60), then gave each line the picture 80 pixels right
    //    and 60 below it, a second, shifted copy of the monitors and the
    //    head-up display behind the page.
    const PixelBuffer& picture = *cockpit_->Picture();
    PixelBuffer& target = g_line->buffer;
    MemoryManager::FillRect(target.Pixels(), 2 * static_cast<std::size_t>(w), LineBackgroundRows,
                            target.Width() - 2 * w, 0);
    const std::int32_t pictureX = cockpit_->PictureScreenX();
    const std::int32_t pictureY = cockpit_->PictureScreenY();
    const std::int32_t left = std::max(x, pictureX);
    const std::int32_t right = std::min(x + w, pictureX + cockpit_->PictureWidthPixels());
    const std::int32_t top = std::max(y, pictureY);
    const std::int32_t bottom = std::min(y + LineBackgroundRows, pictureY + cockpit_->PictureHeightPixels());
    if (right > left && bottom > top && picture.Pixels() != nullptr) {
        const std::int32_t copyWidth = right - left;
        const std::uint8_t* source = picture.Pixels() +
                                     static_cast<std::ptrdiff_t>(top - pictureY) * picture.Width() +
                                     2 * static_cast<std::ptrdiff_t>(left - pictureX);
        std::uint8_t* destination =
            target.Pixels() + static_cast<std::ptrdiff_t>(top - y) * target.Width() + 2 * (left - x);
        MemoryManager::CopyRect(source, destination, 2 * static_cast<std::size_t>(copyWidth),
                                static_cast<std::size_t>(bottom - top), picture.Width() - 2 * copyWidth,
                                target.Width() - 2 * copyWidth);
    }
    line.DimRect16(0, 0, w, LineBackgroundRows, 2);

    // 4. The text in its font; the line picture's font afterwards again.
    if (font != 0)
        line.SetFont(cockpit_->FontName(font).CStr());
    line.SetCursor(0, 0);
    line.PrintText(text);
    std::int32_t rows = line.GetFont() != nullptr ? line.GetFont()->GetLineHeight() : LinePictureHeight;
    if (font != 0)
        line.SetFont(cockpit_->FontName(0).CStr());

    // 5. The line on the screen.
    rows = std::clamp<std::int32_t>(rows, 0, LinePictureHeight);
    video.Present16(line, 0, 0, w, rows, x, y);
    return usedX;
}

void CPIT_Screen::DrawPageFrame(const char* title, const char* footer)
{
    // 1. The whole screen darkened by two bits per channel.
    VideoDriver::Instance().DimScreen(2);
    // 2. The rules; the lower one gives the frame its left edge and width.
    const std::string rule(RuleLength, static_cast<char>(RuleGlyph));
    PrintLine(rule.c_str(), 0, Top, Centred, 0);
    frameLeft_ = PrintLine(rule.c_str(), 0, LowerRuleY, Centred, 0);
    frameWidth_ = g_line->canvas.TextWidth(rule.c_str());
    // 3.-4. Title and footer.
    PrintLine(Cut(title).c_str(), 0, TitleY, Centred, 0);
    if (footer != nullptr && footer[0] != '\0')
        PrintLine(Cut(footer).c_str(), 0, FooterY, Right, 0);
}
