// Ground following, the cell edits of structures and the terrain lifts.
#include "terrain/query/SurfaceQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "tests/terrain/support/SurfaceFixture.h"

using namespace terraintest;

namespace {

// A node whose model's box is (x0, y0, 0) .. (x1, y1, 50).
std::unique_ptr<ModelNode> Vehicle(float x0, float y0, float x1, float y1)
{
    auto model = std::make_unique<Object_3D>();
    model->Positions().Add(1, x0, y0, 0.0f);
    model->Positions().Add(2, x1, y1, 50.0f);
    model->ComputeBox();
    auto node = std::make_unique<ModelNode>();
    node->SetModel(std::move(model));
    return node;
}

TEST(FollowGround, FlatFloorLevelsTheNode)
{
    auto surface = SurfaceOf(Heights([](int, int) { return 20; }), {640, 640, 36});
    auto node = Vehicle(-100, -200, 100, 300);
    node->position.Set(50 * 640.0f, 60 * 640.0f, 9999.0f);
    node->heading.Set(0.7f);
    node->pitch.Set(0.3f);
    node->roll.Set(-0.2f);
    surface->Query().FollowGround(*node);
    EXPECT_FLOAT_EQ(node->position.z, 720.0f);
    EXPECT_FLOAT_EQ(node->position.x, 50 * 640.0f);
    EXPECT_FLOAT_EQ(node->position.y, 60 * 640.0f);
    EXPECT_EQ(node->pitch.value, 0.0f);
    EXPECT_EQ(node->roll.value, 0.0f);
    EXPECT_FLOAT_EQ(node->heading.value, 0.7f);
}

TEST(FollowGround, RisingFloorPitchesAlongTheHeading)
{
    // One step a cell toward north over rows 40..80.
    auto surface = SurfaceOf(Heights([](int, int y) { return y; }), {640, 640, 36});
    // Two cells long, a little under one wide.
    auto node = Vehicle(-300, -640, 300, 640);
    node->position.Set(30.5f * 640.0f, 60.25f * 640.0f, 0.0f);
    surface->Query().FollowGround(*node);
    // Facing north: the front edge lies 2 steps above the back edge.
    EXPECT_NEAR(node->pitch.value, std::atan(36.0f / 640.0f), 1e-6f);
    EXPECT_NEAR(node->roll.value, 0.0f, 1e-6f);
    EXPECT_NEAR(node->position.z, 60.25f * 36.0f, 1e-3f);

    // Facing west (heading +pi/2, counter-clockwise): the slope is now
    // across, the right side (north) higher.
    node->heading.Set(1.5707964f);
    surface->Query().FollowGround(*node);
    EXPECT_NEAR(node->pitch.value, 0.0f, 1e-5f);
    EXPECT_NEAR(node->roll.value, std::atan(36.0f / 640.0f), 1e-5f);
    // Facing south: nose down.
    node->heading.Set(3.1415927f);
    surface->Query().FollowGround(*node);
    EXPECT_NEAR(node->pitch.value, -std::atan(36.0f / 640.0f), 1e-5f);
}

class SurfaceEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface = SurfaceOf(Heights([](int, int) { return 10; }), {64, 64, 16});
        surface->ComputeAllVertexNormals();
    }
    uint8_t& H(int x, int y) { return SurfaceMaps::At(surface->Maps()->Height(), x, y); }
    uint8_t& F(int x, int y) { return SurfaceMaps::At(surface->Maps()->Fold(), x, y); }
    uint8_t& R(int x, int y) { return SurfaceMaps::At(surface->Maps()->Shade(), x, y); }
    std::unique_ptr<Surface> surface;
};

