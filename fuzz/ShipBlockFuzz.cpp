// Feeds arbitrary description text to the ship's readers: first as a save
// game's ship block (Thing_Ship::LoadGame), then as a mission result
// (Thing_Ship::LoadFightResult), on a VEDAREZE with every mounting filled.
// The readers must keep every list within its 74 entries, the mission
// result within the magazine's and the ship type's capacities, and every
// condition value within 0..1; and whatever a block makes of the ship, the
// block it writes must read back to the same block.
#include "base/description/DescriptionReader.h"
#include "fuzz/FuzzInput.h"
#include "mission/shared/HandOverText.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/ItemCodes.h"
#include "trade/items/ThingFamilies.h"
#include "trade/ship/Thing_Ship.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void Fit(Mounting* mounting, std::initializer_list<std::int32_t> codes)
{
    if (mounting == nullptr)
        __builtin_trap();
    for (const std::int32_t code : codes)
        mounting->Add(code, 1);
}

void CheckShip(const Thing_Ship& ship)
{
    for (int side = 0; side < 2; ++side)
        for (std::int32_t i = 0; i < MountingSide::Capacity; ++i)
            if (ship.Side(side).At(i).Count() > ItemList::Capacity)
                __builtin_trap();
    for (int i = 0; i < Thing_Ship::ConditionCount; ++i) {
        const float value = ship.GetCondition(i);
        if (!(value >= 0.0f && value <= 1.0f))
            __builtin_trap();
    }
}

std::string SaveText(const Thing_Ship& ship, int mode)
{
    HandOverText text;
    ship.SaveGame(text, mode);
    return text.Text();
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    const bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && ok;
}

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool filled = [] {
        ItemCatalogue::Fill();
        return true;
    }();
    (void)filled;
    fuzzinput::ScratchInput input("shipblock", data, size, ".des");
    if (!input)
        return 0;
    DescriptionReader reader;
    if (!reader.Load(input.Path()))
        return 0;

    Thing_Ship ship(itemcode::Vedareze);
    Fit(ship.GunMounting(), {3075});
    Fit(ship.MagazineMounting(), {1032, 8193, 5, 12, 12});
    Fit(ship.HullMounting(), {5123, 5126, 6147, 9217, 9217, 9218});
    Fit(ship.GeneratorMounting(), {4099, 4100, 4101});
    Fit(ship.GetTurret1Mounting(), {3080, 7173});
    Fit(ship.GetTurret2Mounting(), {3073, 7169});

    ship.LoadGame(reader);
    CheckShip(ship);
    const std::string first = SaveText(ship, SaveMode);
    SaveText(ship, FightInputMode);

    // What was written reads back to the same block.
    const std::string again = input.Beside(".again");
    if (WriteFile(again, first)) {
        DescriptionReader second;
        Thing_Ship copy(itemcode::Vedareze);
        if (!second.Load(again.c_str()))
            __builtin_trap();
        copy.LoadGame(second);
        if (SaveText(copy, SaveMode) != first)
            __builtin_trap();
    }

    ship.LoadFightResult(reader);
    CheckShip(ship);
    if (ship.Id() >= itemcode::FirstShip && ship.Id() <= itemcode::LastShip) {
        const Mounting* magazine = ship.MagazineMounting();
        const auto* fitted = dynamic_cast<const Thing_Magazine*>(ship.GetMagazine());
        const std::int32_t capacity = fitted != nullptr ? fitted->Capacity() : 0;
        if (magazine != nullptr && magazine->CountFamily(0) > capacity)
            __builtin_trap();
        const Mounting* hull = ship.HullMounting();
        if (hull != nullptr && hull->CountItem(itemcode::Buzzer) > ship.BuzzerCapacity())
            __builtin_trap();
    }
    SaveText(ship, FightInputMode);
    return 0;
}
