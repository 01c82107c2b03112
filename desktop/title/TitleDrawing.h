// What every panel of the title window shows: the version line in the top
// left corner, the two separator lines, the heading on the upper separator,
// and texts centred on the screen's middle.
#pragma once

#include "base/strings/TextString.h"

#include <cstdint>

class FramedWindow;
class Image;

namespace titledrawing {

constexpr std::int32_t UpperSeparatorY = 256;
constexpr std::int32_t LowerSeparatorY = 448;
constexpr std::int32_t CentreX = 320;

// "V1.115  05/04/1997 РУ", and "  8MB" when the 8 MB memory test failed.
TextString VersionLine();
void DrawVersionLine(FramedWindow& window);
void DrawSeparators(FramedWindow& window, Image* separator);
void DrawUpperSeparator(FramedWindow& window, Image* separator);
// The heading in the medium font on the upper separator.
void DrawHeading(FramedWindow& window, Image* separator, const TextString& heading);
// The top of the panel area: the heading's first line.
std::int32_t PanelTop();
// The text centred at x = 320 in the named font at y.
void PrintCentred(FramedWindow& window, const TextString& text, std::int32_t y, const char* font);
// Copies the content rows y .. y + height - 1 to the screen.
void ShowRows(FramedWindow& window, std::int32_t y, std::int32_t height);
// The named font's line height (0 when it is missing).
std::int32_t LineHeight(const char* font);
std::int32_t TextWidth(const char* font, const TextString& text);

} // namespace titledrawing
