// The base prices of the items: dat\world\weapcost.des, section Cost, keys
// C0, C0C, C1, C1C, ... (C<i> an item code, C<i>C its cost, integers),
// numbered from 0 up to the first missing C<i>.
//
// The table is read once, by the first thing constructed in the run, and
// never again, whether or not the file was there: without it every item
// costs 100. A C<i> without its C<i>C takes the reader's last integer as
// its cost, which is C<i>'s own value. The table holds 128 entries; the
// original read on past them into whatever followed, here the entries
// beyond the 128th are ignored. Lookups are linear and the first entry of
// a code counts.
#pragma once

#include <cstdint>

class ItemCostTable {
public:
    static constexpr int Capacity = 128;
    static constexpr std::int32_t DefaultCost = 100;
    static constexpr const char* FileName = "weapcost.des";
    static constexpr const char* Section = "Cost";

    static ItemCostTable& Instance();

    // Reads the file (once per run: see EnsureLoaded).
    void Load();
    // Load, unless the table was loaded before.
    void EnsureLoaded();
    // Forgets the table, so that the next thing loads it again (the
    // program's end, tests).
    void Reset();

    bool Loaded() const { return loaded_; }
    int Count() const { return count_; }
    std::int32_t CodeAt(int i) const { return (i >= 0 && i < count_) ? codes_[i] : 0; }
    std::int32_t CostAt(int i) const { return (i >= 0 && i < count_) ? costs_[i] : 0; }
    // The cost of the first entry with the code; DefaultCost without one.
    std::int32_t CostOf(std::int32_t code) const;

private:
    std::int32_t codes_[Capacity] = {};
    std::int32_t costs_[Capacity] = {};
    int count_ = 0;
    bool loaded_ = false;
};
