/*
 * Builds a save slot's path from its decimal number and reads the slot's player-facing name from
 * the file's [Global] Name key.
 */
#include "world/story/SaveSlot.h"

#include "base/description/DescriptionReader.h"
#include "base/files/File.h"

TextString SaveSlot::Stem(std::int32_t slot)
{
    TextString digits;
    digits.FromInt(slot, 10);
    return "dat\\save\\save" + digits;
}

TextString SaveSlot::FileName(std::int32_t slot)
{
    return Stem(slot) + ".des";
}

bool SaveSlot::ReadName(std::int32_t slot, TextString& name)
{
    const TextString file = FileName(slot);
    if (!File::Exists(file.CStr()))
        return false;
    DescriptionReader reader;
    // Any failure returns false before the assignment below, so the caller's name keeps its old
    // text.
    if (!reader.Load(file.CStr()) || !reader.SelectSection("Global") ||
        !reader.Get("Name", DescriptionReader::String))
        return false;
    name = reader.StringValue();
    return true;
}
