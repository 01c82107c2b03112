// The table of objects by 32-bit id: the sibling of NamedVector keyed by an
// integer. Ids are unique when filled through Insert; searches are linear
// from index 0; the table owns its objects (see NamedVector).
#pragma once

#include "base/containers/GrowVector.h"

#include <cstdint>
#include <memory>

template <class T>
struct IdEntry {
    std::int32_t id = 0;
    T* object = nullptr;
};

template <class T>
class IdVector {
public:
    IdVector(std::uint32_t capacity, std::uint32_t step)
        : entries_(std::make_unique<GrowVector<IdEntry<T>>>(capacity, step))
    {
    }
    virtual ~IdVector() { DestroyObjects(); }
    IdVector(const IdVector&) = delete;
    IdVector& operator=(const IdVector&) = delete;

    std::uint32_t Count() const { return count_; }

    std::int32_t IndexOfObject(const T* object) const
    {
        for (std::uint32_t i = 0; i < count_; ++i)
            if (Entry(i).object == object)
                return static_cast<std::int32_t>(i);
        return -1;
    }

    std::int32_t IndexOfKey(std::int32_t id) const
    {
        for (std::uint32_t i = 0; i < count_; ++i)
            if (Entry(i).id == id)
                return static_cast<std::int32_t>(i);
        return -1;
    }

    // Null for an index outside the entries in use.
    T* ObjectAt(std::int32_t i) const
    {
        return InUse(i) ? Entry(static_cast<std::uint32_t>(i)).object : nullptr;
    }

    // The id stored at index i (0 for an index outside the entries in use).
    std::int32_t KeyAt(std::int32_t i) const
    {
        return InUse(i) ? Entry(static_cast<std::uint32_t>(i)).id : 0;
    }

    T* ObjectByKey(std::int32_t id) const
    {
        const std::int32_t i = IndexOfKey(id);
        return i < 0 ? nullptr : Entry(static_cast<std::uint32_t>(i)).object;
    }

    // The id of the first entry holding the object (callers ask only for
    // stored objects; -1 when it is not stored).
    std::int32_t KeyOf(const T* object) const
    {
        const std::int32_t i = IndexOfObject(object);
        return i < 0 ? -1 : Entry(static_cast<std::uint32_t>(i)).id;
    }

    T* RemoveAt(std::int32_t i)
    {
        if (!InUse(i))
            return nullptr;
        const auto index = static_cast<std::uint32_t>(i);
        T* object = Entry(index).object;
        IdEntry<T>& slot = entries_->At(index);
        slot = entries_->At(count_ - 1);
        --count_;
        return object;
    }

    T* RemoveByKey(std::int32_t id)
    {
        const std::int32_t i = IndexOfKey(id);
        return i < 0 ? nullptr : RemoveAt(i);
    }

    // -1 (nothing stored) when the id is present; otherwise the new index.
    std::int32_t Insert(std::int32_t id, T* object)
    {
        if (IndexOfKey(id) >= 0)
            return -1;
        IdEntry<T>& slot = entries_->At(count_);
        slot.id = id;
        slot.object = object;
        return static_cast<std::int32_t>(count_++);
    }

    void Reset(std::uint32_t capacity, std::uint32_t step)
    {
        DestroyObjects();
        count_ = 0;
        entries_ = std::make_unique<GrowVector<IdEntry<T>>>(capacity, step);
    }

    std::uint32_t EntryCapacity() const { return entries_->Capacity(); }

protected:
    const IdEntry<T>& Entry(std::uint32_t i) const { return *entries_->ElementAddress(i); }

private:
    bool InUse(std::int32_t i) const { return i >= 0 && static_cast<std::uint32_t>(i) < count_; }

    void DestroyObjects()
    {
        for (std::uint32_t i = 0; i < count_; ++i) {
            IdEntry<T>& entry = *entries_->ElementAddress(i);
            delete entry.object;
            entry.object = nullptr;
        }
    }

    std::unique_ptr<GrowVector<IdEntry<T>>> entries_;
    std::uint32_t count_ = 0;
};
