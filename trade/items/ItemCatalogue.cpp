#include "trade/items/ItemCatalogue.h"

#include "base/persistence/IdCollection.h"
#include "trade/items/ItemCodes.h"
#include "trade/items/ItemCostTable.h"
#include "trade/items/ItemTable.h"
#include "trade/items/ThingFamilies.h"
#include "trade/ship/Thing_Ship.h"

#include <memory>

namespace {

std::unique_ptr<IdCollection>& CollectionPointer()
{
    static std::unique_ptr<IdCollection> collection;
    return collection;
}

template <class Family>
void RegisterRange(std::int32_t first, std::int32_t last)
{
    for (std::int32_t code = first; code <= last; ++code)
        ItemCatalogue::Register(new Family(code));
}

// The symbol items are made by a family class that has no row for them,
// which sets only the code; their data are set here.
void SetSymbolData(Thing& thing)
{
    const ItemRow* row = ItemTable::Find(thing.Id());
    thing.SetName(row->name);
    thing.SetPictureName(row->picture);
    thing.SetTextName(row->text);
    thing.SetFilmIndex(row->filmIndex);
}

} // namespace

IdCollection& ItemCatalogue::Collection()
{
    std::unique_ptr<IdCollection>& collection = CollectionPointer();
    if (!collection)
        collection = std::make_unique<IdCollection>();
    return *collection;
}

void ItemCatalogue::Fill()
{
    using namespace itemcode;
    RegisterRange<Thing_Torpedo>(FirstTorpedo, LastTorpedo);
    RegisterRange<Thing_Magazine>(FirstMagazine, LastMagazine);
    RegisterRange<Thing_Gun>(FirstGun, LastGun);
    RegisterRange<Thing_Software>(FirstSoftware, LastSoftware);
    RegisterRange<Thing_Armour>(FirstArmour, LastArmour);
    RegisterRange<Thing_Armour>(NrSkin, NrSkin);
    RegisterRange<Thing_Engine>(FirstEngine, LastEngine);
    RegisterRange<Thing_Sonar>(FirstSonar, LastSonar);
    RegisterRange<Thing_Equipment>(Buzzer, Buzzer);
    RegisterRange<Thing_Equipment>(RepairUnit, RepairUnit);

    auto* magazineSymbol = new Thing_Magazine(MagazineSymbol);
    SetSymbolData(*magazineSymbol);
    magazineSymbol->SetCapacity(0);
    Register(magazineSymbol);
    auto* softwareSymbol = new Thing_Software(SoftwareSymbol);
    SetSymbolData(*softwareSymbol);
    Register(softwareSymbol);

    RegisterRange<Thing_Ship>(FirstShip, LastShip);
}

int ItemCatalogue::Register(Thing* thing)
{
    if (thing == nullptr)
        return 0;
    if (Collection().Insert(thing->Id(), thing) < 0) {
        delete thing;
        return 0;
    }
    return 1;
}

// Every lookup of a stored code comes here (the ship block alone makes some
// hundred per load), so each code's index in the collection is remembered
// and checked before use: the codes are unique in the collection, so an
// entry that holds the code is its first one. A remembered index that no
// longer holds the code (entries removed or reordered) falls back to the
// linear search. Item codes are family * 1024 + number, numbers below 32.
namespace {

constexpr std::int32_t kFamilies = 16;
constexpr std::int32_t kNumbers = 32;
std::int32_t g_indexHints[kFamilies * kNumbers];

std::int32_t* HintFor(std::int32_t code)
{
    if (code < 0 || code >= kFamilies * 1024 || (code & 1023) >= kNumbers)
        return nullptr;
    return &g_indexHints[(code >> 10) * kNumbers + (code & 1023)];
}

} // namespace

Thing* ItemCatalogue::Find(std::int32_t code)
{
    IdCollection& collection = Collection();
    std::int32_t* hint = HintFor(code);
    if (hint != nullptr && collection.KeyAt(*hint) == code && collection.ObjectAt(*hint) != nullptr)
        return static_cast<Thing*>(collection.ObjectAt(*hint));
    const std::int32_t index = collection.IndexOfKey(code);
    if (index < 0)
        return nullptr;
    if (hint != nullptr)
        *hint = index;
    // Only things are registered.
    return static_cast<Thing*>(collection.ObjectAt(index));
}

int ItemCatalogue::Count()
{
    return static_cast<int>(Collection().Count());
}

Thing* ItemCatalogue::At(int index)
{
    return static_cast<Thing*>(Collection().ObjectAt(index));
}

void ItemCatalogue::Destroy()
{
    CollectionPointer().reset();
    ItemCostTable::Instance().Reset();
}
