// Navigation arrows laid out and drawn with a font of 8 x 12 glyphs.
#include "base/description/DescriptionReader.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/ResourceLibrary.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/world/StoryFixture.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/LeWriter.h"
#include "tools/fixturegen/StoryData.h"
#include "world/arrows/ArrowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Differs from 0 (the cleared canvas) and from 1 (the arrow pictures), so a pixel's value shows
// whether text, an arrow or nothing was drawn there.
constexpr int kTextColour = 7;

class ArrowNameTest : public storytest::StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        // A font whose glyphs are solid 8 x 12 blocks.
        fixturegen::LeWriter w;
        // The counts 32 and 96 match the loop below, which writes one glyph record for each code
        // from 32 to 127.
        w.U16(fixturegen::TagFontShape).I32(32).I32(96).I32(8).I32(12);
        for (int code = 32; code < 128; ++code) {
            const std::vector<std::uint8_t> solid(8 * 12, 1);
            fixturegen::Picture8 glyph{8, 12, solid};
            w.Bytes(fixturegen::ImageRecord(8, 12, 0, 0, fixturegen::RunLengthData(glyph, 0)).Data());
        }
        testsupport::ScratchDirectory::WriteBytes(Scratch().Path() / "gfx" / "fnt" / "block12.fnt", w.Data());
        // The canvas keeps the buffer's raw pointer, so the buffer is made first and TearDown
        // resets the canvas before the buffer.
        buffer_ = std::make_unique<PixelBuffer>(320, 240);
        canvas_ = std::make_unique<Canvas>(buffer_.get());
        canvas_->Clear(0);
        canvas_->SetFont("block12.fnt");
        canvas_->SetColour(kTextColour);
        // Without a background only the glyphs' pixels are painted, which the check of the pixel
        // just right of the text rectangle relies on.
        canvas_->SetBackground(Canvas::NoBackground);
    }
    void TearDown() override
    {
        canvas_.reset();
        buffer_.reset();
        StoryTest::TearDown();
    }
    // Reads row-major with the buffer's width of 320 as the stride; nothing checks that x and y
    // lie inside the buffer.
    int Pixel(int x, int y) { return buffer_->Pixels()[y * 320 + x]; }

    std::unique_ptr<PixelBuffer> buffer_;
    std::unique_ptr<Canvas> canvas_;
    DescriptionReader reader_;
};

TEST_F(ArrowNameTest, LayoutPutsBoxAndTextInTheCornerOfTheType)
{
    // Medium arrows, a 40-pixel name ("ABCDE"), a 12-pixel font, (100, 100):
    // W = 40 + 10 + 1 = 51, H = 6 + 10 - 2 = 14.
    const struct {
        std::int32_t type;
        int boxX, boxY, textX, textY;
    } cases[] = {
        {ArrowName::TopLeft, 49, 86, 49, 86},
        {ArrowName::BottomLeft, 49, 100, 49, 102},
        {ArrowName::TopRight, 100, 86, 111, 86},
        {ArrowName::BottomRight, 100, 100, 111, 102},
    };
    for (const auto& c : cases) {
        ArrowName label;
        label.SetCanvas(canvas_.get());
        label.SetName("ABCDE");
        label.SetDestination(100, 100);
        label.SetArrowType(c.type);
        label.Layout();
        SCOPED_TRACE(c.type);
        EXPECT_EQ(label.GetBox().X1(), c.boxX);
        EXPECT_EQ(label.GetBox().Y1(), c.boxY);
        EXPECT_EQ(label.GetBox().Width(), 51);
        EXPECT_EQ(label.GetBox().Height(), 14);
        // The corners are inclusive: X2 = X1 + 51 - 1 and Y2 = Y1 + 14 - 1.
        EXPECT_EQ(label.GetBox().X2(), c.boxX + 50);
        EXPECT_EQ(label.GetBox().Y2(), c.boxY + 13);
        EXPECT_EQ(label.GetTextRect().X1(), c.textX);
        EXPECT_EQ(label.GetTextRect().Y1(), c.textY);
        EXPECT_EQ(label.GetTextRect().Width(), 40);
        EXPECT_EQ(label.GetTextRect().Height(), 12);
    }
    // Small arrows: offset 8, W = 49, H = 12.
    ArrowName small;
    // The size is set before the layout, and no arrow type is set. The box still lies above and
    // left of the destination, with X1 = 100 - 49 = 51 and Y1 = 100 - 12 = 88.
    small.SetSize(ArrowName::Small);
    small.SetCanvas(canvas_.get());
    small.SetName("ABCDE");
    small.SetDestination(100, 100);
    small.Layout();
    EXPECT_EQ(small.GetBox().X1(), 51);
    EXPECT_EQ(small.GetBox().Y1(), 88);
    EXPECT_EQ(small.GetBox().Width(), 49);
    EXPECT_EQ(small.GetBox().Height(), 12);
}

