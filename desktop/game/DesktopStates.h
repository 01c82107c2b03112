// The program's own work of the game loop's states: station visits and the
// start of the missions waiting there, area missions, chapter installs, the
// loading of save games, the title screen, the return from a mission and
// the quit of a game. Autosaves are written where the loop asks for them:
// save98 after every station visit and before an area mission, save99 when
// a mission starts, followed by the hand-over file dat\save\fightin.des.
//
// Choices where the original left things open:
// - A reachable-station index outside the reachable stations (the original
//   took it without a check), an area mission that the area does not hold,
//   a chapter's or save game's start station that is not in its area: the
//   game goes back to the title screen (-1), as a start station that
//   cannot be reached does.
// - A chapter description, a save game or an autosave that is missing or
//   damaged ends the program with the file layer's message naming it
//   (Chapter::Install). Only an autosave that is not there after a
//   training mission (which writes none) leads to the title: "warm" and
//   "autosave" then find no story game to go on with.
// - A mission's Destination that names no station of the area goes to the
//   chapter's start station, as "AutoEnd" does.
// - A new game's opening film is entered among the films seen after the
//   first chapter's install, which sets that list from the chapter's
//   [Movies]; entered before it (as the original did), it was lost.
#pragma once

#include "desktop/game/GameStates.h"

#include <memory>

class Mission;
class Station;

class DesktopStates : public GameStates {
public:
    StateOutcome VisitReachableStation(Game& game, std::int32_t index) override;
    StateOutcome StartAreaMission(Game& game, std::int32_t mission) override;
    StateOutcome InstallChapter(Game& game, std::int32_t state) override;
    StateOutcome LoadGame(Game& game, std::int32_t slot) override;
    StateOutcome ReturnFromMission(Game& game, std::int32_t state) override;
    std::int32_t RunTitle(Game& game) override;
    void QuitGame(Game& game) override;
    std::int32_t WriteTrainingFightInput(Game& game, std::int32_t number) override;

protected:
    // One visit of the game's current station: the station entered, the
    // arrival films (arrival 1), the visit's loop, the departure film, the
    // station left and the unused images freed. The next state; 400 when
    // the arrival brought the end film, which leaves the station unrun.
    virtual std::int32_t VisitStation(Game& game, std::int32_t arrival);

private:
    // The mission taken out of its station or area is started: entered
    // among the success missions, save99, the hand-over, the cockpit of the
    // ship that flies it, the chapter uninstalled; the loop ends with 2.
    StateOutcome StartMission(Game& game, std::unique_ptr<Mission> mission, bool dimScreen);
    // Visits the station (none: back to the title) and writes save98.
    StateOutcome Visit(Game& game, Station* station, std::int32_t arrival);
};
