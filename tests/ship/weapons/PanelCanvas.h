// What the weapon panel tests share: a monitor canvas of 160 x 80 pixels
// in 16-bit colour, in the cockpit's normal font, and what an operation
// drew on it: the pixels of the normal and of the highlight font and how
// far the cursor went.
#pragma once

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "ship/weapons/Weapon_Gun.h"
#include "tools/fixturegen/FightFixtures.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace shiptest {

class PanelCanvas {
protected:
    static constexpr int PanelWidth = 160, PanelHeight = 80;

    // The canvas goes before the fonts do (the fixture's TearDown).
    void OpenPanel()
    {
        buffer = std::make_unique<PixelBuffer>(2 * PanelWidth, PanelHeight);
        Blank();
        canvas = std::make_unique<Canvas>(buffer.get(), 0, 0, PanelWidth, PanelHeight);
        canvas->SetFont(Weapon_Gun::NormalFont);
    }
    void ClosePanel()
    {
        canvas.reset();
        buffer.reset();
    }

    std::uint16_t Pixel(int x, int y) const
    {
        const std::uint8_t* p = buffer->Pixels() + y * 2 * PanelWidth + 2 * x;
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }
    // The pixels of the colour in the rows y0 .. y1 - 1.
    int Count(std::uint16_t colour, int y0 = 0, int y1 = PanelHeight) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < PanelWidth; ++x)
                n += Pixel(x, y) == colour ? 1 : 0;
        return n;
    }
    struct Ink {
        int normal, highlight, advance;
    };
    // Draws with the operation on a blank picture from the cursor (4, 40).
    template <typename F>
    Ink Draw(F draw)
    {
        Blank();
        canvas->SetCursor(4, 40);
        draw(*canvas);
        return {Count(fixturegen::FontColourA), Count(fixturegen::FontColourB), canvas->GetCursorX() - 4};
    }
    // The text's width in the font; the normal font afterwards.
    int Width(const std::string& text, const char* font)
    {
        canvas->SetFont(font);
        const int w = canvas->TextWidth(text.c_str());
        canvas->SetFont(Weapon_Gun::NormalFont);
        return w;
    }

    std::unique_ptr<PixelBuffer> buffer;
    std::unique_ptr<Canvas> canvas;

private:
    void Blank() { std::memset(buffer->Pixels(), 0, static_cast<std::size_t>(2 * PanelWidth * PanelHeight)); }
};

} // namespace shiptest