TEST_F(ArrowNameTest, DrawPutsTheOppositeCornersArrowOnTheDestinationAndTheTextInItsRectangle)
{
    // The demo arrows are triangles of colour 1 with their point in their
    // own corner; a label's arrow points back at the destination.
    const struct {
        std::int32_t type;
        int pointX, pointY; // the picture's pixel next to the destination
        int farX, farY;     // its opposite corner (empty)
    } cases[] = {
        {ArrowName::TopLeft, 99, 99, 90, 90},
        {ArrowName::BottomLeft, 99, 100, 90, 109},
        {ArrowName::TopRight, 100, 99, 109, 90},
        {ArrowName::BottomRight, 100, 100, 109, 109},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The canvas is cleared for each case, so pixels of the previous case's arrow cannot
        // satisfy this case's checks.
        canvas_->Clear(0);
        ArrowName label;
        label.SetCanvas(canvas_.get());
        label.SetName("AB");
        label.SetDestination(100, 100);
        label.SetArrowType(c.type);
        label.Layout();
        label.Draw();
        EXPECT_EQ(Pixel(c.pointX, c.pointY), 1);
        EXPECT_EQ(Pixel(c.farX, c.farY), 0);
        const Rect& text = label.GetTextRect();
        EXPECT_EQ(Pixel(text.X1(), text.Y1()), kTextColour);
        EXPECT_EQ(Pixel(text.X2(), text.Y2()), kTextColour);
        // The text rectangle is inclusive and the canvas has no background, so the first column
        // past X2 stays at 0.
        EXPECT_EQ(Pixel(text.X2() + 1, text.Y1()), 0);
    }
    // Drawn only when the box meets the rectangle.
    canvas_->Clear(0);
    ArrowName label;
    label.SetCanvas(canvas_.get());
    label.SetName("AB");
    label.SetDestination(100, 100);
    label.SetArrowType(ArrowName::BottomRight);
    label.Layout();
    // A bottom-right box starts at (100, 100). A rectangle ending at (99, 99) misses it and
    // nothing is drawn, while one ending at (100, 100) shares that pixel and the label is drawn.
    label.DrawIfIntersects(Rect(0, 0, 99, 99));
    EXPECT_EQ(Pixel(100, 100), 0);
    label.DrawIfIntersects(Rect(0, 0, 100, 100));
    EXPECT_EQ(Pixel(100, 100), 1);
}

TEST_F(ArrowNameTest, DescriptionKeysAndTheTypeKeptForUnknownTexts)
{
    LoadText(reader_, "[A]\nArrow = BottomRight\nX = 12\nY = 34\nName = Bar\n\n[B]\nArrow = bottomright\n\n"
                      "[C]\nArrow = Left\n");
    ArrowName label;
    reader_.SelectSection("A");
    label.ParseDescription(reader_);
    EXPECT_EQ(label.GetArrowType(), ArrowName::BottomRight);
    EXPECT_EQ(label.refx, 12);
    EXPECT_EQ(label.refy, 34);
    EXPECT_EQ(label.GetName(), "Bar");
    ArrowName fresh;
    reader_.SelectSection("B"); // compared exactly: kept at 0
    fresh.ParseType(reader_);
    // "bottomright" does not match exactly, so a fresh label keeps its starting type, TopLeft.
    EXPECT_EQ(fresh.GetArrowType(), ArrowName::TopLeft);
    reader_.SelectSection("C");
    // "Left" names no type, so the label keeps the BottomRight it read from section A.
    label.ParseType(reader_);
    EXPECT_EQ(label.GetArrowType(), ArrowName::BottomRight);
}

TEST_F(ArrowNameTest, ChangingTheSizeGivesThePreviousPicturesBack)
{
    // The ships' mounting labels (the catalogue's and the player's) hold
    // medium arrows too: the counts are taken from what they hold.
    ResourceLibrary& images = ImageLibrary();
    // Clamped at 0, so the baseline is never negative when the library holds no count for the
    // picture.
    const std::int32_t medium = std::max(images.UseCount("desktop\\gui\\arrtlmed.img"), 0);
    {
        ArrowName label;
        // A new label already holds the medium pictures, one use more than the baseline.
        EXPECT_EQ(images.UseCount("desktop\\gui\\arrtlmed.img"), medium + 1);
        label.SetSize(ArrowName::Large);
        // Changing to another size releases the medium pictures and loads the large ones once.
        EXPECT_EQ(images.UseCount("desktop\\gui\\arrtlmed.img"), medium);
        EXPECT_EQ(images.UseCount("desktop\\gui\\arrbrlar.img"), 1);
        EXPECT_EQ(label.OffsetX(), 10);
        label.SetSize(ArrowName::Small);
        EXPECT_EQ(images.UseCount("desktop\\gui\\arrbrlar.img"), 0);
        EXPECT_EQ(label.OffsetY(), 8);
        EXPECT_NE(label.Picture(ArrowName::CornerBottomRight), nullptr);
        // The size held already: the same pictures, counted once.
        const Image* held = label.Picture(ArrowName::CornerBottomRight);
        // Asking for the size it already has loads nothing, so the count stays 1 and the picture
        // pointer is unchanged.
        label.SetSize(ArrowName::Small);
        EXPECT_EQ(images.UseCount("desktop\\gui\\arrtlsma.img"), 1);
        EXPECT_EQ(label.Picture(ArrowName::CornerBottomRight), held);
        EXPECT_EQ(label.OffsetY(), 8);
        // A size out of range is the medium one.
        label.SetSize(7);
        // Size 7 frees the small pictures and takes the medium ones, the same as asking for
        // Medium.
        EXPECT_EQ(images.UseCount("desktop\\gui\\arrtlsma.img"), 0);
        EXPECT_EQ(images.UseCount("desktop\\gui\\arrtlmed.img"), medium + 1);
        label.SetSize(ArrowName::Medium);
        EXPECT_EQ(images.UseCount("desktop\\gui\\arrtlmed.img"), medium + 1);
    }
    // Leaving the scope destroys the label, which gives back every picture it held, and the counts
    // return to their baselines.
    EXPECT_EQ(images.UseCount("desktop\\gui\\arrtlsma.img"), 0);
    EXPECT_EQ(images.UseCount("desktop\\gui\\arrtlmed.img"), medium);
}

} // namespace