TEST_F(SurfaceEdits, SetCellHeightRaisesTheCornersAndRefreshesNineFoldFlags)
{
    // Marks in the fold map: inside the nine cells they are recomputed,
    // outside they stay.
    for (int j = 48; j <= 52; ++j)
        for (int i = 98; i <= 102; ++i)
            F(i, j) = 7;
    surface->Query().SetCellHeight(SOB_TerrainReference(100, 50), 30);
    EXPECT_EQ(H(100, 50), 30);
    EXPECT_EQ(H(101, 50), 30);
    EXPECT_EQ(H(100, 51), 30);
    EXPECT_EQ(H(101, 51), 30);
    EXPECT_EQ(H(99, 50), 10);
    EXPECT_EQ(H(102, 51), 10);
    // The raised cell is flat, its edge neighbours are ramps (planar), its
    // corner neighbours have one raised corner.
    const int expected[3][3] = {{1, 0, 1}, {0, 0, 0}, {1, 0, 1}};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            EXPECT_EQ(F(100 + i, 50 + j), expected[j + 1][i + 1]) << i << "," << j;
    EXPECT_EQ(F(98, 50), 7);
    EXPECT_EQ(F(102, 50), 7);
    EXPECT_EQ(F(100, 48), 7);
    EXPECT_EQ(F(100, 52), 7);
    // Neither the radar shade map nor the normals around the four corners.
    EXPECT_EQ(R(100, 50), 10 >> 2);
    EXPECT_EQ(surface->VertexNormal(99, 50).z, 1.0f);
    EXPECT_EQ(surface->VertexNormal(102, 51).z, 1.0f);
}

TEST_F(SurfaceEdits, SetCellHeightRecomputesTheFourCornerNormals)
{
    surface->Query().SetCellHeight(SOB_TerrainReference(100, 50), 30);
    // The same heights built afresh give the same four normals.
    auto fresh = SurfaceOf(Heights([](int x, int y) { return x >= 100 && x <= 101 && y >= 50 && y <= 51 ? 30 : 10; }),
                           {64, 64, 16});
    fresh->ComputeAllVertexNormals();
    for (auto [x, y] : {std::pair{100, 50}, std::pair{101, 50}, std::pair{100, 51}, std::pair{101, 51}}) {
        const Vector& a = surface->VertexNormal(x, y);
        const Vector& b = fresh->VertexNormal(x, y);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.z, b.z);
        EXPECT_LT(a.z, 1.0f);
    }
}

TEST_F(SurfaceEdits, EdgeCellEditsTheWrappedCorners)
{
    surface->Query().SetCellHeight(SOB_TerrainReference(255, 255), 9);
    EXPECT_EQ(H(255, 255), 9);
    EXPECT_EQ(H(0, 255), 9);
    EXPECT_EQ(H(255, 0), 9);
    EXPECT_EQ(H(0, 0), 9);
    EXPECT_EQ(H(1, 1), 10);
    surface->Query().SetCellHeight(SOB_TerrainReference(-1, -1), 4);
    EXPECT_EQ(H(0, 0), 4);
    EXPECT_EQ(H(255, 255), 4);
}

TEST_F(SurfaceEdits, FlattenCellIfAbove)
{
    H(20, 30) = 5;
    H(21, 30) = 3;
    H(20, 31) = 7;
    H(21, 31) = 2;
    SurfaceQuery& q = surface->Query();
    F(20, 30) = 7;
    // 255: nothing is above it; nothing at all happens.
    q.FlattenCellIfAbove(SOB_TerrainReference(20, 30), 255);
    EXPECT_EQ(H(20, 30), 5);
    EXPECT_EQ(F(20, 30), 7);
    // 7: every corner at or below; even the lower ones stay.
    q.FlattenCellIfAbove(SOB_TerrainReference(20, 30), 7);
    EXPECT_EQ(H(20, 30), 5);
    EXPECT_EQ(H(21, 31), 2);
    EXPECT_EQ(F(20, 30), 7);
    // 6: one corner above, so all four become 6.
    q.FlattenCellIfAbove(SOB_TerrainReference(20, 30), 6);
    EXPECT_EQ(H(20, 30), 6);
    EXPECT_EQ(H(21, 30), 6);
    EXPECT_EQ(H(20, 31), 6);
    EXPECT_EQ(H(21, 31), 6);
    EXPECT_EQ(F(20, 30), 0);
    // 0 on a cell with any non-zero corner: all four 0, the nine flags
    // refreshed.
    F(19, 29) = 7;
    q.FlattenCellIfAbove(SOB_TerrainReference(20, 30), 0);
    EXPECT_EQ(H(20, 30), 0);
    EXPECT_EQ(H(21, 31), 0);
    EXPECT_EQ(F(19, 29), 1);
}

