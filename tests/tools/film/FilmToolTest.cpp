// The film tool: a film encoded from generated PCX pictures and a sample,
// with the header words the recorder leaves and the sound chunks in time
// order; its listing; its pictures written back; refused input; a picture
// that cannot be written.
#include "tools/film/FilmCommands.h"

#include "desktop/film/MovieChunk.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/PcxPicture.h"
#include "display/images/ResourceLibrary.h"
#include "platform/files/Console.h"
#include "tests/support/MachineTest.h"
#include "tools/film/FilmReader.h"
#include "tools/fixturegen/FilmFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class FilmToolTest : public testsupport::MachineTest {
protected:
    void TearDown() override
    {
        DestroyResourceLibraries();
        MachineTest::TearDown();
    }

    // Runs the tool with the words; its console output in output_, what it
    // wrote on the error output in errors_.
    int Run(std::vector<std::string> words)
    {
        words.insert(words.begin(), "film");
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        platform::Console::BeginCapture();
        ::testing::internal::CaptureStderr();
        const int code = filmtool::RunFilmTool(static_cast<int>(argv.size()), argv.data());
        errors_ = ::testing::internal::GetCapturedStderr();
        output_ = platform::Console::EndCapture();
        return code;
    }

    // Writes the sequence as pics/fNN.pcx; returns the pictures.
    static std::vector<fixturegen::FilmFrame> WritePictures(std::int32_t w, std::int32_t h, std::int32_t count)
    {
        const std::vector<fixturegen::FilmFrame> frames = fixturegen::FilmSequence(w, h, count, 11);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            char name[32];
            std::snprintf(name, sizeof name, "pics/f%02zu.pcx", f);
            testsupport::ScratchDirectory::WriteBytes(
                name, fixturegen::PcxFile(frames[f].picture, fixturegen::FilmPalette(frames[f].palette)).Data());
        }
        return frames;
    }

    std::string output_;
    std::string errors_;
};

// 24 pictures at 10 frames a second (palette variant 1 from picture 16) and
// 2.5 seconds of sound: 2 palette chunks, 24 pictures, 3 pairs of sound.
TEST_F(FilmToolTest, EncodesPicturesAndSoundIntoAFilm)
{
    const std::vector<fixturegen::FilmFrame> frames = WritePictures(40, 30, 24);
    const Bytes sample = fixturegen::FilmSoundSample(2.5);
    testsupport::ScratchDirectory::WriteBytes("tone.pcm", sample);
    ASSERT_EQ(Run({"encode", "--rate", "10", "--threshold", "0", "--sound", "tone.pcm", "out.mvi",
                   "pics/f%02d.pcx"}),
              0)
        << output_;

    filmtool::FilmReader reader;
    ASSERT_TRUE(reader.Open("out.mvi"));
    MovieHeader& header = reader.Header();
    EXPECT_EQ(header.ChunkCount(), 32u);
    EXPECT_EQ(header.FrameLimit(), 32u);
    EXPECT_EQ(header.SoundChunkCount(), 6u);
    EXPECT_EQ(header.HasSound(), 1);
    EXPECT_EQ(header.FrameRate(), 10);
    EXPECT_EQ(header.HalfWidth(), 0);
    EXPECT_EQ(header.Word0(), 1);
    EXPECT_EQ(header.Word1() | header.Word10() | header.Word11(), 0);

    // Palette, first picture, then each sound pair before the first slot due
    // after it: pair 0 (-0.5 s) before slot 2 (picture 1), pair 1 (0.5 s)
    // before slot 6 (0.6 s), pair 2 (1.5 s) before slot 16 (1.6 s).
    header.StampTimes();
    std::vector<std::int32_t> kinds;
    std::size_t picture = 0, pairs = 0;
    for (std::uint32_t i = 0; i < header.ChunkCount(); ++i) {
        const MovieChunk& chunk = header.Chunk(i);
        kinds.push_back(chunk.kind);
        ASSERT_TRUE(reader.Apply(i)) << "chunk " << i;
        if (chunk.kind == MovieChunk::KindSoundLeft) {
            const MovieChunk& right = header.Chunk(i + 1);
            ASSERT_EQ(right.kind, MovieChunk::KindSoundRight);
            const std::uint32_t n = pairs < 2 ? 22050u : 11025u;
            ASSERT_EQ(chunk.size, n);
            ASSERT_EQ(right.size, n);
            // Signed samples: each unsigned sample byte with its top bit
            // flipped; the same on both channels.
            for (std::uint32_t k = 0; k < n; ++k) {
                ASSERT_EQ(reader.Payload(i)[k], sample[31 + pairs * 22050 + k] ^ 0x80) << "pair " << pairs;
                ASSERT_EQ(reader.Payload(i + 1)[k], reader.Payload(i)[k]);
            }
            ++pairs;
        }
        if (chunk.kind == MovieChunk::KindKeyFrame || chunk.kind == MovieChunk::KindChangeFrame) {
            const Canvas& frame = reader.Frame();
            EXPECT_EQ(Bytes(frame.Origin(), frame.Origin() + 1200), frames[picture].picture.pixels) << "picture " << picture;
            ++picture;
        }
    }
    EXPECT_EQ(picture, 24u);
    const std::vector<std::int32_t> start = {5, 1, 3, 4, 2, 2, 2, 2, 3, 4};
    EXPECT_EQ(std::vector<std::int32_t>(kinds.begin(), kinds.begin() + 10), start);
    EXPECT_EQ(kinds[20], MovieChunk::KindSoundLeft); // before picture 15 (slot 16) ...
    EXPECT_EQ(kinds[23], MovieChunk::KindPalette);   // ... the palette of picture 16 (slot 17),
    EXPECT_EQ(kinds[24], MovieChunk::KindKeyFrame);  // which is whole
    EXPECT_FLOAT_EQ(header.Chunk(20).time, 1.5f);
    EXPECT_FLOAT_EQ(header.Chunk(22).time, 1.6f);
    EXPECT_FLOAT_EQ(header.Chunk(23).time, 1.7f);
}

