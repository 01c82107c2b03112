// The film header and chunk table: read from the generator's hand-built film
// and written back byte for byte, the padding to 2048 bytes, the time stamps,
// and the films the reader refuses (cut short, oversized counts, impossible
// sizes).
#include "desktop/film/MovieHeader.h"

#include "base/files/File.h"
#include "desktop/film/FilmPlayer.h"
#include "tests/desktop/film/FilmTest.h"
#include "tools/fixturegen/FilmFixtures.h"
#include "tools/fixturegen/LeWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace filmtest;
using Bytes = std::vector<std::uint8_t>;

// Adds to the shared film fixture a helper that sends raw bytes through MovieHeader::Read by way
// of a scratch file, so each test builds its film in memory and checks both the returned length
// and where Read left the file.
class MovieHeaderTest : public FilmTest {
protected:
    // Reads the bytes as a film; the answer of Read (the data area's length,
    // or Rejected) and the file position.
    static int ReadBytes(const Bytes& bytes, MovieHeader& header, std::int32_t* position = nullptr)
    {
        // Every call writes the same name, so the file left behind is the one a later FilmPlayer
        // in the same test opens.
        testsupport::ScratchDirectory::WriteBytes("film.mvi", bytes);
        File file;
        file.Open("film.mvi");
        const int ok = header.Read(file);
        // Tell is taken after Read, so it shows how far Read consumed; when it accepts, that is
        // the end of the padded header block.
        if (position != nullptr)
            *position = file.Tell();
        return ok;
    }
};

struct Entry {
    // One table entry as Film writes it: the first three of the four little-endian words each
    // entry takes.
    std::uint32_t kind, encoding, size;
};

// A film of the given header words 2..9 and chunks, every payload filled with
// the byte 0x11, the stored offsets deliberately wrong.
Bytes Film(std::uint32_t width, std::uint32_t height, std::int32_t halfWidth, const std::vector<Entry>& entries,
           std::int64_t chunkCount = -1)
{
    fixturegen::LeWriter w;
    // Words 0..4 are a leading 1, a 0, the size and the chunk count. A non-negative chunkCount
    // overrides the count, so it can disagree with the entries actually written.
    w.U32(1).U32(0).U32(width).U32(height).U32(chunkCount < 0 ? static_cast<std::uint32_t>(entries.size()) : static_cast<std::uint32_t>(chunkCount));
    // Words 5..11 hold the frame rate 15 in word 7 and halfWidth in word 8, the rest zero, making
    // the header 12 words, 48 bytes.
    w.U32(0).U32(0).U32(15).I32(halfWidth).U32(0).U32(0).U32(0);
    std::uint64_t total = 0;
    for (const Entry& e : entries) {
        // Each entry is 16 bytes. The total is kept in 64 bits so sizes such as two 0x80000000 do
        // not wrap here.
        w.U32(e.kind).U32(e.encoding).U32(e.size).U32(0xDEADBEEF);
        total += e.size;
    }
    // Pads header and table to a multiple of 2048. At 48 + 16 per entry, 125 entries land exactly
    // on 2048 and 126 need 4096.
    while (w.Size() % 2048 != 0)
        w.U8(0);
    // The payload bytes are capped at 1 MiB, so a film declaring huge sizes comes out shorter than
    // its table says, which the oversized cases rely on.
    w.Fill(static_cast<std::size_t>(std::min<std::uint64_t>(total, 1u << 20)), 0x11);
    return w.Data();
}

