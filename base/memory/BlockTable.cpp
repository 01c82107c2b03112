/*
 * Open-addressing hash table of block records in the single array slots_, whose length is a power
 * of two. Put grows the array before it would pass half full, then inserts a new entry or
 * overwrites an existing one. Find probes linearly from the address's home slot, and Take removes
 * an entry by shifting later entries backward. A null address ends every probe run, so a null
 * address is never stored.
 */
#include "base/memory/BlockTable.h"

#include <algorithm>
#include <functional>

namespace {

constexpr std::size_t kFirstCapacity = 64;

} // namespace

std::size_t BlockTable::Home(const void* address) const
{
    // Fibonacci hashing of the address: the low bits are the allocator's
    // alignment and carry nothing, the multiplication spreads the others.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
    // The mask is valid because slots_ is always a power of two long.
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

void BlockTable::Grow()
{
    std::vector<Entry> old = std::move(slots_);
    slots_.assign(old.empty() ? kFirstCapacity : old.size() * 2, Entry{});
    // Reset because every Put below counts its entry again.
    size_ = 0;
    for (const Entry& e : old)
        if (e.address != nullptr)
            Put(e.address, e.record);
}

void BlockTable::Put(const void* address, const BlockRecord& record)
{
    if (address == nullptr)
        return;
    // The first Put grows the empty array to 64 slots, since 2 > 0. With 64 slots, adding a 33rd
    // entry gives 66 > 64, and the array doubles to 128. The check runs before the duplicate
    // search, so an overwrite can also grow the array.
    if ((size_ + 1) * 2 > slots_.size())
        Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(address);; i = (i + 1) & mask) {
        Entry& e = slots_[i];
        if (e.address == address) {
            e.record = record;
            return;
        }
        if (e.address == nullptr) {
            e.address = address;
            e.record = record;
            ++size_;
            return;
        }
    }
}

const BlockRecord* BlockTable::Find(const void* address) const
{
    // The size_ check also guards the empty array, where the mask would wrap around.
    if (address == nullptr || size_ == 0)
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(address);; i = (i + 1) & mask) {
        const Entry& e = slots_[i];
        if (e.address == address)
            return &e.record;
        if (e.address == nullptr)
            return nullptr;
    }
}

bool BlockTable::Take(const void* address, BlockRecord& record)
{
    if (address == nullptr || size_ == 0)
        return false;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = Home(address);
    for (;; hole = (hole + 1) & mask) {
        if (slots_[hole].address == address)
            break;
        if (slots_[hole].address == nullptr)
            return false;
    }
    record = slots_[hole].record;
    // Backward shift: every later entry of the run whose home does not lie
    // cyclically in (hole, its slot] moves into the hole.
    for (std::size_t i = (hole + 1) & mask; slots_[i].address != nullptr; i = (i + 1) & mask) {
        const std::size_t home = Home(slots_[i].address);
        // With hole 5 and an entry in slot 7, home 6 lies in (5,7] and the entry stays; home 4
        // moves it into slot 5. Across the wrap, with hole 62 and slot 1, home 63 stays and home
        // 60 moves.
        const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (!stays) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    // The last slot emptied ends the run.
    slots_[hole] = Entry{};
    --size_;
    return true;
}

std::vector<BlockTable::Entry> BlockTable::Sorted() const
{
    std::vector<Entry> entries;
    entries.reserve(size_);
    for (const Entry& e : slots_)
        if (e.address != nullptr)
            entries.push_back(e);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return std::less<const void*>()(a.address, b.address); });
    return entries;
}
