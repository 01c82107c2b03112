#include "base/persistence/IdCollection.h"

#include "base/files/File.h"
#include "base/persistence/ClassFactory.h"

#include <memory>

IdCollection::IdCollection() : IdVector<TaggedObject>(InitialCapacity, GrowthStep) {}

IdCollection::~IdCollection() = default;

void IdCollection::Clear()
{
    Reset(InitialCapacity, GrowthStep);
}

// The original read on after a tag it could not create, taking the tag and
// the record behind it for the next entry's id and tag, and stored a null
// object under the id; it kept a second object of a repeated id without
// freeing it. Here reading stops at such an entry and a repeated id's object
// is destroyed.
int IdCollection::Read(File& file)
{
    Clear();
    std::int32_t n = 0;
    if (!file.ReadInt(n) || n < 0)
        return 0;
    // Every entry takes at least 6 bytes (id and tag) and the loop stops at
    // the end of the data, so a large count cannot make it run on.
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t id = 0;
        if (!file.ReadInt(id))
            return 0;
        std::unique_ptr<TaggedObject> object = CreateObjectFromStream(file);
        if (object == nullptr)
            return 0;
        if (Insert(id, object.get()) >= 0)
            object.release();
    }
    return 1;
}

int IdCollection::Write(File& file)
{
    std::int32_t n = 0;
    for (std::uint32_t i = 0; i < Count(); ++i)
        if (Entry(i).object != nullptr)
            ++n;
    int ok = file.WriteInt(n);
    for (std::uint32_t i = 0; i < Count() && ok; ++i) {
        const IdEntry<TaggedObject>& entry = Entry(i);
        if (entry.object == nullptr)
            continue;
        ok = file.WriteInt(entry.id) && entry.object->TaggedWrite(file) ? 1 : 0;
    }
    return ok;
}
