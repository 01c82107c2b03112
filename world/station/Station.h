// One undersea station of an area: its map picture with a label per room,
// its ambience sound, films and rooms, the missions that wait for the
// player there and the film shown when the player approaches it.
//
// A Station is a tagged object (class tag 1036) whose record is empty: its
// data come from its description file dat\world\<name>.des, its changing
// state (missions, approach film replacement) from the area's save-game
// block, section [Station<code>]:
//   [Station]        BackGround (+ ".pcx"), Sound (bground\<Sound>.pcl and
//                    .pcr), Name, Description, ApproachMovie (+ ".mvi"),
//                    SFV (+ ".pcm")
//   [Map]            Arrow, X, Y: the station's label on the area map (its
//                    text the station's name)
//   [MiniMovie<n>]   films (directory "desktop\"), only with the big-memory
//                    flag
//   [Room<n>]        Room (the room's description file) and the room's
//                    label on the station map: Arrow, X, Y, Name (medium)
//   [Depot]          the depot's offer, read by the depot last
// Numbered sections count from 1 up to the first missing number; room i
// (0-based) has the room index i + 1. A missing key keeps the reader's last
// value of its kind, but for the keys the station cannot do without (its
// Name and ApproachMovie, a film's Name, a room's Room and its label's X, Y
// and Name; its picture's and sound's names when the visit opens them),
// which end the program naming the file and the key. The depot's section
// is read by the depot.
//
// The tables hold 8 films, 8 rooms and 4 missions; a description with more
// films or rooms keeps the first 8 (the original wrote past its tables),
// and a save game with more missions keeps the first 4.
#pragma once

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "world/arrows/ArrowName.h"
#include "world/station/TagOnlyObject.h"
#include "world/station/StoryFiles.h"

#include <cstdint>
#include <memory>
#include <vector>

class Area;
class Chapter;
class DescriptionReader;
class Depot;
class FramedWindow;
class HandOverText;
class MiniMovie;
class Mission;
class Notebook;
class Room;
class SoundEffects;
class SoundSample;
class StoryGame;

class Station : public TagOnlyObject<1036> {
public:
    static constexpr int MaxFilms = 8;
    static constexpr int MaxRooms = 8;
    static constexpr int MaxMissions = 4;

    Station();
    Station(Area* area, std::int32_t code);
    ~Station() override;

    // Reads dat\world\<name>.des: 1. One that cannot be read (missing,
    // damaged, a refused name) ends the program naming it; so does one
    // without a key the station cannot do without (the station's Name and
    // ApproachMovie, a room's Room and label), naming the key.
    int ParseDescription(const TextString& name);

    // Appends the mission (taken over): 1; 0 when the station holds 4
    // already (the caller keeps it).
    int AddMission(std::unique_ptr<Mission>& mission);
    // Removes and returns the last mission; null when there is none.
    std::unique_ptr<Mission> TakeMission();

    // The [Station<code>] block: its missions, the replacement when there
    // is one, an empty line.
    void SaveGame(HandOverText& out) const;
    // The same section of a save game or chapter file. Each mission is one
    // to hand to fight: its description is read as a required one
    // (Mission::ParseRequiredDescription).
    void LoadGame(DescriptionReader& reader);


    std::int8_t Code() const { return code_; }
    Area* GetArea() const { return area_; }
    // The description's path (dat\world\<name>.des), for the messages.
    const TextString& FileName() const { return fileName_; }
    const TextString& Background() const { return background_; }
    const TextString& Name() const { return name_; }
    const TextString& Description() const { return description_; }
    const TextString& ApproachFilm() const { return approachFilm_; }
    const TextString& Replacement() const { return replacement_; }
    void SetReplacement(const TextString& film) { replacement_ = film; }
    const TextString& SfvName() const { return sfvName_; }
    const TextString& LeftSound() const { return leftSound_; }
    const TextString& RightSound() const { return rightSound_; }
    ArrowName& MapLabel() { return mapLabel_; }
    int FilmCount() const { return static_cast<int>(films_.size()); }
    MiniMovie* Film(int i) const { return films_[i].get(); }
    int RoomCount() const { return static_cast<int>(rooms_.size()); }
    Room& RoomAt(int i) const { return *rooms_[i]; }
    int MissionCount() const { return static_cast<int>(missions_.size()); }
    Mission& MissionAt(int i) const { return *missions_[i]; }

