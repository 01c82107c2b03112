// The full-screen film player on the desktop's demo data: the film volume,
// the logo and caption screens with their rules, the colour mask that keeps
// the caption screen's GUI colours, the missing-film line with its waits,
// and two films under one Open.
#include "desktop/film/MoviePlayer.h"

#include "base/sound/SoundSystem.h"
#include "desktop/game/Game.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Font.h"
#include "display/vesa/VideoDriver.h"
#include "mission/shared/DesktopText.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/SoundLog.h"
#include "platform/video/VideoCard.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/desktop/film/FilmPlayerFixture.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/FilmFixtures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using filmtest::ScreenWatch;

class MoviePlayerTest : public desktoptest::DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        StartEngine();
        SoundSystem::Instance().Init();
        SoundSystem::Instance().AllocateVoices(8);
        ASSERT_EQ(VideoDriver::Instance().SetMode(2, 1), 1);
    }

    // A small film of the generator below gfx\mvi\.
    static void WriteFilm(const char* path, std::int32_t frames, std::int32_t seconds, std::uint32_t seed)
    {
        fixturegen::FilmBuildSpec spec;
        spec.width = 64;
        spec.height = 48;
        spec.frames = frames;
        spec.soundSeconds = seconds;
        spec.seed = seed;
        testsupport::ScratchDirectory::WriteBytes(path, fixturegen::BuildFilm(spec));
    }
    static platform::Machine& Machine() { return platform::Machine::Instance(); }
    // Screen rows [y0, y1) as palette indices (mode 2).
    static Bytes Rows(int y0, int y1)
    {
        const std::uint8_t* screen = Machine().Card().Memory();
        return Bytes(screen + static_cast<std::size_t>(y0) * 640, screen + static_cast<std::size_t>(y1) * 640);
    }
    static bool Blank(const Bytes& pixels)
    {
        return std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t b) { return b == 0; });
    }
    static std::array<std::uint8_t, 3> Dac(int i) { return Machine().Card().DacEntry(i); }
    static int FontHeight(const char* name)
    {
        PixelBuffer buffer(8, 8);
        Canvas canvas(&buffer);
        canvas.SetFont(name);
        return canvas.GetFont()->GetLineHeight();
    }
};

TEST_F(MoviePlayerTest, TheFilmVolumeIsTheOptionsTenthsTimesTwelvePointSix)
{
    const std::pair<int, int> table[] = {{0, 0},   {9, 0},    {10, 12},  {20, 25},  {30, 37},  {40, 50},
                                         {50, 63}, {59, 63},  {60, 75},  {70, 88},  {80, 100}, {90, 113},
                                         {99, 113}, {100, 126}};
    for (const auto& [options, film] : table)
        EXPECT_EQ(MoviePlayer::FilmVolume(options), film) << options;

    // The film's stream plays at the volume of the game's options.
    WriteFilm("gfx/mvi/film/s.mvi", 3, 1, 1);
    Game::Instance().GetOptions().volume = 59;
    platform::SoundLog& log = Machine().Kit().Log();
    log.SetEnabled(true);
    MoviePlayer player(Game::Instance().GetOptions());
    player.Open();
    player.PlayFilm("s.mvi");
    player.Close();
    std::vector<std::string> streams;
    for (const std::string& line : log.Lines())
        if (line.find(" stream ") != std::string::npos)
            streams.push_back(line.substr(line.find(" stream ")));
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_NE(streams[0].find(" size 44100 "), std::string::npos) << streams[0];
    EXPECT_NE(streams[0].find(" rate 22050 volume 63 stereo 1"), std::string::npos) << streams[0];
}

TEST_F(MoviePlayerTest, TheLogoScreenFramesTheFilmAndTheFilmBandIsClearedAfterwards)
{
    WriteFilm("gfx/mvi/film/a.mvi", 6, 0, 2);
    MoviePlayer player(Game::Instance().GetOptions());
    player.Open();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Bytes top, filmArea;
        ScreenWatch watch(0, 120, 64, 48);
        watch.SetObserver([&](const ScreenWatch::Shot& shot) {
            if (filmArea.empty()) {
                top = Rows(0, 120);
                filmArea = shot.pixels;
            }
        });
        player.PlayFilm("a.mvi");
        // While the film ran: the logo centred in the top band, the rules.
        ASSERT_FALSE(top.empty());
        const Bytes logo = fixturegen::FilmLogoPixels();
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 200; x += 7)
                ASSERT_EQ(top[static_cast<std::size_t>(20 + y) * 640 + 220 + x], logo[y * 200 + x]) << x << "," << y;
        EXPECT_EQ(filmArea, fixturegen::FilmPicture(64, 48, 0, 2).pixels);
        // After it: the top band and the rules as they were, the film band
        // empty again.
        EXPECT_EQ(Rows(0, 118), Bytes(top.begin(), top.begin() + 118 * 640));
        EXPECT_EQ(Rows(118, 119), Bytes(640, 251));
        EXPECT_EQ(Rows(361, 362), Bytes(640, 251));
        EXPECT_TRUE(Blank(Rows(120, 360)));
    }
    // The logo screen's palette in the GUI entries, the film's elsewhere.
    const Bytes movie = fixturegen::MoviePaletteRgb();
    for (int i : {0, 5, 9, 246, 251, 255})
        EXPECT_EQ(Dac(i)[0], movie[3 * i] >> 2) << i;
    player.Close();

    // A missing film is passed over at once.
    const std::uint64_t start = Machine().Now();
    player.Open();
    player.PlayFilm("none.mvi");
    EXPECT_EQ(Machine().Now(), start);
}

