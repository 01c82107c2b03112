#include "world/station/Room.h"

#include "base/description/DescriptionReader.h"
#include "base/files/File.h"
#include "base/sound/SoundSample.h"
#include "desktop/gui/FramedWindow.h"
#include "world/dialogue/DialogueWindow.h"
#include "world/station/Area.h"
#include "world/station/Station.h"

// The map label keeps the medium arrows it was made with; the room's own
// labels are small.
Room::Room()
{
    for (ArrowName* label : {&dockLabel_, &dockManLabel_, &weaponManLabel_})
        label->SetSize(ArrowName::Small);
}

Room::Room(Station* station, std::int32_t index) : Room()
{
    station_ = station;
    index_ = static_cast<std::int8_t>(index);
}

std::int32_t Room::TypeOf(const TextString& text)
{
    const TextString upper = text.Upper();
    if (upper == "NORM")
        return Norm;
    if (upper == "DOCK")
        return Dock;
    if (upper == "WEAPONDEPOT")
        return WeaponDepot;
    return Other;
}

int Room::ParseDescription(const TextString& name)
{
    // Read with its station, when the chapter is installed: a description
    // that is missing or damaged ends the program naming it, as the
    // station's does.
    DescriptionReader reader;
    storyfiles::LoadRequiredNamed(reader, storyfiles::WorldDirectory, name, "Room");
    fileName_ = storyfiles::PathOf(storyfiles::WorldDirectory, name);

    background_ = reader.GetString("BackGround", "Room::ParseDescription no background found");
    backgroundSource_ = reader.NameSource("BackGround");
    soundName_ = "room\\" + reader.GetString("Sound", "Room::ParseDescription no pcm sample name found") + ".pcm";
    soundSource_ = reader.NameSource("Sound");
    volume_ = reader.GetInt("Volume", "Room::ParseDescription no volume found");
    // The type makes a room a dock, the way out of the station: a
    // description cut before it ends the program naming the key (the type
    // took the last string read, the sound's, and the dock was lost). Any
    // text is a type, an unknown one (an empty one too) a plain room; but
    // one on the file's last line without a line end is what a cut left
    // ("DO" of DOCK, or nothing after the "="), and the cut took the
    // room's films, persons and dock with it: it is named with its key.
    reader.RequireKey("Type", DescriptionReader::EmptyValue::Allowed);
    type_ = TypeOf(reader.GetString("Type", "Room::ParseDescription no type found"));
    reader.RequireNamedIfCut("Type", type_ != Other);

    storyfiles::ReadFilms(reader, "room\\", films_, MaxFilms);

    const std::int32_t areaCode =
        (station_ != nullptr && station_->GetArea() != nullptr) ? station_->GetArea()->Code() : 0;
    const std::int32_t stationCode = station_ != nullptr ? station_->Code() : 0;
    persons_.clear();
    while (static_cast<int>(persons_.size()) < MaxPersons &&
           reader.SelectSection(DescriptionReader::NumberedKey("Person", static_cast<std::int32_t>(persons_.size()) + 1)
                                    .CStr())) {
        auto person = std::make_unique<Person>();
        const std::int32_t n = static_cast<std::int32_t>(persons_.size()) + 1;
        // Who the person is matched with: a section cut before its Sex ends
        // the program naming the key (the last string read made anyone a
        // woman). Any text is a sex, "M" a man's.
        reader.RequireKey("Sex", DescriptionReader::EmptyValue::Allowed);
        person->slot.sex = reader.GetString("Sex", "Room::ParseDescription no person sex found").Upper() == "M"
                               ? PersonSlot::Male
                               : PersonSlot::Female;
        storyfiles::RequireLabel(reader, false);
        person->label.ParseType(reader);
        person->label.ParseDestination(reader);
        person->label.SetSize(ArrowName::Small);
        person->slot.position = StoryCondition(areaCode, stationCode, index_, n);
        persons_.push_back(std::move(person));
    }

    // A dock's label, the way to the departure: a dock room cut before its
    // [Dock] or inside its label ends the program naming the key (without
    // the section the room opened on the sound directory, "sfx\snd\", as
    // the departure sound's file).
    const bool dock = reader.SelectSection("Dock") != 0;
    if (type_ == Dock)
        storyfiles::RequireLabel(reader, true);
    if (dock) {
        if (type_ == Dock) {
            dockLabel_.ParseDescription(reader);
            dockLabel_.SetSize(ArrowName::Small);
        }
        dockSoundName_ = "room\\" + reader.GetString("Sound", "Room::ParseDescription no dock sound found") + ".pcm";
        dockSoundSource_ = reader.NameSource("Sound");
        dockVolume_ = reader.GetInt("Volume", "Room::ParseDescription no dock volume found");
        dockRate_ = reader.GetInt("Rate", "Room::ParseDescription no dock rate found");
    }
    dockManFlag_ = 0;
    if (type_ == Dock && reader.SelectSection("DockMan")) {
        storyfiles::RequireLabel(reader, true);
        dockManLabel_.ParseDescription(reader);
        dockManLabel_.SetSize(ArrowName::Small);
        dockManFlag_ = 1;
    }
    // The weapon man's label is the way to a weapon depot's shop: one cut
    // before it ends the program naming the key.
    if (type_ == WeaponDepot) {
        reader.SelectSection("WeaponMan");
        storyfiles::RequireLabel(reader, true);
        weaponManLabel_.ParseDescription(reader);
        weaponManLabel_.SetSize(ArrowName::Small);
    }
    return 1;
}
