// A world that is full refuses: the program never checked its link pool or
// its stacks and would have overrun them.
#include "mission/world/ObjectGrid.h"

#include "tests/mission/world/GridProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using gridtest::ExpectInvariants;
using gridtest::Probe;

namespace {

const Vector kCells(640.0f, 640.0f, 36.0f);
// Radii that cover 81 x 81 and 57 x 57 cells from a cell's centre (320, 320).
constexpr float kRadius81 = 40.0f * 640.0f;
constexpr float kRadius57 = 28.0f * 640.0f;

TEST(ObjectGridLimitsTest, AnObjectThatFindsTooFewLinksStaysOut)
{
    ObjectGrid grid(kCells);
    Probe a(320.0f, 320.0f, kRadius81), b(320.0f, 320.0f, kRadius81), c(320.0f, 320.0f, kRadius81);
    ASSERT_EQ(a.EnterWorld(grid), 1);
    ASSERT_EQ(b.EnterWorld(grid), 1);
    ASSERT_EQ(grid.FreeLinkCount(), 16384 - 2 * 6561);
    c.firstCell = SOB_TerrainReference(5, 5);

    EXPECT_EQ(c.EnterWorld(grid), 0);
    EXPECT_EQ(c.inGrid, 0);
    EXPECT_EQ(c.grid, nullptr);
    EXPECT_EQ(c.firstCell.refx, 5) << "nothing of it overwritten";
    EXPECT_EQ(grid.RefusedEntries(), 1);
    EXPECT_EQ(grid.RefusedInserts(), 1);
    EXPECT_EQ(grid.ObjectCount(), 2);
    EXPECT_EQ(grid.FreeLinkCount(), 16384 - 2 * 6561);
    ExpectInvariants(grid, {&a, &b, &c});

    // A small object still fits.
    Probe small(320.0f, 320.0f);
    EXPECT_EQ(small.EnterWorld(grid), 1);
    grid.SetViewer(Vector(0.0f, 0.0f, 0.0f), 1.0e6f);
    grid.Update(0.0f);
    grid.Update(0.1f);
    EXPECT_EQ(c.updates, 0);
    EXPECT_EQ(small.updates, 1);
    ExpectInvariants(grid, {&a, &b, &c, &small});
}

TEST(ObjectGridLimitsTest, TheGridHoldsAtMost2048Objects)
{
    ObjectGrid grid(kCells);
    grid.SetViewer(Vector(0.0f, 0.0f, 0.0f), 100.0f);
    std::vector<std::unique_ptr<Probe>> probes;
    std::vector<WorldObject*> all;
    // Far away, so that each batch is parked (and its links freed) before
    // the next one enters.
    auto enter = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const float k = static_cast<float>(probes.size());
            probes.push_back(std::make_unique<Probe>(320.0f + 640.0f * (20.0f + k), 320.0f + 640.0f * 30.0f));
            all.push_back(probes.back().get());
            ASSERT_EQ(probes.back()->EnterWorld(grid), 1) << probes.size();
        }
        grid.Update(0.0f);
        grid.Update(0.1f);
    };
    enter(1000);
    enter(1000);
    enter(48);
    ASSERT_EQ(grid.ParkedCount(), 2048);
    EXPECT_EQ(grid.FreeLinkCount(), 16384);

    Probe extra(320.0f, 320.0f);
    EXPECT_EQ(extra.EnterWorld(grid), 0);
    EXPECT_EQ(extra.grid, nullptr);
    EXPECT_EQ(grid.RefusedEntries(), 1);
    EXPECT_EQ(grid.RefusedInserts(), 0);
    all.push_back(&extra);
    ExpectInvariants(grid, all);

    // Everything inside the radius of a viewer in a new cell: 1820 objects
    // find their nine links, the other 228 stay parked.
    grid.SetViewer(Vector(640.0f * 1000.0f, 640.0f * 30.0f, 0.0f), 1.0e9f);
    grid.Update(0.2f);
    EXPECT_EQ(grid.ActiveCount(), 1820);
    EXPECT_EQ(grid.ParkedCount(), 228);
    EXPECT_EQ(grid.RefusedInserts(), 228);
    EXPECT_EQ(grid.FreeLinkCount(), 16384 - 1820 * 9);
    ExpectInvariants(grid, all);
    grid.Update(0.3f);
    ExpectInvariants(grid, all);
}

TEST(ObjectGridLimitsTest, AnActiveObjectThatCannotBeLinkedAgainIsParked)
{
    ObjectGrid grid(kCells);
    grid.SetViewer(Vector(0.0f, 0.0f, 0.0f), 1.0e9f);
    Probe a(320.0f, 320.0f, kRadius81), b(320.0f, 320.0f, kRadius81), mover(320.0f, 320.0f);
    for (Probe* p : {&a, &b, &mover})
        ASSERT_EQ(p->EnterWorld(grid), 1);
    grid.Update(0.0f);
    grid.Update(0.1f);
    ASSERT_EQ(mover.updates, 1);

    // The collision pass unlinks the moving object and links it again; in
    // between, others took the links it gave back.
    grid.Remove(mover);
    Probe d(320.0f, 320.0f, kRadius57), e(320.0f, 320.0f);
    ASSERT_EQ(d.EnterWorld(grid), 1);
    ASSERT_EQ(e.EnterWorld(grid), 1);
    ASSERT_EQ(grid.FreeLinkCount(), 4);
    mover.node->position = Vector(2000.0f, 320.0f, 0.0f);
    EXPECT_EQ(grid.Insert(mover), 0);
    EXPECT_EQ(mover.inGrid, 0);
    EXPECT_EQ(grid.RefusedInserts(), 1);

    grid.Update(0.2f);
    EXPECT_EQ(mover.updates, 2);
    EXPECT_EQ(grid.ParkedCount(), 1);
    EXPECT_EQ(grid.ParkedObject(0), &mover);
    EXPECT_EQ(grid.RefusedInserts(), 2);
    ExpectInvariants(grid, {&a, &b, &mover, &d, &e});

    // Once links are free again, the next wake pass brings it back.
    e.finish = 1;
    grid.Update(0.3f);
    grid.SetViewer(Vector(5000.0f, 0.0f, 0.0f), 1.0e9f);
    grid.Update(0.4f);
    EXPECT_EQ(mover.wakes, 1);
    EXPECT_EQ(mover.inGrid, 1);
    EXPECT_EQ(mover.cell.refx, 3);
    ExpectInvariants(grid, {&a, &b, &mover, &d, &e});
}

} // namespace