TEST_F(FilmToolTest, InfoListsTheHeaderAndTheTable)
{
    WritePictures(16, 8, 3);
    ASSERT_EQ(Run({"encode", "--rate", "12", "small.mvi", "pics/f00.pcx", "pics/f01.pcx", "pics/f02.pcx"}), 0);
    ASSERT_EQ(Run({"info", "small.mvi"}), 0);
    EXPECT_NE(output_.find("small.mvi: 16 x 8, 4 chunks, 12 frames/s, half width 0, sound 0 (0 chunks), frame limit 4\n"),
              std::string::npos)
        << output_;
    EXPECT_NE(output_.find("    0  palette         0       768         0    0.000\n"), std::string::npos) << output_;
    EXPECT_NE(output_.find("    1  key             1"), std::string::npos) << output_;
}

TEST_F(FilmToolTest, DecodeWritesThePicturesAsTheScreenShowsThem)
{
    const std::vector<fixturegen::FilmFrame> frames = WritePictures(24, 10, 4);
    ASSERT_EQ(Run({"encode", "--threshold", "0", "full.mvi", "pics/f%02d.pcx"}), 0);
    ASSERT_EQ(Run({"encode", "--half", "--threshold", "0", "half.mvi", "pics/f%02d.pcx"}), 0);
    ASSERT_EQ(Run({"decode", "full.mvi", "full-"}), 0) << output_;
    ASSERT_EQ(Run({"decode", "half.mvi", "half-"}), 0) << output_;
    for (int f = 0; f < 4; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "full-%03d.pcx", f);
        PcxPicture full;
        ASSERT_EQ(full.LoadFile(name), 1);
        ASSERT_EQ(full.Width(), 24);
        EXPECT_EQ(Bytes(full.GetBuffer()->Pixels(), full.GetBuffer()->Pixels() + 240), frames[f].picture.pixels);
        EXPECT_EQ(std::memcmp(full.GetPalette()->Rgb(), fixturegen::FilmPalette(frames[f].palette).data(), 768), 0);
        std::snprintf(name, sizeof name, "half-%03d.pcx", f);
        PcxPicture half;
        ASSERT_EQ(half.LoadFile(name), 1);
        EXPECT_EQ(half.Width(), 24);
        EXPECT_EQ(half.Height(), 10);
    }
}

TEST_F(FilmToolTest, RefusesWhatItCannotUse)
{
    WritePictures(16, 8, 2);
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"encode", "only.mvi"}), 2);
    EXPECT_EQ(Run({"encode", "--bogus", "x.mvi", "pics/f00.pcx"}), 2);
    EXPECT_EQ(Run({"encode", "x.mvi", "pics/missing.pcx"}), 1);
    EXPECT_EQ(errors_, "film: pics/missing.pcx is not an 8-bit PCX picture\n");
    EXPECT_EQ(output_, "");
    EXPECT_EQ(Run({"encode", "--sound", "none.pcm", "x.mvi", "pics/f00.pcx"}), 1);
    testsupport::ScratchDirectory::WriteBytes("odd.pcx",
                                              fixturegen::PcxFile(fixturegen::FilmPicture(10, 8, 0, 1),
                                                                  fixturegen::FilmPalette(0))
                                                  .Data());
    EXPECT_EQ(Run({"encode", "x.mvi", "pics/f00.pcx", "odd.pcx"}), 1);
    EXPECT_NE(errors_.find("the pictures differ in size"), std::string::npos) << errors_;

    ASSERT_EQ(Run({"encode", "good.mvi", "pics/f00.pcx", "pics/f01.pcx"}), 0);
    Bytes film = testsupport::ScratchDirectory::ReadBytes("good.mvi");
    film.resize(film.size() - 1);
    testsupport::ScratchDirectory::WriteBytes("cut.mvi", film);
    EXPECT_EQ(Run({"info", "cut.mvi"}), 1);
    EXPECT_EQ(Run({"decode", "cut.mvi", "cut-"}), 1);
    EXPECT_EQ(Run({"info", "absent.mvi"}), 1);
    EXPECT_EQ(errors_, "film: absent.mvi is missing or damaged\n");
    EXPECT_EQ(output_, "");
}