TEST_F(MovieHeaderTest, ReadsTheHandBuiltFilm)
{
    const fixturegen::HandBuiltFilm film = fixturegen::MakeHandBuiltFilm();
    Bytes bytes = film.bytes;
    // The stored offsets are the writer's: a reader ignores them.
    PutLe32(bytes, 48 + 16 + 12, 12345);
    MovieHeader header;
    std::int32_t position = 0;
    // The answer is the data area's length: the palette's 768 bytes and the
    // two pictures.
    ASSERT_EQ(ReadBytes(bytes, header, &position), static_cast<int>(768 + film.keySize + film.changeSize));
    // Read stops at the end of the padded header block, where the data area begins.
    EXPECT_EQ(position, 2048);
    EXPECT_EQ(header.Word0(), 1);
    EXPECT_EQ(header.Word1(), 0);
    EXPECT_EQ(header.Width(), 8u);
    EXPECT_EQ(header.Height(), 2u);
    EXPECT_EQ(header.StoredWidth(), 8u);
    EXPECT_EQ(header.ChunkCount(), 3u);
    EXPECT_EQ(header.FrameLimit(), 3u);
    EXPECT_EQ(header.FrameRate(), 15);
    EXPECT_EQ(header.HalfWidth(), 0);
    EXPECT_EQ(header.HasSound(), 0);
    EXPECT_EQ(header.DataSize(), 768u + film.keySize + film.changeSize);
    // Kind, encoding, size and offset per chunk. Each offset is the running total of earlier
    // sizes: 0, 768, then 768 + keySize.
    const std::uint32_t expected[3][4] = {{5, 0, 768, 0},
                                          {1, 1, film.keySize, 768},
                                          {2, 2, film.changeSize, 768 + film.keySize}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const MovieChunk& chunk = header.Chunk(i);
        EXPECT_EQ(static_cast<std::uint32_t>(chunk.kind), expected[i][0]);
        EXPECT_EQ(static_cast<std::uint32_t>(chunk.encoding), expected[i][1]);
        EXPECT_EQ(chunk.size, expected[i][2]);
        EXPECT_EQ(chunk.offset, expected[i][3]);
        // Read leaves each chunk's payload pointer null; only the table is loaded.
        EXPECT_EQ(chunk.data, nullptr);
    }
}

TEST_F(MovieHeaderTest, TheHandBuiltFilmDecodesToItsPictures)
{
    const fixturegen::HandBuiltFilm film = fixturegen::MakeHandBuiltFilm();
    testsupport::ScratchDirectory::WriteBytes("hand.mvi", film.bytes);
    const ReadBack back = ReadFilm("hand.mvi");
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.payloads[0], film.rgb);
    const std::vector<std::vector<std::uint8_t>> pictures = DecodePictures(back);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], film.keyFrame.pixels);
    EXPECT_EQ(pictures[1], film.changeFrame.pixels);
}

TEST_F(MovieHeaderTest, WritesTheHeaderBackByteForByte)
{
    const fixturegen::HandBuiltFilm film = fixturegen::MakeHandBuiltFilm();
    MovieHeader header;
    ASSERT_NE(ReadBytes(film.bytes, header), MovieHeader::Rejected);
    {
        File out;
        out.Create("again.mvi");
        EXPECT_EQ(header.Write(out), 1); // one block of 2048 bytes
        out.Close();
    }
    // Only the first 2048 bytes are compared, because Write emits the header and table but not the
    // payloads.
    EXPECT_EQ(testsupport::ScratchDirectory::ReadBytes("again.mvi"), Bytes(film.bytes.begin(), film.bytes.begin() + 2048));
}

TEST_F(MovieHeaderTest, AFreshHeaderWritesOneAndZeros)
{
    MovieHeader header;
    header.AllocateChunks(2);
    header.Chunk(0).kind = 5;
    header.Chunk(0).size = 768;
    header.Chunk(1).kind = 1;
    header.Chunk(1).encoding = 1;
    header.Chunk(1).size = 40;
    header.ComputeOffsets();
    EXPECT_EQ(header.DataSize(), 808u);
    {
        File out;
        out.Create("fresh.mvi");
        EXPECT_EQ(header.Write(out), 1);
        out.Close();
    }
    fixturegen::LeWriter expected;
    // The expected block is words 1, 0, a zero size and count 2, then 28 zero bytes for words
    // 5..11, so a fresh header's rate and flags are zero.
    expected.U32(1).U32(0).U32(0).U32(0).U32(2).Fill(28, 0);
    // Offsets 0 and 768 are what ComputeOffsets derived from the sizes, and DataSize is 768 + 40 =
    // 808.
    expected.U32(5).U32(0).U32(768).U32(0).U32(1).U32(1).U32(40).U32(768);
    expected.Fill(2048 - expected.Size(), 0);
    EXPECT_EQ(testsupport::ScratchDirectory::ReadBytes("fresh.mvi"), expected.Data());
}

