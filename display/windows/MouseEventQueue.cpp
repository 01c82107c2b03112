/*
 * Stores mouse events in a ring inside one block from the memory manager. Push, the writer, wraps
 * write_ and drops events when the ring is full. Pop and Peek read at read_. Every read, including
 * Count and therefore NotEmpty and IsFull, passes through NoteRead, which counts reads made with
 * interrupts enabled outside any interrupt routine.
 */
#include "display/windows/MouseEventQueue.h"

#include "base/memory/MemoryManager.h"
#include "platform/machine/Machine.h"

namespace {
int unguardedReads = 0;
}

MouseEventQueue::MouseEventQueue(std::uint32_t capacity) : capacity_(capacity)
{
    // The block is zero-filled, so records that were never written read as zeros rather than as
    // MouseEvent's defaults.
    items_ = static_cast<MouseEvent*>(MemoryManager::Instance().AllocFilled(ItemsSize(), 0));
    // Without its block the queue holds nothing: every push is dropped.
    if (items_ == nullptr)
        capacity_ = 0;
}

MouseEventQueue::~MouseEventQueue()
{
    MemoryManager::Release(items_);
}

void MouseEventQueue::NoteRead() const
{
    platform::Machine& machine = platform::Machine::Instance();
    // Interrupts enabled at depth 0 means main-program code with interrupts on; reads at interrupt
    // time, or with interrupts off, are not counted.
    if (machine.InterruptsEnabled() && machine.InterruptDepth() == 0)
        ++unguardedReads;
}

int MouseEventQueue::Push(const MouseEvent& event)
{
    // With a capacity of 0 this holds for every push, so a queue without its block drops
    // everything.
    if (count_ >= capacity_)
        return 0;
    items_[write_] = event;
    // With capacity 64, write_ 63 wraps to 0.
    if (++write_ == capacity_)
        write_ = 0;
    ++count_;
    return 1;
}

int MouseEventQueue::Pop(MouseEvent& event)
{
    NoteRead();
    if (count_ == 0)
        return 0;
    event = items_[read_];
    if (++read_ == capacity_)
        read_ = 0;
    --count_;
    return 1;
}

int MouseEventQueue::Peek(MouseEvent& event) const
{
    NoteRead();
    if (count_ == 0)
        return 0;
    event = items_[read_];
    return 1;
}

std::uint32_t MouseEventQueue::Count() const
{
    NoteRead();
    return count_;
}

void MouseEventQueue::Clear()
{
    MouseEvent e;
    // Each Pop goes through NoteRead, so clearing with interrupts on counts once per record, plus
    // once for the final empty Pop.
    while (Pop(e)) {
    }
}

int MouseEventQueue::UnguardedReads()
{
    return unguardedReads;
}

void MouseEventQueue::ResetUnguardedReads()
{
    unguardedReads = 0;
}
