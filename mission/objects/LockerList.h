// The bounded list of the objects that hold a lock on one object. Every
// scenario object owns two: the torpedoes locked on it and the other objects
// (craft, turrets, towers) locked on it. A full list is what makes a further
// lock fail, so the capacity bounds how many enemies attack one target at a
// time.
//
// The lockers sit packed at the front of the eight slots in the order they
// were added, until a removal moves the last one into the freed slot.
#pragma once

#include <cstdint>

class WorldObject;

class LockerList {
public:
    static constexpr std::int32_t MaxLockers = 8;

    // Capacity 8, no lockers.
    LockerList() = default;

    // 0 for no object; 1 without a change when the object is already held;
    // 0 when the list is full; otherwise the object is appended: 1.
    std::int32_t Add(WorldObject* object);
    // Takes the first slot holding the object and moves the last locker into
    // it: 1. 0 when the object is not held.
    std::int32_t Remove(WorldObject* object);
    // 0..8 is stored: 1. A negative n stores 0 (the list then refuses every
    // lock) and n above 8 stores 8: both 0. Lockers already held stay.
    std::int32_t SetCapacity(std::int32_t n);

    // No more locks are taken. The lockers held never exceed the capacity
    // except after SetCapacity lowered it below them; such a list counts as
    // full too, since Add refuses it.
    bool IsFull() const { return count_ >= capacity_; }
    bool Contains(const WorldObject* object) const;

    std::int32_t Count() const { return count_; }
    std::int32_t Capacity() const { return capacity_; }
    // Locker i (0 <= i < Count), null outside.
    WorldObject* At(std::int32_t i) const { return i >= 0 && i < count_ ? slots_[i] : nullptr; }

private:
    WorldObject* slots_[MaxLockers] = {};
    std::int32_t capacity_ = MaxLockers;
    std::int32_t count_ = 0;
};
