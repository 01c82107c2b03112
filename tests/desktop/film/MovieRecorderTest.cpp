// The film recorder: generated frames (moving shapes, a still stretch, a
// palette change) recorded and decoded back frame by frame, in normal and
// half-width mode and with palette reduction; the choice of codings, forced
// key frames and the palette payloads.
#include "desktop/film/MovieRecorder.h"

#include "desktop/film/BlendTable.h"
#include "desktop/film/FrameCoder.h"
#include "tests/desktop/film/FilmTest.h"
#include "tools/fixturegen/FilmFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace filmtest;
using Bytes = std::vector<std::uint8_t>;

class MovieRecorderTest : public FilmTest {};

auto Exact = [](MovieRecorder& r) { r.SetReduceThreshold(0.0f); };

// The palette as the film carries it: 6 bits a component, times 4.
Bytes FilmColours(const Bytes& rgb)
{
    Bytes out(rgb.size());
    for (std::size_t i = 0; i < rgb.size(); ++i)
        out[i] = static_cast<std::uint8_t>(rgb[i] / 4 * 4);
    return out;
}

std::unique_ptr<Palette> SixBitPalette(const Bytes& rgb)
{
    Bytes six(rgb.size());
    for (std::size_t i = 0; i < rgb.size(); ++i)
        six[i] = static_cast<std::uint8_t>(rgb[i] / 4);
    return MakePalette(six);
}

std::vector<std::int32_t> Kinds(const ReadBack& film)
{
    std::vector<std::int32_t> kinds;
    for (std::uint32_t i = 0; i < film.header->ChunkCount(); ++i)
        kinds.push_back(film.header->Chunk(i).kind);
    return kinds;
}

TEST_F(MovieRecorderTest, RecordedFramesDecodeBackExactly)
{
    // 37 x 23: 851 pixels, a multiple of neither 8 nor 32. 18 frames: still
    // from frame 6 to 9, palette variant 1 from frame 12.
    const std::vector<SourceFrame> frames = FromSequence(fixturegen::FilmSequence(37, 23, 18, 5));
    RecordFilm("film.mvi", frames, Exact);
    const ReadBack film = ReadFilm("film.mvi");
    ASSERT_TRUE(film.ok);
    EXPECT_EQ(film.header->ChunkCount(), 20u);
    EXPECT_EQ(film.header->Width(), 37u);
    EXPECT_EQ(film.header->Height(), 23u);
    EXPECT_EQ(film.header->Word0(), 1);
    EXPECT_EQ(film.header->FrameRate(), 0); // left to the recorder's user
    const std::vector<std::vector<std::uint8_t>> pictures = DecodePictures(film);
    ASSERT_EQ(pictures.size(), frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f)
        EXPECT_EQ(pictures[f], frames[f].picture.pixels) << "frame " << f;

    const std::vector<std::int32_t> kinds = Kinds(film);
    EXPECT_EQ(kinds[0], MovieChunk::KindPalette);
    EXPECT_EQ(kinds[1], MovieChunk::KindKeyFrame);
    EXPECT_EQ(kinds[13], MovieChunk::KindPalette); // before frame 12
    for (std::uint32_t c : {8u, 9u, 10u}) {        // frames 7, 8 and 9 repeat frame 6
        EXPECT_EQ(kinds[c], MovieChunk::KindChangeFrame);
        EXPECT_EQ(film.payloads[c], Bytes(16, 0));
        EXPECT_EQ(film.header->Chunk(c).encoding, MovieChunk::EncodingChange);
    }
    EXPECT_EQ(film.payloads[0], FilmColours(fixturegen::FilmPalette(0)));
    EXPECT_EQ(film.payloads[13], FilmColours(fixturegen::FilmPalette(1)));
    // The stored offsets are those of the payloads.
    EXPECT_EQ(film.header->Chunk(2).offset, 768u + film.header->Chunk(1).size);
}

