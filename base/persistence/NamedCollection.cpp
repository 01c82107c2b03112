/*
 * Gives a named collection its lookup, clearing and record transfer on top of the named vector it
 * inherits. Get answers from memory first and, for a file-backed collection, falls back to
 * creating the object from directory plus name. Read and Write move the whole table as a count
 * followed by name and tagged-object pairs. Every path keeps a new object in a unique_ptr until
 * Insert accepts it, so a rejected object is freed.
 */
#include "base/persistence/NamedCollection.h"

#include "base/files/File.h"
#include "base/persistence/ClassFactory.h"

#include <memory>

NamedCollection::NamedCollection() : NamedVector<TaggedObject>(InitialCapacity, GrowthStep) {}

NamedCollection::NamedCollection(const char* directory)
    : NamedVector<TaggedObject>(InitialCapacity, GrowthStep), fileBacked(1), directory(directory)
{
}

NamedCollection::~NamedCollection() = default;
ModelCollection::~ModelCollection() = default;
TextureCollection::~TextureCollection() = default;
ShadeTableCollection::~ShadeTableCollection() = default;

TaggedObject* NamedCollection::Get(const TextString& name)
{
    if (TaggedObject* held = ObjectByName(name))
        return held;
    if (!fileBacked)
        return nullptr;
    const TextString fileName = directory + name;
    std::unique_ptr<TaggedObject> loaded = CreateObjectFromFile(fileName.CStr());
    // A negative Insert result leaves the object in loaded, which frees it on return; nothing is
    // stored, so the next Get tries the file again.
    if (loaded == nullptr || Insert(name, loaded.get()) < 0)
        return nullptr;
    return loaded.release();
}

void NamedCollection::Clear()
{
    Reset(InitialCapacity, GrowthStep);
}

// As with IdCollection::Read, the original went on out of step after an entry
// it could not create and kept a repeated name's object without freeing it.
int NamedCollection::Read(File& file)
{
    Clear();
    std::int32_t n = 0;
    if (!file.ReadInt(n) || n < 0)
        return 0;
    for (std::int32_t i = 0; i < n; ++i) {
        TextString name;
        if (!name.Read(file))
            return 0;
        std::unique_ptr<TaggedObject> object = CreateObjectFromStream(file);
        if (object == nullptr)
            return 0;
        if (Insert(name, object.get()) >= 0)
            object.release();
    }
    return 1;
}

int NamedCollection::Write(File& file)
{
    std::int32_t n = 0;
    // Entries without an object are skipped in both passes, so the count written matches the
    // entries that follow it.
    for (std::uint32_t i = 0; i < Count(); ++i)
        if (Entry(i).object != nullptr)
            ++n;
    int ok = file.WriteInt(n);
    for (std::uint32_t i = 0; i < Count() && ok; ++i) {
        const NamedEntry<TaggedObject>& entry = Entry(i);
        if (entry.object == nullptr)
            continue;
        TextString name = entry.name;
        ok = name.Write(file) && entry.object->TaggedWrite(file) ? 1 : 0;
    }
    return ok;
}
