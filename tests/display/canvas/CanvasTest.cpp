// Byte operations of the canvas against a plain per-pixel reference: fills,
// dithered fills, copies, clearing and colour remapping, each on a canvas
// whose origin is inside a larger buffer, so that writes outside the canvas
// show.
#include "display/canvas/Canvas.h"

#include "base/memory/MemoryManager.h"
#include "display/canvas/CopyGeometry.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanMask.h"
#include "platform/dpmi/DpmiHost.h"
#include "tests/display/DisplayTest.h"

#include <cstring>

namespace {

using displaytest::DisplayTest;
using displaytest::Pattern;

constexpr int kBufW = 40, kBufH = 30;
// The canvas sits inside the 40 x 30 buffer with at least 2 bytes of buffer on every side, so a
// write that crosses any canvas edge changes bytes the reference leaves alone.
constexpr int kCx = 3, kCy = 2, kCw = 20, kCh = 15;

// Each test gets a fresh 40 x 30 buffer filled with the nonzero Pattern bytes, so written values
// and stray writes show against a known background.
class CanvasTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        buffer = std::make_unique<PixelBuffer>(kBufW, kBufH);
        Reset();
    }
    // Tests call Reset before each case so that one case never sees another case's writes.
    void Reset()
    {
        const auto bytes = Pattern(kBufW * kBufH);
        std::memcpy(buffer->Pixels(), bytes.data(), bytes.size());
    }
    // Copies the whole buffer rather than just the canvas, so the comparisons with the expected
    // vectors catch writes outside the canvas too.
    std::vector<std::uint8_t> Bytes() const
    {
        return std::vector<std::uint8_t>(buffer->Pixels(), buffer->Pixels() + kBufW * kBufH);
    }

    std::unique_ptr<PixelBuffer> buffer;
};

struct FillCase {
    int x, y, w, h;
};

// The reference: a start point outside the canvas (negative included) draws
// nothing; the size is cut at the right and bottom edges.
void ReferenceFill(std::vector<std::uint8_t>& bytes, const FillCase& c, std::uint8_t value, bool dithered)
{
    // Only the start point is checked against the canvas. For example, {-5, 0, 10, 10} draws
    // nothing, even though columns 0 to 4 would lie inside.
    if (c.x < 0 || c.y < 0 || c.x >= kCw || c.y >= kCh)
        return;
    // The loops stop at the right and bottom edges, and a zero or negative size gives no
    // iterations. For example, {15, 3, 10, 4} writes columns 15 to 19 only. In dithered mode only
    // cells with i + j odd are written, counted from the rectangle's start.
    for (int j = 0; j < c.h && c.y + j < kCh; ++j)
        for (int i = 0; i < c.w && c.x + i < kCw; ++i)
            if (!dithered || (i + j) % 2 == 1)
                bytes[(kCy + c.y + j) * kBufW + kCx + c.x + i] = value;
}

const FillCase kFillCases[] = {
    {2, 3, 5, 4},    // inside
    {15, 3, 10, 4},  // over the right edge
    {2, 12, 5, 10},  // over the bottom edge
    {17, 13, 9, 9},  // over the corner
    {0, 0, 20, 15},  // exactly the canvas
    {0, 0, 100, 100},
    {-5, 0, 10, 10}, // negative start: nothing
    {0, -1, 10, 10},
    {20, 0, 3, 3},   // start at the width: nothing
    {0, 15, 3, 3},
    {4, 4, 0, 3},    // empty sizes
    {4, 4, 3, -2},
};

// The value passed is 0x12AB, but an 8-bit buffer is expected to receive only its low byte 0xAB,
// as the reference call writes.
TEST_F(CanvasTest, FillRectAndDitheredFillMatchTheReferenceAtEveryEdge)
{
    Canvas canvas(buffer.get(), kCx, kCy, kCw, kCh);
    for (bool dithered : {false, true}) {
        for (const FillCase& c : kFillCases) {
            Reset();
            auto expected = Bytes();
            ReferenceFill(expected, c, 0xAB, dithered);
            if (dithered)
                canvas.FillRectDithered(c.x, c.y, c.w, c.h, 0x12AB);
            else
                canvas.FillRect(c.x, c.y, c.w, c.h, 0x12AB);
            EXPECT_EQ(Bytes(), expected) << "dithered " << dithered << " at " << c.x << "," << c.y << " size "
                                         << c.w << "x" << c.h;
        }
    }
}

