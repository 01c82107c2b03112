/*
 * Checks the PCX run-length codec and the PcxPicture that loads, saves and streams PCX files
 * through it. CodeOf encodes pixels with PcxRleCodec and drops the record's 8 leading bytes, so
 * the run coding can be compared byte by byte. Files come from the fixture generator's PcxFile and
 * are read back through LoadFile, Read and Header. Saves go through SaveFile and Write, and are
 * compared with those same bytes. Failing cases check that a refused load leaves the picture with
 * no buffer, canvas or palette.
 */
#include "display/images/PcxPicture.h"

#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"
#include "base/persistence/ByteArray.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/PcxRleCodec.h"
#include "platform/files/FileSystem.h"
#include "tests/display/DisplayTest.h"

#include <cstring>

namespace {

using displaytest::DisplayTest;
using testsupport::ScratchDirectory;
using namespace fixturegen;

class PcxPictureTest : public DisplayTest {};

std::vector<std::uint8_t> CodeOf(std::vector<std::uint8_t> pixels, int width, int height)
{
    PcxRleCodec codec;
    const auto record = codec.Encode(pixels.data(), width, height);
    // The record starts with 8 bytes of its own: bytes 0-1 hold the record size and bytes 4-5 the
    // pixel count. Skipping them leaves only the coded bytes.
    return std::vector<std::uint8_t>(record->Data() + 8, record->Data() + record->Size());
}

TEST_F(PcxPictureTest, RunLengthCoding)
{
    // The two 5s become the count byte 0xC2 and the value. 200 (0xC8) has both top bits set, so
    // even alone it needs the count 0xC1 before it. 7 is below 0xC0 and is written as a bare byte.
    EXPECT_EQ(CodeOf({5, 5, 200, 7}, 2, 2), (std::vector<std::uint8_t>{0xC2, 5, 0xC1, 0xC8, 7}));
    // A run of 130 is split into pieces of at most 63 (0xFF = 0xC0 | 63): 63 + 63 + 4, the last
    // giving 0xC4.
    EXPECT_EQ(CodeOf(std::vector<std::uint8_t>(130, 1), 130, 1),
              (std::vector<std::uint8_t>{0xFF, 1, 0xFF, 1, 0xC4, 1}));
    // After a run of exactly 63 equal bytes no empty piece follows (it would
    // decode as a stray pixel).
    std::vector<std::uint8_t> line(63, 1);
    line.push_back(2);
    EXPECT_EQ(CodeOf(line, 64, 1), (std::vector<std::uint8_t>{0xFF, 1, 2}));
    // Each 63-pixel line of 0xC5 is one full piece. A value with both top bits set always goes
    // behind a count byte.
    EXPECT_EQ(CodeOf(std::vector<std::uint8_t>(126, 0xC5), 63, 2),
              (std::vector<std::uint8_t>{0xFF, 0xC5, 0xFF, 0xC5}));

    // The record: encoded bytes + 8, pixels, the bytes; decoding gives back
    // the pixels.
    PcxRleCodec codec;
    std::vector<std::uint8_t> pixels(64 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i < 70 ? 3 : i * 7);
    const auto record = codec.Encode(pixels.data(), 64, 3);
    const std::uint8_t* r = record->Data();
    // Bytes 0-1, little-endian, give the whole record size, these 8 bytes included.
    EXPECT_EQ(r[0] | r[1] << 8, static_cast<int>(record->Size()));
    EXPECT_EQ(r[4] | r[5] << 8, 64 * 3);
    ByteArray decoded;
    ASSERT_TRUE(codec.DecodeToBuffer(*record, decoded));
    EXPECT_EQ(std::vector<std::uint8_t>(decoded.Data(), decoded.Data() + decoded.Size()), pixels);
    // A record claiming more pixels than its bytes can give is refused.
    std::unique_ptr<ByteArray> lying = record->Clone();
    // Writing 0x7F into byte 6 makes the record claim far more pixels than its coded bytes can
    // give.
    lying->Data()[6] = 0x7F;
    EXPECT_FALSE(codec.DecodeToBuffer(*lying, decoded));
    // The refused decode leaves the buffer at the 192 bytes of the earlier good decode.
    EXPECT_EQ(decoded.Size(), 64u * 3);
}

// Builds a fixture picture whose top row starts with up to 70 pixels of 0xD0. Wider pictures get
// runs longer than one 63-pixel piece, all coded behind count bytes.
Picture8 PictureWithRuns(int width, int height)
{
    Picture8 p = MakePicture8(width, height, 17, false);
    for (int x = 0; x < width && x < 70; ++x)
        p.pixels[x] = 0xD0; // a long run of a value with both top bits set
    return p;
}

TEST_F(PcxPictureTest, FilesRoundTripByteForByte)
{
    const std::vector<std::uint8_t> rgb = MakeRgb(9);
    // The sizes run from a single pixel to 320x200. They include widths where the 0xD0 run is cut
    // by the line end and widths where it needs more than one piece.
    for (const auto& size : {std::pair{1, 1}, std::pair{2, 2}, std::pair{64, 3}, std::pair{130, 7}, std::pair{320, 200}}) {
        const Picture8 p = PictureWithRuns(size.first, size.second);
        const LeWriter file = PcxFile(p, rgb);
        WriteFixture("in.pcx", file);
        PcxPicture picture;
        // The file was written as "in.pcx". Loading it under upper-case letters has to work too.
        ASSERT_EQ(picture.LoadFile("IN.PCX"), 1);
        ASSERT_EQ(picture.Width(), p.width);
        ASSERT_EQ(picture.Height(), p.height);
        EXPECT_EQ(std::vector<std::uint8_t>(picture.GetBuffer()->Pixels(),
                                            picture.GetBuffer()->Pixels() + p.pixels.size()),
                  p.pixels);
        EXPECT_EQ(picture.GetCanvas()->GetWidth(), p.width);
        std::uint8_t c[3];
        picture.GetPalette()->GetColour(200, c);
        // The palette is stored as RGB triples, so the green byte of entry 200 sits at 200 * 3 + 1
        // = 601.
        EXPECT_EQ(c[1], rgb[601]);
        ASSERT_EQ(picture.SaveFile("out.pcx"), 1);
        // The save must give back the fixture file exactly: header, coded lines and palette.
        EXPECT_EQ(ScratchDirectory::ReadBytes("out.pcx"), file.Data()) << size.first << "x" << size.second;
    }
}

// A save whose writes fail on the disk answers 0 and leaves the picture it
// would have replaced as it was.
TEST_F(PcxPictureTest, AFailedSaveKeepsTheOldFile)
{
    const Picture8 p = PictureWithRuns(4, 2);
    WriteFixture("in.pcx", PcxFile(p, MakeRgb(3)));
    PcxPicture picture;
    ASSERT_EQ(picture.LoadFile("in.pcx"), 1);
    ASSERT_EQ(picture.SaveFile("out.pcx"), 1);
    const std::vector<std::uint8_t> old = ScratchDirectory::ReadBytes("out.pcx");
    platform::FileSystem& files = platform::FileSystem::Instance();
    // Both the target name and the temporary name SafeFileWriter writes first are made to fail. No
    // route to the disk can then succeed.
    files.SetFault("out.pcx", platform::FileSystem::Fault::Write);
    files.SetFault(SafeFileWriter::TemporaryNameFor("out.pcx"), platform::FileSystem::Fault::Write);
    // Flipping a pixel means a save that did reach the disk would change the file, so an unchanged
    // file proves nothing was replaced.
    picture.GetBuffer()->Pixels()[0] ^= 0xFF;
    EXPECT_EQ(picture.SaveFile("out.pcx"), 0);
    // Faults are cleared before the read-back so the check reads the real file.
    files.ClearFaults();
    EXPECT_EQ(ScratchDirectory::ReadBytes("out.pcx"), old);
}

TEST_F(PcxPictureTest, HeaderWrittenForA320x200Picture)
{
    PcxPicture picture;
    picture.Adopt(new PixelBuffer(320, 200), new Palette());
    picture.GetCanvas()->Clear(4);
    ASSERT_EQ(picture.SaveFile("shot.pcx"), 1);
    const auto bytes = ScratchDirectory::ReadBytes("shot.pcx");
    auto u16 = [&](int at) { return bytes[at] | bytes[at + 1] << 8; };
    // Header bytes 0-3: 10, version 5, encoding 1 and 8 bits per pixel.
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[1], 5);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[3], 8);
    // The bounds are inclusive, so a 320x200 picture stores xmax 319 and ymax 199.
    EXPECT_EQ(u16(8), 319);
    EXPECT_EQ(u16(10), 199);
    EXPECT_EQ(u16(12), 320);
    EXPECT_EQ(u16(14), 200);
    // Byte 65 is the plane count (1), and the word at 66 the bytes per line (320).
    EXPECT_EQ(bytes[65], 1);
    EXPECT_EQ(u16(66), 320);
    // The byte 12 stands 769 bytes from the end, in front of the 768 palette bytes.
    EXPECT_EQ(bytes[bytes.size() - 769], 12);
    // 320 bytes of 4 per line: 5 pieces of 63 and one of 5.
    EXPECT_EQ(bytes.size(), 128u + 200 * 12 + 769);
}

