/*
 * Maps a DesktopFonts index to its font file name; an index outside 0..4 gives the empty string.
 */
#include "desktop/gui/DesktopFonts.h"

const char* DesktopFonts::Name(int index)
{
    static const char* const names[Count] = {"dpsmall.fnt", "dpmedium.fnt", "dplarge.fnt", "dpmedmon.fnt",
                                             "dpsmamon.fnt"};
    return (index >= 0 && index < Count) ? names[index] : "";
}
