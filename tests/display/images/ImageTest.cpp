// The six image kinds: their encodings, byte-exact round trips against the
// generator's own writer, drawing against a per-pixel reference at every edge,
// and the refusal of malformed records.
#include "display/images/Image.h"

#include "base/files/File.h"
#include "base/memory/MemoryManager.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Image_Compiled.h"
#include "display/images/Image_Raw.h"
#include "display/images/Image_Rle16.h"
#include "display/images/RunLengthImage.h"
#include "tests/display/DisplayTest.h"

#include <cstring>
#include <functional>
#include <memory>

namespace {

using displaytest::DisplayTest;
using displaytest::Get16;
using displaytest::Pattern;
using displaytest::Put16;
using testsupport::ScratchDirectory;
using namespace fixturegen;

class ImageTest : public DisplayTest {};

// An 8-bit buffer with the picture at (bx, by), pattern bytes around it.
std::unique_ptr<PixelBuffer> BufferWith(const Picture8& p, int bx, int by, int w, int h)
{
    // Fills every byte with Pattern first, so a draw or capture that touches a wrong pixel shows
    // as a changed pattern byte. The caller must pass w >= bx + p.width and h >= by + p.height.
    auto b = std::make_unique<PixelBuffer>(w, h);
    const auto bytes = Pattern(static_cast<std::size_t>(w) * h);
    std::memcpy(b->Pixels(), bytes.data(), bytes.size());
    for (int j = 0; j < p.height; ++j)
        for (int i = 0; i < p.width; ++i)
            b->Pixels()[(by + j) * w + bx + i] = p.At(i, j);
    return b;
}

// A 16-bit buffer (w pixels wide) with the picture at pixel (bx, by).
std::unique_ptr<PixelBuffer> BufferWith16(const Picture16& p, int bx, int by, int w, int h)
{
    // The buffer is 2 * w bytes wide because each pixel takes two bytes, so picture pixel (i, j)
    // starts at byte (by + j) * 2w + 2(bx + i).
    auto b = std::make_unique<PixelBuffer>(2 * w, h);
    const auto bytes = Pattern(static_cast<std::size_t>(2 * w) * h);
    std::memcpy(b->Pixels(), bytes.data(), bytes.size());
    for (int j = 0; j < p.height; ++j)
        for (int i = 0; i < p.width; ++i)
            Put16(b->Pixels() + (by + j) * 2 * w + 2 * (bx + i), p.At(i, j));
    return b;
}

std::vector<std::uint8_t> DataOf(const Image& image)
{
    // Copies DataSize bytes starting at Data, so an image whose size is 0 gives an empty vector.
    return std::vector<std::uint8_t>(image.Data(), image.Data() + image.DataSize());
}

TEST_F(ImageTest, EncodingsOfSmallPictures)
{
    // Wraps the bytes in a w x h buffer, builds one image from the whole buffer with the given
    // maker, and returns its data, or an empty vector when the image holds none.
    auto encode = [](std::vector<std::uint8_t> bytes, int w, int h, const std::function<Image*(PixelBuffer&)>& make) {
        PixelBuffer b(w, h, bytes.data());
        std::unique_ptr<Image> image(make(b));
        return image->Data() == nullptr ? std::vector<std::uint8_t>{} : DataOf(*image);
    };
    // Each maker captures the whole buffer with zero offsets.
    auto rle = [](PixelBuffer& b) { return Image_Rle::CreateFromBuffer(b, 0, 0, b.Width(), b.Height(), 0, 0); };
    auto shape = [](PixelBuffer& b) { return Image_Shape::CreateFromBuffer(b, 0, 0, b.Width(), b.Height(), 0, 0); };
    auto compiled = [](PixelBuffer& b) {
        return Image_Compiled::CreateFromBuffer(b, 0, 0, b.Width(), b.Height(), 0, 0);
    };
    // Zero pixels are transparent for the run-length kinds, so these cases cover one opaque pixel
    // between transparent ones, an all-opaque line and an all-transparent line; any change to an
    // encoder shows here first.
    EXPECT_EQ(encode({0, 5, 0}, 3, 1, rle), (std::vector<std::uint8_t>{1, 0, 1, 0, 5, 1, 0, 0, 0}));
    EXPECT_EQ(encode({7, 9}, 2, 1, rle), (std::vector<std::uint8_t>{0, 0, 2, 0, 7, 9, 0, 0, 0, 0}));
    EXPECT_EQ(encode({0, 0, 0, 0}, 4, 1, rle), (std::vector<std::uint8_t>{4, 0, 0, 0}));
    EXPECT_EQ(encode({0, 0, 3, 3}, 4, 1, shape), (std::vector<std::uint8_t>{2, 0, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(encode({1, 2, 3, 4, 5}, 5, 1, compiled),
              (std::vector<std::uint8_t>{0xC7, 0x47, 0x00, 1, 2, 3, 4, 0xC6, 0x47, 0x04, 5, 0xC3}));
    // Runs of 3 (a 2-byte and a 1-byte piece), a column beyond 127 and two
    // lines.
    std::vector<std::uint8_t> wide(2 * 140, 0);
    wide[10] = wide[11] = wide[12] = 6;
    wide[130] = 8;
    wide[140 + 1] = 9;
    EXPECT_EQ(encode(wide, 140, 2, compiled),
              (std::vector<std::uint8_t>{0x66, 0xC7, 0x47, 10, 6, 6, 0xC6, 0x47, 12, 6, 0xC6, 0x87, 130, 0, 0, 0, 8,
                                         0x03, 0xF9, 0xC6, 0x47, 1, 9, 0xC3}));
    // A compiled image of height 0 has no data (the size would be -1).
    EXPECT_EQ(encode({1}, 1, 0, compiled), std::vector<std::uint8_t>{});
}

TEST_F(ImageTest, ConvertTo15OnceOnly)
{
    // Pure red, green and blue in 5-6-5, plus a transparent zero; after conversion they become the
    // 5-5-5 values checked below.
    Picture16 p{4, 1, {0xF800, 0x07E0, 0, 0x001F}};
    auto b = BufferWith16(p, 0, 0, 4, 1);
    Image_Rle16 image(*b, 0, 0, 4, 1);
    image.ConvertTo15();
    // Converting twice checks that the conversion happens only once; the values below would differ
    // if 15-bit data were converted again.
    image.ConvertTo15();
    EXPECT_EQ(image.PixelFormat(), 15);
    const auto data = DataOf(image);
    // (0, 2) 7C00 03E0, (1, 1) 001F, (0, 0)
    EXPECT_EQ(Get16(&data[4]), 0x7C00);
    EXPECT_EQ(Get16(&data[6]), 0x03E0);
    EXPECT_EQ(Get16(&data[12]), 0x001F);
    // The clone keeps the 15-bit format of its source.
    std::unique_ptr<Image> clone(image.Clone());
    EXPECT_EQ(static_cast<Image_Rle16*>(clone.get())->PixelFormat(), 15);
}

// One image kind under test: a label for failure messages, its class tag, and whether it draws two
// bytes per pixel.
struct Kind {
    const char* name;
    std::uint16_t tag;
    bool sixteen;
};

// Shape16 is built from the 8-bit picture but draws 16-bit pixels, so it counts as sixteen; only
// Rle16 uses the 16-bit picture.
const Kind kKinds[] = {
    {"raw", TagImageRaw, false},        {"rle", TagImageRle, false},         {"shape", TagImageShape, false},
    {"compiled", TagImageCompiled, false}, {"shape16", TagImageShape16, true}, {"rle16", TagImageRle16, true},
};

// The image of the kind built from the generator's picture in a buffer at
// (3, 2), and the generator's own .img file for the same picture.
struct Built {
    std::unique_ptr<Image> image;
    LeWriter file;
};

// Rle16 is the only kind captured from a 16-bit buffer; every other kind, Shape16 included, is
// captured from the 8-bit picture. The buffer is 7 wider and 4 taller than the picture, so the
// capture at (3, 2) has pattern bytes on all sides, and these must not enter the image.
Built Build(const Kind& kind, const Picture8& p8, const Picture16& p16, int offX, int offY)
{
    Built built;
    if (kind.tag == TagImageRle16) {
        auto b = BufferWith16(p16, 3, 2, p16.width + 7, p16.height + 4);
        built.image.reset(Image_Rle16::CreateFromBuffer(*b, 3, 2, p16.width, p16.height, offX, offY));
        built.file = ImageFile(kind.tag, p16.width, p16.height, offX, offY, RunLengthData16(p16));
        return built;
    }
    auto b = BufferWith(p8, 3, 2, p8.width + 7, p8.height + 4);
    std::vector<std::uint8_t> data;
    switch (kind.tag) {
    case TagImageRaw:
        built.image.reset(Image_Raw::CreateFromBuffer(*b, 3, 2, p8.width, p8.height, offX, offY));
        data = p8.pixels;
        break;
    case TagImageRle:
        built.image.reset(Image_Rle::CreateFromBuffer(*b, 3, 2, p8.width, p8.height, offX, offY));
        data = RunLengthData(p8, 1);
        break;
    case TagImageShape:
        built.image.reset(Image_Shape::CreateFromBuffer(*b, 3, 2, p8.width, p8.height, offX, offY));
        data = RunLengthData(p8, 0);
        break;
    case TagImageShape16:
        built.image.reset(Image_Shape16::CreateFromBuffer(*b, 3, 2, p8.width, p8.height, offX, offY));
        data = RunLengthData(p8, 0);
        break;
    case TagImageCompiled:
        built.image.reset(Image_Compiled::CreateFromBuffer(*b, 3, 2, p8.width, p8.height, offX, offY));
        data = CompiledData(p8);
        break;
    }
    // The expected file uses the generator's encoder for the same kind, so saving must match it
    // byte for byte.
    built.file = ImageFile(kind.tag, p8.width, p8.height, offX, offY, data);
    return built;
}

// Creates an empty image of the tag's class; any tag not listed gives an Image_Compiled.
Image* NewImage(std::uint16_t tag)
{
    switch (tag) {
    case TagImageRaw: return new Image_Raw();
    case TagImageRle: return new Image_Rle();
    case TagImageShape: return new Image_Shape();
    case TagImageShape16: return new Image_Shape16();
    case TagImageRle16: return new Image_Rle16();
    default: return new Image_Compiled();
    }
}

TEST_F(ImageTest, EveryKindRoundTripsByteForByte)
{
    const Picture8 p8 = MakePicture8(150, 7, 11); // wider than 127: long displacements
    const Picture16 p16 = MakePicture16(37, 6, 12);
    for (const Kind& kind : kKinds) {
        // Offsets (-4, 9) are stored in the header and must survive both the save and the load.
        Built built = Build(kind, p8, p16, -4, 9);
        ASSERT_EQ(built.image->ClassTag(), kind.tag);
        ASSERT_EQ(built.image->SaveTagged("out.img"), 1) << kind.name;
        EXPECT_EQ(ScratchDirectory::ReadBytes("out.img"), built.file.Data()) << kind.name;
        WriteFixture("in.img", built.file);
        std::unique_ptr<Image> loaded(NewImage(kind.tag));
        // Loading the generator's file and saving it again checks the reader against the same
        // bytes the writer produced.
        ASSERT_EQ(loaded->LoadTagged("in.img"), 1) << kind.name;
        EXPECT_EQ(loaded->OffsetX(), -4);
        EXPECT_EQ(loaded->OffsetY(), 9);
        ASSERT_EQ(loaded->SaveTagged("again.img"), 1);
        EXPECT_EQ(ScratchDirectory::ReadBytes("again.img"), built.file.Data()) << kind.name;
        std::unique_ptr<Image> clone(loaded->Clone());
        // The clone has its own data block, with equal contents.
        EXPECT_NE(clone->Data(), loaded->Data());
        EXPECT_EQ(DataOf(*clone), DataOf(*loaded));
    }
    // A raw 2 x 2 image is 22 bytes and begins with its tag 1025.
    Image_Raw raw(*BufferWith(MakePicture8(2, 2, 1), 0, 0, 2, 2), 0, 0, 2, 2, 0, 0);
    raw.SaveTagged("raw.img");
    const auto bytes = ScratchDirectory::ReadBytes("raw.img");
    // 22 bytes = a 2-byte tag, four 32-bit fields (width, height and the two offsets) and 4
    // pixels; a raw record has no data-size field.
    EXPECT_EQ(bytes.size(), 22u);
    // The tag is written little-endian: 1025 is 0x0401, low byte first.
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x04);
}

// Drawing at positions around every edge of a canvas inside a larger buffer;
// the reference writes each visible pixel of the picture that lands on the
// canvas (all pixels of a raw image; compiled images only when wholly inside
// and without their offsets).
TEST_F(ImageTest, EveryKindDrawsClippedAtEveryEdge)
{
    // The canvas is a 30 x 20 window at (5, 4) inside a 44 x 32 buffer, so any pixel drawn outside
    // the canvas but inside the buffer shows as a changed pattern byte.
    constexpr int kBufW = 44, kBufH = 32, kCx = 5, kCy = 4, kCw = 30, kCh = 20;
    const Picture8 small8 = MakePicture8(12, 9, 21);
    const Picture16 small16 = MakePicture16(12, 9, 22);
    const Picture8 big8 = MakePicture8(40, 28, 23);
    const Picture16 big16 = MakePicture16(40, 28, 24);
    // The positions place the picture inside the canvas, across each edge and corner, and wholly
    // outside it. For example, (-20, 3) with the 12-wide small picture and offset -2 reaches at
    // most x = -11.
    const int positions[][2] = {{6, 5},   {-5, 3},  {25, 3},   {4, -6},  {4, 15},  {-7, -5}, {24, 16}, {-20, 3},
                                {31, 0},  {0, 30},  {2, -11},  {0, 0},   {18, 11}, {-1, -1}, {-3, -3}};
    for (const Kind& kind : kKinds) {
        for (bool big : {false, true}) {
            const Picture8& p8 = big ? big8 : small8;
            const Picture16& p16 = big ? big16 : small16;
            // Only the small pictures carry offsets. The big ones are 40 x 28, larger than the
            // canvas in both directions, so they clip on every side at once.
            const int offX = big ? 0 : -2, offY = big ? 0 : 1;
            Built built = Build(kind, p8, p16, offX, offY);
            // Bytes per pixel: the 16-bit kinds use a buffer twice as wide in bytes but the same
            // canvas size in pixels.
            const int unit = kind.sixteen ? 2 : 1;
            PixelBuffer buffer(unit * kBufW, kBufH);
            Canvas canvas(&buffer, kCx, kCy, kCw, kCh); // pixels for the 16-bit kinds
            for (const auto& pos : positions) {
                // Refilling before each position keeps one draw's pixels out of the next check.
                const auto fill = Pattern(buffer.Width() * kBufH);
                std::memcpy(buffer.Pixels(), fill.data(), fill.size());
                std::vector<std::uint8_t> expected = fill;
                const bool compiled = kind.tag == TagImageCompiled;
                // Compiled images are drawn without their offsets, so the reference ignores the
                // offsets for them too.
                const int ox = compiled ? 0 : offX, oy = compiled ? 0 : offY;
                // wholly tests the position without offsets, as the compiled kind needs; it is
                // used only for that kind.
                const bool wholly = pos[0] >= 0 && pos[1] >= 0 && pos[0] + p8.width <= kCw && pos[1] + p8.height <= kCh;
                for (int j = 0; j < p8.height; ++j)
                    for (int i = 0; i < p8.width; ++i) {
                        const int px = pos[0] + ox + i, py = pos[1] + oy + j;
                        if (px < 0 || py < 0 || px >= kCw || py >= kCh || (compiled && !wholly))
                            continue;
                        // Buffer byte of the pixel: canvas origin plus pixel position, scaled by
                        // bytes per pixel in x only, since a row is already buffer.Width() bytes.
                        std::uint8_t* at = &expected[(kCy + py) * buffer.Width() + unit * (kCx + px)];
                        // Rle16 writes its own 16-bit values, Shape16 the colour's low 16 bits,
                        // and Shape the low byte 0xEF. Rle and Compiled write only nonzero pixels,
                        // while Raw writes every pixel, zeros included.
                        if (kind.tag == TagImageRle16) {
                            if (p16.At(i, j) != 0)
                                Put16(at, p16.At(i, j));
                        } else if (kind.tag == TagImageShape16) {
                            if (p8.At(i, j) != 0)
                                Put16(at, 0xBEEF);
                        } else if (kind.tag == TagImageShape) {
                            if (p8.At(i, j) != 0)
                                *at = 0xEF;
                        } else if (kind.tag == TagImageRaw || p8.At(i, j) != 0) {
                            *at = p8.At(i, j);
                        }
                    }
                // Shapes are drawn through DrawInColour; 0x1BEEF on the 16-bit shape checks that
                // only its low 16 bits, 0xBEEF, reach the buffer.
                if (kind.tag == TagImageShape)
                    static_cast<Image_Shape*>(built.image.get())->DrawInColour(canvas, pos[0], pos[1], 0xBEEF);
                else if (kind.tag == TagImageShape16)
                    static_cast<Image_Shape16*>(built.image.get())->DrawInColour(canvas, pos[0], pos[1], 0x1BEEF);
                else
                    built.image->Draw(canvas, pos[0], pos[1]);
                // The whole buffer is compared, so a write outside the canvas or a transparent
                // pixel written over the pattern fails the check.
                ASSERT_EQ(std::vector<std::uint8_t>(buffer.Pixels(), buffer.Pixels() + fill.size()), expected)
                    << kind.name << (big ? " big" : " small") << " at " << pos[0] << "," << pos[1];
            }
        }
    }
}

TEST_F(ImageTest, ShapesDrawInColourOneAndPlacementFollowsOffsets)
{
    // Image_Shape16, 5 pixels wide, at x = 2 on a 16-bit canvas: bytes 4-13.
    PixelBuffer mask(5, 1);
    // All five mask bytes are 1, so the shape covers every pixel.
    std::memset(mask.Pixels(), 1, 5);
    Image_Shape16 shape(mask, 0, 0, 5, 1);
    PixelBuffer screen(40, 1);
    std::memset(screen.Pixels(), 0, 40);
    Canvas canvas16(&screen, 0, 0, 20, 1);
    // Plain Draw on a shape writes colour 1 into the low byte of each 16-bit pixel. Bytes 4, 6, 8,
    // 10 and 12 become 1, while the high bytes 5 to 13 stay 0.
    shape.Draw(canvas16, 2, 0);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(screen.Pixels()[i], i >= 4 && i <= 13 && i % 2 == 0 ? 1 : 0) << i;

    // An Image_Raw with offsets (-8, -8) drawn at (100, 100) starts at (92, 92).
    PixelBuffer one(1, 1);
    one.Pixels()[0] = 77;
    Image_Raw raw(one, 0, 0, 1, 1, -8, -8);
    PixelBuffer big(200, 200);
    std::memset(big.Pixels(), 0, 200 * 200);
    Canvas canvas(&big);
    raw.Draw(canvas, 100, 100);
    // 92 = 100 + (-8) in both directions.
    EXPECT_EQ(big.Pixels()[92 * 200 + 92], 77);
    // A compiled image ignores its offsets.
    Image_Compiled compiled(one, 0, 0, 1, 1, -8, -8);
    compiled.Draw(canvas, 10, 10);
    EXPECT_EQ(big.Pixels()[10 * 200 + 10], 77);
    // An image without data draws nothing.
    Image_Rle empty;
    // An empty image has no data; Draw must return without touching the canvas, and its clone has
    // no data either.
    empty.Draw(canvas, 0, 0);
    std::unique_ptr<Image> emptyClone(empty.Clone());
    EXPECT_EQ(emptyClone->Data(), nullptr);
}

TEST_F(ImageTest, ScaledDrawing)
{
    const Picture8 p = MakePicture8(6, 5, 31, false);
    auto source = BufferWith(p, 0, 0, 6, 5);
    constexpr int kW = 24, kH = 18;
    struct Case {
        float scaleX, scaleY;
        int x, y, offX, offY;
        int blockX, blockY; // destination pixels per source pixel (0: halves)
    };
    // Block size 2 covers doubling with clipping at the top left and the bottom right and with
    // negative and positive offsets, block size 1 an unscaled draw at the corner, and 0 halving.
    const Case cases[] = {
        {2.0f, 2.0f, 3, 4, 0, 0, 2, 2},   {2.0f, 2.0f, -3, -1, 0, 0, 2, 2}, {2.0f, 2.0f, 20, 12, 0, 0, 2, 2},
        {2.0f, 2.0f, 10, 10, -4, -2, 2, 2}, {2.0f, 2.0f, 2, 2, 3, 1, 2, 2}, // a positive offset
        {1.0f, 1.0f, 22, 16, 0, 0, 1, 1}, {0.5f, 0.5f, 1, 1, 0, 0, 0, 0},
    };
    PixelBuffer screen(kW + 6, kH + 4);
    // The canvas is a 24 x 18 window at (2, 1) in a 30 x 22 buffer.
    Canvas canvas(&screen, 2, 1, kW, kH);
    for (const Case& c : cases) {
        Image_Raw image(*source, 0, 0, 6, 5, c.offX, c.offY);
        std::memset(screen.Pixels(), 0, screen.Width() * screen.Height());
        std::vector<std::uint8_t> expected(screen.Pixels(), screen.Pixels() + screen.Width() * screen.Height());
        for (int dy = 0; dy < kH; ++dy)
            for (int dx = 0; dx < kW; ++dx) {
                int sx, sy;
                if (c.blockX == 0) {
                    // At half scale each destination pixel samples every second source pixel;
                    // offsets are zero in that case.
                    sx = 2 * (dx - c.x);
                    sy = 2 * (dy - c.y);
                } else {
                    // With block scaling the offset is multiplied by the scale: offset -4 at scale
                    // 2 drawn at x = 10 places source column 0 at 10 - 8 = 2.
                    const int ex = dx - (c.x + c.offX * c.blockX), ey = dy - (c.y + c.offY * c.blockY);
                    // Negative distances map to -1 explicitly because integer division truncates
                    // toward zero: -1 / 2 would give 0 and wrongly draw column 0.
                    sx = ex < 0 ? -1 : ex / c.blockX;
                    sy = ey < 0 ? -1 : ey / c.blockY;
                }
                if (sx >= 0 && sy >= 0 && sx < 6 && sy < 5)
                    expected[(1 + dy) * screen.Width() + 2 + dx] = p.At(sx, sy);
            }
        // DrawScaled takes separate x and y scales, and every byte must match the reference,
        // including the untouched zeros.
        image.DrawScaled(canvas, c.x, c.y, c.scaleX, c.scaleY);
        EXPECT_EQ(std::vector<std::uint8_t>(screen.Pixels(), screen.Pixels() + expected.size()), expected)
            << c.scaleX << " at " << c.x << "," << c.y << " offset " << c.offX;
    }
    // Scale 0 draws nothing; a negative scale draws only the first column
    // and line; a tiny scale draws a single pixel.
    Image_Raw image(*source, 0, 0, 6, 5, 0, 0);
    std::memset(screen.Pixels(), 0, screen.Width() * screen.Height());
    image.DrawScaledUniform(canvas, 3, 3, 0.0f);
    image.DrawScaledUniform(canvas, 3, 3, -0.0f);
    EXPECT_EQ(std::count(screen.Pixels(), screen.Pixels() + screen.Width() * screen.Height(), 0),
              screen.Width() * screen.Height());
    image.DrawScaledUniform(canvas, 3, 3, -1.0f);
    image.DrawScaledUniform(canvas, 10, 10, 1e-9f);
    EXPECT_EQ(screen.Width() * screen.Height()
                  - std::count(screen.Pixels(), screen.Pixels() + screen.Width() * screen.Height(), 0),
              2);
    // Canvas pixel (3, 3) is buffer byte (1 + 3) * 30 + 2 + 3 = 4 * 30 + 5, holding source pixel
    // (0, 0).
    EXPECT_EQ(screen.Pixels()[4 * screen.Width() + 5], p.At(0, 0));
}

TEST_F(ImageTest, RotateClockwise)
{
    PixelBuffer b(3, 2);
    const std::uint8_t pixels[6] = {1, 2, 3, 4, 5, 6}; // (0,0)=1 (1,0)=2 (2,0)=3 / (0,1)=4 ...
    std::memcpy(b.Pixels(), pixels, 6);
    Image_Raw image(b, 0, 0, 3, 2, 0, 0);
    PixelBuffer t(2, 3);
    Image_Raw target(t, 0, 0, 2, 3, 0, 0);
    image.RotateClockwise(target);
    // Rotating clockwise makes the old bottom row the new left column, so the 2-wide target's rows
    // are (4, 1), (5, 2) and (6, 3).
    EXPECT_EQ(DataOf(target), (std::vector<std::uint8_t>{4, 1, 5, 2, 6, 3}));
    // A 3 x 2 target is not the rotated 2 x 3 size, so the rotation leaves it unchanged.
    Image_Raw wrong(t, 0, 0, 3, 2, 0, 0);
    const auto before = DataOf(wrong);
    image.RotateClockwise(wrong); // sizes do not fit: nothing
    EXPECT_EQ(DataOf(wrong), before);
}

TEST_F(ImageTest, CaptureReadsNothingOutsideTheBuffer)
{
    PixelBuffer b(4, 3);
    std::memset(b.Pixels(), 9, 12);
    // Capturing from x = -1 reads column -1 as 0, and from y = 2 only row 2 lies in the 3-row
    // buffer, so the first line is 0, 9, 9 and the other two lines are zeros.
    Image_Raw image(b, -1, 2, 3, 3, 0, 0);
    EXPECT_EQ(DataOf(image), (std::vector<std::uint8_t>{0, 9, 9, 0, 0, 0, 0, 0, 0}));
    const std::uint8_t* block = image.Data();
    image.Capture(b, 2, 0, 3, 3); // same size: the block is kept
    EXPECT_EQ(image.Data(), block);
    // Capturing at x = 2 from a 4-wide buffer gives columns 2 and 3 as 9, then 0 for column 4, on
    // each of the three rows.
    EXPECT_EQ(DataOf(image), (std::vector<std::uint8_t>{9, 9, 0, 9, 9, 0, 9, 9, 0}));
}

struct Malformed {
    const char* name;
    std::uint16_t tag;
    std::vector<std::uint8_t> bytes;
};

// Keeps the first keep bytes of a written record; keep must not exceed its size.
std::vector<std::uint8_t> Cut(const LeWriter& w, std::size_t keep)
{
    return std::vector<std::uint8_t>(w.Data().begin(), w.Data().begin() + static_cast<std::ptrdiff_t>(keep));
}

TEST_F(ImageTest, MalformedRecordsLoadAsEmptyImages)
{
    const Picture8 p = MakePicture8(9, 4, 41);
    const auto rle = RunLengthData(p, 1);
    const auto compiled = CompiledData(p);
    // Returns a copy of the data with one byte replaced; at() throws on an index past the end.
    auto patched = [](std::vector<std::uint8_t> data, std::size_t at, std::uint8_t value) {
        data.at(at) = value;
        return data;
    };
    // Each record fails one check: a truncation, an impossible size (60000 x 60000 is 3.6e9
    // pixels, beyond a 32-bit int), an encoding that disagrees with the header's width or height,
    // or compiled data that is unknown, stores outside a line, or does not end exactly at the end
    // of the data.
    std::vector<Malformed> cases = {
        {"header cut", TagImageRle, Cut(ImageFile(TagImageRle, 9, 4, 0, 0, rle), 12)},
        {"data cut", TagImageRle, Cut(ImageFile(TagImageRle, 9, 4, 0, 0, rle), 30)},
        {"raw pixels cut", TagImageRaw, Cut(ImageFile(TagImageRaw, 9, 4, 0, 0, p.pixels), 30)},
        {"negative width", TagImageRaw, ImageFile(TagImageRaw, -9, -4, 0, 0, {}).Data()},
        {"huge raw", TagImageRaw, ImageFile(TagImageRaw, 60000, 60000, 0, 0, {1, 2, 3}).Data()},
        {"negative data size", TagImageRle, LeWriter().U16(TagImageRle).I32(1).I32(1).I32(0).I32(0).I32(-4).Data()},
        {"data size past the end", TagImageRle, LeWriter().U16(TagImageRle).I32(1).I32(1).I32(0).I32(0).I32(1000).U32(1).Data()},
        {"run past the width", TagImageRle, ImageFile(TagImageRle, 8, 4, 0, 0, rle).Data()},
        {"fewer lines than the height", TagImageRle, ImageFile(TagImageRle, 9, 5, 0, 0, rle).Data()},
        {"pixels past the data", TagImageRle, ImageFile(TagImageRle, 9, 4, 0, 0, RunLengthData(p, 0)).Data()},
        {"shape line without end", TagImageShape, ImageFile(TagImageShape, 4, 1, 0, 0, {1, 0, 1, 0}).Data()},
        {"rle16 odd pixels", TagImageRle16, ImageFile(TagImageRle16, 4, 1, 0, 0, {0, 0, 2, 0, 1, 2, 3}).Data()},
        {"compiled bad opcode", TagImageCompiled, ImageFile(TagImageCompiled, 9, 4, 0, 0, patched(compiled, 0, 0x90)).Data()},
        {"compiled store past the width", TagImageCompiled,
         ImageFile(TagImageCompiled, 5, 1, 0, 0, {0xC7, 0x47, 2, 1, 2, 3, 4, 0xC3}).Data()},
        {"compiled negative displacement", TagImageCompiled,
         ImageFile(TagImageCompiled, 5, 1, 0, 0, {0xC6, 0x47, 0xFF, 1, 0xC3}).Data()},
        {"compiled long negative displacement", TagImageCompiled,
         ImageFile(TagImageCompiled, 5, 1, 0, 0, {0xC6, 0x87, 0, 0, 0, 0x80, 1, 0xC3}).Data()},
        {"compiled too many lines", TagImageCompiled, ImageFile(TagImageCompiled, 9, 3, 0, 0, compiled).Data()},
        {"compiled too few lines", TagImageCompiled, ImageFile(TagImageCompiled, 9, 5, 0, 0, compiled).Data()},
        {"compiled without return", TagImageCompiled, ImageFile(TagImageCompiled, 5, 1, 0, 0, {0xC6, 0x47, 0, 1}).Data()},
        {"compiled bytes after return", TagImageCompiled, ImageFile(TagImageCompiled, 5, 1, 0, 0, {0xC3, 0xC3}).Data()},
        {"compiled height 0 with data", TagImageCompiled, ImageFile(TagImageCompiled, 5, 0, 0, 0, {0xC3}).Data()},
    };
    for (const Malformed& m : cases) {
        ScratchDirectory::WriteBytes("bad.img", m.bytes);
        std::unique_ptr<Image> image(NewImage(m.tag));
        // A failed load returns 0 and leaves the image empty, with no data and zero size, so the
        // Draw below has nothing to draw.
        EXPECT_EQ(image->LoadTagged("bad.img"), 0) << m.name;
        EXPECT_EQ(image->Data(), nullptr) << m.name;
        EXPECT_EQ(image->Width(), 0) << m.name;
        EXPECT_EQ(image->Height(), 0) << m.name;
        PixelBuffer screen(16, 16);
        Canvas canvas(&screen);
        image->Draw(canvas, 0, 0); // draws nothing, touches nothing
    }
    // No File object may remain open after the failed loads, whichever step each one failed at.
    EXPECT_EQ(File::LiveCount(), 0);
}

TEST_F(ImageTest, DataBlocksAreCountedAndFreed)
{
    MemoryManager& memory = MemoryManager::Instance();
    // Counts blocks before the buffer and the image exist, so the final check shows that all of
    // them were freed.
    const int blocks = memory.BlockCount();
    {
        const Picture8 p = MakePicture8(20, 10, 3);
        auto b = BufferWith(p, 0, 0, 20, 10);
        const int withBuffer = memory.BlockCount();
        Image_Rle image(*b, 0, 0, 20, 10);
        // Building the image allocates exactly one block, its encoded data.
        EXPECT_EQ(memory.BlockCount(), withBuffer + 1);
        // The block may be larger than DataSize but never smaller.
        EXPECT_EQ(MemoryManager::BlockSize(image.Data()) >= static_cast<std::size_t>(image.DataSize()), true);
    }
    // Once the scope ends and the image and buffer are destroyed, the count returns to its
    // starting value.
    EXPECT_EQ(memory.BlockCount(), blocks);
}

} // namespace
