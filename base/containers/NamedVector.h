// The ordered table of named objects.
//
// Entries 0 to count-1 are in use; names are compared exactly (case-sensitive)
// and searches are linear from index 0, stopping at the first match. The table
// owns the objects it holds and destroys them through their virtual
// destructors on Reset and destruction; the Remove operations hand ownership
// back to the caller. Removal moves the last entry into the hole, so other
// entries may change their index.
#pragma once

#include "base/containers/GrowVector.h"
#include "base/strings/TextString.h"

#include <cstdint>
#include <memory>

template <class T>
struct NamedEntry {
    TextString name;
    T* object = nullptr;
};

template <class T>
class NamedVector {
public:
    NamedVector(std::uint32_t capacity, std::uint32_t step)
        : entries_(std::make_unique<GrowVector<NamedEntry<T>>>(capacity, step))
    {
    }
    virtual ~NamedVector() { DestroyObjects(); }
    NamedVector(const NamedVector&) = delete;
    NamedVector& operator=(const NamedVector&) = delete;

    std::uint32_t Count() const { return count_; }

    std::int32_t IndexOfObject(const T* object) const
    {
        for (std::uint32_t i = 0; i < count_; ++i)
            if (Entry(i).object == object)
                return static_cast<std::int32_t>(i);
        return -1;
    }

    std::int32_t IndexOfName(const TextString& name) const
    {
        for (std::uint32_t i = 0; i < count_; ++i)
            if (Entry(i).name == name)
                return static_cast<std::int32_t>(i);
        return -1;
    }

    // The object at index i; null for an index outside the entries in use
    // (callers pass 0 to count-1; an index beyond would otherwise grow the
    // entry array or read an unused slot).
    T* ObjectAt(std::int32_t i) const
    {
        return InUse(i) ? Entry(static_cast<std::uint32_t>(i)).object : nullptr;
    }

    T* ObjectByName(const TextString& name) const
    {
        const std::int32_t i = IndexOfName(name);
        return i < 0 ? nullptr : Entry(static_cast<std::uint32_t>(i)).object;
    }

    // The name of the first entry holding the object; empty when none does.
    TextString NameOf(const T* object) const
    {
        const std::int32_t i = IndexOfObject(object);
        return i < 0 ? TextString() : Entry(static_cast<std::uint32_t>(i)).name;
    }

    // Takes the entry out (the last entry moves into its slot) and returns its
    // object without destroying it; null for an index outside the entries.
    T* RemoveAt(std::int32_t i)
    {
        if (!InUse(i))
            return nullptr;
        const auto index = static_cast<std::uint32_t>(i);
        T* object = Entry(index).object;
        NamedEntry<T>& slot = entries_->At(index);
        slot = entries_->At(count_ - 1);
        --count_;
        return object;
    }

    T* RemoveByName(const TextString& name)
    {
        const std::int32_t i = IndexOfName(name);
        return i < 0 ? nullptr : RemoveAt(i);
    }

    // -1 (nothing stored) when the name is present; otherwise the new index.
    std::int32_t Insert(const TextString& name, T* object)
    {
        if (IndexOfName(name) >= 0)
            return -1;
        NamedEntry<T>& slot = entries_->At(count_);
        slot.name = name;
        slot.object = object;
        return static_cast<std::int32_t>(count_++);
    }

    // Destroys every object and starts again with an empty entry array.
    void Reset(std::uint32_t capacity, std::uint32_t step)
    {
        DestroyObjects();
        count_ = 0;
        entries_ = std::make_unique<GrowVector<NamedEntry<T>>>(capacity, step);
    }

    std::uint32_t EntryCapacity() const { return entries_->Capacity(); }

protected:
    const NamedEntry<T>& Entry(std::uint32_t i) const { return *entries_->ElementAddress(i); }

private:
    bool InUse(std::int32_t i) const { return i >= 0 && static_cast<std::uint32_t>(i) < count_; }

    void DestroyObjects()
    {
        for (std::uint32_t i = 0; i < count_; ++i) {
            NamedEntry<T>& entry = *entries_->ElementAddress(i);
            delete entry.object;
            entry.object = nullptr;
        }
    }

    std::unique_ptr<GrowVector<NamedEntry<T>>> entries_;
    std::uint32_t count_ = 0;
};
