#include "trade/ship/Mounting.h"

#include "trade/items/ItemCatalogue.h"
#include "trade/items/ItemCodes.h"
#include "trade/items/Thing.h"

namespace {

using namespace itemcode;

constexpr std::int32_t kMagazineFamilies[] = {MagazineFamily, SymbolFamily, TorpedoFamily};
constexpr std::int32_t kGunFamilies[] = {GunFamily, SymbolFamily};
constexpr std::int32_t kTurretFamilies[] = {GunFamily, SoftwareFamily, SymbolFamily};
constexpr std::int32_t kHullFamilies[] = {ArmourFamily, SonarFamily, EquipmentFamily};
constexpr std::int32_t kGeneratorFamilies[] = {EngineFamily};

} // namespace

void Mounting::SetLabel(std::int32_t x, std::int32_t y, const char* text, std::int32_t arrowType,
                        std::int32_t mountingType)
{
    type_ = mountingType;
    label_.SetArrowType(arrowType);
    label_.SetSize(ArrowName::Medium);
    label_.SetName(text);
    label_.SetDestination(x, y);
}

void Mounting::LayoutLabel(Canvas* canvas)
{
    label_.SetCanvas(canvas);
    label_.Layout();
}

int Mounting::Families(std::int32_t type, const std::int32_t** families)
{
    switch (type) {
    case TorpedoMagazine: *families = kMagazineFamilies; return 3;
    case Gun: *families = kGunFamilies; return 2;
    case Turret: *families = kTurretFamilies; return 3;
    case Hull: *families = kHullFamilies; return 3;
    case Generator: *families = kGeneratorFamilies; return 1;
    default: *families = nullptr; return 0;
    }
}

void Mounting::Sort()
{
    const std::int32_t* families = nullptr;
    const int familyCount = Families(type_, &families);
    if (familyCount == 0)
        return;
    // Each entry's family, looked up in the catalogue once rather than once
    // per family; none (-1) for a code the catalogue does not hold.
    const std::uint32_t count = Count();
    std::int32_t familyOf[Capacity];
    for (std::uint32_t i = 0; i < count; ++i) {
        const Thing* thing = ItemCatalogue::Find(At(i).code);
        familyOf[i] = thing != nullptr ? FamilyOf(thing->Id()) : -1;
    }
    // Family by family, each in list order; the others are dropped.
    Entry sorted[Capacity];
    std::uint32_t n = 0;
    for (int f = 0; f < familyCount; ++f) {
        const std::int32_t family = FamilyOf(FamilyCode(families[f]));
        for (std::uint32_t i = 0; i < count; ++i)
            if (familyOf[i] == family)
                sorted[n++] = At(i);
    }
    // Back as separate entries, whatever the list's mode: never merged.
    const std::int32_t separate = Separate();
    SetSeparate(1);
    Clear();
    for (std::uint32_t i = 0; i < n; ++i)
        Add(sorted[i].code, sorted[i].count);
    SetSeparate(separate);
}

std::int32_t Mounting::FirstHeld(std::int32_t first, std::int32_t last) const
{
    // In rising order of codes, whatever the order of the list.
    for (std::int32_t code = first; code <= last; ++code)
        if (CountItem(code) > 0)
            return code;
    return 0;
}

void Mounting::AddKnown(std::int32_t code)
{
    if (ItemCatalogue::Find(code) != nullptr)
        Add(code, 1);
}
