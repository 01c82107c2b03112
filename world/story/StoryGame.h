// What the story changes and reads of the running game: the credit, the
// options, the films seen, the current area and station, the station list, the player's
// ship, the area's and stations' missions and the saving of the game. The desktop's game object
// implements it and gives itself to its chapter and its station list, so
// that the story, below the desktop program, never names the game object.
#pragma once

#include "trade/depot/TradeGame.h"

#include <cstdint>
#include <memory>

class Area;
class Chapter;
class Options;
class Station;
class StationList;
class Thing_Ship;

class StoryGame : public TradeGame {
public:
    // The list of films seen holds at most this many.
    static constexpr int MaxFilms = 48;

    // The story state of the running game (a station visit asks it for the
    // persons' dialogues).
    virtual Chapter& GetChapter() = 0;
    // The reachable stations, the disabled ones and the area's missions.
    virtual StationList& Stations() = 0;
    // The current area, null between chapters; SetArea makes the game own
    // it, DestroyArea destroys it.
    virtual Area* CurrentArea() const = 0;
    virtual void SetArea(std::unique_ptr<Area> area) = 0;
    virtual void DestroyArea() = 0;
    // The station being visited or visited last, null when none.
    virtual Station* CurrentStation() const = 0;
    // The story game's options ("config.des"), which the notebook edits.
    virtual Options& GetOptions() = 0;

    // The credit and the ship are TradeGame's.

    // The list of films seen replaced by the numbers (at most MaxFilms kept).
    virtual void SetFilms(const std::int32_t* numbers, std::int32_t count) = 0;
    // The films seen, in the order seen: their count and the number of
    // entry i (0 outside the list).
    virtual std::int32_t FilmCount() const = 0;
    virtual std::int32_t FilmAt(int i) const = 0;
    // A story film ("d05.mvi") full-screen: display mode 2, the film under
    // the film logo (a missing or damaged one passed over), then back to
    // the desktop's display mode and sound.
    virtual void PlayStoryFilm(const char* name) = 0;

    // mission2station and mission2area (see the game object).
    virtual int AddStationMission(const char* missionName, std::int32_t stationCode) = 0;
    virtual int AddAreaMission(const char* missionName) = 0;

    // Writes the whole game as a save under the name given: 1, or 0 with
    // the old file unchanged (the host's error number in error when given).
    virtual int SaveGame(const char* fileName, const char* saveName, int* error = nullptr) const = 0;

protected:
    ~StoryGame() = default;
};
