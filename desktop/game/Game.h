// The desktop's game object: everything a running game holds between
// missions (credit, options, language, films seen, fonts, the title
// screen's lists) and the program's main loop, a state machine. It is the
// StoryGame of its chapter and its station list: what the story, below the
// program, changes and reads of the running game.
//
// One object exists for the program's run, made by the start-up after the
// engine's singletons (it reads both options files and sets the language)
// and destroyed after the entry point returns, also on every other exit of
// the program: its destruction releases the fonts, frees the unused
// resources of both libraries and writes both options files.
//
// States of Run:
//     0..99   visit the reachable station with that index
//   100..199  start mission state - 100 of the current area
//   200..299  install chapter "ch" + (state - 200) (201: a new game)
//   300..399  load save slot state - 300
//   400..499  the title screen
//   500..599  go to 400
//   700..799  back from a mission
//        -1   the game is given up: go to 500
// Any other state ends the loop with 0; a mission hand-over ends it with 2.
#pragma once

#include "base/strings/TextString.h"
#include "desktop/options/Options.h"
#include "world/story/StoryGame.h"

#include <array>
#include <cstdint>
#include <memory>

class Area;
class Chapter;
class HandOverText;
class Mission;
class Font;
class FramedWindow;
class GameStates;
class Image;
class PersistentObject;
class Station;
class StationList;
class Thing_Ship;
class TitleScreen;

class Game final : public StoryGame {
public:
    static constexpr int MaxSlots = 16;
    static constexpr int MaxTrainingMissions = 200;
    static constexpr int FontCount = 4;
    static constexpr std::int32_t DesktopDisplayMode = 7;

    static constexpr const char* StoryOptionsFile = "config.des";
    static constexpr const char* TrainingOptionsFile = "configi.des";
    static constexpr const char* GermanMarker = "txt\\german.lan";

    // The program's one game object: made and destroyed with the program's
    // statics (the start-up's program slot), which every exit of the
    // program stops, as DOS ran the static destructors at every exit.
    static Game& Instance();
    static void CreateInstance();
    static void DestroyInstance();
    static bool Exists();

    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- start checks of the entry point ------------------------------------
    // 1 when the card has a VESA BIOS and display mode 7 (the game's
    // displayMode from then on); else 0. Sets no mode.
    int InitGraphics();
    // 1 when the mouse driver reported a mouse.
    int HasMouse();
    // The libraries' directories and the mouse speed (8 x 8); 1.
    int InitMouse();
    // The item catalogue and the names of the item films; 1.
    int InitCatalogue();
    // The four fonts of the desktop screens from the font library; 1. The
    // fonts desktop cannot do without (RequiredFonts) end the program with
    // the file layer's open error naming the file when the library has no
    // font for them (RequireFont).
    int LoadFonts();
    // The names of the fonts without which desktop's screens leave nothing
    // to read or click: dpsmall, dpmedium, dplarge, the conversation's font
    // and the notebook's text font.
    static const std::array<const char*, 5>& RequiredFonts();
    int FreeFonts();

    // --- the player's ship -------------------------------------------------------
    // Creates the player's ship, a VEDO (type 2049), as the game's ship and
    // PlayerShip; a ship held before is destroyed.
    void CreateShip();
    // Destroys it; PlayerShip becomes none. Also when the game goes.
    void DestroyShip();
    Thing_Ship* Ship() const override { return ship_.get(); }

    // --- the loop --------------------------------------------------------------
    // Runs the states from the first one on; the exit code (0 or 2).
    std::int32_t Run(std::int32_t firstState);
    // The work of the states that lies elsewhere (the program's own unless a
    // test gives another); not owned.
    void SetStates(GameStates* states) { states_ = states; }
    GameStates& States();

    // --- the title screen (title/) ----------------------------------------------
    std::int32_t RunTitle();
    void ShowCredits();
    void ShowQuitScreen();
    void CalibrateJoystick();
    // The title screen that runs (Game::RunTitle sets it; the screen takes
    // itself out when it closes).
    void SetRunningTitle(TitleScreen* title) { runningTitle_ = title; }
    TitleScreen* RunningTitle() const { return runningTitle_; }

