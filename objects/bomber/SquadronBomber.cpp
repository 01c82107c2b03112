#include "objects/bomber/SquadronBomber.h"

#include "base/description/DescriptionReader.h"
#include "objects/bomber/SOB_Bomber.h"

namespace {

struct MemberChoice {
    std::int32_t dtyp;
    const char* file;
    std::int32_t subKind;
};

constexpr MemberChoice Choices[] = {
    {16, "anbombr1", 134}, {40, "anbombr2", 135}, {41, "atbomber", 136},
    {42, "prbomber", 137}, {43, "biobombr", 138}, {44, "russbomb", 139},
};

} // namespace

SquadronBomber::SquadronBomber(Scenario* scenario) : KindSquadron(scenario) {}

std::unique_ptr<Squadron> SquadronBomber::Create(Scenario* scenario)
{
    return std::make_unique<SquadronBomber>(scenario);
}

bool SquadronBomber::DescriptionOf(std::int32_t value, const char*& file, std::int32_t& subKind)
{
    for (const MemberChoice& c : Choices)
        if (c.dtyp == value) {
            file = c.file;
            subKind = c.subKind;
            return true;
        }
    return false;
}

void SquadronBomber::ReadKindKeys(DescriptionReader& reader)
{
    armament.ParseDescription(reader);
    dtyp = reader.GetInt("dtyp", "SquadronBomber::ReadDescription no dtyp found");
    if (!DescriptionOf(dtyp, file_, subKind_))
        StopScenario("dtyp", dtyp);
    for (std::int32_t i = 0; i < SOB_Order::Orders; ++i)
        orders[static_cast<std::size_t>(i)].ReadDescription(reader, i);
}

TextString SquadronBomber::MemberFile(std::int32_t) const
{
    return TextString(file_);
}

std::unique_ptr<ScenarioObject> SquadronBomber::CreateMember(std::int32_t)
{
    return std::make_unique<SOB_Bomber>(*this, subKind_);
}

OrderSensor* SquadronBomber::MemberSensor(ScenarioObject& member)
{
    return &static_cast<SOB_Bomber&>(member).sensor;
}
