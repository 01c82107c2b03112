// The byte block of a texture or a shading table with its persistent record:
// int32 allocation step, int32 capacity, int32 size, then size bytes.
//
// The step and the capacity are kept as they were read, so that a record
// written back is byte for byte the one that was read. The capacity is the
// size raised to the next multiple of the step when the block is made here.
#pragma once

#include <cstdint>
#include <vector>

class File;

class ByteRecord {
public:
    static constexpr uint32_t kDefaultStep = 16;

    ByteRecord() = default;
    // size bytes of value (0 when not given), allocation step 16.
    explicit ByteRecord(uint32_t size, uint8_t value = 0);

    uint8_t* Data() { return bytes_.empty() ? nullptr : bytes_.data(); }
    const uint8_t* Data() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    uint32_t Size() const { return static_cast<uint32_t>(bytes_.size()); }
    uint32_t Step() const { return step_; }
    uint32_t Capacity() const { return capacity_; }

    // Reads the record; the size must fit in what is left of the file and
    // within limit bytes. 1 on success; 0 leaves the block unchanged.
    int Read(File& file, uint32_t limit);
    int Write(File& file) const;

private:
    uint32_t step_ = kDefaultStep;
    uint32_t capacity_ = 0;
    std::vector<uint8_t> bytes_;
};
