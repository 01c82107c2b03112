// A per-pixel map of integers with a histogram of its values and a text
// dump, kept in the film library for studying how often pixels change.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class MovieHistoryMap {
public:
    // A zeroed map of width x height and a zeroed histogram of that many
    // buckets.
    MovieHistoryMap(std::uint32_t width, std::uint32_t height, std::uint32_t buckets);

    // Map and histogram to 0.
    void Clear();
    // Zeroes the histogram, then adds 1 to bucket v for every map value v.
    // The original counted every value, writing outside the histogram for a
    // value that is negative or not below the bucket count; such values are
    // not counted here.
    void Histogram();
    // The largest map value; 0 for an empty map.
    std::int32_t MaxValue() const;
    std::unique_ptr<MovieHistoryMap> Clone() const;
    // "MovieHistoryMap %p :\n", then per row "%d:  " with the row number,
    // each value as "%d " and a line end, on the console.
    void Dump() const;

    std::int32_t& At(std::uint32_t x, std::uint32_t y) { return map_[static_cast<std::size_t>(y) * width_ + x]; }
    std::int32_t At(std::uint32_t x, std::uint32_t y) const { return map_[static_cast<std::size_t>(y) * width_ + x]; }
    std::int32_t Bucket(std::uint32_t v) const { return histogram_[v]; }
    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    std::uint32_t Buckets() const { return static_cast<std::uint32_t>(histogram_.size()); }

private:
    std::uint32_t width_;
    std::uint32_t height_;
    std::vector<std::int32_t> map_;
    std::vector<std::int32_t> histogram_;
};
