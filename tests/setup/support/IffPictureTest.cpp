#include "setup/support/IffPicture.h"

#include "setup/support/BaseMemory.h"
#include "setup/support/DosFile.h"
#include "tests/setup/SetupTest.h"
#include "tools/fixturegen/IffFixtures.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using fixturegen::IffChunk;
using fixturegen::IffPacking;
using fixturegen::Picture8;

namespace {

using Bytes = std::vector<std::uint8_t>;

class IffPictureTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        ASSERT_EQ(DOS_Init(), 1);
    }

    void TearDown() override
    {
        OPM_Del(&map_);
        SetupTest::TearDown();
    }

    // Loads the bytes from memory (exactly their length: a read past them is
    // caught by the sanitizers).
    int LoadFromMemory(const Bytes& file, std::uint32_t flags, DSA_Palette* palette = nullptr)
    {
        return LBM_Load(file.data(), &map_, palette, flags | LBM_IN_MEMORY, static_cast<std::uint32_t>(file.size()));
    }

    // A map of the size filled with the colour, for loads without LBM_CREATE.
    OPM& Filled(int width, int height, std::uint8_t colour)
    {
        OPM_Del(&map_);
        EXPECT_EQ(OPM_New(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1, &map_, nullptr), 1);
        OPM_FillBox(&map_, 0, 0, width, height, colour);
        map_.flags &= ~OPM_FLAG_CHANGED;
        return map_;
    }

    Bytes Pixels() const { return Bytes(map_.data, map_.data + map_.size); }

    OPM map_;
};

Bytes Rows(const Picture8& p)
{
    return p.pixels;
}

// The picture's pixels cut to a width x height map (the rest of the map
// keeps fill).
Bytes CutTo(const Picture8& p, int width, int height, std::uint8_t fill)
{
    Bytes out(static_cast<std::size_t>(width) * height, fill);
    for (int y = 0; y < std::min(height, p.height); ++y)
        for (int x = 0; x < std::min(width, p.width); ++x)
            out[static_cast<std::size_t>(y) * width + x] = p.At(x, y);
    return out;
}

TEST_F(IffPictureTest, AByteRun1PictureFillsTheMapExactly)
{
    const Picture8 picture = fixturegen::MakePicture8(320, 200, 5, false);
    const Bytes rgb = fixturegen::MakeRgb(9);
    const Bytes file = fixturegen::IffPictureFile(picture, rgb, IffPacking::RowByRow);
    DSA_Palette palette;
    for (int i = 0; i < 256; ++i)
        palette.entries[4 * i + 3] = 0x5A;
    palette.count = 7;
    ASSERT_EQ(LoadFromMemory(file, LBM_CREATE, &palette), 1);
    EXPECT_EQ(map_.width, 320);
    EXPECT_EQ(map_.height, 200);
    EXPECT_EQ(Pixels(), Rows(picture));
    EXPECT_NE(map_.flags & OPM_FLAG_CHANGED, 0u);
    EXPECT_EQ(palette.count, 256);
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(palette.entries[4 * i], rgb[3 * i]);
        EXPECT_EQ(palette.entries[4 * i + 1], rgb[3 * i + 1]);
        EXPECT_EQ(palette.entries[4 * i + 2], rgb[3 * i + 2]);
        EXPECT_EQ(palette.entries[4 * i + 3], 0x5A) << "the fourth byte stays";
    }
}

