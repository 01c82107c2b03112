#include "mission/shared/NumberedTextTable.h"

#include "base/description/DescriptionReader.h"

NumberedTextTable::NumberedTextTable(const char* fileName, std::int32_t count)
    : fileName_(fileName), entries_(static_cast<std::size_t>(count > 0 ? count : 0))
{
}

void NumberedTextTable::EnsureLoaded()
{
    if (loaded_)
        return;
    // The literal file name through the search path; the load and the
    // section are not tested (a missing file leaves every entry empty).
    DescriptionReader reader;
    reader.Load(fileName_.CStr());
    reader.SelectSection("Text");
    for (std::int32_t n = 0; n < Count(); ++n) {
        const TextString key = DescriptionReader::NumberedKey("Text", n);
        entries_[static_cast<std::size_t>(n)] = reader.GetString(key.CStr(), "NumberedTextTable: no text");
    }
    loaded_ = 1;
}

const TextString& NumberedTextTable::Entry(std::int32_t n) const
{
    if (n < 0 || n >= Count())
        return empty_;
    return entries_[static_cast<std::size_t>(n)];
}
