#include "tools/fixturegen/VisitData.h"

#include "tools/fixturegen/ConsoleFontTable.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/FilmFixtures.h"
#include "tools/fixturegen/StoryData.h"

#include <functional>
#include <string>

namespace fixturegen {

namespace {

// A picture palette: the GUI colours, then a ramp of deep blues to greens
// at 10..245 (the seed tints it).
std::vector<uint8_t> SceneRgb(int seed)
{
    std::vector<uint8_t> rgb = GuiPaletteRgb();
    for (int i = 10; i < 246; ++i) {
        rgb[3 * i] = static_cast<uint8_t>((i * (3 + seed)) % 120);
        rgb[3 * i + 1] = static_cast<uint8_t>(40 + i / 2);
        rgb[3 * i + 2] = static_cast<uint8_t>(80 + (i * 2 + seed * 30) % 170);
    }
    return rgb;
}

std::vector<uint8_t> Pcx(int32_t width, int32_t height, int seed)
{
    return PcxFile(MakePicture(width, height,
                          [seed](int32_t x, int32_t y) -> uint8_t {
                              return static_cast<uint8_t>(10 + (x / 16 + y / 12 + seed * 7) % 200);
                          }),
                   SceneRgb(seed))
        .Data();
}

// The conversation palette: the GUI colours, the four text ramps and the
// dark sea of the backgrounds behind the text (150..189).
std::vector<uint8_t> DialoguePaletteRgb()
{
    std::vector<uint8_t> rgb = GuiPaletteRgb();
    SetConversationRamps(rgb);
    const uint8_t deep[3] = {8, 18, 36}, shallow[3] = {16, 34, 58};
    for (int i = 0; i < DialogueBackdropShades; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[3 * (DialogueBackdropFirst + i) + c] =
                static_cast<uint8_t>(deep[c] + (shallow[c] - deep[c]) * i / (DialogueBackdropShades - 1));
    return rgb;
}

std::vector<uint8_t> Sample(double seconds, double frequency, bool loop)
{
    const std::vector<uint8_t> tone = Tone(11025, seconds, frequency, 50);
    return PcmFile(tone, 11025, 100, 0, 0, 0, loop ? static_cast<uint32_t>(tone.size()) : 0);
}

// A full-screen film: half-width, 640 x 240, eight pictures.
std::vector<uint8_t> ScreenFilm(uint32_t seed)
{
    return BuildFilm(ScreenFilmSpec(8, seed));
}

std::vector<uint8_t> SmallFilm(int32_t width, int32_t height, int32_t frames, uint32_t seed)
{
    FilmBuildSpec spec;
    spec.width = width;
    spec.height = height;
    spec.frames = frames;
    spec.seed = seed;
    return BuildFilm(spec);
}

} // namespace

void SetConversationRamps(std::vector<uint8_t>& rgb)
{
    // Spoken text, green, gold and ice blue. The conversation tints a text
    // from the first shade of its ramp in its top row to deeper shades row
    // by row, so the newest line at the bottom is the brightest; the
    // answers use the last shades (111 and 143) untinted, at full light.
    const uint8_t tops[4][3] = {{250, 245, 225}, {160, 250, 160}, {255, 205, 90}, {210, 240, 255}};
    for (int ramp = 0; ramp < 4; ++ramp)
        for (int shade = 0; shade < 32; ++shade)
            for (int c = 0; c < 3; ++c) // 70 % of the light at shade 0, all of it at shade 31
                rgb[3 * (16 + 32 * ramp + shade) + c] =
                    static_cast<uint8_t>(tops[ramp][c] * (70 + 30 * shade / 31) / 100);
}

int32_t NotebookLineHeight()
{
    return kConsoleFontSmall.height;
}

Picture8 NotebookPage()
{
    // Dark paper with a faint grain and a rule above every text line: the
    // pages print line by line from the top, one line of nfont1b each, so
    // a rule at the top row of every line lies under the descenders of the
    // line above and above the letters of its own.
    const int32_t line = NotebookLineHeight();
    return MakePicture(NotebookPageWidth, NotebookPageHeight, [line](int32_t x, int32_t y) -> uint8_t {
        if (y % line == 0)
            return NotebookRuleColour;
        return static_cast<uint8_t>(NotebookPaperColour + (x * 7 + y * 3) / 5 % NotebookPaperShades);
    });
}

void SetNotebookColours(std::vector<uint8_t>& rgb)
{
    SetConversationRamps(rgb);
    const uint8_t paper[NotebookPaperShades][3] = {{18, 28, 46}, {20, 30, 48}, {19, 30, 50}, {21, 31, 47}};
    for (int i = 0; i < NotebookPaperShades; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[3 * (NotebookPaperColour + i) + c] = paper[i][c];
    const uint8_t rule[3] = {46, 70, 98}, text[3] = {236, 230, 205};
    for (int c = 0; c < 3; ++c) {
        rgb[3 * NotebookRuleColour + c] = rule[c];
        rgb[3 * NotebookTextColour + c] = text[c];
    }
}

int32_t RoomPictureWidth(int station, int room)
{
    return room == 1 || (station == 2 && room == 3) ? 360 : 400;
}

std::vector<uint8_t> StationPicture(int seed)
{
    return Pcx(640, 480, seed);
}

void AddVisitData(DataSet& set)
{
    for (int n = 1; n <= 3; ++n) {
        set.Add("gfx\\pic\\bground\\st0" + std::to_string(n) + ".pcx", StationPicture(n));
        for (int m = 1; m <= DemoRoomCount(n); ++m)
            set.Add("gfx\\pic\\room\\r0" + std::to_string(n) + "0" + std::to_string(m) + ".pcx",
                    Pcx(RoomPictureWidth(n, m), RoomPictureHeight, 3 + 2 * n + m));
        set.Add("sfx\\snd\\room\\room" + std::to_string(n) + ".pcm", Sample(0.4, 200.0 + 50.0 * n, true));
    }
    set.Add("sfx\\snd\\room\\dock.pcm", Sample(0.3, 90.0, false));
    set.Add("sfx\\snd\\sfv01.pcm", Sample(0.2, 600.0, false));

    set.Add("gfx\\pal\\dialog\\diapal.pal", PaletteFile(DialoguePaletteRgb()).Data());
    // Diagonal bands of the dark sea shades.
    const auto backdrop = [](int seed) {
        return ImageFile(TagImageRaw, 360, 135, 0, 0,
                         MakePicture(360, 135, [seed](int32_t x, int32_t y) -> uint8_t {
                             return static_cast<uint8_t>(DialogueBackdropFirst +
                                                         (x / 20 + y / 15 + seed) % DialogueBackdropShades);
                         }).pixels)
            .Data();
    };
    set.Add("gfx\\img\\desktop\\bground\\d_r0101.img", backdrop(1));
    set.Add("gfx\\img\\desktop\\bground\\d_ew1.img", backdrop(2));
    set.Add("gfx\\img\\desktop\\gui\\horline2.img",
            ImageFile(TagImageRaw, 344, 2, 0, 0, std::vector<uint8_t>(344 * 2, 9)).Data());

    set.Add("gfx\\pic\\notebook\\nbklein.pcx",
            PcxFile(MakePicture(NotebookIconWidth, NotebookIconHeight,
                           [](int32_t x, int32_t y) -> uint8_t {
                               return static_cast<uint8_t>(x < 4 || y < 4 ? 120 : 60 + (x + y) % 30);
                           }),
                    SceneRgb(4))
                .Data());
    set.Add("gfx\\pic\\notebook\\notebook.pcx",
            PcxFile(MakePicture(544, 384,
                           [](int32_t x, int32_t y) -> uint8_t {
                               // The open book; its corners stay transparent.
                               if ((x < 8 || x >= 536) && (y < 8 || y >= 376))
                                   return 0;
                               return static_cast<uint8_t>(200 + (x / 32 + y / 32) % 40);
                           }),
                    SceneRgb(5))
                .Data());
    set.Add("gfx\\img\\desktop\\notebook\\noteback.img",
            ImageFile(TagImageRaw, NotebookPageWidth, NotebookPageHeight, 0, 0, NotebookPage().pixels).Data());
    set.Add(kNotebookPalette, NotebookPaletteFile());
    set.Add("sfx\\snd\\desktop\\noteback.pcm", Sample(0.5, 70.0, true));
    set.Add("gfx\\pic\\notebook\\map1.r16", RawPictureFile(AreaMapPictureKind, AreaMapWidth, AreaMapHeight));

    set.Add("gfx\\mvi\\desktop\\wave.mvi", SmallFilm(64, 48, 6, 11));
    set.Add("gfx\\mvi\\room\\depart.mvi", SmallFilm(96, 64, 8, 12));
    set.Add("gfx\\mvi\\room\\glass.mvi", SmallFilm(48, 40, 5, 13));
    for (int n = 1; n <= 3; ++n)
        set.Add("gfx\\mvi\\approach\\a0" + std::to_string(n) + ".mvi", ScreenFilm(20 + static_cast<uint32_t>(n)));
    set.Add("gfx\\mvi\\film\\hiobfl.mvi", ScreenFilm(31));
    set.Add("gfx\\mvi\\film\\hiobhf.mvi", ScreenFilm(32));
    set.Add("gfx\\mvi\\film\\d05.mvi", ScreenFilm(33));
    set.Add("gfx\\mvi\\film\\d36.mvi", ScreenFilm(34));
}

} // namespace fixturegen
