// The particle field: its scatter, shades, wrapping cube, near plane and the
// cockpit's mask, drawn through a small perspective camera.
#include "cockpit/ParticleField.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/math/Random.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "tests/support/MachineTest.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class ParticleFieldTest : public testsupport::MachineTest {};

// A 64 x 48 16-bit view and a camera looking along +y from the origin:
// screen x = 32 + 32 x / y, screen y = 24 - 32 z / y; near plane 1.
struct View {
    PixelBuffer buffer{128, 48};
    Canvas canvas{&buffer, 0, 0, 64, 48};
    PerspectiveCamera camera{&canvas, 64, 48};
    View()
    {
        std::memset(buffer.Pixels(), 0, 128 * 48);
        camera.scale.Set(32.0f, 1.0f, -32.0f);
        camera.nearPlane = 1.0f;
        camera.farPlane = 1000.0f;
    }
    std::uint16_t Pixel(int x, int y) const
    {
        const std::uint8_t* p = buffer.Pixels() + y * 128 + 2 * x;
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    int Lit() const
    {
        int n = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                n += Pixel(x, y) != 0 ? 1 : 0;
        return n;
    }
};

// The table's entries worked by hand: t = i / 32 of (19.2, 51.2, 25.6),
// each truncated, packed 5-6-5.
TEST_F(ParticleFieldTest, TheShadeTableRunsFromBlackToPaleTeal)
{
    const ParticleField field(100.0f, 1);
    struct Case { int entry; std::uint16_t colour; };
    const Case cases[] = {
        {0, 0x0000},   // (0, 0, 0)
        {1, 0x0020},   // (0, 1, 0)
        {16, 0x4B2C},  // (9, 25, 12)
        {28, 0x8596},  // (16, 44, 22)
        {31, 0x9638},  // (18, 49, 24)
    };
    for (const Case& c : cases)
        EXPECT_EQ(field.Shade(c.entry), c.colour) << "entry " << c.entry;
}

// The scatter fills the cube from the system's generator: the same seed
// gives the same field, another seed another one.
TEST_F(ParticleFieldTest, TheParticlesComeFromTheSystemsGeneratorInsideTheCube)
{
    SeedRand(7);
    const ParticleField a(100.0f, 500);
    SeedRand(7);
    const ParticleField b(100.0f, 500);
    SeedRand(8);
    const ParticleField c(100.0f, 500);
    int differ = 0;
    for (int i = 0; i < 500; ++i) {
        for (float v : {a.Particle(i).x, a.Particle(i).y, a.Particle(i).z}) {
            EXPECT_GE(v, -50.0f);
            EXPECT_LT(v, 50.0f);
        }
        EXPECT_EQ(a.Particle(i).x, b.Particle(i).x);
        EXPECT_EQ(a.Particle(i).z, b.Particle(i).z);
        differ += a.Particle(i).x != c.Particle(i).x ? 1 : 0;
    }
    EXPECT_GT(differ, 400);
    EXPECT_EQ(a.LastCameraPosition().x, 0.0f);
}

// A coordinate is corrected once per move: past either face it loses or
// gains one edge.
TEST_F(ParticleFieldTest, AMoveWrapsEachCoordinateOnce)
{
    ParticleField field(100.0f, 1);
    struct Case { float start, offset, end; };
    const Case cases[] = {
        {40.0f, 20.0f, -40.0f},   // past +50
        {-45.0f, -10.0f, 45.0f},  // past -50
        {10.0f, 30.0f, 40.0f},    // inside
        {0.0f, 50.0f, 50.0f},     // on the face: kept
        {0.0f, 250.0f, 150.0f},   // more than an edge: one correction only
    };
    for (const Case& c : cases) {
        field.Particle(0) = Vector(c.start, -c.start, 0.0f);
        field.Move(Vector(c.offset, -c.offset, 0.0f));
        EXPECT_EQ(field.Particle(0).x, c.end) << c.start << " + " << c.offset;
        EXPECT_EQ(field.Particle(0).y, -c.end) << -c.start << " - " << c.offset;
    }
}

// After a camera jump of two and a half edges every particle lies outside
// the cube; standing still, they come back into it one edge per frame.
TEST_F(ParticleFieldTest, AfterAJumpTheParticlesReturnOverTheNextFrames)
{
    View view;
    ParticleField field(100.0f, 200);
    view.camera.position.Set(-250.0f, 0.0f, 0.0f);
    field.Draw(view.camera);
    auto outside = [&] {
        int n = 0;
        for (int i = 0; i < field.Count(); ++i)
            n += field.Particle(i).x > 50.0f ? 1 : 0;
        return n;
    };
    EXPECT_EQ(outside(), 200);
    field.Draw(view.camera);
    EXPECT_GT(outside(), 0) << "from [100, 200) to [0, 100)";
    EXPECT_LT(outside(), 200);
    field.Draw(view.camera);
    EXPECT_EQ(outside(), 0);
    EXPECT_EQ(field.LastCameraPosition().x, -250.0f);
}

// One particle straight ahead: drawn at the centre (32, 24) with the shade
// of its depth, 31 - trunc(depth x 32 / 100); not drawn on or behind the
// near plane, nor a cube edge away.
TEST_F(ParticleFieldTest, DepthChoosesTheShadeAndTheNearPlaneHidesTheParticle)
{
    struct Case { float depth; std::uint16_t colour; };
    const Case cases[] = {
        {10.0f, 0x8596},  // d = 3: entry 28
        {49.0f, 0x4B2C},  // d = 15: entry 16
        {1.5f, 0x9638},   // d = 0: entry 31
        {1.0f, 0},        // on the near plane
        {0.5f, 0},        // before it
        {-10.0f, 0},      // behind the camera
    };
    for (const Case& c : cases) {
        View view;
        ParticleField field(100.0f, 1);
        field.Particle(0) = Vector(0.0f, c.depth, 0.0f);
        field.Draw(view.camera);
        EXPECT_EQ(view.Pixel(32, 24), c.colour) << "depth " << c.depth;
        EXPECT_EQ(view.Lit(), c.colour != 0 ? 1 : 0) << "depth " << c.depth;
    }
    // Off the canvas: x = 32 + 32 x 20 / 10 = 96.
    View view;
    ParticleField field(100.0f, 1);
    field.Particle(0) = Vector(20.0f, 10.0f, 0.0f);
    field.Draw(view.camera);
    EXPECT_EQ(view.Lit(), 0);
}

// The particle is projected through the camera's world-to-view rotation:
// turned a quarter to the left, the camera sees a particle on its left
// straight ahead.
TEST_F(ParticleFieldTest, TheCamerasTurnProjectsTheParticles)
{
    View view;
    view.camera.inverseRotation.m00 = 0.0f;
    view.camera.inverseRotation.m01 = 1.0f;
    view.camera.inverseRotation.m10 = -1.0f;
    view.camera.inverseRotation.m11 = 0.0f;
    ParticleField field(100.0f, 1);
    field.Particle(0) = Vector(-10.0f, 0.0f, 0.0f);
    field.Draw(view.camera);
    EXPECT_EQ(view.Pixel(32, 24), 0x8596);
}

// A particle behind a cockpit pixel is not drawn; its neighbour in the
// open view is. The mask keeps one bit per pixel, least significant first,
// rows of (width + 7) / 8 bytes.
TEST_F(ParticleFieldTest, TheCockpitMaskHidesTheParticlesBehindIt)
{
    PixelBuffer maskPicture(80, 60);
    std::memset(maskPicture.Pixels(), 0, 80 * 60);
    // The view seen at (10, 5) of the mask picture; the cockpit covers
    // view pixel (32, 24) only.
    maskPicture.Pixels()[(5 + 24) * 80 + 10 + 32] = 3;
    const Canvas mask(&maskPicture, 10, 5, 64, 48);
    View view;
    ParticleField field(100.0f, 2);
    field.BuildCockpitMask(mask);
    EXPECT_EQ(field.MaskBit(32, 24), 1);
    EXPECT_EQ(field.MaskBit(33, 24), 0);
    EXPECT_EQ(field.MaskBit(32, 23), 0);
    field.Particle(0) = Vector(0.0f, 10.0f, 0.0f);   // at (32, 24)
    field.Particle(1) = Vector(1.0f, 32.0f, 0.0f);   // at (33, 24), d = 10
    field.Draw(view.camera);
    EXPECT_EQ(view.Pixel(32, 24), 0);
    EXPECT_NE(view.Pixel(33, 24), 0);
    EXPECT_EQ(view.Lit(), 1);

    // A width that is no multiple of 8: rows of two bytes.
    PixelBuffer narrow(13, 3);
    std::memset(narrow.Pixels(), 0, 13 * 3);
    narrow.Pixels()[2 * 13 + 9] = 1;
    narrow.Pixels()[1 * 13 + 12] = 255;
    const Canvas narrowMask(&narrow, 0, 0, 13, 3);
    field.BuildCockpitMask(narrowMask);
    std::vector<std::pair<int, int>> set;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 13; ++x)
            if (field.MaskBit(x, y) != 0)
                set.emplace_back(x, y);
    EXPECT_EQ(set, (std::vector<std::pair<int, int>>{{12, 1}, {9, 2}}));
}

} // namespace
