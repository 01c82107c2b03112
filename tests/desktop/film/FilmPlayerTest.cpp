// The film playback engine on the virtual clock: every picture on the screen
// as its source when none is late, the pre-read, palettes mid-film, drops
// and key-frame waits under charged time, Escape and the mouse, the stream
// voice's buffers, films without sound or without a driver, payloads split
// at the ring's end, and the films it refuses.
#include "desktop/film/FilmPlayer.h"

#include "tests/desktop/film/FilmPlayerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace filmtest;
using Bytes = std::vector<std::uint8_t>;

constexpr int FilmX = 16;
constexpr int FilmY = 120;

// The expected screens of a recorded film: each picture, and at a palette
// chunk after the first one the blanked area.
std::vector<Bytes> ExpectedScreens(const RecordedPictures& film)
{
    std::vector<Bytes> screens;
    std::size_t picture = 0;
    for (std::size_t i = 0; i < film.chunks.size(); ++i) {
        const std::int32_t kind = film.chunks[i].kind;
        if (kind == MovieChunk::KindPalette && i > 0)
            screens.emplace_back(static_cast<std::size_t>(film.width) * film.height, 0);
        else if (kind == MovieChunk::KindKeyFrame || kind == MovieChunk::KindChangeFrame)
            screens.push_back(film.pictures[picture++].pixels);
    }
    return screens;
}

std::vector<Bytes> ShotPixels(const ScreenWatch& watch)
{
    std::vector<Bytes> out;
    for (const ScreenWatch::Shot& shot : watch.Shots())
        out.push_back(shot.pixels);
    return out;
}

std::uint32_t DataSize(const FilmSpec& spec)
{
    std::uint32_t total = 0;
    for (const ChunkSpec& chunk : spec.chunks)
        total += static_cast<std::uint32_t>(chunk.payload.size());
    return total;
}

// --- playing on time ------------------------------------------------------------------------

TEST_F(FilmPlayerTest, EveryPictureIsShownAsItsSourceWhenNoneIsLate)
{
    // 30 frames: still from frame 10 to 13, the second palette from frame 20.
    const RecordedPictures film = RecordPictures(FromSequence(fixturegen::FilmSequence(64, 48, 30, 3)));
    FilmSpec spec{film.width, film.height, 15};
    spec.chunks = film.chunks;
    WriteFilm("film.mvi", spec);

    ScreenWatch watch(FilmX, FilmY, 64, 48);
    FilmPlayer player;
    const std::uint64_t start = Machine().Now();
    ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);
    const std::uint64_t end = Machine().Now();

    EXPECT_EQ(ShotPixels(watch), ExpectedScreens(film));
    EXPECT_EQ(player.PicturesShown(), 30);
    EXPECT_EQ(player.DroppedAtDecode(), 0);
    EXPECT_EQ(player.DroppedAtPresent(), 0);
    // The film's own palette in the DAC, 6 bits a component.
    const Bytes second = fixturegen::FilmPalette(1);
    for (int i : {0, 9, 10, 128, 245, 255}) {
        const auto dac = Dac(i);
        EXPECT_EQ(dac[0], second[3 * i] >> 2) << i;
        EXPECT_EQ(dac[2], second[3 * i + 2] >> 2) << i;
    }
    // Slots: the palette 0, frames 0..19 slots 1..20, the palette 21, frames
    // 20..29 slots 22..31. The last picture comes at 31/15 s on the clock
    // (the first tick from 2.0667 s on, 2.070 s), and the film ends with it.
    const std::vector<ScreenWatch::Shot>& shots = watch.Shots();
    ASSERT_FALSE(shots.empty());
    const std::uint64_t loopStart = shots.front().time - 1000;
    EXPECT_NEAR(static_cast<double>(shots.back().time - loopStart), 2071000.0, 2000.0);
    EXPECT_LE(end - shots.back().time, 2000u);
    EXPECT_GE(loopStart, start);
}

TEST_F(FilmPlayerTest, AShortFilmIsReadWholeBeforeItsFirstPicture)
{
    const RecordedPictures film = RecordPictures(FromSequence(fixturegen::FilmSequence(64, 48, 12, 4)));
    for (const std::uint32_t padding : {0u, 1200000u}) {
        SCOPED_TRACE(padding);
        FilmSpec spec{film.width, film.height, 15};
        spec.chunks = film.chunks;
        // Padding (chunks of kind 0, which no reader looks at) makes the film
        // longer than the pre-read.
        if (padding > 0)
            spec.chunks.push_back(Padding(padding));
        WriteFilm("film.mvi", spec);
        const std::uint32_t size = DataSize(spec);

        ScreenWatch watch(FilmX, FilmY, 64, 48);
        FilmPlayer player;
        std::vector<std::uint32_t> readAtShot;
        watch.SetObserver([&](const ScreenWatch::Shot&) { readAtShot.push_back(player.BytesRead()); });
        ASSERT_EQ(PlayFilm(player, "film.mvi", FilmX, FilmY), 1);
        ASSERT_FALSE(readAtShot.empty());
        if (padding == 0) {
            EXPECT_EQ(readAtShot.front(), size);
        } else {
            // 40 blocks of 22528 bytes, and the first paced read.
            EXPECT_EQ(readAtShot.front(), 41u * 22528u);
            EXPECT_LT(readAtShot.front(), size);
        }
        EXPECT_EQ(player.PicturesShown(), 12);
    }
}

} // namespace
