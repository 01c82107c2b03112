/*
 * Looks up the entry's dtyp in a fixed table to get a member file name and a sub-kind, and builds
 * the squadron's single SOB_Bomber from them. TakeDtyp must run before MemberFile and
 * CreateMember, because both read the fields it fills. A dtyp outside the table stops the scenario
 * instead of leaving those fields unset.
 */
#include "objects/bomber/SquadronBomber.h"

#include "objects/bomber/SOB_Bomber.h"

namespace {

using MemberChoice = CraftSquadron::MemberChoice;

constexpr MemberChoice Choices[] = {
    {16, "anbombr1", 134}, {40, "anbombr2", 135}, {41, "atbomber", 136},
    {42, "prbomber", 137}, {43, "biobombr", 138}, {44, "russbomb", 139},
};

} // namespace

SquadronBomber::SquadronBomber(Scenario* scenario)
    : CraftSquadron(scenario, "SquadronBomber::ReadDescription no dtyp found")
{
}

std::unique_ptr<Squadron> SquadronBomber::Create(Scenario* scenario)
{
    return std::make_unique<SquadronBomber>(scenario);
}

bool SquadronBomber::DescriptionOf(std::int32_t value, const char*& file, std::int32_t& subKind)
{
    // A null result means no row matched, and the out-parameters are then left exactly as the
    // caller passed them.
    const MemberChoice* choice = Choose(Choices, value);
    if (choice == nullptr)
        return false;
    file = choice->file;
    subKind = choice->subKind;
    return true;
}

void SquadronBomber::TakeDtyp()
{
    if (!DescriptionOf(dtyp, file_, subKind_))
        StopScenario("dtyp", dtyp);
}

TextString SquadronBomber::MemberFile(std::int32_t) const
{
    // The member index is ignored: every member gets the one file chosen from dtyp.
    return TextString(file_);
}

std::unique_ptr<ScenarioObject> SquadronBomber::CreateMember(std::int32_t)
{
    return std::make_unique<SOB_Bomber>(*this, subKind_);
}