// 125 entries end the table at 48 + 2000 = 2048: no padding, the data area
// follows at once. 126 entries pad to 4096.
TEST_F(MovieHeaderTest, NoPaddingWhenTheTableEndsOnABlock)
{
    for (std::uint32_t n : {125u, 126u}) {
        MovieHeader header;
        header.AllocateChunks(n);
        for (std::uint32_t i = 0; i < n; ++i)
            header.Chunk(i).size = 1;
        {
            File out;
            out.Create("blocks.mvi");
            // Write answers with the number of 2048-byte blocks it wrote.
            EXPECT_EQ(header.Write(out), n == 125 ? 1 : 2);
            out.Close();
        }
        EXPECT_EQ(testsupport::ScratchDirectory::ReadBytes("blocks.mvi").size(), n == 125 ? 2048u : 4096u);

        const Bytes bytes = Film(4, 4, 0, std::vector<Entry>(n, Entry{0, 0, 1}));
        // Each of the n entries carries one payload byte, so the file is the padded header plus n
        // bytes.
        EXPECT_EQ(bytes.size(), (n == 125 ? 2048u : 4096u) + n);
        MovieHeader back;
        std::int32_t position = 0;
        // n chunks of one byte each.
        ASSERT_EQ(ReadBytes(bytes, back, &position), static_cast<int>(n));
        EXPECT_EQ(position, n == 125 ? 2048 : 4096);
        // Offsets are cumulative one-byte sizes, so the last chunk sits at n - 1.
        EXPECT_EQ(back.Chunk(n - 1).offset, n - 1);
    }
}

TEST_F(MovieHeaderTest, RejectsAFilmCutAnywhere)
{
    const fixturegen::HandBuiltFilm film = fixturegen::MakeHandBuiltFilm();
    // Cuts fall inside the 48-byte header, inside and at the edges of table entries, in the
    // padding, at the start of each picture and one byte before the end, and every one must be
    // refused.
    const std::size_t cuts[] = {0, 47, 48, 63, 64, 80, 95, 96, 1000, 2047, 2048, film.keyOffset,
                                film.changeOffset, film.bytes.size() - 1};
    for (std::size_t cut : cuts) {
        MovieHeader header;
        EXPECT_EQ(ReadBytes(Bytes(film.bytes.begin(), film.bytes.begin() + cut), header), MovieHeader::Rejected)
            << "cut at " << cut;
        // A refused read leaves the header empty, not half filled.
        EXPECT_EQ(header.ChunkCount(), 0u) << "cut at " << cut;
        EXPECT_EQ(header.Width(), 0u) << "cut at " << cut;
    }
}

TEST_F(MovieHeaderTest, RejectsImpossibleHeaders)
{
    // halfPalette's 66304 bytes are 768 palette bytes plus a 65536-byte table, the size a
    // half-width film's palette chunk must have. A normal film needs exactly 768.
    const Entry palette{5, 0, 768}, halfPalette{5, 0, 66304}, key{1, 1, 10};
    const struct {
        const char* what;
        Bytes bytes;
        int answer; // the data area's length, or rejected
    } cases[] = {
        {"a sound film", Film(640, 480, 0, {palette, key}), 768 + 10},
        {"a sound half-width film", Film(640, 480, 1, {halfPalette, key}), 66304 + 10},
        {"width 0", Film(0, 10, 0, {palette, key}), MovieHeader::Rejected},
        {"height 0", Film(10, 0, 0, {palette, key}), MovieHeader::Rejected},
        {"wider than 640", Film(641, 10, 0, {palette, key}), MovieHeader::Rejected},
        {"higher than 480", Film(10, 481, 0, {palette, key}), MovieHeader::Rejected},
        {"half width of one pixel", Film(1, 10, 1, {halfPalette, key}), MovieHeader::Rejected},
        {"a short palette", Film(10, 10, 0, {{5, 0, 767}, key}), MovieHeader::Rejected},
        {"a long palette", Film(10, 10, 0, {{5, 0, 769}, key}), MovieHeader::Rejected},
        {"a palette without blend table in a half-width film", Film(10, 10, 1, {palette, key}), MovieHeader::Rejected},
        {"a blend table in a normal film", Film(10, 10, 0, {halfPalette, key}), MovieHeader::Rejected},
        {"one second of sound", Film(10, 10, 0, {palette, {3, 0, 22050}, {4, 0, 22050}}), 768 + 2 * 22050},
        {"more than a second of sound", Film(10, 10, 0, {palette, {3, 0, 22051}, {4, 0, 22050}}),
         MovieHeader::Rejected},
        {"more chunks than the file holds", Film(10, 10, 0, {palette, key}, 200), MovieHeader::Rejected},
        {"a huge chunk count", Film(10, 10, 0, {palette, key}, 0xFFFFFFFF), MovieHeader::Rejected},
        {"payloads past the end", Film(10, 10, 0, {palette, {1, 1, 0x7FFFFFFF}}), MovieHeader::Rejected},
        {"sizes adding up past 32 bits", Film(10, 10, 0, {{0, 0, 0x80000000}, {0, 0, 0x80000000}, key}),
         MovieHeader::Rejected},
    };
    for (const auto& c : cases) {
        MovieHeader header;
        // An accepted film answers with the sum of all chunk sizes, such as 768 + 2 * 22050 for
        // the sound case. A count of 200 claims a table ending at 48 + 3200 = 3248 bytes in a file
        // of only 2048 + 778 = 2826.
        EXPECT_EQ(ReadBytes(c.bytes, header), c.answer) << c.what;
    }
}

