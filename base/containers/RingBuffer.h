// A fixed-capacity queue of pointers (a window's event queue holds 64 widget
// pointers). A full queue drops what is put; the queued pointers are never
// destroyed by the queue.
#pragma once

#include <cstdint>

class RingBuffer {
public:
    explicit RingBuffer(std::int32_t capacity);
    ~RingBuffer();
    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    // The item, or null (item dropped) when the queue is full.
    void* Put(void* item);
    // The oldest item, taken out; null when empty.
    void* Get();
    // The oldest item, left in; null when empty.
    void* Peek() const;
    int IsNotEmpty() const { return count_ != 0 ? 1 : 0; }
    // Takes items until the queue is empty; returns 0.
    int Flush();

    std::uint32_t Count() const { return count_; }
    std::int32_t Capacity() const { return capacity_; }

private:
    std::uint32_t count_ = 0;
    std::int32_t capacity_;
    std::int32_t read_ = 0;
    std::int32_t write_ = 0;
    void** items_; // counted block
};