    // --- save games (game/GameSaves.cpp) -------------------------------------------
    // Slots 0..15 are the player's; 98 is written after every station visit
    // and before an area mission starts, 99 when a mission starts.
    static constexpr std::int32_t StationAutosaveSlot = 98;
    static constexpr std::int32_t MissionAutosaveSlot = 99;
    static constexpr const char* AutosaveName = "autosave";
    // "dat\save\save" + the slot in decimal, without and with ".des".
    static TextString SaveStem(std::int32_t slot);
    static TextString SaveFileName(std::int32_t slot);
    // The save game's text: [Global] with the name and the credit, the
    // chapter's blocks, the current area with its stations, the disabled
    // stations, the ship in save mode and [Movies].
    void SaveGameText(HandOverText& out, const char* saveName) const;
    // Writes the file whole or not at all (a temporary file renamed over
    // the old one): 1; 0 when it could not be written, the old file then
    // kept, with the error number in *error when asked for.
    int SaveGame(const char* fileName, const char* saveName, int* error = nullptr) const override;
    // An empty line, [Movies] and "Movie<i> = <number>" for each film seen.
    void WriteMovies(HandOverText& out) const;
    // The autosaves. One that cannot be written keeps the old file and ends
    // the program with the fatal create error naming it: a mission must
    // never start from a stale save99, and a save98 that the disk refused
    // would leave the player, restoring it, at a visit long past (only
    // the console, out of sight in graphics mode, said so).
    void WriteStationAutosave() const;
    void WriteMissionAutosave() const;

    // --- the mission hand-over (game/GameHandOver.cpp) ---------------------------
    // The story mission's hand-over file as text: [Global], [Display],
    // [Sound], [BackGround], the ship in fight-input mode, then [Station]
    // and [Mission] of the reachable stations, rebuilt for the current
    // station.
    void FightInputText(HandOverText& out, const Mission& mission);
    // Writes it to the file whole, or ends the program with the fatal
    // create error naming the file (never a stale or partial hand-over
    // behind exit code 2). 1.
    int WriteFightInput(const char* fileName, const Mission& mission);
    // The training mission's hand-over: its template dat\save\ftrai<N>.des
    // copied unchanged with the lines of the title's options appended, into
    // dat\save\fightin.des; the cockpit name from the template. 1 when
    // written; 0 (nothing written) when the template is missing or lacks
    // one of its keys. A file that cannot be written ends the program with
    // the fatal create error.
    int WriteTrainingFightInput(std::int32_t number);
    // The cockpit picture of the next mission's ship (vfx\cockpit\ +
    // cockpitName + ".r16"), darkened by one step, on the whole screen;
    // black without the file.
    void ShowCockpitPicture();

    // --- films seen ----------------------------------------------------------------
    // Records the story film's number ("d02.mvi" gives 2) while fewer than 48.
    void AddMovie(const char* filmName);
    // The list of films seen replaced by the numbers (at most 48 kept).
    void SetFilms(const std::int32_t* numbers, std::int32_t count) override;

    // --- the story (world/) ---------------------------------------------------------
    // The story state of the running game.
    Chapter& GetChapter() override { return *chapter_; }
    // The reachable stations, the disabled ones and the area's missions.
    StationList& Stations() override { return *stations_; }
    // The current area: made by the chapter's installation, destroyed when
    // the chapter is uninstalled (null between).
    Area* CurrentArea() const override { return area_.get(); }
    void SetArea(std::unique_ptr<Area> area) override;
    void DestroyArea() override;
    // The station being visited or visited last (one of the current area's
    // stations), null when none.
    Station* CurrentStation() const override { return station_; }
    void SetCurrentStation(Station* station) { station_ = station; }
    // The story's missions (GameMissions.cpp). mission2station: the mission
    // of that name for the current area's station with the code; 1 also
    // when there is no such station (nothing done), 0 when the station
    // holds 4 missions already (the mission is destroyed).
    int AddStationMission(const char* missionName, std::int32_t stationCode) override;
    // mission2area: 0 when there is no current area or it holds 4 missions
    // already (nothing created), else 1.
    int AddAreaMission(const char* missionName) override;

    // --- full-screen films (game/GameFilms.cpp) -------------------------------------
    static constexpr const char* IntroFilm = "d02.mvi";
    static constexpr const char* EndFilm = "d36.mvi";
    static constexpr std::int32_t FilmDisplayMode = 2;
    static constexpr int DesktopVoices = 8;

    // The opening film of a new game (state 201): display mode 2, "d02.mvi"
    // under the film logo, back to the desktop's mode with the desktop's
    // sound (ReturnFromFilms). The caller records it as seen once the first
    // chapter's install has set the list of films seen.
    void PlayIntro();
    // A story film of "film\" full-screen: display mode 2, the film under
    // the logo, then ReturnFromFilms. Not recorded as seen (the caller's
    // choice). The film archive replays the films seen with it.
    void PlayStoryFilm(const char* name) override;

