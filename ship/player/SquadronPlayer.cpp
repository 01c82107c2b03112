#include "ship/player/SquadronPlayer.h"

#include "ship/player/SOB_Player.h"

SquadronPlayer::SquadronPlayer(Scenario* scenario) : Squadron(scenario) {}

SquadronPlayer::~SquadronPlayer()
{
    // The member array holds the scenario's ship: it is let go, not destroyed.
    ReleaseMember(0);
}

void SquadronPlayer::ReadDescription(DescriptionReader&)
{
    ReleaseMember(0);
    AllocateMembers(1);
}

std::int32_t SquadronPlayer::CheckBirth()
{
    return 1;
}

void SquadronPlayer::SetShip(SOB_Player* ship)
{
    ReleaseMember(0);
    SetMember(0, std::unique_ptr<ScenarioObject>(ship));
}