    // The visit's state: the station loop and the story's actions end a
    // visit through them.
    // The station's shop, read with the description.
    Depot& GetDepot() const { return *depot_; }

    std::int32_t ExitFlag() const { return exitFlag_; }
    void SetExitFlag(std::int32_t flag) { exitFlag_ = flag; }
    std::int32_t Result() const { return result_; }
    void SetResult(std::int32_t result) { result_ = result; }

    // --- the visit (StationVisit.cpp) ----------------------------------------
    // Enter builds the station window with its room labels and buttons and
    // the ambience samples, for the game given (its chapter and station
    // list serve the rooms); Run is the visit loop and returns the result;
    // Leave closes the current room and releases what Enter made.
    void Enter(StoryGame& game);
    std::int32_t Run();
    void Leave();
    // Steps of Run, for tests and benchmarks: BeginRun starts the sounds,
    // shows the window and the notebook's icon and sets the clock; Step is
    // one pass of the loop (false once the exit flag is set); EndRun closes
    // the notebook and takes the window away.
    void BeginRun();
    bool Step();
    void EndRun();
    // Opens room index (0-based) as the current room; closes it again.
    void EnterRoom(int index);
    void LeaveRoom();
    // The ambience: the left loop on voice 1, 0.05 s later the right one on
    // voice 0, the SFV sample on voice 4; both loops ended; both at volume
    // 32 while a room or the notebook is open; both back at 64.
    void StartSounds();
    void StopSounds();
    void LowerSounds();
    void RestoreSounds();
    // The name (large font) and the description (small) at the window's
    // top left.
    void DrawTitle();
    // The station's films drawn for one pass of the loop (labels and title
    // drawn again over a film's rectangle).
    void UpdateMovies();

    FramedWindow* Window() const { return window_.get(); }
    Room* CurrentRoom() const { return currentRoom_; }
    Notebook* GetNotebook() const { return notebook_.get(); }
    // The game of the running visit (null outside a visit).
    StoryGame* Game() const { return game_; }
    SoundSample* LeftSample() const { return left_.get(); }
    SoundSample* RightSample() const { return right_.get(); }
    SoundSample* SfvSample() const { return sfv_.get(); }

private:
    // Ends the program naming the area's station or this station's room
    // that a conversation the story offers now is placed at and the
    // descriptions hold no section for (StationVisit.cpp).
    void RequireNamedSections(Chapter& chapter) const;
    // The pulled dialogue of the map (person 20 of room 0): its room opened,
    // the dialogue released for the room to find. True when a room opened.
    // One whose position names a room of this very station that the
    // description does not hold ends the program naming that room's section
    // (the station was cut before it); one naming room 0 (any room) or a
    // room beyond the table is left pending.
    bool EnterPulledRoom();
    void HandleKeys();

    std::int8_t code_ = 0;
    Area* area_ = nullptr;
    TextString fileName_;
    TextString background_;
    TextString name_;
    TextString description_;
    TextString approachFilm_;
    ArrowName mapLabel_;
    TextString replacement_;
    TextString sfvName_;
    TextString leftSound_;
    TextString rightSound_;
    // Where the picture's and the sounds' names came from when their keys
    // were missing or empty (DescriptionReader::NameSource), for the
    // message of a file that then does not open at the visit.
    DescriptionReader::KeySource backgroundSource_;
    DescriptionReader::KeySource soundSource_;
    std::vector<storyfiles::FilmPointer> films_;
    std::vector<std::unique_ptr<Room>> rooms_;
    std::int32_t exitFlag_ = 0;
    std::int32_t result_ = -1;
    std::vector<std::unique_ptr<Mission>> missions_;
    std::unique_ptr<Depot> depot_;
    // The visit's resources (between Enter and Leave).
    StoryGame* game_ = nullptr;
    std::unique_ptr<FramedWindow> window_;
    Room* currentRoom_ = nullptr;
    std::unique_ptr<Notebook> notebook_;
    std::unique_ptr<SoundSample> left_;
    std::unique_ptr<SoundSample> right_;
    std::unique_ptr<SoundSample> sfv_;
    // The desktop's effects, held from the run's start to the leave.
    std::unique_ptr<SoundEffects> effects_;
};
