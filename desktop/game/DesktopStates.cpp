#include "desktop/game/DesktopStates.h"

#include "desktop/game/Game.h"

StateOutcome DesktopStates::VisitReachableStation(Game&, std::int32_t)
{
    return StateOutcome::Next(-1);
}

StateOutcome DesktopStates::StartAreaMission(Game&, std::int32_t)
{
    return StateOutcome::Next(-1);
}

StateOutcome DesktopStates::InstallChapter(Game& game, std::int32_t state)
{
    // A new game begins with the opening film.
    if (state == 201)
        game.PlayIntro();
    return StateOutcome::Next(-1);
}

StateOutcome DesktopStates::LoadGame(Game&, std::int32_t)
{
    return StateOutcome::Next(-1);
}

StateOutcome DesktopStates::ReturnFromMission(Game&, std::int32_t)
{
    return StateOutcome::Next(-1);
}

std::int32_t DesktopStates::RunTitle(Game& game)
{
    return game.RunTitle();
}

void DesktopStates::QuitGame(Game&)
{
}
