// A persistent, resizable byte buffer with an allocation step.
//
// The capacity is always the size raised to the next multiple of the step;
// the bytes come from the counting memory manager, and there are none while
// the capacity is 0. Record (little-endian, no tag): step, capacity and size
// as unsigned 32-bit numbers, then `size` bytes.
#pragma once

#include "base/persistence/PersistentObject.h"

#include <cstdint>
#include <memory>

class ByteArray : public PersistentObject {
public:
    static constexpr std::uint32_t DefaultStep = 16;
    // The largest step a record may carry (see Read).
    static constexpr std::uint32_t MaxRecordStep = 65536;

    ByteArray();
    // Capacity = size raised to a multiple of the step; the bytes are zero.
    ByteArray(std::uint32_t size, std::uint32_t step);
    // The whole capacity filled with the byte.
    ByteArray(std::uint32_t size, std::uint8_t fill, std::uint32_t step);
    ~ByteArray() override;
    ByteArray(const ByteArray&) = delete;
    ByteArray& operator=(const ByteArray&) = delete;

    // New size n; the capacity follows (see the .cpp). Returns the data (null
    // when the capacity becomes 0, or when the block cannot be allocated, in
    // which case nothing changes).
    std::uint8_t* Resize(std::uint32_t n);
    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }
    // A new array with the same step and size: the first `size` bytes
    // copied, the rest of its capacity zero.
    std::unique_ptr<ByteArray> Clone() const;

    std::uint32_t Step() const { return step_; }
    std::uint32_t Capacity() const { return capacity_; }
    std::uint32_t Size() const { return size_; }

    int Read(File& file) override;
    int Write(File& file) override;

    // n raised to the next multiple of the step (n itself for step 0); more
    // than 32 bits when it does not fit.
    static std::uint64_t RoundUp(std::uint32_t n, std::uint32_t step);

private:
    void Release();

    std::uint32_t step_ = DefaultStep;
    std::uint32_t capacity_ = 0;
    std::uint32_t size_ = 0;
    std::uint8_t* data_ = nullptr; // counted block
};
