// The autopilot's destinations: the stations of the current area that the
// story has not disabled, and the area's missions. The game holds one list
// for its whole run and gives it itself (StoryGame), whose current area the
// forms without an area use. It keeps the disabled station codes (saved as the
// block [DisabledStations]: Station0, Station1, ... with the codes) and
// writes the [Station] and [Mission] blocks of the mission hand-over file.
//
// Both tables hold 8 entries: a ninth disabled code is not kept, and an area
// with more than 8 other enabled stations lists the first 8 (the original
// did not check).
#pragma once

#include <array>
#include <cstdint>

class Area;
class HandOverText;
class Mission;
class Station;
class StoryGame;

class StationList {
public:
    static constexpr int MaxDisabled = 8;
    static constexpr int MaxReachable = 8;
    static constexpr int MaxMissions = 4;

    // No disabled stations, nothing reachable; the game whose current area
    // the forms without an area use (none: no area).
    explicit StationList(const StoryGame* game = nullptr) : game_(game) {}
    void Reset() { *this = StationList(game_); }
    // The game's current area, null without a game or an area.
    const Area* GameArea() const;

    // Rebuilds for the station of that code in the area (the game's current
    // area in the first form): the other enabled stations in table order,
    // the station itself as the current one unless it is disabled, and the
    // area's missions. Returns reachable count + mission count.
    std::int32_t Rebuild(std::int32_t code);
    std::int32_t Rebuild(const Area* area, std::int32_t code);

    // Appends the code unless it is disabled already.
    void DisableStation(std::int32_t code);
    // Removes the code; the last disabled code takes its place.
    void EnableStation(std::int32_t code);
    std::int32_t IsDisabled(std::int32_t code) const;
    std::int32_t IsEnabled(std::int32_t code) const { return IsDisabled(code) ? 0 : 1; }
    // Disables every station of the area (the game's current area in the
    // first form), in table order.
    void DisableAll();
    void DisableAll(const Area* area);

    // The station's index among the reachable ones; -1 when it is not
    // among them.
    std::int32_t IndexOf(const Station* station) const;

    // [DisabledStations] with "Station<i> = <code>" and an empty line.
    void SaveGame(HandOverText& out) const;
    // [Station] with Name<i> and NameCode<i> of each reachable station and
    // then of the current one, an empty line; [Mission] with Mission<i> of
    // each mission and an empty line. The keys come from the area the list
    // was built for (the game's current area in the first form).
    void WriteFightInput(HandOverText& out) const;
    void WriteFightInput(HandOverText& out, const Area* area) const;

    std::int32_t DisabledCount() const { return disabledCount_; }
    std::int32_t DisabledAt(std::int32_t i) const { return disabled_[static_cast<std::size_t>(i)]; }
    std::int32_t ReachableCount() const { return reachableCount_; }
    Station* ReachableAt(std::int32_t i) const { return reachable_[static_cast<std::size_t>(i)]; }
    std::int32_t MissionCount() const { return missionCount_; }
    Mission* MissionAt(std::int32_t i) const { return missions_[static_cast<std::size_t>(i)]; }
    std::int32_t CurrentCode() const { return currentCode_; }
    Station* CurrentStation() const { return currentStation_; }

private:
    const StoryGame* game_ = nullptr;
    std::array<std::int32_t, MaxDisabled> disabled_{};
    std::int32_t disabledCount_ = 0;
    std::array<Station*, MaxReachable> reachable_{};
    std::int32_t reachableCount_ = 0;
    std::array<Mission*, MaxMissions> missions_{};
    std::int32_t missionCount_ = 0;
    std::int32_t currentCode_ = 0;
    Station* currentStation_ = nullptr;
};