TEST_F(CanvasTest, DitheredFillIsACheckerboardFromTheCorner)
{
    // The one-argument canvas covers the whole 4 x 2 buffer. The expected rows 0,9,0,9 and 9,0,9,0
    // show that the corner cell (i + j even) is skipped.
    PixelBuffer small(4, 2);
    Canvas canvas(&small);
    canvas.Clear(0);
    canvas.FillRectDithered(0, 0, 4, 2, 9);
    EXPECT_EQ(std::vector<std::uint8_t>(small.Pixels(), small.Pixels() + 8),
              (std::vector<std::uint8_t>{0, 9, 0, 9, 9, 0, 9, 0}));
}

TEST_F(CanvasTest, ClearSetsTheCanvasOnly)
{
    Canvas canvas(buffer.get(), kCx, kCy, kCw, kCh);
    auto expected = Bytes();
    // Clear(0x1234) is expected to write the low byte 0x34 over exactly the canvas rectangle.
    ReferenceFill(expected, {0, 0, kCw, kCh}, 0x34, false);
    canvas.Clear(0x1234);
    EXPECT_EQ(Bytes(), expected);
}

TEST_F(CanvasTest, WideFillOfTheWholeBuffer)
{
    Canvas canvas(buffer.get());
    // GetRight is exclusive (40 for a 40-wide buffer), while GetMaxY is inclusive (29).
    EXPECT_EQ(canvas.GetRight(), kBufW);
    EXPECT_EQ(canvas.GetMaxY(), kBufH - 1);
    canvas.FillRect(0, 0, kBufW, kBufH, 5);
    EXPECT_EQ(Bytes(), std::vector<std::uint8_t>(kBufW * kBufH, 5));
}

struct BlitCase {
    int sx, sy, w, h, tx, ty;
};

TEST_F(CanvasTest, BlitsAreCutAgainstSourceAndTarget)
{
    // Source: a 6 x 5 canvas at (1, 1) of its own buffer, with zeros in it;
    // target: the 20 x 15 canvas of the test buffer.
    PixelBuffer sourceBuffer(10, 8);
    auto sourceBytes = Pattern(80, 99);
    // Every third source byte is set to 0, so the transparent blit has pixels to skip.
    for (std::size_t i = 0; i < sourceBytes.size(); i += 3)
        sourceBytes[i] = 0;
    std::memcpy(sourceBuffer.Pixels(), sourceBytes.data(), 80);
    Canvas source(&sourceBuffer, 1, 1, 6, 5);
    Canvas target(buffer.get(), kCx, kCy, kCw, kCh);

    const BlitCase cases[] = {
        {0, 0, 6, 5, 2, 3},    // whole source
        {1, 1, 3, 2, 0, 0},
        {2, 1, 6, 5, 4, 4},    // source rectangle past the source canvas: cut to it
        {0, 0, 6, 5, 17, 12},  // past the target's right and bottom edges
        {0, 0, 50, 50, 18, 0}, // past both
        {-1, 0, 3, 3, 0, 0},   // negative start: nothing
        {0, 0, 3, 3, -1, 0},
        {6, 0, 3, 3, 0, 0},    // start at the source width: nothing
        {0, 0, 3, 3, 20, 0},
    };
    for (bool transparent : {false, true}) {
        for (const BlitCase& c : cases) {
            Reset();
            auto expected = Bytes();
            // As with fills, the source start must lie inside the 6 x 5 source canvas and the
            // target start inside the target canvas, or nothing is copied.
            if (c.sx >= 0 && c.sy >= 0 && c.sx < 6 && c.sy < 5 && c.tx >= 0 && c.ty >= 0 && c.tx < kCw && c.ty < kCh) {
                // The run is cut by whichever edge comes first. For {2, 1, 6, 5, 4, 4}, the source
                // edges cut the copy to 4 x 4.
                for (int j = 0; j < c.h && c.sy + j < 5 && c.ty + j < kCh; ++j)
                    for (int i = 0; i < c.w && c.sx + i < 6 && c.tx + i < kCw; ++i) {
                        // The source canvas origin is (1, 1) in the 10-byte-wide source buffer.
                        const std::uint8_t v = sourceBytes[(1 + c.sy + j) * 10 + 1 + c.sx + i];
                        // A transparent blit leaves the target byte unchanged where the source
                        // byte is 0.
                        if (!transparent || v != 0)
                            expected[(kCy + c.ty + j) * kBufW + kCx + c.tx + i] = v;
                    }
            }
            if (transparent)
                source.BlitTransparent(target, c.sx, c.sy, c.w, c.h, c.tx, c.ty);
            else
                source.Blit(target, c.sx, c.sy, c.w, c.h, c.tx, c.ty);
            EXPECT_EQ(Bytes(), expected) << "transparent " << transparent << " case " << c.sx << "," << c.sy << " "
                                         << c.w << "x" << c.h << " to " << c.tx << "," << c.ty;
        }
    }
}

