/*
 * Draws setup's interface pieces into a pixel map with the pixel-map library's line and pixel
 * calls, and loads the interface colours into the palette. SETUP_TripleBevel nests three
 * SETUP_Bevel calls, and SETUP_ButtonFace adds a SETUP_Frame one pixel outside a bevel.
 * SETUP_PressButton moves a drawn button face two pixels in place, and SETUP_ReleaseButton copies
 * it back.
 */
#include "setup/kit/Drawing.h"

#include "setup/app/SetupState.h"
#include "setup/support/Screen.h"

// Each entry is a palette index and three percentages; the 0xFFFF entry only stops the walk in
// SETUP_SetUiColours.
const SETUP_UiColour SETUP_UiColours[] = {
    {0, 0, 0, 0},       {240, 17, 58, 0},    {241, 34, 75, 0},    {242, 45, 0, 0},     {243, 67, 6, 0},
    {244, 84, 23, 0},   {245, 100, 41, 0},   {246, 0, 13, 42},    {247, 0, 28, 59},    {248, 9, 45, 73},
    {249, 63, 72, 100}, {250, 16, 16, 16},   {251, 33, 33, 33},   {252, 50, 50, 50},   {253, 67, 67, 67},
    {254, 86, 86, 86},  {255, 100, 100, 100}, {0xFFFF, 0, 0, 0},
};

namespace {

std::uint8_t Component(std::uint8_t percent)
{
    // Integer division truncates: 100 gives 255, 50 gives 127 and 16 gives 40 (4080 / 100).
    return static_cast<std::uint8_t>(percent * 255 / 100);
}

} // namespace

void SETUP_SetUiColours()
{
    for (const SETUP_UiColour* c = SETUP_UiColours; c->index != 0xFFFF; ++c)
        DSA_SetPaletteEntry(c->index, Component(c->red), Component(c->green), Component(c->blue));
    DSA_ActivatePalette();
}

void SETUP_Frame(OPM* map, int x1, int y1, int x2, int y2, std::uint8_t colour)
{
    if (x2 < x1 || y2 < y1)
        return;
    // Lengths count both ends: x1 = 10 and x2 = 14 give a five-pixel line.
    OPM_HorLine(map, x1, y1, x2 - x1 + 1, colour);
    OPM_VerLine(map, x1, y1, y2 - y1 + 1, colour);
    OPM_HorLine(map, x1, y2, x2 - x1 + 1, colour);
    OPM_VerLine(map, x2, y1, y2 - y1 + 1, colour);
}

void SETUP_Bevel(OPM* map, int x1, int y1, int x2, int y2, std::uint8_t light, std::uint8_t face,
                 std::uint8_t shadow)
{
    if (x1 >= x2 || y1 >= y2)
        return;
    for (int y = y1; y <= y2; ++y)
        OPM_HorLine(map, x1, y, x2 - x1 + 1, face);
    // The light lines stop one pixel short and the shadow lines start one pixel in, so the
    // top-right and bottom-left corner pixels keep the face colour.
    OPM_HorLine(map, x1, y1, x2 - x1, light);
    OPM_VerLine(map, x1, y1, y2 - y1, light);
    OPM_HorLine(map, x1 + 1, y2, x2 - x1, shadow);
    OPM_VerLine(map, x2, y1 + 1, y2 - y1, shadow);
}

void SETUP_TripleBevel(OPM* map, int x1, int y1, int x2, int y2, std::uint8_t c1, std::uint8_t c2,
                       std::uint8_t c3, std::uint8_t inner)
{
    if (x1 >= x2 || y1 >= y2)
        return;
    SETUP_Bevel(map, x1, y1, x2, y2, c1, c2, c3);
    // The inset bevel swaps light and shadow to look sunken, and the last call, all in one colour,
    // leaves only that bevel's one-pixel edge. The last call's own test skips it when x2 - x1 is 8
    // or less.
    SETUP_Bevel(map, x1 + 3, y1 + 3, x2 - 3, y2 - 3, c3, c2, c1);
    SETUP_Bevel(map, x1 + 4, y1 + 4, x2 - 4, y2 - 4, inner, inner, inner);
}

