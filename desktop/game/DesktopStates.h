// The program's own work of the game loop's states. The title screen and
// the quit are built; the states that visit stations, start missions,
// install chapters, load save games and come back from a mission lead back
// to the title screen (-1) until the story, the trade items and the
// hand-over to fight are in place, as a chapter whose start station cannot
// be reached does. A new game (state 201) plays the opening film first.
#pragma once

#include "desktop/game/GameStates.h"

class DesktopStates : public GameStates {
public:
    StateOutcome VisitReachableStation(Game& game, std::int32_t index) override;
    StateOutcome StartAreaMission(Game& game, std::int32_t mission) override;
    StateOutcome InstallChapter(Game& game, std::int32_t state) override;
    StateOutcome LoadGame(Game& game, std::int32_t slot) override;
    StateOutcome ReturnFromMission(Game& game, std::int32_t state) override;
    std::int32_t RunTitle(Game& game) override;
    void QuitGame(Game& game) override;
};
