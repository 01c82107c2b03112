/*
 * Holds the program's one Cursor in a file-level pointer, made and released on request. It passes
 * the cursor palette and pointer pictures to the window system's mouse.
 */
#include "desktop/gui/Cursor.h"

#include "display/canvas/Palette.h"
#include "display/windows/Mouse.h"
#include "display/windows/WindowSystem.h"

namespace {

std::unique_ptr<Cursor> g_cursor;

Mouse& TheMouse()
{
    return WindowSystem::Instance().GetMouse();
}

} // namespace

Cursor* DesktopCursor()
{
    return g_cursor.get();
}

void CreateDesktopCursor()
{
    // A second create call keeps the existing cursor.
    if (!g_cursor)
        g_cursor = std::make_unique<Cursor>();
}

void DestroyDesktopCursor()
{
    g_cursor.reset();
}

Cursor::Cursor() : palette_(std::make_unique<Palette>()), normal_(NormalPicture), busy_(BusyPicture)
{
    palette_->Load(PaletteFile);
}

Cursor::~Cursor() = default;

void Cursor::ApplyPalette()
{
    TheMouse().SetCursorPalette(palette_->Clone());
}

void Cursor::SetNormal()
{
    Mouse& mouse = TheMouse();
    mouse.SetCursorImage(NormalPicture, NormalHotX, NormalHotY);
    // Mouse events queued before the switch are discarded.
    mouse.FlushEvents();
}

void Cursor::SetBusy()
{
    TheMouse().SetCursorImage(BusyPicture, BusyHotX, BusyHotY);
}
