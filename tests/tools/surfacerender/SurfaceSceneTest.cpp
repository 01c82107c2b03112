// The demo sea floor's frames, pinned by the hash of their pixels: the demo
// surface with its three standing test objects and their shadows, drawn by
// the terrain renderer from the camera's spot at 16 headings and 2 pitches,
// gouraud and flat. The pictures were looked at when the hashes were taken
// (the plain's tiles in their orientations, the ridge rising in the east,
// the tower, the crate and the hull where their headings show them, the
// crate's and the tower's shadows darkening the floor around their feet in
// gouraud light, a light spot round the hull); a deliberate change of the
// drawing must be looked at again before the hashes follow it. The same
// frames show in the SDL2 window.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/persistence/ClassFactory.h"
#include "engine3d/texture/VECT.h"
#include "tests/runner/ProgramRunner.h"
#include "tests/support/MachineTest.h"
#include "tools/surfacerender/SurfaceRenderProgram.h"
#include "tools/surfacerender/SurfaceScene.h"

namespace {

using surfacedemo::SurfaceScene;

class SurfaceSceneTest : public testsupport::MachineTest {
protected:
    void TearDown() override
    {
        DestroyRenderContext();
        ClearClassRegistry();
        MachineTest::TearDown();
    }
    // The scene loaded from its data set in the scratch directory.
    std::unique_ptr<SurfaceScene> Loaded()
    {
        EXPECT_TRUE(surfacedemo::SceneDataSet().WriteTo(Scratch().Path().string()));
        auto scene = std::make_unique<SurfaceScene>();
        EXPECT_EQ(scene->Load(), 1);
        return scene;
    }
};

// Gouraud, then flat, poses 0-15 at pitch -0.25 and 16-31 at -0.7.
constexpr uint64_t kPinned[2][32] = {
    {
        0x7e7f1eafe7bf2bebull, 0x69470f76b32c194eull, 0x3fce8d6fe75df7abull, 0x47d397df7162ab7dull,
        0xa7b86fc1b27fdf79ull, 0x870c93b74a36c365ull, 0x87d55a438625fe67ull, 0xb907f2f1f7453363ull,
        0xe07f5a212cf34ab3ull, 0x8050d5be6311afe8ull, 0x77a56f2bbf61b26eull, 0x59364d9215c56df8ull,
        0xd23f57e136a8be8dull, 0xbb5de0beb20d7ce5ull, 0x6780feea64600a9aull, 0xca031467236fb049ull,
        0x6a59ebbe7c4c062cull, 0xf08ac8667be8d4baull, 0x73bc6d3764e5a5c1ull, 0x62efe03b7224a6ceull,
        0x3b352aa0851d71eaull, 0x9798079501c9e8bbull, 0x997e89249be296e0ull, 0x0c297d96c3bc7563ull,
        0x1fb1061098995e96ull, 0x729d723cb9ca185eull, 0xfa24acc78403313bull, 0x835222106f1af089ull,
        0x1e48e8b1f7113908ull, 0x65bd2765b559d58full, 0xa0558098f5047be3ull, 0x960e3250d528931aull,
    },
    {
        0x9bf369d6424486c1ull, 0x41bc573e13cc0fa0ull, 0x5aa77820f258d495ull, 0xb7a5fd2821ebb27aull,
        0x8b53277e38cd641eull, 0xaaf8b44720b9ad18ull, 0x2461ec31c6f6946dull, 0x1753538ad939bc0bull,
        0x66c9c2012acb4029ull, 0x2ad172ef9e13d2ebull, 0xbebcd919b1a437a8ull, 0x9ea561b0a184fb1cull,
        0xec0e3363030ba49full, 0x114edf3912e90790ull, 0x879492a6317e9deeull, 0x086e051c9944beefull,
        0x695ecc8772199032ull, 0xa60431d12a597fe1ull, 0x963690a44165d461ull, 0x39059a3b06c998a1ull,
        0xf670d6ddd140595aull, 0x7e3f71a4c5286936ull, 0xeadacbb55f2c39b8ull, 0x4d6ddb0ea08ebd1full,
        0xdb262300b823e415ull, 0xe9f8bac31de4d1c8ull, 0x78c619cb58701172ull, 0xa87b5a529b50f7f1ull,
        0x3e4ba591fa28a5f6ull, 0x9624570f92e69c99ull, 0x6903b5af84451c9cull, 0x6d60b0fe82ed0558ull,
    },
};

TEST_F(SurfaceSceneTest, FramesArePinned)
{
    auto scene = Loaded();
    const std::vector<surfacedemo::Pose> poses = surfacedemo::StandardPoses();
    ASSERT_EQ(poses.size(), 32u);
    for (int shading : {2, 1}) {
        scene->SetShading(shading);
        for (size_t i = 0; i < poses.size(); ++i) {
            SCOPED_TRACE(std::string(shading == 2 ? "gouraud " : "flat ") + std::to_string(i));
            scene->Render(poses[i]);
            EXPECT_EQ(scene->Hash(), kPinned[shading == 2 ? 0 : 1][i]);
        }
    }
}

// Each object in a frame that shows it, its shadow or light spot on the
// floor around it: the floor below the crate is darker than without its
// shadow, round the hull brighter than without its light spot.
TEST_F(SurfaceSceneTest, ShadowsShowAroundTheObjects)
{
    auto scene = Loaded();
    scene->SetShading(2);
    const std::vector<surfacedemo::Pose> poses = surfacedemo::StandardPoses();
    auto brightness = [&](int x0, int y0, int x1, int y1) {
        const std::vector<uint32_t> rgb = scene->Rgb();
        uint64_t sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = rgb[static_cast<size_t>(y) * SurfaceScene::kWidth + x];
                sum += (p >> 16 & 255) + (p >> 8 & 255) + (p & 255);
            }
        return sum;
    };
    // Pose 15: the crate at the right; the floor left of its foot. Pose 10:
    // the hull in the middle; the floor below it.
    struct Case {
        int pose, object;
        int x0, y0, x1, y1;
        bool darker;
    };
    for (const Case& c : {Case{15, 0, 330, 400, 420, 460, true}, Case{10, 2, 280, 260, 540, 320, false}}) {
        scene->Render(poses[static_cast<size_t>(c.pose)]);
        const uint64_t with = brightness(c.x0, c.y0, c.x1, c.y1);
        const SurfaceObject o = scene->At(c.object);
        const float b = o.shadow->Brightness(), r = o.shadow->Range();
        o.shadow->Set(0.0f, r);
        scene->Render(poses[static_cast<size_t>(c.pose)]);
        const uint64_t without = brightness(c.x0, c.y0, c.x1, c.y1);
        o.shadow->Set(b, r);
        if (c.darker)
            EXPECT_LT(with, without) << c.pose;
        else
            EXPECT_GT(with, without) << c.pose;
    }
}