TEST_F(SurfaceEdits, ScaleAndRestoreCellNormals)
{
    SurfaceQuery& q = surface->Query();
    q.ScaleCellNormals(SOB_TerrainReference(40, 40), 1.5f);
    for (auto [x, y] : {std::pair{40, 40}, std::pair{41, 40}, std::pair{40, 41}, std::pair{41, 41}}) {
        EXPECT_FLOAT_EQ(surface->VertexNormal(x, y).z, 1.5f);
    }
    EXPECT_FLOAT_EQ(surface->VertexNormal(42, 40).z, 1.0f);
    // A normal turned down and a long one: restored to unit length, up.
    surface->VertexNormal(41, 41).Set(0.0f, 3.0f, -4.0f);
    q.RestoreCellNormals(SOB_TerrainReference(40, 40));
    EXPECT_FLOAT_EQ(surface->VertexNormal(40, 40).z, 1.0f);
    EXPECT_FLOAT_EQ(surface->VertexNormal(41, 41).y, -0.6f);
    EXPECT_FLOAT_EQ(surface->VertexNormal(41, 41).z, 0.8f);
    // Without normals both change nothing.
    auto bare = SurfaceOf(Heights([](int, int) { return 10; }));
    bare->Query().ScaleCellNormals(SOB_TerrainReference(1, 1), 2.0f);
    bare->Query().RestoreCellNormals(SOB_TerrainReference(1, 1));
    EXPECT_EQ(bare->VertexNormals(), nullptr);
}

// --- lifts ---------------------------------------------------------------------

SurfaceLift Lift(int x, int y, uint8_t height, uint8_t shade)
{
    SurfaceLift lift;
    lift.Set(SOB_TerrainReference(x, y), height, shade);
    return lift;
}

TEST_F(SurfaceEdits, AddLiftFillsTheAddressesAndKeepsTheOrder)
{
    SurfaceQuery& q = surface->Query();
    SurfaceLift a = Lift(5, 6, 40, 60), b = Lift(-1, -1, 41, 61);
    EXPECT_EQ(q.AddLift(a), 1);
    EXPECT_EQ(q.AddLift(b), 1);
    ASSERT_EQ(q.LiftCount(), 2);
    EXPECT_EQ(q.Lift(0).heightAddress, &H(5, 6));
    EXPECT_EQ(q.Lift(0).shadeAddress, &R(5, 6));
    EXPECT_EQ(q.Lift(1).heightAddress, &H(255, 255));
    EXPECT_EQ(q.Lift(1).shadeAddress, &R(255, 255));
    EXPECT_EQ(a.heightAddress, &H(5, 6));
    // Only the radar sees them: until ApplyLifts the maps keep their bytes.
    EXPECT_EQ(H(5, 6), 10);
    q.ApplyLifts();
    EXPECT_EQ(H(5, 6), 40);
    EXPECT_EQ(R(5, 6), 60);
    EXPECT_EQ(H(255, 255), 41);
    q.RestoreLifts();
    EXPECT_EQ(H(5, 6), 10);
    EXPECT_EQ(R(5, 6), 10 >> 2);
    EXPECT_EQ(H(255, 255), 10);
}

