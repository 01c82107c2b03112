/*
 * Checks Sprite, which draws an image onto a canvas and keeps the background under it so Restore
 * can put it back. The fixture fills a 50x40 buffer with Pattern bytes, builds a Canvas on it from
 * 6, 5, 30, 25, and a 9x7 run-length image with -2, -3 as its last arguments. Tests compare all
 * 2000 buffer bytes, those outside the canvas too. Each drawing is checked against Image_Rle::Draw
 * on a copy of the buffer, and each Restore against the bytes before it. MemoryManager block
 * counts show the saved background is freed.
 */
#include "display/images/Sprite.h"

#include "base/memory/MemoryManager.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Image_Raw.h"
#include "display/images/RunLengthImage.h"
#include "tests/display/DisplayTest.h"

#include <cstring>

namespace {

using displaytest::DisplayTest;
using displaytest::Pattern;
using namespace fixturegen;

class SpriteTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        buffer = std::make_unique<PixelBuffer>(50, 40);
        const auto bytes = Pattern(2000);
        std::memcpy(buffer->Pixels(), bytes.data(), bytes.size());
        canvas = std::make_unique<Canvas>(buffer.get(), 6, 5, 30, 25);
        const Picture8 p = MakePicture8(9, 7, 13);
        PixelBuffer source(9, 7);
        std::memcpy(source.Pixels(), p.pixels.data(), p.pixels.size());
        image = std::make_unique<Image_Rle>(source, 0, 0, 9, 7, -2, -3);
    }
    std::vector<std::uint8_t> Bytes() const { return {buffer->Pixels(), buffer->Pixels() + 2000}; }

    std::unique_ptr<PixelBuffer> buffer;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<Image_Rle> image;
};

TEST_F(SpriteTest, RestoreGivesBackTheCanvasAtEveryEdge)
{
    // The positions are inside, at the corners, partly off each side and wholly off the canvas.
    const int positions[][2] = {{10, 10}, {1, 1}, {27, 20}, {-4, 12}, {12, -5}, {40, 40}, {-20, -20}};
    for (const auto& pos : positions) {
        const auto before = Bytes();
        Sprite sprite(*canvas, *image, 5, 5);
        sprite.MoveToAlways(pos[0], pos[1]);
        auto drawn = before;
        {
            // The image drawn by itself on a copy shows what the sprite drew.
            PixelBuffer copy(50, 40);
            std::memcpy(copy.Pixels(), before.data(), 2000);
            Canvas copyCanvas(&copy, 6, 5, 30, 25);
            // Drawing the image alone on an identical copy gives the expected bytes, clipping
            // included.
            image->Draw(copyCanvas, pos[0], pos[1]);
            drawn.assign(copy.Pixels(), copy.Pixels() + 2000);
        }
        EXPECT_EQ(Bytes(), drawn);
        sprite.Restore();
        // Restore must put back every byte the sprite changed, at every position.
        EXPECT_EQ(Bytes(), before) << pos[0] << "," << pos[1];
    }
}

TEST_F(SpriteTest, MovingRestoresTheOldPlace)
{
    const auto before = Bytes();
    Sprite sprite(*canvas, *image, 3, 3);
    sprite.MoveToAlways(3, 3);
    const auto drawn = Bytes();
    sprite.MoveRestoring(3, 3); // same place: nothing
    EXPECT_EQ(Bytes(), drawn);
    // MoveRestoringAlways at the same place still redraws, and the bytes match the first drawing.
    sprite.MoveRestoringAlways(3, 3);
    EXPECT_EQ(Bytes(), drawn);
    sprite.MoveRestoring(15, 12);
    EXPECT_EQ(sprite.X(), 15);
    sprite.MoveRestoring(-3, 20);
    // Each MoveRestoring took the sprite off its previous place. After the last move one Restore
    // gives back the untouched buffer.
    sprite.Restore();
    EXPECT_EQ(Bytes(), before);
    // MoveTo does not take the sprite off its old place.
    sprite.MoveTo(3, 3);
    sprite.MoveTo(20, 3);
    // Restore only puts back what was under 20,3, so the drawing left at 3,3 remains and the
    // buffer equals the first drawing.
    sprite.Restore();
    EXPECT_EQ(Bytes(), drawn);
}

TEST_F(SpriteTest, FreesWhatItSaved)
{
    MemoryManager& memory = MemoryManager::Instance();
    const int blocks = memory.BlockCount();
    {
        Sprite sprite(*canvas, *image, 3, 3);
        sprite.MoveToAlways(8, 9);
        // Saving the background takes exactly one memory block, as wide as the 9-pixel image.
        EXPECT_EQ(memory.BlockCount(), blocks + 1);
        EXPECT_EQ(sprite.Background()->Width(), 9);
    }
    // Destroying the sprite gives that block back.
    EXPECT_EQ(memory.BlockCount(), blocks);
}

} // namespace
