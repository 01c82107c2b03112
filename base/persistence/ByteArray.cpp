#include "base/persistence/ByteArray.h"

#include "base/files/File.h"
#include "base/memory/MemoryManager.h"

#include <cstring>

namespace {

// Counted, zero-filled: bytes beyond the copied ones are defined, so that a
// Write after growing never puts stale memory into a file.
std::uint8_t* AllocBytes(std::uint64_t n)
{
    if (n == 0 || n > UINT32_MAX)
        return nullptr;
    return static_cast<std::uint8_t*>(MemoryManager::Instance().AllocFilled(static_cast<std::size_t>(n), 0));
}

} // namespace

std::uint64_t ByteArray::RoundUp(std::uint32_t n, std::uint32_t step)
{
    if (step == 0)
        return n;
    const std::uint64_t s = step;
    return (static_cast<std::uint64_t>(n) + s - 1) / s * s;
}

ByteArray::ByteArray() = default;

ByteArray::ByteArray(std::uint32_t size, std::uint32_t step) : step_(step)
{
    const std::uint64_t capacity = RoundUp(size, step);
    if (size == 0 || (data_ = AllocBytes(capacity)) == nullptr)
        return;
    capacity_ = static_cast<std::uint32_t>(capacity);
    size_ = size;
}

ByteArray::ByteArray(std::uint32_t size, std::uint8_t fill, std::uint32_t step) : ByteArray(size, step)
{
    if (data_ != nullptr)
        std::memset(data_, fill, capacity_);
}

ByteArray::~ByteArray()
{
    Release();
}

void ByteArray::Release()
{
    MemoryManager::Release(data_);
    data_ = nullptr;
}

// c is n raised to a multiple of the step. With data: c = 0 releases it; a
// different c moves the bytes into a new block of c bytes (as many as both
// blocks hold); an equal c only changes the size. Without data a non-zero c
// makes a new block.
std::uint8_t* ByteArray::Resize(std::uint32_t n)
{
    const std::uint64_t c = RoundUp(n, step_);
    if (c == 0) {
        Release();
        capacity_ = 0;
        size_ = 0;
        return nullptr;
    }
    if (data_ == nullptr || c != capacity_) {
        std::uint8_t* fresh = AllocBytes(c);
        if (fresh == nullptr)
            return nullptr;
        if (data_ != nullptr)
            std::memcpy(fresh, data_, c < capacity_ ? static_cast<std::size_t>(c) : capacity_);
        Release();
        data_ = fresh;
        capacity_ = static_cast<std::uint32_t>(c);
    }
    size_ = n;
    return data_;
}

std::unique_ptr<ByteArray> ByteArray::Clone() const
{
    auto copy = std::make_unique<ByteArray>(size_, step_);
    if (copy->data_ != nullptr && data_ != nullptr)
        std::memcpy(copy->data_, data_, size_);
    return copy;
}

// The original trusted the record: a size above the capacity made it read
// past the block it had allocated, and a step of 0 made the next Resize
// divide by zero. Such records are refused, as are a size beyond the end of
// the data and allocations the data cannot justify: a capacity that is not
// the size raised to a multiple of the step (the only capacity the class
// ever writes) and a step above 64 KB (the files of the game use 16; a step
// of a gigabyte would make one byte of data reserve a gigabyte, here or at
// the next Resize or Clone). A refused record leaves the array as it was.
int ByteArray::Read(File& file)
{
    std::uint32_t step = 0;
    std::uint32_t capacity = 0;
    std::uint32_t size = 0;
    if (!file.ReadInt(step) || !file.ReadInt(capacity) || !file.ReadInt(size))
        return 0;
    if (step == 0 || step > MaxRecordStep || size > capacity || capacity != RoundUp(size, step))
        return 0;
    if (size > static_cast<std::uint32_t>(file.Remaining()))
        return 0;
    std::uint8_t* fresh = nullptr;
    if (size > 0) {
        fresh = AllocBytes(capacity);
        if (fresh == nullptr)
            return 0;
        if (!file.ReadBlock(fresh, size)) {
            MemoryManager::Release(fresh);
            return 0;
        }
    }
    Release();
    data_ = fresh;
    step_ = step;
    capacity_ = capacity;
    size_ = size;
    return 1;
}

int ByteArray::Write(File& file)
{
    int ok = file.WriteInt(static_cast<std::int32_t>(step_));
    ok &= file.WriteInt(static_cast<std::int32_t>(capacity_));
    ok &= file.WriteInt(static_cast<std::int32_t>(size_));
    ok &= file.WriteBlock(data_, size_);
    return ok;
}
