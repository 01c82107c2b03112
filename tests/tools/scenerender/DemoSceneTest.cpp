// The demo scene's frames, pinned by the hash of their pixels: generated
// models, textures and tables loaded through the collections and drawn by
// the model nodes, front to back, in the four ways the mission can draw.
// The pictures were looked at when the hashes were taken (textured cubes at
// several distances and angles, near ones covering far ones, a ball on a
// cube, a lattice with holes); a deliberate change of the drawing must be
// looked at again before the hashes follow it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/persistence/ClassFactory.h"
#include "engine3d/texture/VECT.h"
#include "tests/support/MachineTest.h"
#include "tools/scenerender/DemoScene.h"

namespace {

class DemoSceneTest : public testsupport::MachineTest {
protected:
    void TearDown() override
    {
        DestroyRenderContext();
        ClearClassRegistry();
        MachineTest::TearDown();
    }
};

uint16_t PixelAt(const demo::DemoScene& scene, int x, int y)
{
    const uint8_t* p = scene.Pixels().Pixels() + y * 2 * demo::DemoScene::kWidth + 2 * x;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

} // namespace

TEST_F(DemoSceneTest, FramesArePinned)
{
    const uint64_t pinned[4] = {
        0xb565110c83fb856full,  // affine, flat
        0x0e22d22a4bc0a8c2ull,  // affine, gouraud
        0xf5de0177060f0a9cull,  // perspective, flat
        0xfec68e6af30e45fcull,  // perspective, gouraud
    };
    demo::DemoScene scene;
    ASSERT_EQ(scene.Load("scene"), 1);
    const std::vector<demo::FrameSettings> frames = demo::StandardFrames();
    ASSERT_EQ(frames.size(), 4u);
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(frames[i].name);
        scene.Render(frames[i]);
        EXPECT_EQ(scene.Hash(), pinned[i]);
        // The sea where no model is; the near cube's front face in the
        // middle of its square; the ball below the middle.
        EXPECT_EQ(PixelAt(scene, 600, 450), demo::DemoScene::Background());
        EXPECT_NE(PixelAt(scene, 140, 320), demo::DemoScene::Background());
        EXPECT_NE(PixelAt(scene, 388, 337), demo::DemoScene::Background());
        int background = 0;
        for (int y = 0; y < demo::DemoScene::kHeight; ++y)
            for (int x = 0; x < demo::DemoScene::kWidth; ++x)
                background += PixelAt(scene, x, y) == demo::DemoScene::Background() ? 1 : 0;
        EXPECT_GT(background, 640 * 480 / 2);
        EXPECT_LT(background, 640 * 480 * 9 / 10);
    }
    // Every pixel is written each frame: the first frame again gives its hash.
    scene.Render(frames[0]);
    EXPECT_EQ(scene.Hash(), pinned[0]);
}

TEST_F(DemoSceneTest, FramesAreWrittenAsPictures)
{
    demo::DemoScene scene;
    ASSERT_EQ(scene.Load("data"), 1);
    scene.Render(demo::StandardFrames()[2]);
    ASSERT_EQ(scene.WriteTga("frame.tga"), 1);
    const std::vector<uint8_t> tga = testsupport::ScratchDirectory::ReadBytes("frame.tga");
    ASSERT_EQ(tga.size(), 18u + 640 * 480 * 3);
    EXPECT_EQ(tga[2], 2);    // uncompressed true colour
    EXPECT_EQ(tga[12] | tga[13] << 8, 640);
    EXPECT_EQ(tga[14] | tga[15] << 8, 480);
    EXPECT_EQ(tga[16], 24);
    EXPECT_EQ(tga[17], 0x20);  // first line at the top
    // Pixel (0, 0): the background, widened to 8 bits per component.
    const uint16_t v = demo::DemoScene::Background();
    const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
    EXPECT_EQ(tga[18], b << 3 | b >> 2);
    EXPECT_EQ(tga[19], g << 2 | g >> 4);
    EXPECT_EQ(tga[20], r << 3 | r >> 2);
}
