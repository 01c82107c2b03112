// The work of the game loop's states that lies in other parts of the
// program: the station visits, missions, chapters, save games and the
// return from a mission (the story, the depot and the hand-over to fight),
// and the title screen. The game loop decides the order; a GameStates
// object does the work of one state and tells how the loop goes on.
#pragma once

#include <cstdint>

class Game;

// How the loop goes on after a state: with the next state, or ending with
// an exit code.
struct StateOutcome {
    bool ends = false;
    std::int32_t value = 0;

    static StateOutcome Next(std::int32_t state) { return {false, state}; }
    static StateOutcome End(std::int32_t code) { return {true, code}; }
};

class GameStates {
public:
    virtual ~GameStates() = default;

    // 0..99: visit the reachable station with the index (or start the
    // mission waiting there, ending the loop with 2).
    virtual StateOutcome VisitReachableStation(Game& game, std::int32_t index) = 0;
    // 100..199: start the current area's mission of that number (ends with 2).
    virtual StateOutcome StartAreaMission(Game& game, std::int32_t mission) = 0;
    // 200..299: install the chapter of the state (201 a new game).
    virtual StateOutcome InstallChapter(Game& game, std::int32_t state) = 0;
    // 300..399: load the save slot.
    virtual StateOutcome LoadGame(Game& game, std::int32_t slot) = 0;
    // 700..799: back from a mission.
    virtual StateOutcome ReturnFromMission(Game& game, std::int32_t state) = 0;
    // 400..499: the title screen's result: 201, 300 + slot, -2, or 2 when a
    // training mission's hand-over was written.
    virtual std::int32_t RunTitle(Game& game) = 0;
    // -1: the running game is given up (its chapter uninstalled).
    virtual void QuitGame(Game& game) = 0;
    // The title's start of training mission N: writes its hand-over file;
    // 1 when every line was written, else 0 (the title's main menu returns).
    virtual std::int32_t WriteTrainingFightInput(Game& game, std::int32_t number)
    {
        (void)game;
        (void)number;
        return 0;
    }
};
