#include "world/notebook/NotebookDialogue.h"

#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/images/Font.h"
#include "mission/shared/DesktopText.h"
#include "world/notebook/Notebook.h"

#include <memory>

namespace {

constexpr std::int32_t kTitleY = 24;
constexpr std::int32_t kSeparators[2] = {56, 111};

} // namespace

void NotebookDialogue::Open(const TextString& directory, const TextString& name, const TextString& personName)
{
    LoadFiles(directory, name);
    DesktopText texts;
    // Off the screen while it is built; flags 3: no frame, no exit button.
    auto window = std::make_unique<FramedWindow>(1024, 1024, Width, Height, 8, 2, "DIALOGUE",
                                                 FramedWindow::NoFrame | FramedWindow::NoExitButton);
    window->SetBackground(Notebook::PageBackground, 0);
    window->Erase();
    Palette palette;
    palette.Load(Notebook::PaletteFile);
    window->SetPalette(palette, 1);
    WindowCanvas& content = window->Content();
    content.SetFont(DialogueWindow::Font);
    content.SetColour(HeadingColour);
    content.PrintCentred(kTitleY, texts[33].CStr());
    const ::Font* font = content.GetFont();
    const TextString heading = texts[34] + " " + personName;
    content.PrintCentred((font != nullptr ? font->GetLineHeight() : 0) + 27, heading.CStr());
    for (std::int32_t y : kSeparators)
        DrawSeparator(content, 0, y);
    Begin(std::move(window), PaneX, TextY, AnswerY, PaneWidth, Notebook::BookX, Notebook::BookY, false);
    // The build-up buffer's cursor starts on its last line: x 0, y = its
    // height less the font's line height (the rooms' window leaves it at
    // the top left).
    Canvas& buffer = Buffer();
    const ::Font* bufferFont = buffer.GetFont();
    buffer.SetCursor(0, buffer.GetHeight() - (bufferFont != nullptr ? bufferFont->GetLineHeight() : 0));
}
