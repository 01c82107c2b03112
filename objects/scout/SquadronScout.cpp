/*
 * Maps the squadron's dtyp to the scout's member file and sub-kind through one table, with
 * anscout4 and 127 as the fallback, and builds the single SOB_Scout from that choice. Both member
 * hooks ignore their index and read dtyp.
 */
#include "objects/scout/SquadronScout.h"

#include "objects/scout/SOB_Scout.h"

namespace {

using MemberChoice = CraftSquadron::MemberChoice;

constexpr MemberChoice Choices[] = {
    {39, "anscout1", 115}, {1, "anscout2", 116},  {8, "bioscout", 117},  {9, "honglong", 118},
    {10, "russcout", 119}, {11, "prscout1", 120}, {12, "atscout", 121},  {13, "prscout2", 122},
    {14, "moghboot", 123}, {15, "indrboot", 124}, {67, "entrobot", 125}, {88, "anscout3", 126},
};
constexpr MemberChoice Otherwise = {0, "anscout4", 127};

const MemberChoice& ChoiceOf(std::int32_t dtyp)
{
    // Choose gives null for a dtyp without an entry, and the fallback then supplies anscout4 and
    // 127.
    const MemberChoice* choice = CraftSquadron::Choose(Choices, dtyp);
    return choice != nullptr ? *choice : Otherwise;
}

} // namespace

SquadronScout::SquadronScout(Scenario* scenario)
    : CraftSquadron(scenario, "SquadronScout::ReadDescription no dtyp found")
{
}

std::unique_ptr<Squadron> SquadronScout::Create(Scenario* scenario)
{
    return std::make_unique<SquadronScout>(scenario);
}

const char* SquadronScout::FileOf(std::int32_t value)
{
    return ChoiceOf(value).file;
}

std::int32_t SquadronScout::SubKindOf(std::int32_t value)
{
    return ChoiceOf(value).subKind;
}

TextString SquadronScout::MemberFile(std::int32_t) const
{
    return TextString(FileOf(dtyp));
}

std::unique_ptr<ScenarioObject> SquadronScout::CreateMember(std::int32_t)
{
    // The index is unused: the one scout takes dtyp's sub-kind, and its constructor takes the
    // orders and armament from this squadron.
    return std::make_unique<SOB_Scout>(*this, SubKindOf(dtyp));
}