TEST_F(SurfaceEdits, HigherLiftReplacesEqualOrLowerOneIsListedAgain)
{
    SurfaceQuery& q = surface->Query();
    SurfaceLift first = Lift(7, 7, 40, 1), other = Lift(8, 7, 45, 2);
    q.AddLift(first);
    q.AddLift(other);
    SurfaceLift higher = Lift(7, 7, 50, 3);
    EXPECT_EQ(q.AddLift(higher), 1);
    ASSERT_EQ(q.LiftCount(), 2);
    EXPECT_EQ(q.Lift(0).newHeight, 50);
    EXPECT_EQ(q.Lift(0).newShade, 3);
    SurfaceLift equal = Lift(7, 7, 50, 4), lower = Lift(7, 7, 20, 5);
    EXPECT_EQ(q.AddLift(equal), 1);
    EXPECT_EQ(q.AddLift(lower), 1);
    ASSERT_EQ(q.LiftCount(), 4);
    EXPECT_EQ(q.Lift(2).newShade, 4);
    EXPECT_EQ(q.Lift(3).newHeight, 20);
}

TEST_F(SurfaceEdits, CellListedTwiceIsRestoredToItsOwnBytes)
{
    // 50 then 20 on one cell: applied in list order the cell ends at 20,
    // and the second record saved 50. Restoring in list order (as the
    // original did) left 50 in the map; in reverse order the cell gets its
    // 10 back.
    SurfaceQuery& q = surface->Query();
    SurfaceLift a = Lift(7, 7, 50, 1), b = Lift(7, 7, 20, 2);
    q.AddLift(a);
    q.AddLift(b);
    q.ApplyLifts();
    EXPECT_EQ(H(7, 7), 20);
    EXPECT_EQ(R(7, 7), 2);
    q.RestoreLifts();
    EXPECT_EQ(H(7, 7), 10);
    EXPECT_EQ(R(7, 7), 10 >> 2);
}

TEST_F(SurfaceEdits, ApplyThenRestoreIsTheIdentityForEveryList)
{
    std::mt19937 random(5);
    auto heights = Heights([](int x, int y) { return (x * 7 + y * 13) & 255; });
    for (int round = 0; round < 50; ++round) {
        auto s = SurfaceOf(heights);
        SurfaceQuery& q = s->Query();
        // Up to 256 lifts on a few cells, so that cells repeat with higher,
        // equal and lower heights.
        const int count = static_cast<int>(random() % 257);
        for (int i = 0; i < count; ++i) {
            SurfaceLift lift = Lift(static_cast<int>(random() % 6), static_cast<int>(random() % 6),
                                    static_cast<uint8_t>(random()), static_cast<uint8_t>(random()));
            q.AddLift(lift);
        }
        const std::vector<uint8_t> height(s->Maps()->Height().Texels(), s->Maps()->Height().Texels() + 65536);
        const std::vector<uint8_t> shade(s->Maps()->Shade().Texels(), s->Maps()->Shade().Texels() + 65536);
        for (int twice = 0; twice < 2; ++twice) {
            q.ApplyLifts();
            q.RestoreLifts();
            ASSERT_TRUE(std::equal(height.begin(), height.end(), s->Maps()->Height().Texels())) << round;
            ASSERT_TRUE(std::equal(shade.begin(), shade.end(), s->Maps()->Shade().Texels())) << round;
        }
    }
}

TEST_F(SurfaceEdits, FullListRefusesEveryLift)
{
    SurfaceQuery& q = surface->Query();
    for (int i = 0; i < SurfaceQuery::kLiftCapacity; ++i) {
        SurfaceLift lift = Lift(i, 3, 20, 1);
        ASSERT_EQ(q.AddLift(lift), 1);
    }
    ASSERT_EQ(q.LiftCount(), 256);
    // Even a higher lift of a listed cell: nothing changes, the lift's own
    // addresses included.
    SurfaceLift higher = Lift(0, 3, 99, 9);
    EXPECT_EQ(q.AddLift(higher), 0);
    EXPECT_EQ(q.LiftCount(), 256);
    EXPECT_EQ(q.Lift(0).newHeight, 20);
    EXPECT_EQ(higher.heightAddress, nullptr);
    EXPECT_EQ(higher.shadeAddress, nullptr);
}

} // namespace
