/*
 * Holds a fixed number of numbered texts from one description file, read on first demand:
 * EnsureLoaded reads the file once, RequireFound loads and ends the program when no [Text] section
 * was found, and Entry only reads what was stored.
 */
#include "mission/shared/NumberedTextTable.h"

#include "base/description/DescriptionReader.h"
#include "base/files/File.h"

NumberedTextTable::NumberedTextTable(const char* fileName, std::int32_t count)
    : fileName_(fileName), entries_(static_cast<std::size_t>(count > 0 ? count : 0))
{
}

void NumberedTextTable::EnsureLoaded()
{
    if (loaded_)
        return;
    // The literal file name through the search path; a missing file or
    // section leaves every entry empty (Found tells).
    DescriptionReader reader;
    // The conditional covers the whole && expression, so found_ is 1 only when the file loads and
    // has [Text]; the keys below are read either way.
    found_ = reader.Load(fileName_.CStr()) && reader.SelectSection("Text") ? 1 : 0;
    for (std::int32_t n = 0; n < Count(); ++n) {
        const TextString key = DescriptionReader::NumberedKey("Text", n);
        entries_[static_cast<std::size_t>(n)] = reader.GetString(key.CStr(), "NumberedTextTable: no text");
    }
    loaded_ = 1;
}

void NumberedTextTable::RequireFound()
{
    EnsureLoaded();
    if (!found_)
        File::FatalUnusable(File::Error::Size, fileName_.CStr());
}

const TextString& NumberedTextTable::Entry(std::int32_t n) const
{
    if (n < 0 || n >= Count())
        return empty_;
    return entries_[static_cast<std::size_t>(n)];
}
