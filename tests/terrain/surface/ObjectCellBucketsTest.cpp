// The renderer's per-frame buckets of objects by map cell.
#include "terrain/surface/ObjectCellBuckets.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine3d/math/Vector.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "terrain/render/SurfaceObjects.h"
#include "terrain/render/SurfaceShadow.h"

namespace {

constexpr float kCell = 640.0f;

// Objects are only passed through: any distinct address names one.
struct Scene {
    std::vector<std::unique_ptr<ModelNode>> nodes;
    // Only the addresses of these ints are used. The vector is sized once in the constructor and
    // never grows, so each address stays fixed for the Scene's life.
    std::vector<int> tags;
    explicit Scene(int n) : tags(static_cast<size_t>(n))
    {
        for (int i = 0; i < n; ++i)
            nodes.push_back(std::make_unique<ModelNode>());
    }
    // Each index gives a distinct address. The tests pass it into the buckets and compare what
    // comes back, but they never read through it.
    WorldObject* Object(int i) { return reinterpret_cast<WorldObject*>(&tags[static_cast<size_t>(i)]); }
    // Moves node i to the given cell coordinates at z 0 and sets its radius. A later call for the
    // same i overwrites this, as the one-cell refill does with the 2048 nodes.
    ModelNode* Node(int i, float cx, float cy, float radius)
    {
        ModelNode* n = nodes[static_cast<size_t>(i)].get();
        n->position.Set(cx * kCell, cy * kCell, 0.0f);
        n->radius = radius;
        return n;
    }
};

using Cell = SOB_TerrainReference;

// Follows a bucket's chain from First through Next until kNoEntry and returns the nodes in chain
// order. The first test shows that order is newest first.
std::vector<ModelNode*> BucketNodes(const ObjectCellBuckets& b, int bucket)
{
    std::vector<ModelNode*> nodes;
    for (int32_t e = b.First(bucket); e != ObjectCellBuckets::kNoEntry; e = b.Next(e))
        nodes.push_back(b.NodeOf(e));
    return nodes;
}

TEST(ObjectCellBuckets, TwoSmallObjectsInOneCellShareABucketLastFirst)
{
    Scene s(3);
    ObjectCellBuckets b(ObjectCellBuckets::kCapacity);
    // Start takes the rectangle's two inclusive corner cells, here 10 by 10. It returns 1 when the
    // grid can hold the rectangle.
    ASSERT_EQ(b.Start(Cell(10, 20), Cell(19, 29)), 1);
    const Vector eye(14.5f * kCell, 25.5f * kCell, 0.0f);
    // Two in cell (12, 22), one in (15, 25), the viewer's.
    EXPECT_EQ(b.Place(s.Object(0), s.Node(0, 12.5f, 22.5f, 10), Cell(12, 22), eye, kCell, kCell), 1);
    EXPECT_EQ(b.Place(s.Object(1), s.Node(1, 12.5f, 22.5f, 10), Cell(12, 22), eye, kCell, kCell), 1);
    EXPECT_EQ(b.Place(s.Object(2), s.Node(2, 15.7f, 25.6f, 10), Cell(15, 25), eye, kCell, kCell), 1);
    b.Finish();
    ASSERT_EQ(b.Count(), 3);
    // The draw list keeps the order of placement and ends with a null entry after the last object.
    EXPECT_EQ(b.DrawList()[0], s.Object(0));
    EXPECT_EQ(b.DrawList()[2], s.Object(2));
    EXPECT_EQ(b.DrawList()[3], nullptr);
    EXPECT_EQ(b.BucketCount(), 2);
    EXPECT_EQ(b.Origin().refx, 10);
    EXPECT_EQ(b.Size().refx, 10);
    // The pulled point of (12.5, 22.5) toward the eye stays in (12, 22).
    const uint16_t first = b.BucketAt(2, 2);
    ASSERT_NE(first, 0);
    // The object placed second heads the chain, because each placement goes in at the front.
    EXPECT_EQ(BucketNodes(b, first), (std::vector<ModelNode*>{s.nodes[1].get(), s.nodes[0].get()}));
    EXPECT_EQ(b.ObjectOf(b.First(first)), s.Object(1));
    EXPECT_EQ(BucketNodes(b, b.BucketAt(5, 5)), (std::vector<ModelNode*>{s.nodes[2].get()}));
    EXPECT_EQ(b.BucketAt(0, 0), 0);
}

TEST(ObjectCellBuckets, LargeObjectsArePulledFurtherTowardTheEye)
{
    Scene s(2);
    ObjectCellBuckets b(ObjectCellBuckets::kCapacity);
    b.Start(Cell(0, 0), Cell(9, 9));
    // The eye is four cells east of both nodes on the same row, so the pull runs along x only. 5.5
    // + 0.49 = 5.99 stays in column 5, while 5.5 + 1.41 = 6.91 lands in column 6.
    const Vector eye(9.5f * kCell, 5.5f * kCell, 0.0f);
    // From (5.5, 5.5) east: 0.49 cells stays in column 5, 1.41 reaches 6.
    b.Place(s.Object(0), s.Node(0, 5.5f, 5.5f, 100), Cell(5, 5), eye, kCell, kCell);
    b.Place(s.Object(1), s.Node(1, 5.5f, 5.5f, 700), Cell(5, 5), eye, kCell, kCell);
    b.Finish();
    EXPECT_EQ(BucketNodes(b, b.BucketAt(5, 5)), (std::vector<ModelNode*>{s.nodes[0].get()}));
    EXPECT_EQ(BucketNodes(b, b.BucketAt(6, 5)), (std::vector<ModelNode*>{s.nodes[1].get()}));
}

TEST(ObjectCellBuckets, PulledPointOutsideTheRectangleKeepsTheOwnCell)
{
    Scene s(1);
    ObjectCellBuckets b(ObjectCellBuckets::kCapacity);
    b.Start(Cell(0, 0), Cell(9, 9));
    // On the south row, the eye far to the south: the pulled point leaves.
    const Vector eye(3.5f * kCell, -20.0f * kCell, 0.0f);
    // At y = 0.2 cells, a southward pull of more than 0.2 cells carries the point below row 0,
    // outside the rectangle. The object then falls back to its own cell (3, 0).
    b.Place(s.Object(0), s.Node(0, 3.5f, 0.2f, 700), Cell(3, 0), eye, kCell, kCell);
    b.Finish();
    EXPECT_EQ(BucketNodes(b, b.BucketAt(3, 0)), (std::vector<ModelNode*>{s.nodes[0].get()}));
}

TEST(ObjectCellBuckets, ObjectsOutsideTheRectangleAreLeftOut)
{
    Scene s(2);
    ObjectCellBuckets b(ObjectCellBuckets::kCapacity);
    // The rectangle runs from -5 to 4 on both axes. Negative cells are accepted, and column 5 is
    // one past the far edge.
    b.Start(Cell(-5, -5), Cell(4, 4));
    const Vector eye(0, 0, 0);
    EXPECT_EQ(b.Place(s.Object(0), s.Node(0, 5.5f, 0.5f, 10), Cell(5, 0), eye, kCell, kCell), 0);
    EXPECT_EQ(b.Place(s.Object(1), s.Node(1, -4.5f, -4.5f, 10), Cell(-5, -5), eye, kCell, kCell), 1);
    b.Finish();
    EXPECT_EQ(b.Count(), 1);
    EXPECT_EQ(b.DrawList()[0], s.Object(1));
    EXPECT_NE(b.BucketAt(0, 0), 0);
}

TEST(ObjectCellBuckets, TablesThatAreFullRefuseInsteadOfOverwriting)
{
    ObjectCellBuckets b(ObjectCellBuckets::kCapacity);
    // More cells than the grid holds: nothing can be placed this frame.
    EXPECT_EQ(b.Start(Cell(0, 0), Cell(63, 32)), 0);
    Scene one(1);
    EXPECT_EQ(b.Place(one.Object(0), one.Node(0, 1.5f, 1.5f, 1), Cell(1, 1), Vector(0, 0, 0), kCell, kCell), 0);
    // 2048 cells with one object each: 2047 buckets, then no more.
    ASSERT_EQ(b.Start(Cell(0, 0), Cell(63, 31)), 1);
    Scene s(2048);
    int placed = 0;
    for (int i = 0; i < 2048; ++i) {
        const int x = i % 64, y = i / 64;
        // Each eye sits at the object's own centre, so every object stays in its own cell and
        // needs a bucket of its own.
        placed += b.Place(s.Object(i), s.Node(i, x + 0.5f, y + 0.5f, 1), Cell(x, y),
                          Vector((x + 0.5f) * kCell, (y + 0.5f) * kCell, 0), kCell, kCell);
    }
    b.Finish();
    EXPECT_EQ(placed, 2047);
    EXPECT_EQ(b.BucketCount(), 2047);
    EXPECT_EQ(b.DrawList()[2047], nullptr);
    // 2047 objects in one cell fill the list; the next one is refused.
    ASSERT_EQ(b.Start(Cell(0, 0), Cell(0, 0)), 1);
    placed = 0;
    for (int i = 0; i < 2048; ++i)
        placed += b.Place(s.Object(i), s.Node(i, 0.5f, 0.5f, 1), Cell(0, 0), Vector(0, 0, 0), kCell, kCell);
    EXPECT_EQ(placed, 2047);
    EXPECT_EQ(b.BucketCount(), 1);
    // Bucket 1 is the first bucket made this frame.
    EXPECT_EQ(static_cast<int>(BucketNodes(b, 1).size()), 2047);
}

TEST(ObjectCellBuckets, EachFrameStartsEmpty)
{
    Scene s(1);
    ObjectCellBuckets b(16);
    b.Start(Cell(0, 0), Cell(3, 3));
    b.Place(s.Object(0), s.Node(0, 1.5f, 1.5f, 1), Cell(1, 1), Vector(0, 0, 0), kCell, kCell);
    b.Finish();
    ASSERT_NE(b.BucketAt(1, 1), 0);
    // A new Start drops the previous frame's buckets and draw list, even with nothing placed after
    // it.
    b.Start(Cell(0, 0), Cell(3, 3));
    b.Finish();
    EXPECT_EQ(b.Count(), 0);
    EXPECT_EQ(b.BucketAt(1, 1), 0);
    EXPECT_EQ(b.DrawList()[0], nullptr);
    b.Resize(4);
    EXPECT_EQ(b.Start(Cell(0, 0), Cell(3, 3)), 0);
}

// The frame's fill from the world's active list: only living objects whose
// node has a model, in list order, each with its shadow.
class ListedObjects final : public SurfaceObjects {
public:
    // Entries in the order At returns them; the draw list follows this order.
    std::vector<SurfaceObject> list;
    int32_t Count() const override { return static_cast<int32_t>(list.size()); }
    SurfaceObject At(int32_t i) const override { return list[static_cast<size_t>(i)]; }
    Vector CellSize() const override { return Vector(kCell, kCell, 36.0f); }
};

TEST(ObjectCellBuckets, FillTakesTheLivingObjectsWithModels)
{
    Scene s(6);
    // All six nodes sit in cell (3, 3) with a small radius, so only state, model and emptiness
    // decide what Fill takes.
    for (int i = 0; i < 6; ++i)
        s.Node(i, 3.5f, 3.5f, 10);
    for (int i = 0; i < 5; ++i)
        s.nodes[static_cast<size_t>(i)]->SetModel(std::make_unique<Object_3D>());
    SurfaceShadow shadow(4, -3.0f, 900.0f);
    ListedObjects objects;
    auto entry = [&](int i, int32_t state, SurfaceShadow* sh) {
        SurfaceObject o;
        o.object = s.Object(i);
        o.node = s.nodes[static_cast<size_t>(i)].get();
        o.cell = Cell(3, 3);
        o.state = state;
        o.shadow = sh;
        return o;
    };
    // Object 4 is listed last, after object 5 and an empty entry, so the draw list follows list
    // order, not object number.
    objects.list = {entry(0, 1, nullptr), entry(1, 0, nullptr), entry(2, 2, nullptr), entry(3, 1, &shadow),
                    entry(5, 1, nullptr), SurfaceObject{}, entry(4, 1, nullptr)};
    ObjectCellBuckets b(ObjectCellBuckets::kCapacity);
    // Not yet born (1), destroyed (2), without a model (5) and an empty
    // entry are left out.
    EXPECT_EQ(b.Fill(objects, Cell(0, 0), Cell(7, 7), Vector(0.5f * kCell, 0.5f * kCell, 0)), 3);
    ASSERT_EQ(b.Count(), 3);
    EXPECT_EQ(b.DrawList()[0], s.Object(0));
    EXPECT_EQ(b.DrawList()[1], s.Object(3));
    EXPECT_EQ(b.DrawList()[2], s.Object(4));
    EXPECT_EQ(b.DrawList()[3], nullptr);
    // ShadowOf is indexed by draw-list position. Position 1 is object 3, the one built with the
    // shadow.
    EXPECT_EQ(b.ShadowOf(0), nullptr);
    EXPECT_EQ(b.ShadowOf(1), &shadow);
    EXPECT_EQ(b.Origin().refx, 0);
    EXPECT_EQ(b.Size().refx, 8);
}

} // namespace
