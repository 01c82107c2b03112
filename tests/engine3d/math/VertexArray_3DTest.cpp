/*
 * Exercises VertexArray_3D as a keyed list of vectors. Add refuses any vector whose bits already
 * appear and otherwise returns the new index. Lookups by key or by vector give an index, a key or
 * -1, and storage grows five entries at a time. Removal moves the last entry into the hole, and
 * Clone keeps the capacity. An out-of-range index asserts in debug builds and returns -1 in
 * release builds.
 */
#include "engine3d/math/VertexArray_3D.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(VertexArray_3D, AddRefusesByteIdenticalVectorsOnly)
{
    VertexArray_3D a;
    // Add returns the new entry's index, or -1 when it refuses.
    EXPECT_EQ(a.Add(10, 1.0f, 2.0f, 3.0f), 0);
    // The same vector under a new key is refused.
    EXPECT_EQ(a.Add(11, 1.0f, 2.0f, 3.0f), -1);
    // 0.0 and -0.0 are different vectors.
    EXPECT_EQ(a.Add(12, 0.0f, 0.0f, 0.0f), 1);
    // -0.0 differs from 0.0 only in its sign bit, so the bitwise match sees a new vector even
    // though == would call them equal.
    EXPECT_EQ(a.Add(13, -0.0f, 0.0f, 0.0f), 2);
    EXPECT_EQ(a.Add(14, -0.0f, 0.0f, 0.0f), -1);
    // Equal NaN patterns are the same vector.
    float nan = std::nanf("");
    // Under ==, NaN never equals itself. Refusing the second add therefore shows that the vectors
    // are compared by their bits.
    EXPECT_EQ(a.Add(15, nan, 0.0f, 0.0f), 3);
    EXPECT_EQ(a.Add(16, nan, 0.0f, 0.0f), -1);
    // A tiny difference is a different vector: there is no tolerance.
    EXPECT_EQ(a.Add(17, std::nextafter(1.0f, 2.0f), 2.0f, 3.0f), 4);
    // Five adds were accepted, at indices 0 to 4.
    EXPECT_EQ(a.Count(), 5);

    EXPECT_EQ(a.FindVector(Vector(-0.0f, 0.0f, 0.0f)), 2);
    // KeyOfVector returns the key (12) of the match, not its index (1).
    EXPECT_EQ(a.KeyOfVector(Vector(0.0f, 0.0f, 0.0f)), 12);
    EXPECT_EQ(a.KeyOfVector(Vector(9.0f, 9.0f, 9.0f)), -1);
    EXPECT_EQ(a.FindKey(13), 2);
    EXPECT_EQ(a.FindKey(99), -1);
}

TEST(VertexArray_3D, GrowsByFiveEntries)
{
    VertexArray_3D a;
    EXPECT_EQ(a.Capacity(), 0);
    for (int i = 0; i < 5; ++i)
        a.Add(i, static_cast<float>(i), 0.0f, 0.0f);
    // Five adds exactly fill one step; the sixth grows the capacity to 10.
    EXPECT_EQ(a.Capacity(), 5);
    a.Add(5, 5.0f, 0.0f, 0.0f);
    EXPECT_EQ(a.Capacity(), 10);
    EXPECT_EQ(a.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        Vector v;
        EXPECT_EQ(a.Get(i, v), i);
        EXPECT_EQ(v.x, static_cast<float>(i));
    }
    // A sized array fills its capacity before growing.
    VertexArray_3D b(3);
    EXPECT_EQ(b.Capacity(), 3);
    for (int i = 0; i < 4; ++i)
        b.Add(i, static_cast<float>(i), 1.0f, 1.0f);
    // The fourth add overflows 3 and grows the capacity by five, to 8.
    EXPECT_EQ(b.Capacity(), 8);
}

TEST(VertexArray_3D, RemoveMovesTheLastEntryIntoThePlace)
{
    VertexArray_3D a;
    a.Add(1, 1, 0, 0);
    a.Add(2, 2, 0, 0);
    a.Add(3, 3, 0, 0);
    // RemoveKey returns the freed index 0, and key 3 moves there from index 2.
    EXPECT_EQ(a.RemoveKey(1), 0);
    EXPECT_EQ(a.Count(), 2);
    Vector v;
    EXPECT_EQ(a.Get(0, v), 3);
    EXPECT_EQ(v.x, 3.0f);
    EXPECT_EQ(a.RemoveKey(1), -1);
    // Key 2 sits at index 1, and RemoveVector returns that index.
    EXPECT_EQ(a.RemoveVector(2, 0, 0), 1);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(a.RemoveVector(Vector(7, 7, 7)), -1);
}

TEST(VertexArray_3D, KeyAccessScaleCloneAndClear)
{
    VertexArray_3D a;
    a.Add(7, 1, 2, 3);
    a.Add(8, 4, 5, 6);
    Vector out(0, 0, 0);
    // GetByKey and SetByKey return the index of the key: 1 for key 8 and 0 for key 7.
    EXPECT_EQ(a.GetByKey(8, out), 1);
    EXPECT_EQ(out.y, 5.0f);
    out.Set(-1, -1, -1);
    EXPECT_EQ(a.GetByKey(99, out), -1);
    EXPECT_EQ(out.x, -1.0f);  // nothing copied
    EXPECT_EQ(a.SetByKey(7, Vector(9, 9, 9)), 0);
    EXPECT_EQ(a.SetByKey(99, Vector(9, 9, 9)), -1);
    // Set returns the key (8) of the entry it overwrote.
    EXPECT_EQ(a.Set(1, Vector(0, 1, 0)), 8);
    a.ScaleAll(Vector(2, 3, 4));
    a.Get(0, out);
    // Entry 0 is (9, 9, 9) after SetByKey; scaled component-wise by (2, 3, 4) it becomes (18, 27,
    // 36).
    EXPECT_EQ(out.x, 18.0f);
    EXPECT_EQ(out.y, 27.0f);
    EXPECT_EQ(out.z, 36.0f);

    auto copy = a.Clone();
    ASSERT_EQ(copy->Count(), 2);
    // The clone keeps capacity 5, where a read shrinks the capacity to the count.
    EXPECT_EQ(copy->Capacity(), 5);
    copy->Get(1, out);
    EXPECT_EQ(out.y, 3.0f);
    EXPECT_EQ(copy->FindKey(8), 1);

    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    // Clear releases the storage: the capacity becomes 0 and the pointer null.
    EXPECT_EQ(a.Vectors(), nullptr);
}

TEST(VertexArray_3DDeathTest, UncheckedIndexAssertsInDebugBuilds)
{
    VertexArray_3D a;
    a.Add(1, 1, 0, 0);
    Vector v;
    // Index 1 equals the count, one past the last entry, and -1 is below the first.
    EXPECT_DEBUG_DEATH(a.Get(1, v), "index");
    EXPECT_DEBUG_DEATH(a.Set(-1, v), "index");
#ifdef NDEBUG
    // Release builds read and write nothing outside the array.
    v.Set(7, 8, 9);
    // The out-of-range calls return -1 and leave v and the array as they were.
    EXPECT_EQ(a.Get(1, v), -1);
    EXPECT_EQ(a.Set(-1, v), -1);
    EXPECT_EQ(v.x, 7.0f);
    EXPECT_EQ(a.Count(), 1);
#endif
}
