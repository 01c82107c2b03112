/*
 * Keeps the lockers packed at the front of fixed slots. Add appends after its duplicate and
 * capacity checks, Remove swap-removes, and SetCapacity clamps the bound without evicting anyone.
 */
#include "mission/objects/LockerList.h"

std::int32_t LockerList::Add(WorldObject* object)
{
    if (object == nullptr)
        return 0;
    // Checked before capacity, so re-adding a held locker succeeds even when the list is full.
    if (Contains(object))
        return 1;
    if (count_ >= capacity_)
        return 0;
    slots_[count_++] = object;
    return 1;
}

std::int32_t LockerList::Remove(WorldObject* object)
{
    for (std::int32_t i = 0; i < count_; ++i) {
        if (slots_[i] != object)
            continue;
        // Swap-remove: the last locker fills the gap.
        --count_;
        // Example: with lockers A, B, C, removing A leaves C, B.
        slots_[i] = slots_[count_];
        slots_[count_] = nullptr;
        return 1;
    }
    return 0;
}

std::int32_t LockerList::SetCapacity(std::int32_t n)
{
    if (n < 0) {
        capacity_ = 0;
        return 0;
    }
    if (n > MaxLockers) {
        capacity_ = MaxLockers;
        return 0;
    }
    capacity_ = n;
    return 1;
}

bool LockerList::Contains(const WorldObject* object) const
{
    for (std::int32_t i = 0; i < count_; ++i)
        if (slots_[i] == object)
            return true;
    return false;
}
