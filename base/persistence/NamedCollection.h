// The persistent table of tagged objects by name, which can also act as a
// cache over a directory.
//
// Asked for a name it does not hold, a file-backed collection loads the
// object from the file named by its directory followed by the name (found
// through the search path, created by the class-tag factory), keeps it under
// the requested name and returns it; a purely in-memory collection answers
// null. Names are compared exactly (case-sensitive). The collection owns its
// objects: pointers from Get stay valid until Clear or destruction.
//
// Record (little-endian): the signed 32-bit number of entries, then per entry
// the name as an untagged text-string record and the object's tagged record.
#pragma once

#include "base/containers/NamedVector.h"
#include "base/persistence/PersistentObject.h"
#include "base/strings/TextString.h"

#include <cstdint>

class NamedCollection : public PersistentObject, public NamedVector<TaggedObject> {
public:
    static constexpr std::uint32_t InitialCapacity = 20;
    static constexpr std::uint32_t GrowthStep = 20;

    // In memory: no directory, misses answer null.
    NamedCollection();
    // File-backed over the directory (which ends with a backslash).
    explicit NamedCollection(const char* directory);
    ~NamedCollection() override;

    // The object stored under the name; on a miss of a file-backed collection
    // the object loaded from directory + name; null when neither (nothing is
    // stored then, so the next request tries the file again).
    TaggedObject* Get(const TextString& name);
    // Destroys every object; directory and file-backed flag stay.
    void Clear();

    // Replaces the contents with the record's entries; a repeated name keeps
    // the first object. Reading stops at the first entry that cannot be made
    // (see IdCollection::Read): the entries before it stay, the result is 0.
    int Read(File& file) override;
    int Write(File& file) override;

    // The owner may switch a collection to file-backed and set its directory
    // after construction.
    std::int32_t fileBacked = 0;
    TextString directory;
};

// The collections of the render context: each holds one kind of object.
class ModelCollection : public NamedCollection {
public:
    using NamedCollection::NamedCollection;
    ~ModelCollection() override;
};

class TextureCollection : public NamedCollection {
public:
    using NamedCollection::NamedCollection;
    ~TextureCollection() override;
};

class ShadeTableCollection : public NamedCollection {
public:
    using NamedCollection::NamedCollection;
    ~ShadeTableCollection() override;
};
