#include "objects/cargoship/SquadronCargoShip.h"

#include "base/description/DescriptionReader.h"
#include "objects/cargoship/SOB_CargoShip.h"
#include "objects/moduleblock/SOB_ModuleBlock.h"

SquadronCargoShip::SquadronCargoShip(Scenario* owner) : KindSquadron(owner) {}

std::unique_ptr<Squadron> SquadronCargoShip::Create(Scenario* scenario)
{
    return std::make_unique<SquadronCargoShip>(scenario);
}

bool SquadronCargoShip::DescriptionOf(std::int32_t dtyp, TextString& file, std::int32_t& subKind)
{
    // 68-77: the cargo ships cship0-9, sub-kinds 174-183; 78-87 and 91: the
    // armed ships bship0-10, sub-kinds 184-194.
    std::int32_t number = -1;
    const char* stem = nullptr;
    if (dtyp >= 68 && dtyp <= 77) {
        stem = "cship";
        number = dtyp - 68;
        subKind = 174 + number;
    } else if (dtyp >= 78 && dtyp <= 87) {
        stem = "bship";
        number = dtyp - 78;
        subKind = 184 + number;
    } else if (dtyp == 91) {
        stem = "bship";
        number = 10;
        subKind = 194;
    } else {
        return false;
    }
    TextString digits;
    digits.FromInt(number, 10);
    file = TextString(stem) + digits;
    return true;
}

void SquadronCargoShip::ReadKindKeys(DescriptionReader& reader)
{
    // card's found flag is not tested: a missing key repeats the reader's
    // previous integer. dtyp chooses the member's file: missing or empty (an
    // entry cut short) it is named with the description and the key, where
    // the previous integer would name a file the entry never gave.
    reader.RequireKey("dtyp");
    shipType = reader.GetInt("dtyp", "SquadronCargoShip::ReadDescription no dtyp found");
    card = reader.GetInt("card", "SquadronCargoShip::ReadDescription no card found");
    startHeight = reader.Get("hei", DescriptionReader::Integer) ? static_cast<float>(reader.IntegerValue()) * 32.0f
                                                                : DefaultHeight;
    if (!DescriptionOf(shipType, memberFile, subKindNumber))
        StopScenario("dtyp", shipType);
    for (std::int32_t i = 0; i < SOB_Order::Orders; ++i)
        orders[static_cast<std::size_t>(i)].ReadDescription(reader, i);
}

std::unique_ptr<ScenarioObject> SquadronCargoShip::CreateMember(std::int32_t i)
{
    return std::make_unique<SOB_CargoShip>(*this, i, subKindNumber);
}

std::int32_t SquadronCargoShip::BlockCount(const ScenarioObject& member) const
{
    return member.kind == ScenarioObject::KindCargoShip ? static_cast<const SOB_CargoShip&>(member).BlockCount() : 0;
}

ScenarioObject* SquadronCargoShip::Block(const ScenarioObject& member, std::int32_t i) const
{
    return member.kind == ScenarioObject::KindCargoShip ? static_cast<const SOB_CargoShip&>(member).Block(i) : nullptr;
}
