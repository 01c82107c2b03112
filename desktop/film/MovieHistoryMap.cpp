/*
 * Keeps a row-major grid of integers, cell (x, y) at index y * width + x, next to a histogram
 * vector whose bucket count is fixed at construction. Histogram rebuilds the counts from the whole
 * map, so they are only current after it runs again following edits through At. Clear zeroes both
 * vectors.
 */
#include "desktop/film/MovieHistoryMap.h"

#include "platform/files/Console.h"

#include <algorithm>

// The cell count is multiplied as size_t; for example, 4 x 3 gives 12 zeroed cells.
MovieHistoryMap::MovieHistoryMap(std::uint32_t width, std::uint32_t height, std::uint32_t buckets)
    : width_(width), height_(height), map_(static_cast<std::size_t>(width) * height, 0), histogram_(buckets, 0)
{
}

void MovieHistoryMap::Clear()
{
    std::fill(map_.begin(), map_.end(), 0);
    std::fill(histogram_.begin(), histogram_.end(), 0);
}

void MovieHistoryMap::Histogram()
{
    std::fill(histogram_.begin(), histogram_.end(), 0);
    // With 8 buckets, the values -1 and 8 are both left uncounted.
    for (std::int32_t v : map_) {
        if (v >= 0 && static_cast<std::size_t>(v) < histogram_.size())
            ++histogram_[static_cast<std::size_t>(v)];
    }
}

std::int32_t MovieHistoryMap::MaxValue() const
{
    return map_.empty() ? 0 : *std::max_element(map_.begin(), map_.end());
}

std::unique_ptr<MovieHistoryMap> MovieHistoryMap::Clone() const
{
    // The implicit copy gives the clone its own map and histogram vectors.
    return std::make_unique<MovieHistoryMap>(*this);
}

void MovieHistoryMap::Dump() const
{
    platform::Console::Print("MovieHistoryMap %p :\n", static_cast<const void*>(this));
    // Rows are the outer loop, so each printed line is one y.
    for (std::uint32_t y = 0; y < height_; ++y) {
        platform::Console::Print("%d:  ", static_cast<int>(y));
        for (std::uint32_t x = 0; x < width_; ++x)
            platform::Console::Print("%d ", At(x, y));
        platform::Console::Print("\n");
    }
}