// A picture pattern stands for the names of its field from 0 up to the
// first that is not there: the field's width filled with blanks or zeros,
// "%%" a percent sign; zeros after the "%" are one zero fill, as printf
// reads them ("%003d" is "%03d", "%00d" is "%0d" and "%d"). Each folder
// holds the names laid out by hand; the pictures counted are those a
// pattern finds.
TEST_F(FilmToolTest, APicturePatternStandsForItsNumberedNames)
{
    WritePictures(16, 8, 1);
    const std::vector<std::uint8_t> picture = testsupport::ScratchDirectory::ReadBytes("pics/f00.pcx");
    for (const char* name : {"zero/p000.pcx", "zero/p001.pcx", "zero/p002.pcx", "blank/p  0.pcx", "blank/p  1.pcx",
                             "plain/p0.pcx", "plain/p1.pcx", "plain/p2.pcx", "plain/p3.pcx", "cent/5%-0.pcx",
                             "wide/p0000000000000000000000000.pcx"})
        testsupport::ScratchDirectory::WriteBytes(name, picture);
    const struct {
        const char* pattern;
        int pictures; // 0: none found, a failure
    } cases[] = {
        {"zero/p%03d.pcx", 3},  {"zero/p%003d.pcx", 3}, {"zero/p%d.pcx", 0},  {"zero/p%3d.pcx", 0},
        {"blank/p%3d.pcx", 2},  {"blank/p%03d.pcx", 0}, {"plain/p%d.pcx", 4}, {"plain/p%0d.pcx", 4},
        {"plain/p%1d.pcx", 4},  {"cent/5%%-%d.pcx", 1}, {"wide/p%025d.pcx", 1}, {"plain/p%00d.pcx", 4},
        {"zero/p%0003d.pcx", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const int code = Run({"encode", "x.mvi", c.pattern});
        if (c.pictures == 0) {
            EXPECT_EQ(code, 1) << output_;
            EXPECT_EQ(errors_, "film: no pictures\n");
        } else {
            EXPECT_EQ(code, 0) << output_;
            EXPECT_EQ(output_, "film: x.mvi: " + std::to_string(c.pictures) + " pictures\n");
        }
    }
}

// A picture that cannot be written (a folder stands in its place) ends the
// decode with 1, naming it, and leaves no temporary file.
TEST_F(FilmToolTest, APictureThatCannotBeWrittenEndsTheDecodeWithOne)
{
    WritePictures(16, 8, 2);
    ASSERT_EQ(Run({"encode", "two.mvi", "pics/f00.pcx", "pics/f01.pcx"}), 0) << output_;
    std::filesystem::create_directories("out/x-001.pcx");
    EXPECT_EQ(Run({"decode", "two.mvi", "out/x-"}), 1) << output_;
    EXPECT_EQ(errors_, "film: cannot write out/x-001.pcx\n");
    EXPECT_FALSE(std::filesystem::exists("out/x-001.tmp")) << "no temporary file left";
}

// A prefix longer than any fixed name buffer (600 characters of folders
// and name) names the pictures whole: cut short, they went to another
// name, or to a folder that is not there.
TEST_F(FilmToolTest, ALongPrefixNamesThePicturesWhole)
{
    WritePictures(16, 8, 2);
    ASSERT_EQ(Run({"encode", "two.mvi", "pics/f00.pcx", "pics/f01.pcx"}), 0) << output_;
    const std::string folder = std::string(200, 'a') + "/" + std::string(200, 'b');
    std::filesystem::create_directories(folder);
    const std::string prefix = folder + "/" + std::string(198, 'c');
    ASSERT_EQ(prefix.size(), 600u);
    EXPECT_EQ(Run({"decode", "two.mvi", prefix}), 0) << output_;
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "000.pcx"));
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "001.pcx"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
}

} // namespace