TEST_F(CanvasTest, BlitDoesNotReadOutsideASourceCanvasAtTheBufferEnd)
{
    // The source canvas is the last 4 x 2 bytes of an exactly sized heap
    // block; a source rectangle that is not cut to it would read past the
    // block (the sanitizer build sees it).
    PixelBuffer sourceBuffer(4, 2);
    std::memset(sourceBuffer.Pixels(), 3, 8);
    Canvas source(&sourceBuffer);
    Canvas target(buffer.get(), kCx, kCy, kCw, kCh);
    // The request starts at (1, 1) of a 4 x 2 source and asks for 10 x 10, so it is cut to 3 x 1.
    // Only target row 0, columns 0 to 2, are expected to become 3.
    source.Blit(target, 1, 1, 10, 10, 0, 0);
    // This call targets row 5, so the checked bytes of row 0 and row 1 are not affected by it.
    source.BlitTransparent(target, 1, 1, 10, 10, 0, 5);
    EXPECT_EQ(buffer->Pixels()[kCy * kBufW + kCx], 3);
    EXPECT_EQ(buffer->Pixels()[kCy * kBufW + kCx + 2], 3);
    EXPECT_NE(buffer->Pixels()[kCy * kBufW + kCx + 3], 3);
    EXPECT_NE(buffer->Pixels()[(kCy + 1) * kBufW + kCx], 3);
}

TEST_F(CanvasTest, RemapColoursUsesTheNearestTargetColour)
{
    Palette from, to;
    // The source palette is a grey ramp (entry i is i,i,i). The target allows only black (10), mid
    // grey (20) and white (30).
    for (int i = 0; i < 256; ++i)
        from.SetColour(i, i, i, i);
    to.ClearAllUsable();
    to.SetColour(10, 0, 0, 0);
    to.SetColour(20, 128, 128, 128);
    to.SetColour(30, 255, 255, 255);
    to.SetUsable(10, 1);
    to.SetUsable(20, 1);
    to.SetUsable(30, 1);
    Canvas canvas(buffer.get(), kCx, kCy, kCw, kCh);
    auto expected = Bytes();
    for (int j = 0; j < kCh; ++j)
        for (int i = 0; i < kCw; ++i) {
            std::uint8_t& b = expected[(kCy + j) * kBufW + kCx + i];
            // The distance from grey b is what decides the result. Values 0 to 63 are nearer 0, 65
            // to 191 are nearer 128, and 192 to 255 are nearer 255 (192 is 63 from 255 and 64 from
            // 128).
            b = b <= 64 ? 10 : b <= 191 ? 20 : 30; // 64 is a tie: the lower index wins
        }
    canvas.RemapColours(from, to, 0);
    EXPECT_EQ(Bytes(), expected);
}

TEST_F(CanvasTest, CursorCentring)
{
    Canvas canvas(buffer.get(), kCx, kCy, kCw, kCh);
    canvas.CentreCursor(4, 7);
    EXPECT_EQ(canvas.GetCursorX(), 6);
    EXPECT_EQ(canvas.GetCursorY(), 4);
    canvas.CentreCursorAt(10, 1, 5);
    EXPECT_EQ(canvas.GetCursorX(), 8);
    canvas.CentreCursorBetween(2, 10, 0, 11); // (8 - 11) / 2 truncates toward 0
    EXPECT_EQ(canvas.GetCursorX(), 1);
    // MoveCursor is relative in x: 1 moved by -3 gives -2, a position left of the canvas.
    canvas.MoveCursor(-3, 2);
    EXPECT_EQ(canvas.GetCursorX(), -2);
    EXPECT_EQ(canvas.GetCursorY(), 2);
}

TEST_F(CanvasTest, AttachResetsTextStateAndKeepsTheAttachmentAlive)
{
    Canvas canvas(buffer.get(), kCx, kCy, kCw, kCh);
    canvas.SetColour(7);
    canvas.SetBackground(257);
    canvas.SetRadix(16);
    canvas.SetCursor(5, 5);
    canvas.ShowRadixPrefix();
    auto* mask = new SpanMask();
    canvas.SetAttachment(mask);
    // Attach resets colour, background, radix and cursor, and clears the attachment pointer
    // without deleting it. That is why the test still owns mask and deletes it itself.
    canvas.Attach(buffer.get(), 0, 0, 10, 10);
    EXPECT_EQ(canvas.GetColour(), 1);
    EXPECT_EQ(canvas.GetBackground(), 0);
    EXPECT_EQ(canvas.GetRadix(), 10);
    EXPECT_EQ(canvas.GetCursorX(), 0);
    EXPECT_EQ(canvas.Attachment(), nullptr);
    // Attaching at (0, 0) puts the origin at the first byte of the buffer.
    EXPECT_EQ(canvas.Origin(), buffer->Pixels());
    delete mask;
    // An attachment still held is destroyed with the canvas.
    canvas.SetAttachment(new SpanMask());
}

