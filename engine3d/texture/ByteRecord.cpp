/*
 * Holds a byte block with its allocation step and capacity, and moves it to and from a file as
 * three ints followed by the bytes. Read builds everything in locals and commits only after every
 * check has passed.
 */
#include "engine3d/texture/ByteRecord.h"

#include "base/files/File.h"

ByteRecord::ByteRecord(uint32_t size, uint8_t value) : bytes_(size, value)
{
    // Rounds the size up to a multiple of the step: size 20 with step 16 gives (20 + 15) / 16 * 16
    // = 32, and size 0 gives 0.
    capacity_ = (size + step_ - 1) / step_ * step_;
}

int ByteRecord::Read(File& file, uint32_t limit)
{
    uint32_t step = 0, capacity = 0, size = 0;
    if (!file.ReadInt(step) || !file.ReadInt(capacity) || !file.ReadInt(size))
        return 0;
    // A size taken from the data is checked against the data before anything
    // is allocated for it.
    if (size > limit || static_cast<int64_t>(size) > file.Remaining())
        return 0;
    std::vector<uint8_t> bytes(size);
    if (size > 0 && !file.ReadBlock(bytes.data(), size))
        return 0;
    // Reached only after all three ints and the bytes were read, so a failed read leaves the old
    // step, capacity and block whole.
    step_ = step;
    capacity_ = capacity;
    bytes_.swap(bytes);
    return 1;
}

int ByteRecord::Write(File& file) const
{
    // Bitwise & rather than && makes each write happen even after an earlier one fails; an empty
    // block writes its three ints and no bytes.
    int ok = file.WriteInt(static_cast<int32_t>(step_)) & file.WriteInt(static_cast<int32_t>(capacity_)) &
             file.WriteInt(static_cast<int32_t>(Size()));
    if (!bytes_.empty())
        ok &= file.WriteBlock(bytes_.data(), bytes_.size());
    return ok;
}