TEST_F(PcxPictureTest, ReadingTakesTheDeclaredWindowAndReplacesThePicture)
{
    const Picture8 p = MakePicture8(10, 4, 3, false);
    // With xmin 10 and xmax 19, the width comes out as 19 - 10 + 1 = 10.
    WriteFixture("window.pcx", PcxFile(p, MakeRgb(1), 10, 20)); // xmin 10, xmax 19
    WriteFixture("small.pcx", PcxFile(MakePicture8(3, 2, 1, false), MakeRgb(2)));
    PcxPicture picture;
    ASSERT_EQ(picture.LoadFile("small.pcx"), 1);
    // Loading a second file replaces the 3x2 picture loaded first.
    ASSERT_EQ(picture.LoadFile("window.pcx"), 1);
    EXPECT_EQ(picture.Width(), 10);
    EXPECT_EQ(picture.Height(), 4);
    // Index 39 is the last pixel of the 10x4 picture.
    EXPECT_EQ(picture.GetBuffer()->Pixels()[39], p.pixels[39]);
    // The header keeps the xmin as read, low byte 10.
    EXPECT_EQ(picture.Header()[4], 10);
}

TEST_F(PcxPictureTest, MalformedFilesLoadAsNothing)
{
    const Picture8 p = MakePicture8(20, 6, 5, false);
    const auto good = PcxFile(p, MakeRgb(3)).Data();
    auto with = [&](std::size_t at, std::uint8_t value) {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Keeps the 128-byte header, then gives one run of 3 pixels of colour 9 where 20 x 6 = 120 are
    // needed, then 769 trailing bytes.
    std::vector<std::uint8_t> fewPixels(good.begin(), good.begin() + 128);
    fewPixels.push_back(0xC3); // a run of 3 only
    fewPixels.push_back(9);
    fewPixels.insert(fewPixels.end(), 769, 0);
    // A lone count byte stands right before the 769 trailing bytes, with no pixel byte of its own.
    std::vector<std::uint8_t> danglingRun(good.begin(), good.begin() + 128);
    danglingRun.push_back(0xC1);
    danglingRun.insert(danglingRun.end(), 769, 0);
    const std::vector<std::vector<std::uint8_t>> cases = {
        std::vector<std::uint8_t>(good.begin(), good.begin() + 800), // shorter than header and palette
        with(4, 30),                                                 // xmin above xmax: no width
        with(11, 0xFF),                                              // 65000 lines from a few bytes
        fewPixels,
        danglingRun,
        {},
    };
    for (const auto& bytes : cases) {
        ScratchDirectory::WriteBytes("bad.pcx", bytes);
        PcxPicture picture;
        // A good load comes first, so the check sees a failed load empty the picture rather than
        // keep the old one.
        WriteFixture("good.pcx", PcxFile(p, MakeRgb(3)));
        ASSERT_EQ(picture.LoadFile("good.pcx"), 1);
        EXPECT_EQ(picture.LoadFile("bad.pcx"), 0) << bytes.size();
        EXPECT_EQ(picture.GetBuffer(), nullptr);
        EXPECT_EQ(picture.GetCanvas(), nullptr);
        EXPECT_EQ(picture.GetPalette(), nullptr);
    }
    PcxPicture empty;
    // A picture that never loaded anything refuses to save and creates no file.
    EXPECT_EQ(empty.SaveFile("nothing.pcx"), 0);
    EXPECT_EQ(File::Exists("nothing.pcx"), 0);
}

TEST_F(PcxPictureTest, RecordInAStreamWithItsLength)
{
    WriteFixture("in.pcx", PcxFile(MakePicture8(7, 5, 8, false), MakeRgb(4)));
    PcxPicture picture;
    ASSERT_EQ(picture.LoadFile("in.pcx"), 1);
    {
        File file;
        file.Create("stream.bin");
        // Write puts 4 bytes in front of the whole PCX file. The stream size check below allows
        // for that 4-byte length and the 4-byte marker.
        ASSERT_EQ(picture.Write(file), 1);
        EXPECT_TRUE(file.IsOpen()); // the caller's file stays open
        file.WriteInt(0x55AA55AA);
        file.Close();
    }
    const auto pcx = ScratchDirectory::ReadBytes("in.pcx");
    const auto stream = ScratchDirectory::ReadBytes("stream.bin");
    ASSERT_EQ(stream.size(), 4 + pcx.size() + 4);
    EXPECT_EQ(std::vector<std::uint8_t>(stream.begin() + 4, stream.end() - 4), pcx);
    File file;
    file.Open("stream.bin");
    PcxPicture again;
    // Read takes exactly the length-prefixed record, so the next int read is the marker written
    // after it.
    ASSERT_EQ(again.Read(file), 1);
    EXPECT_EQ(again.Width(), 7);
    std::int32_t tail = 0;
    file.ReadInt(tail);
    EXPECT_EQ(tail, 0x55AA55AA);
}

} // namespace