// A film whose data area holds nothing is accepted with the answer 0, which
// is not a refusal: the header is kept, and the player reads it and takes
// its (empty) data area whole.
TEST_F(MovieHeaderTest, AnEmptyDataAreaIsAcceptedWithZero)
{
    const struct {
        const char* what;
        Bytes bytes;
        std::uint32_t chunks;
    } cases[] = {
        {"no chunks at all", Film(4, 4, 0, {}), 0},
        {"two empty chunks", Film(4, 4, 0, {{0, 0, 0}, {0, 0, 0}}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.bytes.size(), 2048u) << "the header and table padded, nothing after";
        MovieHeader header;
        std::int32_t position = 0;
        // Zero here is the data area's length, not a refusal, and Read still advances to 2048.
        EXPECT_EQ(ReadBytes(c.bytes, header, &position), 0);
        EXPECT_EQ(position, 2048);
        EXPECT_EQ(header.Width(), 4u);
        EXPECT_EQ(header.ChunkCount(), c.chunks);
        EXPECT_EQ(header.DataSize(), 0u);

        // The player opens the file ReadBytes just wrote and must accept the same header and an
        // empty preload.
        FilmPlayer player;
        player.Open("film.mvi");
        EXPECT_EQ(player.ReadHeader(), 1);
        EXPECT_EQ(player.Preload(), 1);
        EXPECT_EQ(player.ChunkCount(), c.chunks);
        player.Close();
    }
}

TEST_F(MovieHeaderTest, TimeStampsAreComputedFromTheTableOrder)
{
    MovieHeader header;
    // The kinds mix palettes (5), pictures (1 and 2), two pairs of kinds 3 and 4, and a kind 0
    // chunk.
    const std::int32_t kinds[] = {5, 1, 3, 4, 2, 0, 3, 4, 2, 5};
    header.AllocateChunks(10);
    for (std::uint32_t i = 0; i < 10; ++i)
        header.Chunk(i).kind = kinds[i];
    header.SetFrameRate(10);
    header.StampTimes();
    // With rate 10, the pictures at chunks 1, 4 and 8 are stamped 0.1, 0.2 and 0.3, the kind 0
    // chunk and the first palette 0, and the two 3/4 pairs -0.5 then 0.5, all from table order
    // alone.
    const float expected[] = {0.0f, 0.1f, -0.5f, -0.5f, 0.2f, 0.0f, 0.5f, 0.5f, 0.3f, 0.4f};
    for (std::uint32_t i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(header.Chunk(i).time, expected[i]) << "chunk " << i;
    // A rate of 0 must still leave a picture with a time, here 0.
    header.SetFrameRate(0);
    header.StampTimes();
    EXPECT_EQ(header.Chunk(8).time, 0.0f);
}

TEST_F(MovieHeaderTest, AllocateAndReset)
{
    MovieHeader header;
    header.SetSoundChunkCount(4);
    header.SetFrameLimit(9);
    // AllocateChunks also clears the sound chunk count and frame limit set beforehand, and the new
    // entries start zeroed.
    header.AllocateChunks(3);
    EXPECT_EQ(header.ChunkCount(), 3u);
    EXPECT_EQ(header.SoundChunkCount(), 0u);
    EXPECT_EQ(header.FrameLimit(), 0u);
    EXPECT_EQ(header.Chunk(2).kind, 0);
    header.SetWords(7, 8, 9, 10);
    header.SetFrameRate(12);
    // Reset returns the header to its fresh state: word 0 back to 1, and the words, rate, table
    // and data size cleared.
    header.Reset();
    EXPECT_EQ(header.Word0(), 1);
    EXPECT_EQ(header.Word1(), 0);
    EXPECT_EQ(header.Word10(), 0);
    EXPECT_EQ(header.FrameRate(), 0);
    EXPECT_EQ(header.ChunkCount(), 0u);
    EXPECT_EQ(header.DataSize(), 0u);
}

} // namespace
