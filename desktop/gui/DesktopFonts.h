// The names of the desktop's five fonts, loaded through the font library
// from "gfx\fnt\": the small, medium and large screen fonts and the two
// monitor fonts.
#pragma once

class DesktopFonts {
public:
    enum Index { Small = 0, Medium = 1, Large = 2, MediumMonitor = 3, SmallMonitor = 4, Count = 5 };

    // "dpsmall.fnt", "dpmedium.fnt", "dplarge.fnt", "dpmedmon.fnt",
    // "dpsmamon.fnt"; the empty name for another index.
    static const char* Name(int index);
};
