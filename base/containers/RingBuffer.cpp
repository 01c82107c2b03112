/*
 * A pointer queue over a block from the memory manager. Put writes at write_ and Get reads at
 * read_, each wrapping to 0 at the capacity. Only count_ tells a full queue from an empty one,
 * because read_ equals write_ in both cases.
 */
#include "base/containers/RingBuffer.h"

#include "base/memory/MemoryManager.h"

RingBuffer::RingBuffer(std::int32_t capacity) : capacity_(capacity > 0 ? capacity : 0)
{
    items_ = static_cast<void**>(
        MemoryManager::Instance().Alloc(static_cast<std::size_t>(capacity_) * sizeof(void*)));
    // Without its block the queue holds nothing: every Put is dropped.
    if (items_ == nullptr)
        capacity_ = 0;
}

RingBuffer::~RingBuffer()
{
    MemoryManager::Release(items_);
}

void* RingBuffer::Put(void* item)
{
    if (count_ == static_cast<std::uint32_t>(capacity_))
        return nullptr;
    items_[write_] = item;
    if (++write_ == capacity_)
        write_ = 0;
    ++count_;
    return item;
}

void* RingBuffer::Get()
{
    if (count_ == 0)
        return nullptr;
    void* item = items_[read_];
    if (++read_ == capacity_)
        read_ = 0;
    --count_;
    return item;
}

void* RingBuffer::Peek() const
{
    return count_ == 0 ? nullptr : items_[read_];
}

int RingBuffer::Flush()
{
    // Get only advances read_ and lowers count_; the queued items are not freed.
    while (count_ != 0)
        Get();
    return 0;
}