TEST_F(IffPictureTest, RawAndPackedAndChunkOrderAlike)
{
    const Picture8 picture = fixturegen::MakePicture8(33, 17, 3, true);
    const Bytes rgb = fixturegen::MakeRgb(4);
    const Bytes header1 = fixturegen::IffBitmapHeader(33, 17, 1);
    const Bytes header0 = fixturegen::IffBitmapHeader(33, 17, 0);
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"raw", fixturegen::IffPictureFile(picture, rgb, IffPacking::Raw)},
        {"packed row by row", fixturegen::IffPictureFile(picture, rgb, IffPacking::RowByRow)},
        {"BODY first, CMAP last",
         fixturegen::IffForm({{"BODY", fixturegen::IffBody(picture, IffPacking::RowByRow)},
                              {"BMHD", header1},
                              {"CMAP", rgb}})},
        {"any compression but 0 is ByteRun1",
         [&] {
             Bytes h = header1;
             h[10] = 0x7F;
             return fixturegen::IffForm(
                 {{"BMHD", h}, {"CMAP", rgb}, {"BODY", fixturegen::IffBody(picture, IffPacking::RowByRow)}});
         }()},
        {"an unused chunk between", fixturegen::IffForm({{"BMHD", header0},
                                                         {"DPPS", Bytes(110, 0x11)},
                                                         {"CMAP", rgb},
                                                         {"BODY", fixturegen::IffBody(picture, IffPacking::Raw)}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OPM_Del(&map_);
        ASSERT_EQ(LoadFromMemory(c.file, LBM_CREATE), 1);
        EXPECT_EQ(Pixels(), Rows(picture));
    }
}

// A file without one of the three tags is refused, with a palette record
// or without: the colour map's tag is looked for even when no colours are
// asked for.
TEST_F(IffPictureTest, EveryChunkTagIsNeeded)
{
    const Picture8 picture = fixturegen::MakePicture8(8, 4, 1, false);
    const Bytes rgb = fixturegen::MakeRgb(2);
    const Bytes header = fixturegen::IffBitmapHeader(8, 4, 0);
    const Bytes body = fixturegen::IffBody(picture, IffPacking::Raw);
    const std::vector<std::vector<IffChunk>> files = {
        {{"BMHD", header}, {"BODY", body}},
        {{"CMAP", rgb}, {"BODY", body}},
        {{"BMHD", header}, {"CMAP", rgb}},
    };
    for (const auto& chunks : files) {
        for (const bool withPalette : {false, true}) {
            Filled(8, 4, 0xEE);
            DSA_Palette palette;
            EXPECT_EQ(LoadFromMemory(fixturegen::IffForm(chunks), 0, withPalette ? &palette : nullptr), 0);
            EXPECT_EQ(Pixels(), Bytes(32, 0xEE));
        }
    }
    EXPECT_TRUE(TakeErrors().empty()) << "the loader pushes no error of its own";
}

// Pictures of 2, 16 and 256 colours whose CMAP holds just those colours, or
// is missing. A missing CMAP is refused either way. Without a palette record
// the colours are not read: a short map loads. With one the 768 colour bytes
// must lie in the file: a short map at the file's end is refused before
// anything changes.
TEST_F(IffPictureTest, TheColoursAreReadOnlyForAPaletteRecord)
{
    const Bytes rgb = fixturegen::MakeRgb(11);
    for (const int colours : {2, 16, 256}) {
        // 16 x 4 pixels of the colours 0 .. colours - 1.
        Picture8 picture{16, 4, Bytes(64)};
        for (std::size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = static_cast<std::uint8_t>(i * 7 % static_cast<std::size_t>(colours));
        const Bytes map(rgb.begin(), rgb.begin() + 3 * colours);
        const Bytes header = fixturegen::IffBitmapHeader(16, 4, 1);
        const Bytes body = fixturegen::IffBody(picture, IffPacking::RowByRow);
        for (const bool hasMap : {true, false}) {
            // The colour map last, so that nothing of the file follows it.
            std::vector<IffChunk> chunks = {{"BMHD", header}, {"BODY", body}};
            if (hasMap)
                chunks.push_back({"CMAP", map});
            const Bytes file = fixturegen::IffForm(chunks);
            for (const bool withPalette : {false, true}) {
                SCOPED_TRACE(std::to_string(colours) + (hasMap ? " colours" : " colours, no CMAP") +
                             (withPalette ? ", with a palette record" : ", without"));
                const bool loads = hasMap && (!withPalette || colours == 256);
                Filled(16, 4, 0xEE);
                DSA_Palette palette;
                palette.count = 7;
                EXPECT_EQ(LoadFromMemory(file, 0, withPalette ? &palette : nullptr), loads ? 1 : 0);
                EXPECT_EQ(Pixels(), loads ? picture.pixels : Bytes(64, 0xEE));
                if (withPalette) {
                    EXPECT_EQ(palette.count, loads ? 256 : 7);
                    EXPECT_EQ(palette.entries[4 * 255 + 2], loads ? rgb[767] : 0);
                }
                OPM_Del(&map_);
                map_ = OPM();
                EXPECT_EQ(LoadFromMemory(file, LBM_CREATE, withPalette ? &palette : nullptr), loads ? 1 : 0);
                EXPECT_EQ(map_.width, loads ? 16 : 0);
            }
        }
    }
}

// With a palette record the chunk's own length plays no part: a 2-colour
// map followed by enough of the file is read on for 256 colours, so entry 2
// holds the next chunk's tag "BOD" and entry 3 its "Y" and the length's
// first two bytes.
TEST_F(IffPictureTest, AShortColourMapIsReadOnIntoWhatFollows)
{
    Picture8 picture{32, 24, Bytes(768)};
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<std::uint8_t>(i % 2);
    const Bytes rgb = {10, 20, 30, 40, 50, 60};
    const Bytes file = fixturegen::IffForm({{"BMHD", fixturegen::IffBitmapHeader(32, 24, 0)},
                                            {"CMAP", rgb},
                                            {"BODY", fixturegen::IffBody(picture, IffPacking::Raw)}});
    DSA_Palette palette;
    ASSERT_EQ(LoadFromMemory(file, LBM_CREATE, &palette), 1);
    EXPECT_EQ(Pixels(), picture.pixels);
    EXPECT_EQ(palette.count, 256);
    const std::uint8_t expected[4][3] = {{10, 20, 30}, {40, 50, 60}, {'B', 'O', 'D'}, {'Y', 0, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(palette.entries[4 * i], expected[i][0]);
        EXPECT_EQ(palette.entries[4 * i + 1], expected[i][1]);
        EXPECT_EQ(palette.entries[4 * i + 2], expected[i][2]);
    }
}

TEST_F(IffPictureTest, TheFirstBodyTagWinsEvenInsideTheColourMap)
{
    const Picture8 picture = fixturegen::MakePicture8(4, 2, 7, false);
    Bytes rgb = fixturegen::MakeRgb(8);
    std::memcpy(rgb.data() + 30, "BODY", 4);
    const Bytes file = fixturegen::IffForm({{"BMHD", fixturegen::IffBitmapHeader(4, 2, 0)},
                                            {"CMAP", rgb},
                                            {"BODY", fixturegen::IffBody(picture, IffPacking::Raw)}});
    ASSERT_EQ(LoadFromMemory(file, LBM_CREATE), 1);
    // The "chunk" in the colour map: its length is colour bytes 34-37, its
    // pixels colour bytes 38 on.
    EXPECT_EQ(Pixels(), Bytes(rgb.begin() + 38, rgb.begin() + 46));
}

TEST_F(IffPictureTest, ALargerPictureShowsItsTopLeftPart)
{
    const Picture8 picture = fixturegen::MakePicture8(400, 300, 11, false);
    const Bytes file = fixturegen::IffPictureFile(picture, fixturegen::MakeRgb(1), IffPacking::RowByRow);
    Filled(320, 200, 3);
    ASSERT_EQ(LoadFromMemory(file, 0), 1);
    EXPECT_EQ(map_.width, 320) << "neither flag: the map keeps its size";
    EXPECT_EQ(Pixels(), CutTo(picture, 320, 200, 3));
    EXPECT_NE(map_.flags & OPM_FLAG_CHANGED, 0u);

    // A smaller one leaves the rest of the map.
    const Picture8 small = fixturegen::MakePicture8(100, 50, 12, false);
    Filled(320, 200, 3);
    ASSERT_EQ(LoadFromMemory(fixturegen::IffPictureFile(small, fixturegen::MakeRgb(1), IffPacking::Raw), 0), 1);
    EXPECT_EQ(Pixels(), CutTo(small, 320, 200, 3));
}

TEST_F(IffPictureTest, ThePixelMapsClipRectangleAndOriginCutThePicture)
{
    const Picture8 picture = fixturegen::MakePicture8(20, 10, 13, false);
    OPM& map = Filled(20, 10, 0xEE);
    map.clipLeft = 5;
    map.clipTop = 2;
    map.clipWidth = 10;
    map.clipHeight = 5;
    map.originX = 3;
    map.originY = 1;
    ASSERT_EQ(LoadFromMemory(fixturegen::IffPictureFile(picture, fixturegen::MakeRgb(1), IffPacking::RowByRow), 0), 1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            const bool inside = x >= 5 && x < 15 && y >= 2 && y < 7;
            EXPECT_EQ(map.data[y * 20 + x], inside ? picture.At(x - 3, y - 1) : 0xEE);
        }
}

TEST_F(IffPictureTest, OddRowsHaveNoFillByte)
{
    const Picture8 picture = fixturegen::MakePicture8(7, 5, 21, false);
    const Bytes rgb = fixturegen::MakeRgb(3);
    for (IffPacking packing : {IffPacking::Raw, IffPacking::RowByRow}) {
        OPM_Del(&map_);
        ASSERT_EQ(LoadFromMemory(fixturegen::IffPictureFile(picture, rgb, packing), LBM_CREATE), 1);
        EXPECT_EQ(Pixels(), Rows(picture));
    }
    // Rows written with a fill byte are read as the stream of bytes they
    // are, 7 to a row: the fill bytes shift the rows after them.
    const Bytes padded = fixturegen::IffBody(picture, IffPacking::Raw, true);
    ASSERT_EQ(padded.size(), 40u);
    OPM_Del(&map_);
    ASSERT_EQ(LoadFromMemory(fixturegen::IffForm({{"BMHD", fixturegen::IffBitmapHeader(7, 5, 0)},
                                                  {"CMAP", rgb},
                                                  {"BODY", padded}}),
                             LBM_CREATE),
              1);
    EXPECT_EQ(Pixels(), Bytes(padded.begin(), padded.begin() + 35));
}

// ByteRun1 data whose runs cross the rows' ends go on in the next row;
// decoding stops after the last row and at the end of the data, and never
// writes outside the picture or reads outside the data.
TEST_F(IffPictureTest, RunsAcrossRowEndsAndShortData)
{
    const Picture8 picture = fixturegen::MakePicture8(13, 9, 31, false);
    const Bytes rgb = fixturegen::MakeRgb(5);
    const Bytes header = fixturegen::IffBitmapHeader(13, 9, 1);
    auto file = [&](const Bytes& body) {
        return fixturegen::IffForm({{"BMHD", header}, {"CMAP", rgb}, {"BODY", body}});
    };

    Filled(16, 12, 0xEE);
    ASSERT_EQ(LoadFromMemory(file(fixturegen::IffBody(picture, IffPacking::Stream)), 0), 1);
    EXPECT_EQ(Pixels(), CutTo(picture, 16, 12, 0xEE));

    // A repeat run of 128 from the last row's third pixel fills the rest of
    // that row only.
    Bytes body = fixturegen::ByteRun1(picture.pixels.data(), 13 * 8 + 2);
    body.push_back(0x81); // 257 - 129 = 128 times
    body.push_back(0x42);
    body.push_back(0x00); // a literal after the last row: not read
    body.push_back(0x99);
    Bytes expected = CutTo(picture, 16, 12, 0xEE);
    for (int x = 2; x < 13; ++x)
        expected[8 * 16 + x] = 0x42;
    Filled(16, 12, 0xEE);
    ASSERT_EQ(LoadFromMemory(file(body), 0), 1);
    EXPECT_EQ(Pixels(), expected);

    // Data that end inside the fourth row: three rows and a part; a literal
    // run that promises more bytes than there are takes what there is.
    const Bytes threeRows = fixturegen::ByteRun1(picture.pixels.data(), 13 * 3);
    body = threeRows;
    body.push_back(9); // 10 literal bytes promised
    body.push_back(0x10);
    body.push_back(0x11);
    expected = Bytes(16 * 12, 0xEE);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 13; ++x)
            expected[y * 16 + x] = picture.At(x, y);
    expected[3 * 16] = 0x10;
    expected[3 * 16 + 1] = 0x11;
    // The chunk is the last of the file: the data end with the file.
    const Bytes tail = fixturegen::IffForm({{"BMHD", header}, {"CMAP", rgb}, {"BODY", body}});
    Filled(16, 12, 0xEE);
    ASSERT_EQ(LoadFromMemory(Bytes(tail.begin(), tail.end() - (body.size() % 2)), 0), 1);
    EXPECT_EQ(Pixels(), expected);

    // A repeat run whose colour byte is missing sets nothing.
    body = threeRows;
    body.push_back(0xFE);
    Filled(16, 12, 0xEE);
    const Bytes cut = fixturegen::IffForm({{"BMHD", header}, {"CMAP", rgb}, {"BODY", body}});
    ASSERT_EQ(LoadFromMemory(Bytes(cut.begin(), cut.end() - (body.size() % 2)), 0), 1);
    EXPECT_EQ(Pixels()[3 * 16], 0xEE);
}

// Every chunk found must hold what is read of it inside the file: a BMHD of
// 11 bytes, a CMAP of 768, the BODY's header.
TEST_F(IffPictureTest, ChunksReachingPastTheEndAreRefused)
{
    const Picture8 picture = fixturegen::MakePicture8(4, 4, 2, false);
    const Bytes rgb = fixturegen::MakeRgb(6);
    const Bytes body = fixturegen::IffBody(picture, IffPacking::Raw);
    auto tagged = [](const char* tag, const Bytes& data) {
        // The tag, the big-endian length (under 256 here), the data.
        Bytes b(8 + data.size(), 0);
        std::copy(tag, tag + 4, b.begin());
        b[7] = static_cast<std::uint8_t>(data.size());
        std::copy(data.begin(), data.end(), b.begin() + 8);
        return b;
    };
    const Bytes header = fixturegen::IffBitmapHeader(4, 4, 0);
    const Bytes good = fixturegen::IffForm({{"CMAP", rgb}, {"BODY", body}, {"BMHD", header}});
    ASSERT_EQ(LoadFromMemory(good, LBM_CREATE), 1);

    struct Case {
        const char* name;
        Bytes file;
        int result;
    };
    Bytes shortHeader = fixturegen::IffForm({{"CMAP", rgb}, {"BODY", body}});
    const Bytes bmhd11 = tagged("BMHD", Bytes(header.begin(), header.begin() + 11));
    Bytes exact = shortHeader;
    exact.insert(exact.end(), bmhd11.begin(), bmhd11.end());
    shortHeader.insert(shortHeader.end(), bmhd11.begin(), bmhd11.end() - 1);
    Bytes shortMap = fixturegen::IffForm({{"BMHD", header}, {"BODY", body}});
    const Bytes cmap = tagged("CMAP", rgb);
    shortMap.insert(shortMap.end(), cmap.begin(), cmap.end() - 1);
    Bytes bareBody = fixturegen::IffForm({{"BMHD", header}, {"CMAP", rgb}});
    bareBody.insert(bareBody.end(), {'B', 'O', 'D', 'Y', 0, 0, 0});
    Bytes emptyBody = bareBody;
    emptyBody.push_back(0);
    const Case cases[] = {
        {"BMHD of 11 bytes at the end", exact, 1},
        {"BMHD of 10 bytes at the end", shortHeader, 0},
        {"CMAP of 767 bytes at the end", shortMap, 0},
        {"BODY tag without its whole length", bareBody, 0},
        {"BODY without data", emptyBody, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filled(4, 4, 0xEE);
        DSA_Palette palette;
        EXPECT_EQ(LoadFromMemory(c.file, 0, &palette), c.result);
        if (c.result == 0) {
            EXPECT_EQ(palette.entries[0], 0) << "refused before anything is changed";
        }
    }

    // In memory the given length bounds the search: the bytes after it are
    // not looked at.
    const Bytes whole = fixturegen::IffPictureFile(picture, rgb, IffPacking::Raw);
    const Bytes cut(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(body.size()) - 8);
    ASSERT_EQ(LBM_FindChunk(whole.data(), static_cast<std::uint32_t>(whole.size()), "BODY") - whole.data(),
              static_cast<std::ptrdiff_t>(cut.size()));
    Filled(4, 4, 0xEE);
    EXPECT_EQ(LBM_Load(whole.data(), &map_, nullptr, LBM_IN_MEMORY, static_cast<std::uint32_t>(cut.size())), 0);
    EXPECT_EQ(LBM_FindChunk(whole.data(), 3, "FORM"), nullptr);
    EXPECT_EQ(LBM_FindChunk(whole.data(), 4, "FORM"), whole.data());
}

TEST_F(IffPictureTest, ReshapingNeedsRoomInTheMap)
{
    const Picture8 picture = fixturegen::MakePicture8(30, 20, 14, false);
    const Bytes file = fixturegen::IffPictureFile(picture, fixturegen::MakeRgb(1), IffPacking::RowByRow);
    OPM& map = Filled(40, 30, 0xEE);
    ASSERT_EQ(LoadFromMemory(file, LBM_RESHAPE), 1);
    EXPECT_EQ(map.width, 30);
    EXPECT_EQ(map.height, 20);
    EXPECT_EQ(map.bytesPerLine, 30);
    EXPECT_EQ(map.clipWidth, 30);
    EXPECT_EQ(map.clipHeight, 20);
    EXPECT_EQ(map.size, 600u);
    EXPECT_EQ(Pixels(), Rows(picture));

    // The map's memory is too small for the picture: refused, unchanged.
    Filled(20, 20, 0xEE);
    EXPECT_EQ(LoadFromMemory(file, LBM_RESHAPE), 0);
    EXPECT_EQ(map.width, 20);
    EXPECT_EQ(Pixels(), Bytes(400, 0xEE));
}

TEST_F(IffPictureTest, LoadingAFile)
{
    const Picture8 picture = fixturegen::MakePicture8(64, 40, 15, true);
    const Bytes rgb = fixturegen::MakeRgb(16);
    Sandbox().WriteBytes("C:\\GFX\\BACK.LBM", fixturegen::IffPictureFile(picture, rgb, IffPacking::RowByRow));
    const int used = BASEMEM_UsedEntries();
    DSA_Palette palette;
    ASSERT_EQ(LBM_Load("C:\\GFX\\BACK.LBM", &map_, &palette, LBM_CREATE), 1);
    EXPECT_EQ(Pixels(), Rows(picture));
    EXPECT_EQ(palette.entries[4 * 255 + 2], rgb[767]);
    EXPECT_EQ(BASEMEM_UsedEntries(), used + 1) << "only the map; the file's block is freed";
    OPM_Del(&map_);

    EXPECT_EQ(LBM_Load("C:\\GFX\\NONE.LBM", &map_, nullptr, LBM_CREATE), 0);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].rfind("KZDOS Library", 0), 0u) << errors[0];

    // A file without a colour map is refused, with a palette record or
    // without, and the block is freed with the refusal.
    Sandbox().WriteBytes("C:\\GFX\\NOCMAP.LBM",
                         fixturegen::IffForm({{"BMHD", fixturegen::IffBitmapHeader(64, 40, 0)},
                                              {"BODY", fixturegen::IffBody(picture, IffPacking::Raw)}}));
    for (DSA_Palette* record : {static_cast<DSA_Palette*>(nullptr), &palette}) {
        map_ = OPM();
        EXPECT_EQ(LBM_Load("C:\\GFX\\NOCMAP.LBM", &map_, record, LBM_CREATE), 0);
        EXPECT_EQ(map_.width, 0) << "no map made";
        EXPECT_EQ(BASEMEM_UsedEntries(), used);
    }
}

} // namespace
