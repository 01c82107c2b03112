/*
 * Exercises ObjectGrid's spatial hashing and its update passes with gridtest::Probe objects, each
 * test building its own grid. EnterWorld links a probe into every cell of its covered rectangle
 * from a shared pool of links, and the cell coordinates wrap modulo 256. Queries walk those cell
 * lists and use each object's queryMark so that an object found in several cells is listed once.
 * Update moves newly entered objects from the waiting list to the active stack and updates only
 * the active ones. Update also parks, and later wakes, parkable objects by their distance from the
 * viewer set with SetViewer.
 */
#include "mission/world/ObjectGrid.h"

#include "mission/objects/WorldObject.h"
#include "tests/mission/world/GridProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

using gridtest::Probe;

namespace {

// Cells of 640 by 640 units, so position 1000 falls in cell 1 (1000 / 640 = 1.56) and 5000 in cell
// 7.
const Vector kCells(640.0f, 640.0f, 36.0f);

// How often the object is listed in the cell.
int LinksIn(const ObjectGrid& grid, std::int32_t x, std::int32_t y, const WorldObject& object)
{
    // Walks the cell's singly linked list and counts every link to the object, so a doubled link
    // shows up as 2 rather than passing as present.
    int n = 0;
    for (const GridLink* l = grid.CellList(x, y); l != nullptr; l = l->next)
        n += l->object == &object ? 1 : 0;
    return n;
}

bool Holds(std::span<WorldObject* const> objects, const WorldObject& object)
{
    // Requires exactly one occurrence, so a query that lists an object twice fails here.
    return std::count(objects.begin(), objects.end(), &object) == 1;
}

TEST(ObjectGridTest, ConstructionFreesEveryLinkAndTakesTheScale)
{
    const ObjectGrid grid(Vector(500.0f, 250.0f, 32.0f));
    // The whole pool of 16384 links starts free, and the reciprocals are 1/500, 1/250 and 1/32 of
    // the scale given.
    EXPECT_EQ(grid.FreeLinkCount(), 16384);
    EXPECT_EQ(grid.CellSizeReciprocal().x, 0.002f);
    EXPECT_EQ(grid.CellSizeReciprocal().y, 0.004f);
    EXPECT_EQ(grid.CellSizeReciprocal().z, 0.03125f);
    EXPECT_EQ(grid.Time(), 0.0f);
    EXPECT_EQ(grid.ObjectCount(), 0);
    EXPECT_EQ(grid.LastViewerCell().refx, 0);
    EXPECT_EQ(grid.ViewerCell().refy, 0);
}

TEST(ObjectGridTest, ASmallObjectCoversItsNeighbourCells)
{
    ObjectGrid grid(kCells);
    // Even a radius of 10, well inside one cell, gives the cell plus one neighbour on each side:
    // cells 0..2 on both axes.
    Probe probe(1000.0f, 1000.0f, 10.0f);
    ASSERT_EQ(probe.EnterWorld(grid), 1);
    EXPECT_EQ(probe.grid, &grid);
    EXPECT_EQ(probe.inGrid, 1);
    EXPECT_EQ(probe.cell.refx, 1);
    EXPECT_EQ(probe.cell.refy, 1);
    EXPECT_EQ(probe.firstCell.refx, 0);
    EXPECT_EQ(probe.firstCell.refy, 0);
    EXPECT_EQ(probe.lastCell.refx, 2);
    EXPECT_EQ(probe.lastCell.refy, 2);
    for (std::int32_t y = 0; y <= 3; ++y)
        for (std::int32_t x = 0; x <= 3; ++x)
            EXPECT_EQ(LinksIn(grid, x, y, probe), x <= 2 && y <= 2 ? 1 : 0) << x << "," << y;
    // The 3 x 3 square takes 9 links from the pool.
    EXPECT_EQ(grid.FreeLinkCount(), 16384 - 9);

    // A radius beyond the cell size widens the square: 1000 +- 1300 spans
    // cells -1..3.
    Probe big(1000.0f, 1000.0f, 1300.0f);
    big.EnterWorld(grid);
    EXPECT_EQ(big.firstCell.refx, -1);
    EXPECT_EQ(big.lastCell.refy, 3);
    // Cells -1..3 on both axes make 5 x 5 = 25 more links.
    EXPECT_EQ(grid.FreeLinkCount(), 16384 - 9 - 25);
}

TEST(ObjectGridTest, CellsRepeatEvery256)
{
    ObjectGrid grid(kCells);
    Probe west(-1.0f, 100.0f);
    west.EnterWorld(grid);
    EXPECT_EQ(west.cell.refx, -1);
    EXPECT_EQ(west.cell.refy, 0);
    // Cell -1 wraps to index 255. West's square spans columns -2..0 (254, 255, 0) and rows -1..1,
    // so column 253 stays empty.
    EXPECT_EQ(ObjectGrid::CellIndex(-1, 0), 255);
    EXPECT_EQ(LinksIn(grid, 255, 0, west), 1);
    EXPECT_EQ(LinksIn(grid, -1, 0, west), 1);
    EXPECT_EQ(LinksIn(grid, 254, 255, west), 1); // (-2, -1)
    EXPECT_EQ(LinksIn(grid, 253, 0, west), 0);

    // One sea floor width further east is the same column.
    Probe east(256.0f * 640.0f - 1.0f, 100.0f);
    east.EnterWorld(grid);
    EXPECT_EQ(east.cell.refx, 255);
    const auto near = grid.Query(west);
    EXPECT_TRUE(Holds(near, west));
    EXPECT_TRUE(Holds(near, east));
}

TEST(ObjectGridTest, PositionsBeyondTheCellRangeTakeTheIndefiniteCell)
{
    ObjectGrid grid(kCells);
    // x / 640 beyond 32 bits: the x86 conversion's INT32_MIN on both edges,
    // one column (0 modulo 256) of three rows.
    Probe far(1.0e13f, 1000.0f);
    ASSERT_EQ(far.EnterWorld(grid), 1);
    EXPECT_EQ(far.firstCell.refx, INT32_MIN);
    EXPECT_EQ(far.lastCell.refx, INT32_MIN);
    EXPECT_EQ(LinksIn(grid, 0, 1, far), 1);
    // Only the single wrapped column is linked, over rows 0..2, so the pool loses 3 links.
    EXPECT_EQ(grid.FreeLinkCount(), 16384 - 3);
    // Only the far edge beyond (500 cells short of 2^31, a radius of 1000
    // cells): an empty rectangle, linked nowhere.
    Probe edge(2147483648.0f * 640.0f - 500.0f * 640.0f, 1000.0f, 1000.0f * 640.0f);
    ASSERT_EQ(edge.EnterWorld(grid), 1);
    EXPECT_GT(edge.firstCell.refx, edge.lastCell.refx);
    EXPECT_EQ(grid.FreeLinkCount(), 16384 - 3);
    // Removing an object whose rectangle is empty unlinks nothing. Removing far returns its 3
    // links, which refills the pool.
    grid.Remove(edge);
    grid.Remove(far);
    EXPECT_EQ(grid.FreeLinkCount(), 16384);
}

TEST(ObjectGridTest, RemoveUnlinksAndFreesTheLinks)
{
    ObjectGrid grid(kCells);
    Probe a(1000.0f, 1000.0f), b(1200.0f, 900.0f);
    a.EnterWorld(grid);
    b.EnterWorld(grid);
    grid.Remove(a);
    EXPECT_EQ(a.inGrid, 0);
    EXPECT_EQ(LinksIn(grid, 1, 1, a), 0);
    EXPECT_EQ(LinksIn(grid, 1, 1, b), 1);
    // Only b's 9 links remain in use.
    EXPECT_EQ(grid.FreeLinkCount(), 16384 - 9);
    grid.Remove(a); // not linked: nothing
    EXPECT_EQ(grid.FreeLinkCount(), 16384 - 9);

    // Moved and linked again, as the collision pass does with moving objects.
    a.node->position = Vector(5000.0f, 1000.0f, 0.0f);
    ASSERT_EQ(grid.Insert(a), 1);
    // The move gives cell 7 with neighbours 6..8, and cell (8, 2) lies inside that square.
    EXPECT_EQ(a.cell.refx, 7);
    EXPECT_EQ(LinksIn(grid, 8, 2, a), 1);
    // An Insert of a linked object moves its links instead of doubling them.
    a.node->position = Vector(1000.0f, 1000.0f, 0.0f);
    ASSERT_EQ(grid.Insert(a), 1);
    EXPECT_EQ(LinksIn(grid, 8, 2, a), 0);
    EXPECT_EQ(LinksIn(grid, 1, 1, a), 1);
    // 18 links are in use, a's 9 and b's 9: the second Insert released a's old links before taking
    // new ones.
    EXPECT_EQ(grid.FreeLinkCount(), 16384 - 18);
}

TEST(ObjectGridTest, AQueryListsEachObjectOnceAndClearsTheMarks)
{
    ObjectGrid grid(kCells);
    // a covers cells 0..2 by 0..2 and b (cell 2, 2) covers 1..3 by 1..3. c's rows 6..8 and d's
    // cells -3..-1 touch neither of them.
    Probe a(1000.0f, 1000.0f), b(1500.0f, 1300.0f), c(1000.0f, 5000.0f), d(-1000.0f, -1000.0f);
    for (Probe* p : {&a, &b, &c, &d})
        p->EnterWorld(grid);
    // a and b share four cells.
    const auto found = grid.Query(a);
    // The result holds a itself and b, each once although they share four cells.
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(Holds(found, a));
    EXPECT_TRUE(Holds(found, b));
    for (Probe* p : {&a, &b, &c, &d})
        EXPECT_EQ(p->queryMark, 0);

    // A rectangle wider than the sea floor sees everything once.
    const auto all = grid.Query(SOB_TerrainReference(-300, 10), SOB_TerrainReference(400, 9000));
    EXPECT_EQ(all.size(), 4u);
    for (Probe* p : {&a, &b, &c, &d}) {
        EXPECT_TRUE(Holds(all, *p));
        EXPECT_EQ(p->queryMark, 0);
    }
    // An empty rectangle, and one of cells nobody covers.
    EXPECT_TRUE(grid.Query(SOB_TerrainReference(3, 3), SOB_TerrainReference(2, 3)).empty());
    EXPECT_TRUE(grid.Query(SOB_TerrainReference(100, 100), SOB_TerrainReference(120, 120)).empty());
}

TEST(ObjectGridTest, CollectStopsAtTheEndOfItsOutput)
{
    ObjectGrid grid(kCells);
    Probe a(1000.0f, 1000.0f), b(1100.0f, 1000.0f), c(1200.0f, 1000.0f);
    for (Probe* p : {&a, &b, &c})
        p->EnterWorld(grid);
    WorldObject* out[2] = {};
    // a, b and c all sit in cell 1 and share a's whole square, so three objects compete for two
    // output slots.
    WorldObject** end =
        CollectGridCellObjects(a.firstCell, a.lastCell, grid.CellHeads(), out, out + 2);
    // The returned pointer marks how far output was written. Here it stops at the buffer's end.
    EXPECT_EQ(end, out + 2);
    EXPECT_NE(out[0], out[1]);
    // The marks are cleared for all three objects, including the one that did not fit.
    for (Probe* p : {&a, &b, &c})
        EXPECT_EQ(p->queryMark, 0);
}

TEST(ObjectGridTest, EnteringSetsThePositionToItselfAndWaitsForTheNextFrame)
{
    ObjectGrid grid(kCells);
    grid.SetViewer(Vector(0.0f, 0.0f, 0.0f), 100000.0f);
    Probe probe(1000.0f, 1000.0f);
    probe.node->previousPosition = Vector(7.0f, 7.0f, 7.0f);
    probe.node->displacement = Vector(1.0f, 1.0f, 1.0f);
    probe.EnterWorld(grid);
    // EnterWorld resets the previous position to the current one and clears the displacement.
    EXPECT_EQ(probe.node->previousPosition.x, 1000.0f);
    EXPECT_EQ(probe.node->displacement.x, 0.0f);
    EXPECT_EQ(probe.node->displacement.z, 0.0f);
    // A newly entered object waits outside the active stack until the next Update.
    EXPECT_EQ(grid.WaitingCount(), 1);
    EXPECT_EQ(grid.ActiveCount(), 0);

    // Entered before the frame's pass: that pass makes it active, the next
    // one updates it.
    grid.Update(1.0f);
    EXPECT_EQ(probe.updates, 0);
    EXPECT_EQ(grid.ActiveObject(0), &probe);
    // Only now is the probe updated, and it and the grid take the time passed to Update.
    grid.Update(2.0f);
    EXPECT_EQ(probe.updates, 1);
    EXPECT_EQ(probe.time, 2.0f);
    EXPECT_EQ(probe.lastUpdate, 2.0f);
    EXPECT_EQ(grid.Time(), 2.0f);
}

TEST(ObjectGridTest, AnObjectEnteringDuringThePassIsUpdatedFromTheNextPass)
{
    ObjectGrid grid(kCells);
    grid.SetViewer(Vector(0.0f, 0.0f, 0.0f), 100000.0f);
    Probe parent(1000.0f, 1000.0f), child(1200.0f, 1000.0f);
    // The child enters from inside the parent's update, in the middle of a pass.
    parent.action = [&](Probe&) {
        if (child.grid == nullptr)
            child.EnterWorld(grid);
    };
    parent.EnterWorld(grid);
    grid.Update(0.0f);
    // The 0.0 pass activates the parent; the 0.1 pass updates it, and the child enters then.
    grid.Update(0.1f);
    EXPECT_EQ(parent.updates, 1);
    EXPECT_EQ(child.updates, 0) << "not in the pass it entered in";
    EXPECT_EQ(child.inGrid, 1);
    grid.Update(0.2f);
    EXPECT_EQ(parent.updates, 2);
    EXPECT_EQ(child.updates, 1);
}

TEST(ObjectGridTest, AFinishedObjectLeavesTheGrid)
{
    ObjectGrid grid(kCells);
    grid.SetViewer(Vector(0.0f, 0.0f, 0.0f), 100000.0f);
    Probe a(1000.0f, 1000.0f), b(3000.0f, 1000.0f);
    a.EnterWorld(grid);
    b.EnterWorld(grid);
    grid.Update(0.0f);
    // Setting finish makes b leave the grid after its next update.
    b.finish = 1;
    grid.Update(0.1f);
    EXPECT_EQ(b.updates, 1);
    EXPECT_EQ(b.inGrid, 0);
    EXPECT_EQ(grid.ObjectCount(), 1);
    EXPECT_EQ(grid.ActiveCount(), 1);
    EXPECT_EQ(grid.ActiveObject(0), &a);
    // Only a's 9 links remain: b's links went back to the pool.
    EXPECT_EQ(grid.FreeLinkCount(), 16384 - 9);
    grid.Update(0.2f);
    // b is no longer updated once it has left.
    EXPECT_EQ(b.updates, 1);
}

TEST(ObjectGridTest, ObjectsOutsideTheRadiusAreParkedAndUnlinked)
{
    ObjectGrid grid(kCells);
    // The viewer sits at (100, 100) with a radius of 1000: near, 500 units away, is inside; far,
    // 2900 away, is outside.
    grid.SetViewer(Vector(100.0f, 100.0f, 0.0f), 1000.0f);
    Probe near(600.0f, 100.0f), far(3000.0f, 100.0f), stubborn(1.0e6f, 1.0e6f), fixed(-1.0e6f, 0.0f);
    stubborn.parkAnswer = 0;
    fixed.parkable = 0;
    for (Probe* p : {&near, &far, &stubborn, &fixed})
        p->EnterWorld(grid);
    grid.Update(0.0f);
    for (int frame = 1; frame <= 5; ++frame)
        grid.Update(0.1f * static_cast<float>(frame));
    EXPECT_EQ(near.updates, 5);
    EXPECT_EQ(far.updates, 1) << "parked after its first update";
    EXPECT_EQ(far.inGrid, 0);
    EXPECT_EQ(grid.ParkedCount(), 1);
    EXPECT_EQ(grid.ParkedObject(0), &far);
    // Park answering 0 keeps it active however far away.
    EXPECT_EQ(stubborn.updates, 5);
    // The probe is asked once in each of the five passes in which it stands outside the radius.
    EXPECT_EQ(stubborn.parkQuestions, 5);
    EXPECT_EQ(stubborn.inGrid, 1);
    // Not parkable: never asked.
    EXPECT_EQ(fixed.updates, 5);
    EXPECT_EQ(fixed.parkQuestions, 0);
    EXPECT_EQ(near.parkQuestions, 0);
    // near, stubborn and fixed hold 9 links each; the parked far object holds none.
    EXPECT_EQ(grid.FreeLinkCount(), 16384 - 27);
}

TEST(ObjectGridTest, AParkedObjectWakesOnlyWhenTheViewerChangesCell)
{
    ObjectGrid grid(kCells);
    grid.SetViewer(Vector(100.0f, 100.0f, 0.0f), 1000.0f);
    Probe probe(3000.0f, 100.0f);
    probe.EnterWorld(grid);
    grid.Update(0.0f);
    grid.Update(0.1f);
    ASSERT_EQ(grid.ParkedCount(), 1);

    // Well inside a larger radius, the viewer still in cell (0, 0): no wake.
    grid.SetViewer(Vector(600.0f, 100.0f, 0.0f), 3000.0f);
    grid.Update(0.2f);
    grid.Update(0.3f);
    EXPECT_EQ(probe.wakes, 0);
    EXPECT_EQ(grid.ParkedCount(), 1);

    // Into cell (1, 0): woken, linked, active for the next pass.
    grid.SetViewer(Vector(700.0f, 100.0f, 0.0f), 3000.0f);
    grid.Update(0.4f);
    EXPECT_EQ(probe.wakes, 1);
    EXPECT_EQ(probe.lastWake, 0.4f);
    EXPECT_EQ(probe.inGrid, 1);
    EXPECT_EQ(grid.ParkedCount(), 0);
    EXPECT_EQ(grid.LastViewerCell().refx, 1);
    // The waking pass links the probe without updating it; its one update is still the first one.
    EXPECT_EQ(probe.updates, 1);
    grid.Update(0.5f);
    EXPECT_EQ(probe.updates, 2);

    // A viewer cell change with the object still outside: it stays parked.
    grid.SetViewer(Vector(100.0f, 100.0f, 0.0f), 1000.0f);
    grid.Update(0.6f);
    ASSERT_EQ(grid.ParkedCount(), 1);
    // -700 lies in cell -2, a change of cell, but the probe, 3700 units away, is outside the
    // radius of 1000.
    grid.SetViewer(Vector(-700.0f, 100.0f, 0.0f), 1000.0f);
    grid.Update(0.7f);
    EXPECT_EQ(probe.wakes, 1);
    EXPECT_EQ(grid.ParkedCount(), 1);
}

TEST(ObjectGridTest, TheViewerCellDividesByTheCellSize)
{
    ObjectGrid grid(Vector(500.0f, 250.0f, 32.0f));
    grid.SetViewer(Vector(-1.0f, 1000.0f, 5.0f), 2000.0f);
    // The cell is rounded down: -1 / 500 = -0.002 gives -1, not 0, and 1000 / 250 gives 4.
    EXPECT_EQ(grid.ViewerCell().refx, -1);
    EXPECT_EQ(grid.ViewerCell().refy, 4);
    // The radius is kept squared: 2000 * 2000.
    EXPECT_EQ(grid.RadiusSquared(), 4.0e6f);
}

TEST(ObjectGridTest, TheSnapshotCopiesTheActiveStack)
{
    ObjectGrid grid(kCells);
    grid.SetViewer(Vector(0.0f, 0.0f, 0.0f), 100000.0f);
    Probe a(1000.0f, 1000.0f), b(2000.0f, 1000.0f), c(3000.0f, 1000.0f);
    a.EnterWorld(grid);
    b.EnterWorld(grid);
    grid.TakeSnapshot();
    EXPECT_TRUE(grid.Snapshot().empty()) << "entered, not yet active";
    grid.Update(0.0f);
    c.EnterWorld(grid);
    // c has only entered and is still waiting, so the snapshot holds the two active objects in
    // stack order.
    grid.TakeSnapshot();
    ASSERT_EQ(grid.Snapshot().size(), 2u);
    EXPECT_EQ(grid.Snapshot()[0], grid.ActiveObject(0));
    EXPECT_EQ(grid.Snapshot()[1], grid.ActiveObject(1));
    EXPECT_TRUE(Holds(grid.Snapshot(), a));
    EXPECT_TRUE(Holds(grid.Snapshot(), b));
}

TEST(ObjectGridTest, NodesFollowTheirUpdateFlag)
{
    ObjectGrid grid(kCells);
    grid.SetViewer(Vector(0.0f, 0.0f, 0.0f), 100000.0f);
    Probe moved(1000.0f, 1000.0f), still(2000.0f, 1000.0f);
    // With nodeUpdate 0 the node's transform is not recomputed, so forward stays at its initial
    // +y.
    still.nodeUpdate = 0;
    for (Probe* p : {&moved, &still}) {
        p->EnterWorld(grid);
        p->action = [](Probe& self) { self.node->heading.Set(1.5707964f); };
    }
    grid.Update(0.0f);
    grid.Update(0.1f);
    // A heading of 90 degrees turns forward to -x once the transform is
    // brought up to date.
    EXPECT_NEAR(moved.node->forward.x, -1.0f, 1e-6f);
    EXPECT_NEAR(still.node->forward.y, 1.0f, 1e-6f);
}

TEST(ObjectGridTest, SerialNumbersCountConstructions)
{
    // Serial numbers come from a counter shared by all WorldObjects; each construction takes the
    // next number.
    const std::int32_t next = WorldObject::NextSerialNumber();
    Probe a(0.0f, 0.0f), b(0.0f, 0.0f);
    EXPECT_EQ(a.SerialNumber(), next);
    EXPECT_EQ(b.SerialNumber(), next + 1);
    EXPECT_EQ(WorldObject::NextSerialNumber(), next + 2);
    // A new object is parkable, updates its node, belongs to no grid and starts at time 0.
    EXPECT_EQ(a.parkable, 1);
    EXPECT_EQ(a.nodeUpdate, 1);
    EXPECT_EQ(a.grid, nullptr);
    EXPECT_EQ(a.time, 0.0f);
}

} // namespace
