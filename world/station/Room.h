// One room of a station: its picture, animations and looping sound, the
// persons who can be spoken to and, by type, a dock (the departure through
// the autopilot monitor, optionally a dock man who opens the depot) or a
// weapon man (the depot).
//
// A Room is a tagged object (class tag 1035) whose record is empty: its
// data come from its description file dat\world\<name>.des:
//   [Room]           BackGround, Sound (room\<Sound>.pcm), Volume, Type
//                    ("NORM" 1, "DOCK" 2, "WEAPONDEPOT" 3 after
//                    upper-casing, any other text 0)
//   [MiniMovie<n>]   the room's films (directory "room\"), only with the
//                    big-memory flag
//   [Person<n>]      Sex ("M" male, anything else female, upper-cased),
//                    Arrow, X, Y: the person's label (small)
//   [Dock]           a dock's label (small) with Arrow, X, Y, Name; the
//                    departure sound, its Volume and Rate
//   [DockMan]        a dock's dock man label; the section makes the flag 1
//   [WeaponMan]      a weapon depot's label
// Numbered sections count from 1 up to the first missing number. Person n
// gets the position (area code, station code, room index, n) and no
// dialogue. Keys are read with the reader's getters: a missing key keeps
// the value of its kind that the reader read last, but for the keys the
// room cannot do without (its Type, a film's Name, a person's Sex and place,
// the labels of its dock, dock man and weapon man; its picture's and
// sounds' names when the room opens), which end the program naming the
// file and the key. A Type or Sex of any text, an empty one too, is read as
// it is; but a Type that is no room type on the file's last line without a
// line end is what a cut left of one, and is named with its key.
//
// The tables hold 8 films and 8 persons; a description with more keeps the
// first 8 (the original wrote past its tables).
#pragma once

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "world/arrows/ArrowName.h"
#include "world/station/TagOnlyObject.h"
#include "world/station/StoryFiles.h"
#include "display/canvas/Rect.h"
#include "world/story/PersonSlot.h"

#include <cstdint>
#include <memory>
#include <vector>

class Chapter;
class DescriptionReader;
class Depot;
class DialogueWindow;
class FramedWindow;
class MiniMovie;
class SoundSample;
class Station;
class Widget;

class Room : public TagOnlyObject<1035> {
public:
    static constexpr int MaxFilms = 8;
    static constexpr int MaxPersons = 8;
    enum Type : std::int32_t { Other = 0, Norm = 1, Dock = 2, WeaponDepot = 3 };

    struct Person {
        PersonSlot slot;
        ArrowName label;
    };

    Room();
    Room(Station* station, std::int32_t index);
    ~Room() override;

    // Reads dat\world\<name>.des: 1. One that cannot be read (missing,
    // damaged, a refused name) ends the program naming it; so does one
    // without a key the room cannot do without, naming the key.
    int ParseDescription(const TextString& name);


    // The type of a Type text.
    static std::int32_t TypeOf(const TextString& text);

    // --- the room screen (RoomScreen.cpp) -------------------------------------
    // Widget ids of the room window.
    enum Id : std::int32_t { ExitId = 4, FirstPersonId = 10, DockId = 20, DockManId = 30, WeaponManId = 40 };
    // Screen states: 0 left, 1 idle, 2 departure, 3 depot, 6 a person's
    // conversation, 7 the room's own conversation.
    enum State : std::int32_t { Left = 0, Idle = 1, Departure = 2, DepotOpen = 3, PersonTalk = 6, RoomTalk = 7 };
    // The person number of a room's own conversation.
    static constexpr std::int32_t RoomPerson = 20;

    // Opens the room screen over the station map (films, window, labels
    // and buttons of the persons with a dialogue, dock or depot labels,
    // sounds); state 1.
    void Enter();
    // One step of the screen: 1 when the room has just been left.
    std::int32_t Run();
    // Closes the screen: films, the persons' dialogues released, window,
    // sounds.
    void Leave();
    void UpdateMovies();
    void DrawLabels();
    void UnlockPersonPositions();
    // Where Enter places a window of the size for a map label's box: half
    // the window left of and above the box's corner, kept 16 pixels inside
    // the screen's left and top and within 624 and 464 at the right and
    // bottom (the last bound wins).
    static void Place(const Rect& box, std::int32_t width, std::int32_t height, std::int32_t& x, std::int32_t& y);

