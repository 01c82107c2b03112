// The memory manager's record of its blocks: block address -> the bytes
// asked for and the allocator's block size.
//
// Every counted allocation and release goes through this table, and the
// loaders make many small blocks (a description file is two blocks per
// key), so it is an open-addressing hash table in one array: no allocation
// per block, one probe in the usual case. Slots are found by linear probing
// from the address's hash; a release moves the following entries of the
// probe run back (no tombstones), so lookups never slow down with use. The
// order of the entries is that of the hash; the heap dump sorts them by
// address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct BlockRecord {
    std::size_t requested = 0; // bytes asked for (the bytes the caller may use)
    std::size_t counted = 0;   // the allocator's block size
};

class BlockTable {
public:
    struct Entry {
        const void* address = nullptr; // null marks a free slot
        BlockRecord record;
    };

    // Records the block (a block already present takes the new record).
    void Put(const void* address, const BlockRecord& record);
    // The block's record, taken out of the table; false when it is not there.
    bool Take(const void* address, BlockRecord& record);
    // The block's record, or null.
    const BlockRecord* Find(const void* address) const;
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // The entries in address order.
    std::vector<Entry> Sorted() const;

private:
    std::size_t Home(const void* address) const;
    void Grow();

    std::vector<Entry> slots_; // a power of two long, at most half full
    std::size_t size_ = 0;
};
