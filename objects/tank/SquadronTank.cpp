#include "objects/tank/SquadronTank.h"

#include "base/description/DescriptionReader.h"
#include "objects/tank/SOB_Tank.h"

SquadronTank::SquadronTank(Scenario* owner) : KindSquadron(owner) {}

std::unique_ptr<Squadron> SquadronTank::Create(Scenario* scenario)
{
    return std::make_unique<SquadronTank>(scenario);
}

bool SquadronTank::DescriptionOf(std::int32_t dtyp, TextString& file, std::int32_t& subKind)
{
    static const struct {
        std::int32_t dtyp;
        const char* file;
        std::int32_t subKind;
    } tanks[] = {{2, "tank0", 93}, {3, "tank1", 94}, {4, "tank2", 95}, {65, "tank3", 96}, {66, "tank4", 97}};
    for (const auto& t : tanks)
        if (t.dtyp == dtyp) {
            file = t.file;
            subKind = t.subKind;
            return true;
        }
    return false;
}

void SquadronTank::ReadKindKeys(DescriptionReader& reader)
{
    armament.ParseDescription(reader);
    // Its found flag is not tested: a missing dtyp repeats the reader's
    // previous integer.
    const std::int32_t dtyp = reader.GetInt("dtyp", "SquadronTank::ReadDescription no dtyp found");
    if (!DescriptionOf(dtyp, memberFile, subKindNumber))
        StopScenario("dtyp", dtyp);
    for (std::int32_t i = 0; i < SOB_Order::Orders; ++i)
        orders[static_cast<std::size_t>(i)].ReadDescription(reader, i);
}

std::unique_ptr<ScenarioObject> SquadronTank::CreateMember(std::int32_t i)
{
    return std::make_unique<SOB_Tank>(*this, i, subKindNumber);
}

OrderSensor* SquadronTank::MemberSensor(ScenarioObject& member)
{
    return &static_cast<SOB_Tank&>(member).sensor;
}
