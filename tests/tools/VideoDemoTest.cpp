// The video demo on the headless backend: its screenshot is the picture it
// drew, pixel for pixel, as a TGA file (header, BGR rows, top row first).
#include "tools/videodemo/VideoDemo.h"

#include "base/persistence/ClassFactory.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/VesaBios.h"
#include "platform/files/FileSystem.h"
#include "tests/support/MachineTest.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

class VideoDemoTest : public testsupport::MachineTest {
protected:
    void TearDown() override
    {
        VesaBios::Reset();
        DestroyResourceLibraries();
        ClearClassRegistry();
        MachineTest::TearDown();
    }
};

TEST_F(VideoDemoTest, HeadlessRunWritesTheDrawnPictureAsItsScreenshot)
{
    platform::FileSystem::Instance().OverrideFreeSpace(std::uint64_t{1} << 30);
    ASSERT_EQ(RunVideoDemo(VideoDemoOptions{}), 0);
    std::ifstream in("shoot1.tga", std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(file.size(), 18u + 640 * 480 * 3);
    const std::vector<std::uint8_t> header(file.begin(), file.begin() + 18);
    EXPECT_EQ(header, (std::vector<std::uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 2, 0xE0, 1, 24, 0x20}));

    // The same picture drawn again into a canvas.
    RegisterDisplayClasses();
    PixelBuffer back(1280, 480);
    {
        Canvas canvas(&back, 0, 0, 640, 480);
        DrawVideoDemo(canvas);
    }
    int differing = 0;
    int colours = 0;
    std::vector<bool> seen(65536, false);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint8_t* s = back.Pixels() + y * 1280 + 2 * x;
            const unsigned p = static_cast<unsigned>(s[0] | (s[1] << 8));
            if (!seen[p]) {
                seen[p] = true;
                ++colours;
            }
            const std::uint8_t* t = &file[18 + (static_cast<std::size_t>(y) * 640 + x) * 3];
            if (t[0] != ((p & 0x1F) << 3) || t[1] != (((p >> 5) & 0x3F) << 2) || t[2] != ((p >> 11) << 3))
                ++differing;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(colours, 100); // fills, ramps, lines, images and text
}

} // namespace