void SETUP_ButtonFace(OPM* map, int x1, int y1, int x2, int y2, std::uint8_t outline)
{
    SETUP_Bevel(map, x1, y1, x2, y2, SETUP_WHITE, SETUP_BUTTON_FACE, SETUP_BUTTON_SHADOW);
    SETUP_Frame(map, x1 - 1, y1 - 1, x2 + 1, y2 + 1, outline);
}

void SETUP_Shadow(OPM* map, int x1, int y1, int x2, int y2)
{
    if (x1 >= x2 || y1 >= y2)
        return;
    // Only pixels in the last three rows or columns qualify, and they move by (3, 3) to rows y2 +
    // 1 to y2 + 3 and columns x2 + 1 to x2 + 3. The screen test applies to the moved position.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if ((y > y2 - 3 || x > x2 - 3) && x + 3 < SETUP_SCREEN_WIDTH && y + 3 < SETUP_SCREEN_HEIGHT)
                OPM_SetPixel(map, x + 3, y + 3, SETUP_BLACK);
}

void SETUP_PressButton(OPM* map, int x1, int y1, int x2, int y2)
{
    // From the bottom right: every pixel reads one up and to the left that
    // is not overwritten yet.
    for (int y = y2; y >= y1; --y)
        for (int x = x2; x >= x1; --x) {
            std::uint8_t colour;
            if (x < x1 + 2 || y < y1 + 2)
                colour = SETUP_BUTTON_SHADOW;
            else if (x == x1 + 2 || y == y1 + 2)
                colour = SETUP_BUTTON_FACE;
            else
                colour = OPM_GetPixel(map, x - 2, y - 2);
            OPM_SetPixel(map, x, y, colour);
        }
}

void SETUP_ReleaseButton(OPM* map, int x1, int y1, int x2, int y2)
{
    // Top-left first, so each read at (x + 2, y + 2) still finds the pressed picture; the reverse
    // order would read pixels already moved.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const std::uint8_t colour =
                x > x2 - 2 || y > y2 - 2 ? SETUP_BUTTON_FACE : OPM_GetPixel(map, x + 2, y + 2);
            OPM_SetPixel(map, x, y, colour);
        }
    OPM_HorLine(map, x1, y1, x2 - x1, SETUP_WHITE);
    OPM_VerLine(map, x1, y1, y2 - y1, SETUP_WHITE);
    OPM_HorLine(map, x1 + 1, y2, x2 - x1, SETUP_BUTTON_SHADOW);
    OPM_VerLine(map, x2, y1 + 1, y2 - y1, SETUP_BUTTON_SHADOW);
}

void SETUP_DrawArrow(OPM* map, int x, int y, std::uint8_t colour, int direction)
{
    // The shaft lies on the side opposite the direction. The head rows are 9, 7, 5, 3 and 1 pixels
    // wide, centred on x and narrowing towards the tip.
    for (int k = 1; k <= 4; ++k)
        OPM_HorLine(map, x - 1, y - k * direction, 3, colour);
    for (int k = 0; k <= 4; ++k)
        OPM_HorLine(map, x - 4 + k, y + k * direction, 9 - 2 * k, colour);
}

void SETUP_ScalePicture(const OPM* source, OPM* target)
{
    if (source->width == 0 || source->height == 0 || target->width == 0 || target->height == 0)
        return;
    // Column step in 1/1024 source pixels: a source width of 320 into a target width of 160 gives
    // 2048, so column 5 reads source column 10.
    const std::uint32_t step = static_cast<std::uint32_t>(source->width) * 1024u / target->width;
    for (std::uint32_t row = 0; row < target->height; ++row) {
        const std::uint32_t sourceRow = row * source->height / target->height;
        const std::uint8_t* from = source->data + static_cast<std::size_t>(sourceRow) * source->bytesPerLine;
        std::uint8_t* to = target->data + static_cast<std::size_t>(row) * target->bytesPerLine;
        for (std::uint32_t column = 0; column < target->width; ++column)
            to[column] = from[column * step / 1024u];
    }
    // Writing through data bypasses the library calls, so the changed flag is set here.
    target->flags |= OPM_FLAG_CHANGED;
}
