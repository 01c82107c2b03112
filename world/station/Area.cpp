#include "world/station/Area.h"

#include "base/description/DescriptionReader.h"
#include "mission/shared/HandOverText.h"
#include "mission/shared/Mission.h"
#include "world/station/Station.h"
#include "world/station/StoryFiles.h"

Area::Area() : stations_(MaxStations, MaxStations)
{
}

Area::~Area() = default;

int Area::Read(File&)
{
    return 1;
}

int Area::Write(File&)
{
    return 1;
}

int Area::TaggedWrite(File&)
{
    return 1;
}

int Area::TaggedRead(File&)
{
    return 0;
}

int Area::ParseDescription(const TextString& name)
{
    // The chapter's area: without it the game has no stations to go to. A
    // missing or damaged description ends the program naming it (read as
    // empty, the game went back to the title without a word).
    // The code is the first number of every story position of the area and
    // the map names the autopilot's and the notebook's pictures: a
    // description cut before either ends the program naming the key (read
    // on, code 0 matched no conversation of the area, and the map's
    // pictures were looked for under an empty name). So does one cut before
    // its first station: the game has no place to show.
    DescriptionReader reader;
    storyfiles::LoadRequiredNamed(reader, storyfiles::WorldDirectory, name, "Area");
    fileName_ = storyfiles::PathOf(storyfiles::WorldDirectory, name);
    reader.RequireKey("Code");
    code_ = static_cast<std::int8_t>(reader.GetInt("Code", "Area::ParseDescription no code found") & 0xFF);
    reader.SelectSection("Map");
    reader.RequireKey("Name");
    mapName_ = reader.GetString("Name", "Area::ParseDescription no mapname found");

    stationSections_ = 0;
    for (std::int32_t n = 1; stations_.Count() < static_cast<std::uint32_t>(MaxStations); ++n) {
        if (!reader.SelectSection(DescriptionReader::NumberedKey("Station", n).CStr())) {
            if (n == 1)
                reader.RequireKey("Name");
            break;
        }
        stationSections_ = n;
        const TextString key = reader.GetString("Name", "Area::ParseDescription no station name found");
        // A section without its file's name would take the name of the
        // last string read (the map's, or the station before's) instead.
        reader.RequireFileName("Name", storyfiles::PathOf(storyfiles::WorldDirectory, key).CStr());
        // A key already in the table adds nothing.
        if (stations_.IndexOfName(key) >= 0)
            continue;
        auto station = std::make_unique<Station>(this, n);
        station->ParseDescription(key);
        stations_.Insert(key, station.release());
    }
    return 1;
}

Station* Area::FindStation(std::int32_t code) const
{
    const auto low = static_cast<std::int8_t>(code & 0xFF);
    Station* found = nullptr;
    for (std::uint32_t i = 0; i < stations_.Count(); ++i) {
        Station* station = stations_.ObjectAt(static_cast<std::int32_t>(i));
        if (station->Code() == low)
            found = station;
    }
    return found;
}

int Area::AddMission(std::unique_ptr<Mission>& mission)
{
    if (MissionCount() >= MaxMissions || !mission)
        return 0;
    missions_.push_back(std::move(mission));
    return 1;
}

std::unique_ptr<Mission> Area::TakeMission()
{
    return TakeMissionAt(MissionCount() - 1);
}

std::unique_ptr<Mission> Area::TakeMissionAt(std::int32_t i)
{
    if (i < 0 || i >= MissionCount())
        return nullptr;
    std::unique_ptr<Mission> taken = std::move(missions_[static_cast<std::size_t>(i)]);
    missions_[static_cast<std::size_t>(i)] = std::move(missions_.back());
    missions_.pop_back();
    return taken;
}

Mission* Area::MissionAt(std::int32_t i) const
{
    return (i >= 0 && i < MissionCount()) ? missions_[static_cast<std::size_t>(i)].get() : nullptr;
}

void Area::SaveGame(HandOverText& out) const
{
    out.Section(("Area" + std::to_string(code_)).c_str());
    for (std::size_t i = 0; i < missions_.size(); ++i)
        out.NumberedLine("Mission", static_cast<std::int32_t>(i + 1), missions_[i]->Name().CStr());
    out.Blank();
    for (std::uint32_t i = 0; i < stations_.Count(); ++i)
        stations_.ObjectAt(static_cast<std::int32_t>(i))->SaveGame(out);
}

void Area::LoadGame(DescriptionReader& reader)
{
    missions_.clear();
    if (reader.SelectSection(("Area" + std::to_string(code_)).c_str())) {
        for (std::int32_t i = 1;
             reader.Get(DescriptionReader::NumberedKey("Mission", i).CStr(), DescriptionReader::String); ++i) {
            if (MissionCount() >= MaxMissions)
                continue; // further missions are dropped
            // A name on the file's last line, cut short there, is named
            // with its key when it finds no mission (Station::LoadGame).
            const TextString name = reader.StringValue();
            reader.RequireFileName(DescriptionReader::NumberedKey("Mission", i).CStr(), Mission::PathOf(name.CStr()).CStr());
            auto mission = std::make_unique<Mission>();
            mission->ParseRequiredDescription(name.CStr());
            missions_.push_back(std::move(mission));
        }
    }
    for (std::uint32_t i = 0; i < stations_.Count(); ++i)
        stations_.ObjectAt(static_cast<std::int32_t>(i))->LoadGame(reader);
}