    FramedWindow* Window() const { return window_.get(); }
    std::int32_t ScreenState() const { return state_; }
    DialogueWindow* Conversation() const { return conversation_.get(); }
    SoundSample* Sample() const { return sample_.get(); }
    SoundSample* DockSample() const { return dockSample_.get(); }
    PersonSlot& RoomSlot() { return roomSlot_; }

    std::int8_t Index() const { return index_; }
    // The description's path (dat\world\<name>.des), for the messages.
    const TextString& FileName() const { return fileName_; }
    Station* GetStation() const { return station_; }
    std::int32_t GetType() const { return type_; }
    const TextString& Background() const { return background_; }
    const TextString& SoundName() const { return soundName_; }
    std::int32_t Volume() const { return volume_; }
    const TextString& DockSoundName() const { return dockSoundName_; }
    std::int32_t DockVolume() const { return dockVolume_; }
    std::int32_t DockRate() const { return dockRate_; }
    std::int32_t DockManFlag() const { return dockManFlag_; }
    ArrowName& MapLabel() { return mapLabel_; }
    ArrowName& DockLabel() { return dockLabel_; }
    ArrowName& DockManLabel() { return dockManLabel_; }
    ArrowName& WeaponManLabel() { return weaponManLabel_; }
    int PersonCount() const { return static_cast<int>(persons_.size()); }
    Person& PersonAt(int i) { return *persons_[i]; }
    int FilmCount() const { return static_cast<int>(films_.size()); }
    MiniMovie* Film(int i) const { return films_[i].get(); }

private:
    // Ends the program naming this room's person that a conversation the
    // story offers now is placed at and the description holds no section
    // for (RoomScreen.cpp).
    void RequireNamedPersons(Chapter& chapter) const;
    // The screen's steps by state.
    std::int32_t RunIdle();
    void RunDeparture();
    // Opens the conversation of the slot's dialogue (a file of it that does
    // not read whole ends the program naming it).
    void OpenConversation(PersonSlot& slot);
    // The conversation's end: its code to the story, the clock put back.
    void EndConversation(PersonSlot& slot);
    // Adds an invisible button over the label's text rectangle.
    void AddLabelButton(ArrowName& label, std::int32_t id);
    void LayOut(ArrowName& label);
    void DropEvents();
    bool IsDock() const { return type_ == Dock; }
    // The station's depot opened for the visit's game (state 3), and
    // closed again.
    void OpenDepot();
    void CloseDepot();

    std::int8_t index_ = 0;
    Station* station_ = nullptr;
    TextString fileName_;
    std::int32_t type_ = Other;
    TextString background_;
    ArrowName mapLabel_;
    std::vector<storyfiles::FilmPointer> films_;
    std::vector<std::unique_ptr<Person>> persons_;
    TextString soundName_;
    std::int32_t volume_ = 0;
    TextString dockSoundName_;
    // Where the picture's and the sounds' names came from when their keys
    // were missing or empty (DescriptionReader::NameSource), for the
    // message of a file that then does not open in the room.
    DescriptionReader::KeySource backgroundSource_;
    DescriptionReader::KeySource soundSource_;
    DescriptionReader::KeySource dockSoundSource_;
    std::int32_t dockRate_ = 0;
    std::int32_t dockVolume_ = 0;
    ArrowName dockLabel_;
    ArrowName dockManLabel_;
    ArrowName weaponManLabel_;
    std::int32_t dockManFlag_ = 0;
    // The screen while the room is open.
    std::unique_ptr<FramedWindow> window_;
    std::unique_ptr<SoundSample> sample_;
    std::unique_ptr<SoundSample> dockSample_;
    std::unique_ptr<DialogueWindow> conversation_;
    Person* currentPerson_ = nullptr;
    PersonSlot roomSlot_;
    Widget* lastEvent_ = nullptr;
    Depot* depot_ = nullptr; // the station's depot while its screen is open
    std::int32_t state_ = Left;
    float skipTime_ = 0.0f;
};
