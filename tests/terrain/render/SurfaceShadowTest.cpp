// The shadows and light spots on the corner normals of a map cell.
#include "terrain/render/SurfaceShadow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/description/DescriptionReader.h"
#include "tests/terrain/support/SurfaceFixture.h"
#include "tools/fixturegen/SurfaceFixtures.h"

namespace {

using terraintest::SurfaceOf;

constexpr float kCell = 640.0f;

// A flat floor of 640-unit cells whose normals all point straight up.
std::unique_ptr<Surface> FlatFloor()
{
    auto surface = SurfaceOf(terraintest::Heights([](int, int) { return 20; }), Vector(kCell, kCell, 36.0f));
    surface->ComputeAllVertexNormals();
    return surface;
}

bool SameBits(const Vector& a, const Vector& b)
{
    return std::memcmp(&a.x, &b.x, sizeof(float)) == 0 && std::memcmp(&a.y, &b.y, sizeof(float)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(float)) == 0;
}

std::vector<Vector> AllNormals(const Surface& s)
{
    return std::vector<Vector>(s.VertexNormals(), s.VertexNormals() + 256 * 256);
}

void ExpectNormals(const Surface& s, const std::vector<Vector>& before)
{
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_TRUE(SameBits(s.VertexNormals()[i], before[i])) << "normal " << i;
}

void ExpectVector(const Vector& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

TEST(SurfaceShadow, BrightnessZeroChangesNothingAndBindsNoSurface)
{
    auto floor = FlatFloor();
    const std::vector<Vector> before = AllNormals(*floor);
    SurfaceShadow shadow(4, 0.0f, 5000.0f);
    shadow.Apply(*floor, Vector(10.0f * kCell, 10.0f * kCell, 720.0f));
    EXPECT_EQ(shadow.BoundSurface(), nullptr);
    EXPECT_FALSE(shadow.Applied());
    ExpectNormals(*floor, before);
}

TEST(SurfaceShadow, MinusThreeWithRangeOneTouchesOnlyTheNearestCorner)
{
    auto floor = FlatFloor();
    SurfaceShadow shadow(4, -3.0f, 1.0f);
    // 0.375 east and 0.5 north of vertex (10, 20): 0.625 from it, hundreds
    // of units from the three other corners of cell (10, 20).
    shadow.Apply(*floor, Vector(10.0f * kCell + 0.375f, 20.0f * kCell + 0.5f, 720.0f));
    EXPECT_EQ(shadow.BoundSurface(), floor.get());
    EXPECT_EQ(shadow.Cell().refx, 10);
    EXPECT_EQ(shadow.Cell().refy, 20);
    // A unit normal counts as length 1 (its squared length, no root); the
    // factor is (1 - 0.625 / 1) x -3 / 1 = -1.125, so (0, 0, 1) becomes
    // (0, 0, -0.125).
    EXPECT_FLOAT_EQ(shadow.Distance(0), 0.625f);
    EXPECT_FLOAT_EQ(shadow.NormalLength(0), 1.0f);
    EXPECT_FLOAT_EQ(shadow.Factor(0), -1.125f);
    ExpectVector(floor->VertexNormal(10, 20), 0.0f, 0.0f, -0.125f);
    // The other corners, in the order (cx, cy+1), (cx+1, cy+1), (cx+1, cy):
    // beyond Range, factor 0, offset of length 0, normal unchanged.
    for (int c = 1; c < 4; ++c) {
        EXPECT_EQ(shadow.Factor(c), 0.0f) << c;
        EXPECT_EQ(shadow.Offset(c).SquaredLength(), 0.0f) << c;
    }
    EXPECT_NEAR(shadow.Distance(1), 639.5f, 0.001f);
    ExpectVector(floor->VertexNormal(10, 21), 0.0f, 0.0f, 1.0f);
    ExpectVector(floor->VertexNormal(11, 21), 0.0f, 0.0f, 1.0f);
    ExpectVector(floor->VertexNormal(11, 20), 0.0f, 0.0f, 1.0f);
    ExpectVector(shadow.CornerPosition(2), 11.0f * kCell, 21.0f * kCell, 0.0f);

    // Exactly over a corner, -3 turns a unit normal into one of length 2
    // pointing down.
    shadow.Remove();
    shadow.Apply(*floor, Vector(10.0f * kCell, 20.0f * kCell, 720.0f));
    ExpectVector(floor->VertexNormal(10, 20), 0.0f, 0.0f, -2.0f);
    shadow.Remove();
}

TEST(SurfaceShadow, DownwardNormalsAreFlippedAndLongOnesMeasured)
{
    auto floor = FlatFloor();
    // A downward tilted unit normal and an upward one of length 2.
    floor->VertexNormal(5, 5).Set(0.6f, 0.0f, -0.8f);
    floor->VertexNormal(5, 6).Set(0.0f, 0.0f, 2.0f);
    SurfaceShadow light(4, 0.5f, 2.0f * kCell);
    light.Apply(*floor, Vector(5.0f * kCell, 5.0f * kCell, 0.0f));
    // Corner 0 at distance 0: n = (-0.6, 0, 0.8), factor 0.5, offset
    // (-0.3, 0, 0.4): the positive brightness pushes along the upward
    // direction, shortening the downward normal.
    ExpectVector(light.Offset(0), -0.3f, 0.0f, 0.4f);
    ExpectVector(floor->VertexNormal(5, 5), 0.3f, 0.0f, -0.4f);
    // Corner 1 at one cell: (1 - 640 / 1280) x 0.5 / (sqrt(4) + 0.001).
    EXPECT_FLOAT_EQ(light.NormalLength(1), 2.001f);
    EXPECT_FLOAT_EQ(light.Factor(1), 0.25f / 2.001f);
    EXPECT_FLOAT_EQ(floor->VertexNormal(5, 6).z, 2.0f + 2.0f * 0.25f / 2.001f);
    light.Remove();
}

TEST(SurfaceShadow, CellsFloorTowardMinusInfinityAndWrap)
{
    auto floor = FlatFloor();
    SurfaceShadow shadow(4, -1.0f, 2.0f * kCell);
    shadow.Apply(*floor, Vector(-0.25f * kCell, -0.5f * kCell, 0.0f));
    EXPECT_EQ(shadow.Cell().refx, -1);
    EXPECT_EQ(shadow.Cell().refy, -1);
    // Corner (-1, -1) is vertex (255, 255) of the map.
    EXPECT_LT(floor->VertexNormal(255, 255).z, 1.0f);
    EXPECT_LT(floor->VertexNormal(0, 0).z, 1.0f);
    shadow.Remove();
}

TEST(SurfaceShadow, WithoutNormalsItOnlyBindsTheSurface)
{
    auto floor = SurfaceOf(terraintest::Heights([](int, int) { return 20; }), Vector(kCell, kCell, 36.0f));
    SurfaceShadow shadow(4, -3.0f, 900.0f);
    shadow.Apply(*floor, Vector(kCell, kCell, 0.0f));
    EXPECT_EQ(shadow.BoundSurface(), floor.get());
    EXPECT_FALSE(shadow.Applied());
    shadow.Remove();
    EXPECT_EQ(floor->VertexNormals(), nullptr);
}

// Shadows sharing corners, each computed from what the previous ones left,
// and taken off in reverse order: every normal is back bit for bit (the
// subtraction of the offsets left residue behind).
TEST(SurfaceShadow, RemovedInReverseOrderEveryNormalIsBackExactly)
{
    auto floor = SurfaceOf(terraintest::Heights([](int x, int y) { return (x * 37 + y * 11) % 200; }),
                           Vector(kCell, kCell, 36.0f));
    floor->ComputeAllVertexNormals();
    const std::vector<Vector> before = AllNormals(*floor);
    std::vector<std::unique_ptr<SurfaceShadow>> shadows;
    const float brightness[] = {-3.0f, 2.5f, 0.5f, -2.0f, 3.0f, -0.7f};
    for (int i = 0; i < 6; ++i) {
        shadows.push_back(std::make_unique<SurfaceShadow>(4, brightness[i], 700.0f + 100.0f * i));
        shadows.back()->Apply(*floor, Vector((30.3f + 0.17f * i) * kCell, (40.6f - 0.21f * i) * kCell, 0.0f));
    }
    EXPECT_FALSE(SameBits(floor->VertexNormal(30, 40), before[40 * 256 + 30]));
    for (auto it = shadows.rbegin(); it != shadows.rend(); ++it)
        (*it)->Remove();
    ExpectNormals(*floor, before);
    // A second removal changes nothing.
    shadows.front()->Remove();
    ExpectNormals(*floor, before);
}

class SurfaceShadowKeys : public terraintest::SurfaceTest {};

TEST_F(SurfaceShadowKeys, ReadKeysTakesTheShadowSection)
{
    Write(fixturegen::SurfaceObjectDataSet());
    DescriptionReader reader;
    ASSERT_TRUE(reader.Load("vfx\\sobjects\\sfcrate.des"));
    ASSERT_TRUE(reader.SelectSection("Shadow"));
    SurfaceShadow shadow(4, -3.0f, 1.0f);
    shadow.ReadKeys(reader);
    EXPECT_FLOAT_EQ(shadow.Brightness(), -3.0f);
    EXPECT_FLOAT_EQ(shadow.Range(), 900.0f);
    // Without a Range key the reader's previous float is taken (here the
    // Brightness just read), not the construction value.
    DescriptionReader other;
    ASSERT_TRUE(other.Load(fixturegen::kShadowWithoutRange));
    ASSERT_TRUE(other.SelectSection("Shadow"));
    SurfaceShadow partial(4, 1.0f, 1.0f);
    partial.ReadKeys(other);
    EXPECT_FLOAT_EQ(partial.Brightness(), -1.5f);
    EXPECT_FLOAT_EQ(partial.Range(), -1.5f);
}

} // namespace
