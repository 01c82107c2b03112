// The growable array under the engine's tables.
//
// GrowVector keeps `capacity` elements and grows on demand: an access past the
// end re-allocates to exactly index + step elements (never by doubling), so a
// table's memory follows its fill in fixed increments. Storage comes from the
// ordinary array allocation, not from the counting memory manager.
//
// Elements are value-initialised (zeros for numbers and pointers): the id list
// of a text table is read into slots that the growth made, and stale memory
// there would end up in files.
#pragma once

#include <algorithm>
#include <cstdint>

template <class T>
class GrowVector {
public:
    GrowVector(std::uint32_t capacity, std::uint32_t step)
        : data_(capacity > 0 ? new T[capacity]() : nullptr), capacity_(capacity), step_(step)
    {
    }
    ~GrowVector() { delete[] data_; }
    GrowVector(const GrowVector&) = delete;
    GrowVector& operator=(const GrowVector&) = delete;

    // Element i, growing the array first when i is at or beyond the capacity.
    T& At(std::uint32_t i)
    {
        if (i >= capacity_) {
            // Computed in 64 bits: i + step must not wrap below i.
            const std::uint64_t wanted = static_cast<std::uint64_t>(i) + step_;
            const std::uint32_t grown =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(wanted, UINT32_MAX));
            Reallocate(grown > i ? grown : i + 1u);
        }
        return data_[i];
    }

    // The address of element i, without any check or growth.
    T* ElementAddress(std::uint32_t i) { return data_ + i; }
    const T* ElementAddress(std::uint32_t i) const { return data_ + i; }

    std::uint32_t Capacity() const { return capacity_; }
    std::uint32_t Step() const { return step_; }

    // Grows to exactly n elements when n is larger than the capacity.
    void Resize(std::uint32_t n)
    {
        if (n > capacity_)
            Reallocate(n);
    }

private:
    void Reallocate(std::uint32_t n)
    {
        T* fresh = new T[n]();
        for (std::uint32_t k = 0; k < capacity_; ++k)
            fresh[k] = data_[k];
        delete[] data_;
        data_ = fresh;
        capacity_ = n;
    }

    T* data_;
    std::uint32_t capacity_;
    std::uint32_t step_;
};