TEST_F(MovieRecorderTest, PaletteComponentsAreTakenToSixBits)
{
    Bytes rgb(768, 0);
    rgb[0] = 255;
    rgb[1] = 130;
    rgb[2] = 3;
    MovieRecorder recorder;
    recorder.SetReduceThreshold(0.0f);
    recorder.SetFrameSize(4, 4);
    recorder.SetPalette(*MakePalette(rgb));
    recorder.AllocateChunks(1);
    ASSERT_EQ(recorder.AddPaletteChunk(), 1);
    {
        File file;
        file.Create("palette.bin");
        ASSERT_EQ(recorder.WriteChunkData(file), 1);
    }
    const Bytes payload = testsupport::ScratchDirectory::ReadBytes("palette.bin");
    ASSERT_EQ(payload.size(), 768u);
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 3), (Bytes{252, 128, 0}));
    // The table is full: nothing more goes in.
    EXPECT_EQ(recorder.AddPaletteChunk(), 0);
    Picture picture(4, 4);
    EXPECT_EQ(recorder.AddFrame(picture.GetCanvas()), 0);
}

// In half-width mode each stored picture is the plain halving of its frame
// through a table built from the 6-bit palette; the palette chunk carries
// the palette and that table.
TEST_F(MovieRecorderTest, HalfWidthFramesAreTheHalvedPictures)
{
    const std::vector<SourceFrame> frames = FromSequence(fixturegen::FilmSequence(40, 20, 9, 3));
    RecordFilm("half.mvi", frames, [](MovieRecorder& r) {
        r.SetReduceThreshold(0.0f);
        r.SetHalfWidth(1);
    });
    const ReadBack film = ReadFilm("half.mvi");
    ASSERT_TRUE(film.ok);
    EXPECT_EQ(film.header->Width(), 40u);
    EXPECT_EQ(film.header->StoredWidth(), 20u);
    const std::vector<std::vector<std::uint8_t>> pictures = DecodePictures(film);
    ASSERT_EQ(pictures.size(), frames.size());
    std::size_t paletteChunk = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        if (f > 0 && frames[f].palette != frames[f - 1].palette)
            ++paletteChunk;
        const Bytes rgb = fixturegen::FilmPalette(frames[f].palette);
        const BlendTable table(*SixBitPalette(rgb));
        // The reference halving, written out from its definition.
        Bytes expected(20 * 20);
        const Bytes& s = frames[f].picture.pixels;
        for (int k = 0; k < 10; ++k) {
            for (int i = 0; i < 20; ++i) {
                const std::size_t even = static_cast<std::size_t>(2 * k) * 40, odd = even + 40;
                expected[2 * k * 20 + i] = i == 0 ? table.At(s[even], s[even + 1]) : table.At(s[even + 2 * i], s[even + 2 * i - 1]);
                expected[(2 * k + 1) * 20 + i] = table.At(s[odd + 2 * i + 1], s[odd + 2 * i]);
            }
        }
        EXPECT_EQ(pictures[f], expected) << "frame " << f;
        if (f == 0 || frames[f].palette != frames[f - 1].palette) {
            // Chunk 0 or the palette chunk before this frame.
            const std::uint32_t c = f == 0 ? 0u : static_cast<std::uint32_t>(f + paletteChunk);
            ASSERT_EQ(film.header->Chunk(c).kind, MovieChunk::KindPalette);
            const Bytes& payload = film.payloads[c];
            ASSERT_EQ(payload.size(), 66304u);
            EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 768), FilmColours(rgb));
            EXPECT_EQ(Bytes(payload.begin() + 768, payload.end()), Bytes(table.Data(), table.Data() + 65536));
        }
    }
}

// With the default threshold the frames are remapped to the reduced
// palette, which the palette chunk carries.
TEST_F(MovieRecorderTest, ReducedPaletteFramesAreRemapped)
{
    const std::vector<SourceFrame> frames = FromSequence(fixturegen::FilmSequence(30, 20, 4, 8));
    RecordFilm("reduced.mvi", frames);
    const ReadBack film = ReadFilm("reduced.mvi");
    ASSERT_TRUE(film.ok);
    MovieRecorder reference;
    reference.SetFrameSize(30, 20);
    reference.SetPalette(*MakePalette(fixturegen::FilmPalette(0)));
    ASSERT_NE(reference.ReducedPalette(), nullptr);
    const Palette& reduced = *reference.ReducedPalette();
    Bytes colours(768);
    for (int i = 0; i < 256; ++i) {
        std::uint8_t rgb[3];
        reduced.GetColour(i, rgb);
        for (int c = 0; c < 3; ++c)
            colours[3 * i + c] = static_cast<std::uint8_t>(rgb[c] * 4);
    }
    EXPECT_EQ(film.payloads[0], colours);
    const std::vector<std::vector<std::uint8_t>> pictures = DecodePictures(film);
    ASSERT_EQ(pictures.size(), frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
        Picture remapped(frames[f].picture);
        remapped.GetCanvas().RemapColours(*reference.SourcePalette(), reduced, 0);
        EXPECT_EQ(pictures[f], remapped.Pixels()) << "frame " << f;
        for (std::uint8_t p : pictures[f])
            ASSERT_EQ(reduced.Usable(p), 1) << "frame " << f;
    }
}

