/*
 * Drawing helpers shared by the title screen's panels, all drawing into the window's content
 * canvas and then copying the touched rows to the screen with ShowRows. Font measurements borrow a
 * font from the font library for a single call through FontUse. Each print sets its font on the
 * content canvas and puts the large font back afterwards, so the canvas is left on the large font
 * set when the window was built. The heading and the centred texts use fixed coordinates: the
 * upper separator row and the screen's middle at x = 320.
 */
#include "desktop/title/TitleDrawing.h"

#include "base/memory/MemoryManager.h"
#include "desktop/game/Version.h"
#include "desktop/gui/DesktopFonts.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "display/images/Font.h"
#include "display/images/Image.h"
#include "display/images/ResourceLibrary.h"

namespace titledrawing {

namespace {

// A font of the library for a measurement, given back at once (the
// library keeps it loaded).
class FontUse {
public:
    // The object is released in the destructor even when the cast fails, so every Get from the
    // library is paired with one Release.
    explicit FontUse(const char* name) : object_(FontLibrary().Get(name)), font_(dynamic_cast<Font*>(object_)) {}
    ~FontUse() { FontLibrary().Release(object_); }
    Font* Get() const { return font_; }

private:
    PersistentObject* object_;
    Font* font_;
};

const char* Large()
{
    return DesktopFonts::Name(DesktopFonts::Large);
}

} // namespace

// Returns 0 when the font is missing or is not a Font, so callers that size rows or buttons by it
// get an empty height rather than a fault.
std::int32_t LineHeight(const char* font)
{
    FontUse use(font);
    return use.Get() != nullptr ? use.Get()->GetLineHeight() : 0;
}

// Same rule as LineHeight: 0 when the font is missing.
std::int32_t TextWidth(const char* font, const TextString& text)
{
    FontUse use(font);
    return use.Get() != nullptr ? use.Get()->StringWidth(text) : 0;
}

// The parts are joined as "V", major, ".", minor, two spaces and the date, each number written in
// base 10; the "  8MB" suffix is added only when the memory manager reports no big memory.
TextString VersionLine()
{
    TextString major, minor;
    major.FromInt(desktopversion::Major, 10);
    minor.FromInt(desktopversion::Minor, 10);
    TextString line = "V" + major + "." + minor + "  " + desktopversion::Date;
    if (!MemoryManager::Instance().BigMemory())
        line += "  8MB";
    return line;
}

// Drawing into the content canvas does not reach the screen by itself; this copies full-width
// rows, from column 0 to the content's width.
void ShowRows(FramedWindow& window, std::int32_t y, std::int32_t height)
{
    WindowCanvas& content = window.Content();
    content.ShowArea(0, y, content.GetWidth(), height);
}

// The text is printed at (4, 4) in the small font, and the rows shown are counted with that same
// font's line height, not the large font restored just before.
void DrawVersionLine(FramedWindow& window)
{
    WindowCanvas& content = window.Content();
    const char* font = DesktopFonts::Name(DesktopFonts::Small);
    content.SetFont(font);
    content.SetCursor(4, 4);
    content.Print(VersionLine());
    content.SetFont(Large());
    ShowRows(window, 4, LineHeight(font));
}

// The separator is centred horizontally, e.g. content width 640 and separator width 400 give x =
// 120.
void DrawUpperSeparator(FramedWindow& window, Image* separator)
{
    if (separator == nullptr)
        return;
    WindowCanvas& content = window.Content();
    separator->Draw(content, (content.GetWidth() - separator->Width()) / 2, UpperSeparatorY);
}

// The upper separator is drawn through DrawUpperSeparator, and both are copied to the screen only
// after both are drawn, each over the separator's own height.
void DrawSeparators(FramedWindow& window, Image* separator)
{
    if (separator == nullptr)
        return;
    WindowCanvas& content = window.Content();
    DrawUpperSeparator(window, separator);
    separator->Draw(content, (content.GetWidth() - separator->Width()) / 2, LowerSeparatorY);
    ShowRows(window, UpperSeparatorY, separator->Height());
    ShowRows(window, LowerSeparatorY, separator->Height());
}

// Puts the heading's line just above the upper separator with a 2-pixel gap, e.g. a medium line
// height of 14 gives 256 - 14 - 2 = 240.
std::int32_t PanelTop()
{
    return UpperSeparatorY - LineHeight(DesktopFonts::Name(DesktopFonts::Medium)) - 2;
}

// The heading starts 4 pixels right of the separator's left end, e.g. window 640 and separator 400
// give x = 124; with no separator it starts at x = 324.
void DrawHeading(FramedWindow& window, Image* separator, const TextString& heading)
{
    WindowCanvas& content = window.Content();
    const char* font = DesktopFonts::Name(DesktopFonts::Medium);
    const std::int32_t separatorWidth = separator != nullptr ? separator->Width() : 0;
    content.SetFont(font);
    content.SetCursor((window.Width() - separatorWidth) / 2 + 4, PanelTop());
    content.Print(heading);
    content.SetFont(Large());
    ShowRows(window, PanelTop(), LineHeight(font));
}

// The width is measured with the font just set on the canvas, so the text centres on x = 320: a
// width of 101 gives x = 320 - 50 = 270.
void PrintCentred(FramedWindow& window, const TextString& text, std::int32_t y, const char* font)
{
    WindowCanvas& content = window.Content();
    content.SetFont(font);
    const std::int32_t width = content.GetFont() != nullptr ? content.GetFont()->StringWidth(text) : 0;
    content.SetCursor(CentreX - width / 2, y);
    content.Print(text);
    content.SetFont(Large());
    ShowRows(window, y, LineHeight(font));
}

} // namespace titledrawing
