// A fixed-capacity stack of pointer slots: `top` is the next free slot and
// `end` lies one past the last. Push refuses when the stack is full and Pop
// answers null when it is empty, so neither end is ever overrun.
#pragma once

#include <cstdint>
#include <memory>

class PointerStack {
public:
    explicit PointerStack(std::int32_t capacity);

    void Reset() { top_ = items_.get(); }

    // 1 when stored, 0 when the stack is full.
    int Push(void* item)
    {
        if (top_ == end_)
            return 0;
        *top_++ = item;
        return 1;
    }
    // The most recent item, null when the stack is empty.
    void* Pop()
    {
        if (top_ == items_.get())
            return nullptr;
        return *--top_;
    }

    std::int32_t Capacity() const { return capacity_; }
    std::int32_t Size() const { return static_cast<std::int32_t>(top_ - items_.get()); }
    // The items held, from the bottom (the first pushed) to the top.
    void* const* Items() const { return items_.get(); }

private:
    std::unique_ptr<void*[]> items_;
    void** top_;
    void** end_;
    std::int32_t capacity_;
};
