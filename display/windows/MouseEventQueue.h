// The Mouse's queue of driver events: 64 records filled by the mouse driver's
// callback at interrupt time and emptied by the window system's event pump.
//
// A record is {x, y, left, middle, right} (buttons 0 pressed, 1 released;
// the middle state stands before the right one). A push into a full queue
// drops the record: the 64 queued ones stay, in order.
//
// The interrupt-time callback is the only writer and the main program the
// only reader; the main program reads only with interrupts disabled (the
// Mouse's operations take the nesting interrupt-disable pair). Reads made
// with interrupts enabled outside an interrupt routine are counted, so that
// tests can show that none happens.
#pragma once

#include <cstdint>

struct MouseEvent {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t left = 1;
    std::int32_t middle = 1;
    std::int32_t right = 1;
};

class MouseEventQueue {
public:
    static constexpr std::uint32_t DefaultCapacity = 64;

    explicit MouseEventQueue(std::uint32_t capacity = DefaultCapacity);
    ~MouseEventQueue();
    MouseEventQueue(const MouseEventQueue&) = delete;
    MouseEventQueue& operator=(const MouseEventQueue&) = delete;

    // 1, or 0 when the queue is full (the record is dropped).
    int Push(const MouseEvent& event);
    // 1 with the oldest record taken out, or 0 when empty (event unchanged).
    int Pop(MouseEvent& event);
    // 1 with the oldest record left in, or 0 when empty.
    int Peek(MouseEvent& event) const;
    std::uint32_t Count() const;
    int NotEmpty() const { return Count() > 0 ? 1 : 0; }
    int IsFull() const { return Count() == capacity_ ? 1 : 0; }
    void Clear();

    std::uint32_t Capacity() const { return capacity_; }
    // The records' block (locked by the Mouse).
    const MouseEvent* Items() const { return items_; }
    std::uint32_t ItemsSize() const { return capacity_ * static_cast<std::uint32_t>(sizeof(MouseEvent)); }
    // Reads made from the main program while interrupts were enabled.
    static int UnguardedReads();
    static void ResetUnguardedReads();

private:
    void NoteRead() const;

    std::uint32_t count_ = 0;
    std::uint32_t capacity_;
    std::uint32_t read_ = 0;
    std::uint32_t write_ = 0;
    MouseEvent* items_; // memory manager
};