// surfacerender on the runner, headless and in an SDL2 window (the dummy
// video driver in the suites): the still pose on the screen is the frame
// the scene draws.
uint64_t ProgramFrameHash(bool sdl, const std::vector<std::string>& extra)
{
    runner::ProgramRun run;
    run.entry = &SurfaceRenderProgram;
    run.arguments = {"surfacerender", ".", "--seconds", "20"};
    run.arguments.insert(run.arguments.end(), extra.begin(), extra.end());
    run.sdl = sdl;
    run.timeLimit = 30.0;
    uint64_t hash = 0;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame < 3)
            return;
        std::vector<std::uint32_t> pixels;
        int w = 0, h = 0;
        if (sdl) {
            if (runner::CaptureWindowPicture(640, 480, pixels))
                hash = runner::HashPicture(pixels, 640, 480);
        } else if (runner::CaptureScreen(pixels, w, h)) {
            hash = runner::HashPicture(pixels, w, h);
        }
        throw std::runtime_error("done"); // ends the run
    };
    try {
        runner::Run(run);
    } catch (const std::runtime_error&) {
    }
    return hash;
}

TEST_F(SurfaceSceneTest, TheProgramShowsTheFramesOnTheScreen)
{
    uint64_t expected[2] = {};
    {
        auto scene = Loaded();
        scene->SetShading(2);
        scene->Render(surfacedemo::StandardPoses()[15]);
        expected[0] = runner::HashPicture(scene->Rgb(), SurfaceScene::kWidth, SurfaceScene::kHeight);
        scene->SetShading(1);
        scene->Render(surfacedemo::StandardPoses()[26]);
        expected[1] = runner::HashPicture(scene->Rgb(), SurfaceScene::kWidth, SurfaceScene::kHeight);
    }
    DestroyRenderContext();
    ClearClassRegistry();
    EXPECT_EQ(ProgramFrameHash(false, {"--pose", "15"}), expected[0]);
#ifdef GAME_HAVE_SDL
    EXPECT_EQ(ProgramFrameHash(true, {"--pose", "15"}), expected[0]);
    EXPECT_EQ(ProgramFrameHash(true, {"--pose", "26", "--flat"}), expected[1]);
#endif
}

} // namespace
