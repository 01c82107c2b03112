// The desktop's mouse pointer: the cursor palette and the normal and busy
// pointer pictures, held for the object's life. One object exists while the
// program runs (made by the entry point); every desktop screen sets the
// pointer through it.
//
// The busy pointer is set with the hot spot (4096, 4096): its picture is
// drawn 4096 pixels left of and above the pointer position, far off the
// screen, so while it is set no pointer is seen. The mouse's drawing clips
// the picture to the screen, which leaves nothing to draw.
#pragma once

#include "display/windows/Widget.h"

#include <memory>

class Palette;

class Cursor {
public:
    static constexpr const char* NormalPicture = "desktop\\gui\\cur_norm.img";
    static constexpr const char* BusyPicture = "desktop\\gui\\cur_load.img";
    static constexpr const char* PaletteFile = "gfx\\pal\\gui\\cursor.pal";
    static constexpr int NormalHotX = 3, NormalHotY = 4;
    static constexpr int BusyHotX = 4096, BusyHotY = 4096;

    // Loads the cursor palette (fatal when missing) and takes both pictures
    // from the image library.
    Cursor();
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Gives the mouse a copy of the cursor palette.
    void ApplyPalette();
    // The normal picture with its hot spot; the queued mouse events go.
    void SetNormal();
    // The busy picture, off the screen.
    void SetBusy();

    const Palette& GetPalette() const { return *palette_; }

private:
    std::unique_ptr<Palette> palette_;
    LibraryImage normal_;
    LibraryImage busy_;
};

// The program's cursor while it exists (null before and after): made by the
// entry point, destroyed by it or, when the program ends elsewhere, with the
// program's statics.
Cursor* DesktopCursor();
void CreateDesktopCursor();
void DestroyDesktopCursor();
