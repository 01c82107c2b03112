#include "world/station/Station.h"

#include "base/description/DescriptionReader.h"
#include "base/files/File.h"
#include "base/sound/SoundSample.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/sound/SoundEffects.h"
#include "mission/shared/HandOverText.h"
#include "mission/shared/Mission.h"
#include "trade/depot/Depot.h"
#include "world/notebook/Notebook.h"
#include "world/station/Room.h"

Station::Station() : depot_(std::make_unique<Depot>()) {}

Station::Station(Area* area, std::int32_t code) : Station()
{
    area_ = area;
    code_ = static_cast<std::int8_t>(code);
}

int Station::ParseDescription(const TextString& name)
{
    // Every station of the area is read when its chapter is installed. A
    // description that is missing or damaged ends the program naming it:
    // read as empty, the station had no name, and the course list left it
    // out without a word (the start station's visit failed later on its
    // empty picture name, naming the key, whatever the damage).
    DescriptionReader reader;
    storyfiles::LoadRequiredNamed(reader, storyfiles::WorldDirectory, name, "Station");
    fileName_ = storyfiles::PathOf(storyfiles::WorldDirectory, name);
    replacement_ = "";

    background_ = reader.GetString("BackGround", "Station::ParseDescription no background name found") + ".pcx";
    const TextString sound = reader.GetString("Sound", "Station::ParseDescription no sound name found");
    leftSound_ = "bground\\" + sound + ".pcl";
    rightSound_ = "bground\\" + sound + ".pcr";
    name_ = reader.GetString("Name", "Station::ParseDescription no name found");
    description_ = reader.GetString("Description", "Station::ParseDescription no description found");
    approachFilm_ = reader.GetString("ApproachMovie", "Station::ParseDescription no approachmovie found") + ".mvi";
    sfvName_ = reader.GetString("SFV", "Station::ParseDescription no sfv name found") + ".pcm";
    backgroundSource_ = reader.NameSource("BackGround");
    soundSource_ = reader.NameSource("Sound");
    // The station's name, on its map, the course list and the approach
    // screen, and its approach film: a description cut before either ends
    // the program naming the key, where the name took the last string read
    // (the sound's) and the film the description's text. The description
    // and the SFV sample may be left out (a missing SFV file leaves the
    // station without one).
    reader.RequireKey("Name");
    reader.RequireKey("ApproachMovie");

    reader.SelectSection("Map");
    mapLabel_.ParseType(reader);
    mapLabel_.ParseDestination(reader);
    mapLabel_.SetName(name_);

    storyfiles::ReadFilms(reader, "desktop\\", films_, MaxFilms);

    rooms_.clear();
    while (static_cast<int>(rooms_.size()) < MaxRooms) {
        const std::int32_t n = static_cast<std::int32_t>(rooms_.size()) + 1;
        if (!reader.SelectSection(DescriptionReader::NumberedKey("Room", n).CStr()))
            break;
        const TextString file = reader.GetString("Room", "Station::ParseDescription no roomfilename found");
        // A section without its file's name would take the name of the
        // last string read (a label's arrow) for the room's file, and a
        // name cut short on the file's last line names no file the station
        // gives: either is named with its key when it finds no file. Its
        // label leads to the room on the map and titles its window: a
        // section cut inside it ends the program naming the key before the
        // room's file is looked for.
        reader.RequireFileName("Room", storyfiles::PathOf(storyfiles::WorldDirectory, file).CStr());
        storyfiles::RequireLabel(reader, true);
        auto room = std::make_unique<Room>(this, n);
        room->ParseDescription(file);
        room->MapLabel().ParseDescription(reader);
        room->MapLabel().SetSize(ArrowName::Medium);
        rooms_.push_back(std::move(room));
    }

    depot_->ParseDescriptin(reader);
    return 1;
}

int Station::AddMission(std::unique_ptr<Mission>& mission)
{
    if (static_cast<int>(missions_.size()) >= MaxMissions || !mission)
        return 0;
    missions_.push_back(std::move(mission));
    return 1;
}

std::unique_ptr<Mission> Station::TakeMission()
{
    if (missions_.empty())
        return nullptr;
    std::unique_ptr<Mission> last = std::move(missions_.back());
    missions_.pop_back();
    return last;
}

void Station::SaveGame(HandOverText& out) const
{
    out.Section(("Station" + std::to_string(code_)).c_str());
    for (std::size_t i = 0; i < missions_.size(); ++i)
        out.NumberedLine("Mission", static_cast<std::int32_t>(i + 1), missions_[i]->Name().CStr());
    if (replacement_ != "")
        out.Line("ApproachMovieReplacement", replacement_.CStr());
    out.Blank();
}

void Station::LoadGame(DescriptionReader& reader)
{
    missions_.clear();
    replacement_ = "";
    if (!reader.SelectSection(("Station" + std::to_string(code_)).c_str()))
        return;
    for (std::int32_t i = 1; reader.Get(DescriptionReader::NumberedKey("Mission", i).CStr(), DescriptionReader::String);
         ++i) {
        if (static_cast<int>(missions_.size()) >= MaxMissions)
            continue; // dropped
        // A chapter description ends with the stations' missions: one cut
        // short inside a name on its last line, whose part left finds no
        // mission, is named with the key ("FILE KEY ERROR: dat\story\ch1.des
        // [Station1] Mission1"), not as the mission "dat\MISSION\m.des" it
        // never gave. A name with its line end is the mission's to open.
        const TextString name = reader.StringValue();
        reader.RequireFileName(DescriptionReader::NumberedKey("Mission", i).CStr(), Mission::PathOf(name.CStr()).CStr());
        auto mission = std::make_unique<Mission>();
        mission->ParseRequiredDescription(name.CStr());
        missions_.push_back(std::move(mission));
    }
    if (reader.Get("ApproachMovieReplacement", DescriptionReader::String))
        replacement_ = reader.StringValue();
}
