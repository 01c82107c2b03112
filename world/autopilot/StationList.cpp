/*
 * Keeps the StationList tables in fixed arrays with counts. Rebuild refills the reachable
 * stations, the current station and the missions from an Area. DisableStation, EnableStation and
 * DisableAll change the disabled codes, and the save and hand-over writers read the tables as they
 * stand. The forms without an area go through GameArea, so they see the story game's area at the
 * time of the call.
 */
#include "world/autopilot/StationList.h"

#include "mission/shared/HandOverText.h"
#include "mission/shared/Mission.h"
#include "world/station/Area.h"
#include "world/station/Station.h"
#include "world/story/StoryGame.h"

const Area* StationList::GameArea() const
{
    return game_ != nullptr ? game_->CurrentArea() : nullptr;
}

std::int32_t StationList::Rebuild(std::int32_t code)
{
    return Rebuild(GameArea(), code);
}

std::int32_t StationList::Rebuild(const Area* area, std::int32_t code)
{
    // Counts and the current station are cleared before the null check, so a null area leaves an
    // empty list that still records the code.
    reachableCount_ = 0;
    missionCount_ = 0;
    currentCode_ = code;
    currentStation_ = nullptr;
    if (area == nullptr)
        return 0;
    for (std::int32_t i = 0; i < area->StationCount(); ++i) {
        Station* station = area->StationAt(i);
        if (station->Code() == code) {
            // With stations 1, 2, 3, code 2 and code 3 disabled, station 2 becomes current and
            // only station 1 is reachable; if 2 were disabled, current would be null.
            currentStation_ = IsDisabled(code) ? nullptr : station;
        } else if (!IsDisabled(station->Code()) && reachableCount_ < MaxReachable) {
            reachable_[static_cast<std::size_t>(reachableCount_++)] = station;
        }
    }
    // Only the area's first 4 missions are taken.
    for (std::int32_t i = 0; i < area->MissionCount() && i < MaxMissions; ++i)
        missions_[static_cast<std::size_t>(missionCount_++)] = area->MissionAt(i);
    return reachableCount_ + missionCount_;
}

void StationList::DisableStation(std::int32_t code)
{
    if (IsDisabled(code) || disabledCount_ >= MaxDisabled)
        return;
    disabled_[static_cast<std::size_t>(disabledCount_++)] = code;
}

void StationList::EnableStation(std::int32_t code)
{
    for (std::int32_t i = 0; i < disabledCount_; ++i) {
        if (disabled_[static_cast<std::size_t>(i)] == code) {
            // Swap removal keeps the table dense but reorders it: {4, 7, 9} without 4 becomes {9,
            // 7}. Only the first match goes; DisableStation never stores a code twice.
            disabled_[static_cast<std::size_t>(i)] = disabled_[static_cast<std::size_t>(disabledCount_ - 1)];
            --disabledCount_;
            return;
        }
    }
}

std::int32_t StationList::IsDisabled(std::int32_t code) const
{
    for (std::int32_t i = 0; i < disabledCount_; ++i)
        if (disabled_[static_cast<std::size_t>(i)] == code)
            return 1;
    return 0;
}

void StationList::DisableAll()
{
    DisableAll(GameArea());
}

void StationList::DisableAll(const Area* area)
{
    // Earlier disabled codes are dropped even when the area is null.
    disabledCount_ = 0;
    if (area == nullptr)
        return;
    for (std::int32_t i = 0; i < area->StationCount() && disabledCount_ < MaxDisabled; ++i)
        disabled_[static_cast<std::size_t>(disabledCount_++)] = area->StationAt(i)->Code();
}

std::int32_t StationList::IndexOf(const Station* station) const
{
    for (std::int32_t i = 0; i < reachableCount_; ++i)
        if (reachable_[static_cast<std::size_t>(i)] == station)
            return i;
    return -1;
}

void StationList::SaveGame(HandOverText& out) const
{
    out.Section("DisabledStations");
    for (std::int32_t i = 0; i < disabledCount_; ++i)
        out.NumberedLine("Station", i, disabled_[static_cast<std::size_t>(i)]);
    out.Blank();
}

void StationList::WriteFightInput(HandOverText& out) const
{
    WriteFightInput(out, GameArea());
}

void StationList::WriteFightInput(HandOverText& out, const Area* area) const
{
    auto station = [&](std::int32_t i, const Station* s) {
        out.NumberedLine("Name", i, s->Name().CStr());
        // Without an area, NameCode is written with an empty text.
        const TextString key = area != nullptr ? area->KeyOf(s) : TextString();
        out.NumberedLine("NameCode", i, key.CStr());
    };
    out.Section("Station");
    for (std::int32_t i = 0; i < reachableCount_; ++i)
        station(i, reachable_[static_cast<std::size_t>(i)]);
    if (currentStation_ != nullptr)
        station(reachableCount_, currentStation_);
    out.Blank();
    out.Section("Mission");
    for (std::int32_t i = 0; i < missionCount_; ++i)
        out.NumberedLine("Mission", i, missions_[static_cast<std::size_t>(i)]->Name().CStr());
    out.Blank();
}
