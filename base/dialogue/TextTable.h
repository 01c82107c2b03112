// A persistent named table of numbered texts with a list of ids.
//
// The texts come from the sentence file named by the table's name (Load) or
// from the table's record. The id list (capacity 0, growth step 4) picks
// texts by position: TextAt (i) is the text whose id stands at slot i. A
// dialogue tree may use a table as its recorder, which appends the ids it is
// handed to the id list.
//
// Record (little-endian; tagged form: the tag 3072 in front): the name as an
// untagged text-string record, the texts as an IdCollection record, then n
// (the id list's slot count) and n 32-bit ids.
#pragma once

#include "base/containers/GrowVector.h"
#include "base/persistence/IdCollection.h"
#include "base/persistence/PersistentObject.h"
#include "base/strings/TextString.h"

#include <cstdint>
#include <memory>

class TextTable : public TaggedObject {
public:
    static constexpr std::uint16_t ClassTag = 3072;
    static constexpr std::uint32_t IdStep = 4;

    TextTable();
    ~TextTable() override;

    // Reads the sentence file named by the table's name into its texts: 1;
    // 0 after printing "ERROR: could not load file <name>" when it is missing.
    int Load();
    using PersistentObject::Load;

    const TextString& Name() const { return name_; }
    void SetName(const TextString& name) { name_ = name; }
    IdCollection& Texts() { return texts_; }

    // The text whose id stands at slot i of the id list; null when no text
    // has that id or i is not below IdCount.
    TextString* TextAt(std::int32_t index) const;
    // The id list's slot count (its capacity).
    std::uint32_t IdCount() const { return ids_->Capacity(); }
    // The id at slot i (0 when i is not below IdCount).
    std::int32_t IdAt(std::int32_t index) const;
    // Appends the id behind the ids recorded or read so far.
    void RecordId(std::int32_t id);

    // Read stores the n ids at slots 0 to n-1, growing the list as needed
    // (new slots hold 0). A count that is negative or runs beyond the data
    // refuses the ids (result 0).
    int Read(File& file) override;
    int Write(File& file) override;
    int TaggedWrite(File& file) override;
    int TaggedRead(File& file) override;

private:
    TextString name_;
    IdCollection texts_;
    std::unique_ptr<GrowVector<std::int32_t>> ids_;
    std::uint32_t recorded_ = 0; // slots in use by RecordId and Read
};
