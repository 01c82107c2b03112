// The persistent table of tagged objects by 32-bit id.
//
// Record (little-endian): the signed 32-bit number of entries, then for each
// entry in index order its 32-bit id and the object's tagged record. The
// collection carries no tag of its own: it is never an element of a stream.
#pragma once

#include "base/containers/IdVector.h"
#include "base/persistence/PersistentObject.h"

#include <cstdint>

class IdCollection : public PersistentObject, public IdVector<TaggedObject> {
public:
    static constexpr std::uint32_t InitialCapacity = 20;
    static constexpr std::uint32_t GrowthStep = 20;

    IdCollection();
    ~IdCollection() override;

    // Destroys every object; the entry array starts again at capacity 20.
    void Clear();

    // Replaces the contents with the record's entries. An entry whose id is
    // already present is dropped (the first one stays). Reading stops at the
    // first entry that cannot be made (a tag that is no registered class, a
    // record cut short, the end of the data): the entries before it stay and
    // the result is 0.
    int Read(File& file) override;
    // Entries without an object are left out of the record.
    int Write(File& file) override;
};
