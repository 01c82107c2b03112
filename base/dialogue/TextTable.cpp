/*
 * Serves the texts of a table: Load fills them from the sentence file named by the name, RecordId
 * and Read fill the id slots, and TextAt finds a slot's text through its id. recorded_ marks where
 * the next RecordId goes, while Write saves every slot up to the list's capacity, so unfilled
 * slots go out as 0.
 */
#include "base/dialogue/TextTable.h"

#include "base/dialogue/SentenceFile.h"
#include "base/files/File.h"

TextTable::TextTable() : ids_(std::make_unique<GrowVector<std::int32_t>>(0, IdStep)) {}

TextTable::~TextTable() = default;

int TextTable::Load()
{
    return ReadSentenceFile(name_.CStr(), texts_);
}

TextString* TextTable::TextAt(std::int32_t index) const
{
    if (index < 0 || static_cast<std::uint32_t>(index) >= IdCount())
        return nullptr;
    return dynamic_cast<TextString*>(texts_.ObjectByKey(*ids_->ElementAddress(static_cast<std::uint32_t>(index))));
}

std::int32_t TextTable::IdAt(std::int32_t index) const
{
    if (index < 0 || static_cast<std::uint32_t>(index) >= IdCount())
        return 0;
    return *ids_->ElementAddress(static_cast<std::uint32_t>(index));
}

void TextTable::RecordId(std::int32_t id)
{
    ids_->At(recorded_++) = id;
}

// The original grew the id list with uninitialised slots, which a later Write
// put into the file; the slots are zero here (GrowVector value-initialises).
int TextTable::Read(File& file)
{
    if (!name_.Read(file) || !texts_.Read(file))
        return 0;
    std::int32_t n = 0;
    // Each id takes 4 bytes, so a count above the remaining bytes divided by 4 is refused before
    // any slot is written.
    if (!file.ReadInt(n) || n < 0 || n > file.Remaining() / 4)
        return 0;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t id = 0;
        if (!file.ReadInt(id))
            return 0;
        ids_->At(static_cast<std::uint32_t>(i)) = id;
    }
    // recorded_ only grows: reading 3 ids into a table that had recorded 5 keeps RecordId
    // appending at slot 5.
    if (static_cast<std::uint32_t>(n) > recorded_)
        recorded_ = static_cast<std::uint32_t>(n);
    return 1;
}

int TextTable::Write(File& file)
{
    int ok = name_.Write(file) && texts_.Write(file) ? 1 : 0;
    const std::uint32_t n = IdCount();
    ok = ok && file.WriteInt(static_cast<std::int32_t>(n));
    for (std::uint32_t i = 0; i < n && ok; ++i)
        ok = file.WriteInt(*ids_->ElementAddress(i));
    return ok;
}

int TextTable::TaggedWrite(File& file)
{
    return file.WriteShort(ClassTag) && Write(file) ? 1 : 0;
}

int TextTable::TaggedRead(File& file)
{
    // Skips the 2-byte tag that TaggedWrite puts in front, without checking its value.
    return file.SeekCurrent(2) && Read(file) ? 1 : 0;
}
