// The per-pixel history map: histogram, largest value, copy and text dump.
#include "desktop/film/MovieHistoryMap.h"

#include "platform/files/Console.h"
#include "tests/desktop/film/FilmTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class MovieHistoryMapTest : public filmtest::FilmTest {};

TEST_F(MovieHistoryMapTest, HistogramCountsTheValuesInRange)
{
    // Six cells in a 3 by 2 map with buckets 0..3. The untouched cell (2, 1) stays 0 and is the
    // one value counted in bucket 0.
    MovieHistoryMap map(3, 2, 4);
    EXPECT_EQ(map.MaxValue(), 0);
    map.At(0, 0) = 1;
    map.At(1, 0) = 3;
    map.At(2, 0) = 1;
    map.At(0, 1) = 4;  // past the last bucket: not counted
    map.At(1, 1) = -2; // below the first: not counted
    map.Histogram();
    EXPECT_EQ(map.Bucket(0), 1); // the one value left at 0
    EXPECT_EQ(map.Bucket(1), 2);
    EXPECT_EQ(map.Bucket(2), 0);
    EXPECT_EQ(map.Bucket(3), 1);
    EXPECT_EQ(map.MaxValue(), 4);
    map.Histogram(); // counts afresh
    EXPECT_EQ(map.Bucket(1), 2);

    // Clone copies both cells and buckets, so the Clear below empties only the original.
    const auto copy = map.Clone();
    EXPECT_EQ(copy->At(1, 0), 3);
    EXPECT_EQ(copy->Bucket(1), 2);
    map.Clear();
    EXPECT_EQ(map.At(1, 0), 0);
    EXPECT_EQ(map.Bucket(1), 0);
    EXPECT_EQ(copy->At(1, 0), 3);

    MovieHistoryMap negative(2, 1, 1);
    negative.At(0, 0) = -5;
    negative.At(1, 0) = -3;
    // MaxValue starts from the cells, not from 0, so an all-negative map gives -3, while an empty
    // map gives 0.
    EXPECT_EQ(negative.MaxValue(), -3);
    EXPECT_EQ(MovieHistoryMap(0, 0, 1).MaxValue(), 0);
}

TEST_F(MovieHistoryMapTest, DumpPrintsRowsOfValues)
{
    MovieHistoryMap map(2, 2, 1);
    map.At(0, 0) = 5;
    map.At(1, 0) = -1;
    map.At(1, 1) = 12;
    platform::Console::BeginCapture();
    map.Dump();
    const std::string text = platform::Console::EndCapture();
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&map));
    // After a title line with the map's address, each row is its index and a colon, then each
    // value right-aligned in two columns followed by a space.
    EXPECT_EQ(text, "MovieHistoryMap " + std::string(address) + " :\n0:  5 -1 \n1:  0 12 \n");
}

} // namespace
