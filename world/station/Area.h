// The region of the sea in which the current chapter plays: its map
// picture, its stations and the missions that can be flown from any of
// them. The chapter creates the current area from the description
// dat\world\<name>.des and applies its save-game block:
//   [Area]         Code (low 8 bits): the first number of every story
//                  position in the area
//   [Map]          Name: the area map (apilot\<name>.pcx on the autopilot
//                  monitor, notebook\<name>.r16 in the notebook)
//   [Station<n>]   Name: a station's description file and its key in the
//                  station table; station n gets the code n
// Sections count from 1 to the first missing number; a key already in the
// table adds nothing. The table keeps the first 8 stations: the station
// list has room for no more (the original did not check).
//
// The save-game block "[Area<code>]" lists the area's missions (at most 4
// are kept); the stations' blocks follow it. A chapter description may
// carry the same sections to place the chapter's first missions.
#pragma once

#include "base/containers/NamedVector.h"
#include "base/persistence/PersistentObject.h"
#include "base/strings/TextString.h"

#include <cstdint>
#include <memory>
#include <vector>

class DescriptionReader;
class HandOverText;
class Mission;
class Station;

class Area : public TaggedObject {
public:
    static constexpr int MaxStations = 8;
    static constexpr int MaxMissions = 4;

    Area();
    ~Area() override;

    // Reads dat\world\<name>.des and every station: 1. A description that
    // cannot be read (missing, damaged, a refused name), or lacks its Code,
    // its map's Name or a first station, ends the program naming it, and
    // the key.
    int ParseDescription(const TextString& name);

    // The station whose code equals the low 8 bits of code (the last one
    // in table order when several do); null when none does.
    Station* FindStation(std::int32_t code) const;
    std::int32_t StationCount() const { return static_cast<std::int32_t>(stations_.Count()); }
    // The sections [Station1], [Station2], ... the description holds up to
    // the first number missing (or up to the table's end), a key already in
    // the table among them.
    std::int32_t StationSections() const { return stationSections_; }
    Station* StationAt(std::int32_t i) const { return stations_.ObjectAt(i); }
    // The station's key in the table; empty when it is not there.
    TextString KeyOf(const Station* station) const { return stations_.NameOf(station); }
    Station* StationByKey(const TextString& key) const { return stations_.ObjectByName(key); }

    // Appends the mission (taken over): 1; 0 when the area holds 4 already
    // (the caller keeps it).
    int AddMission(std::unique_ptr<Mission>& mission);
    // Removes and returns the last mission; null when there is none.
    std::unique_ptr<Mission> TakeMission();
    // Removes and returns mission i; the last one takes its place. Null for
    // an index outside the missions.
    std::unique_ptr<Mission> TakeMissionAt(std::int32_t i);
    std::int32_t MissionCount() const { return static_cast<std::int32_t>(missions_.size()); }
    Mission* MissionAt(std::int32_t i) const;

    void SaveGame(HandOverText& out) const;
    // The [Area<code>] block's missions (their descriptions read as
    // required ones, Mission::ParseRequiredDescription), then each
    // station's block.
    void LoadGame(DescriptionReader& reader);

    int Read(File& file) override;
    int Write(File& file) override;
    int TaggedWrite(File& file) override;
    int TaggedRead(File& file) override;

    std::int8_t Code() const { return code_; }
    const TextString& MapName() const { return mapName_; }
    // The description's path (dat\world\<name>.des), for the messages.
    const TextString& FileName() const { return fileName_; }

private:
    std::int8_t code_ = 0;
    std::int32_t stationSections_ = 0;
    TextString fileName_;
    TextString mapName_;
    NamedVector<Station> stations_;
    std::vector<std::unique_ptr<Mission>> missions_;
};