    // What a station visit's films need of the station and the ship.
    struct StationFilms {
        TextString stationName;
        TextString description;
        TextString approachFilm; // the station's approach film
        TextString replacement;  // its approach-film replacement, empty for none
        TextString flightFilm;   // the ship's film of the flight under autopilot
        TextString harbourFilm;  // the ship's film of the departure
    };
    // The films on arriving at a station and what follows them (a visit's
    // steps 2 and 3): with arrival 1 and one of option Autopilot, option
    // Approach or a replacement, display mode 2 and the films: the
    // autopilot film when Autopilot is on and there is no replacement; the
    // replacement (then seen, and cleared unless it is the end film), else
    // the approach film when Approach is on. Then, in every case,
    // ReturnFromFilms. 1 when the replacement was the end film "d36.mvi":
    // the caller leaves the station, frees the unused images and goes on
    // with state 400 without running the station.
    int PlayArrivalFilms(StationFilms& films, std::int32_t arrival);
    // The departure film (a visit's step 5) when option Harbour is on and
    // the next state lies in 0..199 (a flight or a mission): display mode 2,
    // which stays until the next screen sets its mode.
    void PlayDepartureFilm(const StationFilms& films, std::int32_t nextState);
    // Back from films: the desktop's display mode through the window
    // system, master volume 0, the 8 voices again, the options' volume.
    void ReturnFromFilms();

    // --- state -----------------------------------------------------------------------
    Options& GetOptions() override { return options_; }
    Options& GetTitleOptions() { return titleOptions_; }
    std::int32_t Credit() const override { return credit_; }
    void SetCredit(std::int32_t credit) override { credit_ = credit; }
    // Credit + amount, computed in 64 bits and kept in the 32-bit range.
    void AddCredit(std::int64_t amount) override;
    std::int32_t DisplayMode() const { return displayMode_; }
    std::int32_t PresentShown() const { return presentShown_; }
    void SetPresentShown(std::int32_t value) { presentShown_ = value; }
    FramedWindow* TitleWindow() const { return titleWindow_; }
    void SetTitleWindow(FramedWindow* window) { titleWindow_ = window; }
    std::int32_t Language() const { return language_; }
    std::int32_t FilmCount() const override { return filmCount_; }
    std::int32_t FilmAt(int i) const override { return (i >= 0 && i < filmCount_) ? films_[i] : 0; }
    Font* GetFont(int i) const { return (i >= 0 && i < FontCount) ? fonts_[i] : nullptr; }
    TextString& CockpitName() { return cockpitName_; }
    std::array<std::int32_t, MaxSlots>& SlotList() { return slotList_; }
    std::int32_t& SlotCount() { return slotCount_; }
    Image*& HorizonLine() { return horizonLine_; }
    std::array<std::int32_t, MaxTrainingMissions>& TrainingList() { return trainingList_; }
    std::int32_t& TrainingCount() { return trainingCount_; }

private:
    // The autosave of the slot, whole, or the fatal create error.
    void WriteAutosave(std::int32_t slot) const;

    std::unique_ptr<Thing_Ship> ship_;
    std::int32_t credit_ = 0;
    std::unique_ptr<Chapter> chapter_;
    std::unique_ptr<Area> area_;
    Station* station_ = nullptr;
    std::unique_ptr<StationList> stations_;
    std::int32_t displayMode_ = 0;
    Options options_;
    std::int32_t presentShown_ = 0;
    FramedWindow* titleWindow_ = nullptr;
    std::int32_t language_ = 1;
    std::array<std::int32_t, MaxFilms> films_{};
    std::int32_t filmCount_ = 0;
    std::array<Font*, FontCount> fonts_{};
    std::array<PersistentObject*, FontCount> fontObjects_{};
    TextString cockpitName_;
    std::array<std::int32_t, MaxSlots> slotList_{};
    std::int32_t slotCount_ = 0;
    Image* horizonLine_ = nullptr;
    std::array<std::int32_t, MaxTrainingMissions> trainingList_{};
    std::int32_t trainingCount_ = 0;
    Options titleOptions_;
    GameStates* states_ = nullptr;
    // The title screen while it runs: an end of the program inside it (a
    // fatal file error) closes it before the game goes.
    TitleScreen* runningTitle_ = nullptr;
};