TEST_F(MoviePlayerTest, CaptionScreensKeepTheirGuiColoursThroughTheFilm)
{
    // The film's palette is the generator's colour cube; the caption
    // screen's is the GUI palette. Only entries 10..245 change.
    WriteFilm("gfx/mvi/film/fly.mvi", 4, 0, 3);
    MoviePlayer player(Game::Instance().GetOptions());
    player.Open();
    player.PlayAutopilotFilm("fly.mvi", "Nereid");
    const Bytes gui = fixturegen::GuiPaletteRgb();
    const Bytes film = fixturegen::FilmPalette(0);
    for (int i = 0; i < 256; ++i) {
        const Bytes& source = (i < 10 || i > 245) ? gui : film;
        const std::array<std::uint8_t, 3> expected = {static_cast<std::uint8_t>(source[3 * i] >> 2),
                                                      static_cast<std::uint8_t>(source[3 * i + 1] >> 2),
                                                      static_cast<std::uint8_t>(source[3 * i + 2] >> 2)};
        ASSERT_EQ(Dac(i), expected) << i;
    }
    player.Close();
}

TEST_F(MoviePlayerTest, AnEmptyStationNameLeavesOutTheSecondCaptionLine)
{
    WriteFilm("gfx/mvi/film/fly.mvi", 3, 0, 3);
    const int large = FontHeight(MoviePlayer::CaptionFont);
    std::vector<Bytes> bands;
    for (const char* name : {"Nereid", ""}) {
        MoviePlayer player(Game::Instance().GetOptions());
        player.Open();
        Bytes band;
        ScreenWatch watch(0, 120, 8, 8);
        watch.SetObserver([&](const ScreenWatch::Shot&) {
            if (band.empty())
                band = Rows(0, 118);
        });
        player.PlayHarbourFilm("fly.mvi", name);
        player.Close();
        bands.push_back(band);
    }
    // The caption (text 94) from y = 40 in both; text 95 with the name below
    // it only with a name.
    const int below = 40 + large;
    EXPECT_FALSE(Blank(Bytes(bands[0].begin() + 40 * 640, bands[0].begin() + below * 640)));
    EXPECT_EQ(Bytes(bands[0].begin(), bands[0].begin() + below * 640),
              Bytes(bands[1].begin(), bands[1].begin() + below * 640));
    EXPECT_FALSE(Blank(Bytes(bands[0].begin() + below * 640, bands[0].end())));
    EXPECT_TRUE(Blank(Bytes(bands[1].begin() + below * 640, bands[1].end())));
}

TEST_F(MoviePlayerTest, AMissingApproachFilmShowsItsPathAndWaitsForEscapeAndASecond)
{
    MoviePlayer player(Game::Instance().GetOptions());
    player.Open();
    const double escape = Seconds() + 0.5;
    testsupport::Headless().ScriptKeyBytes(static_cast<std::uint64_t>(escape * 1e6), {0x01});
    testsupport::Headless().ScriptKeyBytes(static_cast<std::uint64_t>((escape + 0.05) * 1e6), {0x81});
    player.PlayApproachFilm("none.mvi", "Nereid", "A station of the deep");
    // One second on the DOS clock after the Escape key.
    EXPECT_GE(Seconds(), escape + 1.0);
    EXPECT_LT(Seconds(), escape + 1.1);

    // The line: text 86, a blank and the path, centred in the small font
    // below the description (the large font's height + 10, then two small
    // lines down, + 2).
    const int small = FontHeight(MoviePlayer::SmallFont);
    const int y = FontHeight(MoviePlayer::CaptionFont) + 10 + 2 * small + 2;
    PixelBuffer expected(640, small);
    Canvas canvas(&expected);
    canvas.Clear(0);
    canvas.SetFont(MoviePlayer::SmallFont);
    const TextString line = DesktopText()[86] + " gfx\\mvi\\approach\\none.mvi";
    canvas.CentreCursor(0, canvas.TextWidth(line.CStr()));
    canvas.Print(line);
    const Bytes drawn(expected.Pixels(), expected.Pixels() + 640 * small);
    EXPECT_FALSE(Blank(drawn));
    EXPECT_EQ(Rows(y, y + small), drawn);
    // The film band was restored: empty.
    EXPECT_TRUE(Blank(Rows(120, 360)));
    player.Close();
}

TEST_F(MoviePlayerTest, ADamagedFilmIsPassedOverLikeAMissingOne)
{
    // A film whose data area is cut off: the film reader refuses it.
    fixturegen::FilmBuildSpec spec;
    spec.width = 64;
    spec.height = 48;
    Bytes bytes = fixturegen::BuildFilm(spec);
    bytes.resize(bytes.size() - 500);
    testsupport::ScratchDirectory::WriteBytes("gfx/mvi/film/cut.mvi", bytes);
    MoviePlayer player(Game::Instance().GetOptions());
    player.Open();
    // A story film: silently.
    const double start = Seconds();
    player.PlayFilm("cut.mvi");
    EXPECT_EQ(Seconds(), start);
    // A station film: the missing-film line and the waits.
    const double escape = Seconds() + 0.2;
    testsupport::Headless().ScriptKeyBytes(static_cast<std::uint64_t>(escape * 1e6), {0x01});
    testsupport::Headless().ScriptKeyBytes(static_cast<std::uint64_t>((escape + 0.05) * 1e6), {0x81});
    player.PlayAutopilotFilm("cut.mvi", "Nereid");
    EXPECT_GE(Seconds(), escape + 1.0);
    player.Close();
}

} // namespace