TEST(CopyGeometryTest, ClipsAgainstSourceAndDestination)
{
    CopyGeometry g;
    g.sourceWidth = 640;
    g.sourcePitch = 1280;
    g.sourceHeight = 480;
    g.sourceBytesPerPixel = 2;
    g.destinationWidth = 640;
    g.destinationPitch = 2560;
    g.destinationHeight = 480;
    g.destinationBytesPerPixel = 4;
    // A destination x of -10 cuts 10 source pixels: the run becomes 630 wide, the source starts 10
    // x 2 = 20 bytes in, and rows copy 1260 of 1280 bytes (skip 20). Destination rows take 630 x 4
    // = 2520 bytes, leaving 640 - 630 = 10 pixels.
    ASSERT_EQ(g.Clip(0, 0, 640, 480, -10, 0), 1);
    EXPECT_EQ(g.sourceRunWidth, 630);
    EXPECT_EQ(g.sourceStartOffset, 20);
    EXPECT_EQ(g.destinationStartOffset, 0);
    EXPECT_EQ(g.sourceRowBytes, 1260);
    EXPECT_EQ(g.sourceRowSkip, 20);
    EXPECT_EQ(g.destinationRowBytes, 2520);
    EXPECT_EQ(g.destinationWidthLeft, 10);

    // A source x of -5 moves the destination start to 605, giving 605 x 4 bytes. Source row 470
    // with height 100 leaves 10 rows starting at 470 x 1280.
    ASSERT_EQ(g.Clip(-5, 470, 100, 100, 600, 0), 1);
    EXPECT_EQ(g.sourceRunWidth, 35); // 95 after the source cut, 35 at the destination edge
    EXPECT_EQ(g.sourceRows, 10);
    EXPECT_EQ(g.sourceStartOffset, 470 * 1280);
    EXPECT_EQ(g.destinationStartOffset, 605 * 4);

    // Each call returns 0 when nothing is left to copy: a source start at the width, a destination
    // band wholly above row 0, or a zero width.
    EXPECT_EQ(g.Clip(640, 0, 10, 10, 0, 0), 0);
    EXPECT_EQ(g.Clip(0, 0, 10, 10, 0, -10), 0);
    EXPECT_EQ(g.Clip(0, 0, 0, 10, 0, 0), 0);
}

class PixelBufferTest : public DisplayTest {};

TEST_F(PixelBufferTest, ResizeKeepsTheCommonBlockAndCountsItsMemory)
{
    PixelBuffer b(4, 4);
    for (int i = 0; i < 16; ++i)
        b.Pixels()[i] = static_cast<std::uint8_t>(i + 1);
    const int blocks = MemoryManager::Instance().BlockCount();
    // Shrinking the width and growing the height keeps the top-left 2 x 4 block. For example, row
    // 1 keeps bytes 5 and 6, and the two new rows are expected to be zero. The manager's block
    // count is expected to end where it started.
    b.Resize(2, 6);
    EXPECT_EQ(MemoryManager::Instance().BlockCount(), blocks);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Height(), 6);
    EXPECT_EQ(std::vector<std::uint8_t>(b.Pixels(), b.Pixels() + 12),
              (std::vector<std::uint8_t>{1, 2, 5, 6, 9, 10, 13, 14, 0, 0, 0, 0}));

    std::uint8_t memory[6] = {1, 2, 3, 4, 5, 6};
    // The buffer borrows memory and does not own it. Resize is expected to switch to owned
    // storage, copy the common pixel, and leave memory untouched.
    PixelBuffer borrowed(3, 2, memory);
    EXPECT_EQ(borrowed.Owned(), 0);
    borrowed.Resize(1, 1);
    EXPECT_EQ(borrowed.Owned(), 1);
    EXPECT_EQ(borrowed.Pixels()[0], 1);
    EXPECT_EQ(memory[0], 1);
}

TEST_F(PixelBufferTest, LocksAreMatchedByUnlocks)
{
    PixelBuffer b(8, 8);
    Canvas canvas(&b);
    Palette palette;
    const int before = platform::DpmiHost::Instance().LockedRegionCount();
    EXPECT_EQ(b.Lock(), 1);
    EXPECT_EQ(canvas.Lock(), 1);
    EXPECT_EQ(palette.Lock(), 1);
    // The three Locks together are expected to add 7 locked regions, and the three Unlocks to
    // remove all of them.
    EXPECT_EQ(platform::DpmiHost::Instance().LockedRegionCount(), before + 7);
    b.Unlock();
    canvas.Unlock();
    palette.Unlock();
    EXPECT_EQ(platform::DpmiHost::Instance().LockedRegionCount(), before);
}

} // namespace
