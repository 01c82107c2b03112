// The story's missions: the actions mission2station and mission2area give
// a station or the current area a mission read from dat\MISSION\<name>.des.
// Every mission read here is one desktop will hand to fight: a description
// that is missing, damaged or without its dramaturgy ends the program with
// the message naming it (Mission::ParseRequiredDescription), here where it
// is read, not in fight over an empty hand-over key.
#include "desktop/game/Game.h"
#include "mission/shared/Mission.h"
#include "world/station/Area.h"
#include "world/station/Station.h"

#include <memory>

int Game::AddStationMission(const char* missionName, std::int32_t stationCode)
{
    if (area_ == nullptr)
        return 1;
    Station* station = area_->FindStation(stationCode);
    if (station == nullptr)
        return 1;
    auto mission = std::make_unique<Mission>();
    mission->ParseRequiredDescription(missionName);
    // A station with 4 missions refuses it; it is destroyed here.
    return station->AddMission(mission);
}

int Game::AddAreaMission(const char* missionName)
{
    if (area_ == nullptr || area_->MissionCount() >= Area::MaxMissions)
        return 0;
    auto mission = std::make_unique<Mission>();
    mission->ParseRequiredDescription(missionName);
    return area_->AddMission(mission);
}