TEST_F(MovieRecorderTest, TheFirstPictureIsWholeEvenWhenAChangeWouldBeShorter)
{
    // An all-zero first frame equals the empty previous picture: a change
    // would be 16 bytes.
    std::vector<SourceFrame> frames(3);
    for (auto& f : frames)
        f.picture = fixturegen::Picture8{32, 8, Bytes(256, 0)};
    RecordFilm("zero.mvi", frames, Exact);
    const ReadBack film = ReadFilm("zero.mvi");
    ASSERT_TRUE(film.ok);
    EXPECT_EQ(Kinds(film), (std::vector<std::int32_t>{5, 1, 2, 2}));
    EXPECT_GT(film.payloads[1].size(), 16u);
    EXPECT_EQ(film.payloads[2], Bytes(16, 0));
}

TEST_F(MovieRecorderTest, ChooseSmallerOffGivesWholeFramesOnly)
{
    const std::vector<SourceFrame> frames = FromSequence(fixturegen::FilmSequence(32, 16, 8, 2));
    RecordFilm("whole.mvi", frames, [](MovieRecorder& r) {
        r.SetReduceThreshold(0.0f);
        r.SetChooseSmaller(0);
    });
    const ReadBack film = ReadFilm("whole.mvi");
    ASSERT_TRUE(film.ok);
    for (std::uint32_t i = 1; i < film.header->ChunkCount(); ++i) {
        if (film.header->Chunk(i).kind == MovieChunk::KindPalette)
            continue;
        EXPECT_EQ(film.header->Chunk(i).kind, MovieChunk::KindKeyFrame);
        EXPECT_EQ(film.header->Chunk(i).encoding, MovieChunk::EncodingWholeFrame);
    }
}

// With key interval n a change frame follows a whole frame by fewer than n
// chunks (palette chunks counted). The palette chunk comes when a key
// frame is due (n = 3: the countdown reaches 0 at chunk 2); the original's
// countdown then wrapped below zero and forced no key frame again.
TEST_F(MovieRecorderTest, KeyIntervalForcesWholeFrames)
{
    std::vector<SourceFrame> frames = FromSequence(fixturegen::FilmSequence(48, 24, 16, 4));
    for (std::size_t f = 0; f < frames.size(); ++f)
        frames[f].palette = f >= 2 ? 1 : 0;
    for (std::uint32_t n : {1u, 2u, 3u, 5u}) {
        RecordFilm("keys.mvi", frames, [n](MovieRecorder& r) {
            r.SetReduceThreshold(0.0f);
            r.SetKeyInterval(n);
        });
        const ReadBack film = ReadFilm("keys.mvi");
        ASSERT_TRUE(film.ok);
        const std::vector<std::int32_t> kinds = Kinds(film);
        ASSERT_EQ(kinds.size(), 18u);
        EXPECT_EQ(kinds[1], MovieChunk::KindKeyFrame) << "n = " << n;
        EXPECT_EQ(kinds[3], MovieChunk::KindPalette) << "n = " << n;
        std::uint32_t lastKey = 1, changes = 0;
        for (std::uint32_t c = 2; c < kinds.size(); ++c) {
            if (kinds[c] == MovieChunk::KindKeyFrame)
                lastKey = c;
            if (kinds[c] == MovieChunk::KindChangeFrame) {
                ++changes;
                EXPECT_LE(c - lastKey, n - 1) << "n = " << n << ", chunk " << c;
            }
        }
        if (n == 1)
            EXPECT_EQ(changes, 0u);
        else
            EXPECT_GT(changes, 0u) << "n = " << n;
        const std::vector<std::vector<std::uint8_t>> pictures = DecodePictures(film);
        for (std::size_t f = 0; f < frames.size(); ++f)
            EXPECT_EQ(pictures.at(f), frames[f].picture.pixels) << "n = " << n << ", frame " << f;
    }
}

} // namespace
