/*
 * Loads the 191 texts of section [Text] of "txt\vorntext.des" into one shared table when the first
 * DesktopText is made; every later instance skips the load and reads that table.
 */
#include "desktop/game/DesktopText.h"

#include "base/description/DescriptionReader.h"

#include <array>

namespace {

std::array<TextString, DesktopText::Count>& Table()
{
    static std::array<TextString, DesktopText::Count> table;
    return table;
}

bool g_loaded = false;

} // namespace

DesktopText::DesktopText()
{
    if (g_loaded)
        return;
    // Set before loading, so no later construction reads the file again.
    g_loaded = true;
    DescriptionReader reader;
    reader.Load("txt\\vorntext.des");
    reader.SelectSection("Text");
    for (int n = 0; n < Count; ++n)
        Table()[n] = reader.GetString(DescriptionReader::NumberedKey("Text", n).CStr(), "DesktopText");
}

DesktopText::~DesktopText() = default;

const TextString& DesktopText::operator[](int n) const
{
    static const TextString empty;
    return (n >= 0 && n < Count) ? Table()[n] : empty;
}
