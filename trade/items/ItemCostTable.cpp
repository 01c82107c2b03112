/*
 * Holds one table of item codes and base costs in parallel arrays, read from the cost file's
 * section. Instance gives the single table; EnsureLoaded reads it once, Reset makes the next
 * EnsureLoaded read again, and CostOf searches the pairs read.
 */
#include "trade/items/ItemCostTable.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/strings/TextString.h"

namespace {

constexpr int kWorldDirectory = 11; // dat\world\ .

} // namespace

ItemCostTable& ItemCostTable::Instance()
{
    static ItemCostTable table;
    return table;
}

void ItemCostTable::Load()
{
    count_ = 0;
    DescriptionReader reader;
    const TextString name = DirectoryTable::Entry(kWorldDirectory) + FileName;
    if (reader.Load(name.CStr()) && reader.SelectSection(Section)) {
        // Ends at Capacity entries or at the first C<i> key the section lacks.
        for (int i = 0; count_ < Capacity; ++i) {
            const TextString codeKey = DescriptionReader::NumberedKey("C", i);
            if (!reader.Get(codeKey.CStr(), DescriptionReader::Integer))
                break;
            codes_[count_] = reader.IntegerValue();
            // Read without a test: a missing cost keeps the code's value.
            const TextString costKey = codeKey + "C";
            costs_[count_] = reader.GetInt(costKey.CStr(), "ItemCostTable::Load no cost found");
            ++count_;
        }
    }
    // Set even when the file or section is missing, so the empty table is not read again before
    // Reset.
    loaded_ = true;
}

void ItemCostTable::EnsureLoaded()
{
    if (!loaded_)
        Load();
}

void ItemCostTable::Reset()
{
    count_ = 0;
    loaded_ = false;
}

std::int32_t ItemCostTable::CostOf(std::int32_t code) const
{
    for (int i = 0; i < count_; ++i)
        if (codes_[i] == code)
            return costs_[i];
    return DefaultCost;
}
