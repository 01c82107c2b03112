#include "desktop/game/DesktopStates.h"

#include "base/description/DescriptionReader.h"
#include "base/files/File.h"
#include "desktop/game/Game.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/VideoDriver.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/shared/Mission.h"
#include "trade/ship/Thing_Ship.h"
#include "world/autopilot/StationList.h"
#include "world/station/Area.h"
#include "world/station/Station.h"
#include "world/story/Chapter.h"

namespace hk = handover;

namespace {

// Whether an autosave that is not there means that no story game was saved:
// the last hand-over was a training mission's (its template's [Training]
// is copied into it; a story mission's hand-over never has one), which
// writes no autosave, so that after it "warm" and "autosave" may find
// none on a new installation. A story mission wrote save99 just before its
// hand-over, and save98 at the visit before: that one missing is a fault.
bool NoAutosaveExpected(std::int32_t slot)
{
    if (File::Exists(Game::SaveFileName(slot).CStr()))
        return false;
    DescriptionReader handOver;
    return handOver.Load(hk::FightInFile) && handOver.SelectSection(hk::training::Section);
}

// The chapter's start station among the current area's stations. Mended:
// one that names no station of the area (empty, as a file cut after the
// key's "=" leaves it, cut inside its name, or another area's) ends the
// program with the key error naming the chapter's or the save's file,
// where the game went back to the title without a word.
Station* StartStation(Game& game)
{
    const Chapter& chapter = game.GetChapter();
    Area* area = game.CurrentArea();
    Station* station = area != nullptr ? area->StationByKey(chapter.StartStation()) : nullptr;
    if (station == nullptr)
        File::FatalKey(chapter.FileName().CStr(), "Chapter", "StartStation");
    return station;
}

} // namespace

std::int32_t DesktopStates::VisitStation(Game& game, std::int32_t arrival)
{
    Station& station = *game.CurrentStation();
    station.Enter(game);
    Thing_Ship* ship = game.Ship();
    Game::StationFilms films{station.Name(),
                             station.Description(),
                             station.ApproachFilm(),
                             station.Replacement(),
                             ship != nullptr ? ship->FlightFilm() : TextString(),
                             ship != nullptr ? ship->HarbourFilm() : TextString()};
    if (game.PlayArrivalFilms(films, arrival) == 1) {
        // The end film: the station is not run, the title follows.
        station.Leave();
        ImageLibrary().FreeUnused();
        return 400;
    }
    // A replacement plays once.
    station.SetReplacement(films.replacement);
    const std::int32_t next = station.Run();
    game.PlayDepartureFilm(films, next);
    station.Leave();
    ImageLibrary().FreeUnused();
    return next;
}

StateOutcome DesktopStates::Visit(Game& game, Station* station, std::int32_t arrival)
{
    if (station == nullptr)
        return StateOutcome::Next(-1);
    game.SetCurrentStation(station);
    const std::int32_t next = VisitStation(game, arrival);
    game.WriteStationAutosave();
    return StateOutcome::Next(next);
}

StateOutcome DesktopStates::StartMission(Game& game, std::unique_ptr<Mission> mission, bool dimScreen)
{
    // The mission counts as won from here: it is among the success missions
    // of the autosave that "warm" installs when fight comes back. A lost
    // mission is undone by restoring save98.
    game.GetChapter().AddSuccessMission(mission->Name());
    game.WriteMissionAutosave();
    game.WriteFightInput(hk::FightInFile, *mission);
    if (dimScreen)
        VideoDriver::Instance().DimScreen(1);
    game.CockpitName() = game.Ship() != nullptr ? game.Ship()->CockpitName() : TextString();
    game.GetChapter().Uninstall();
    mission.reset();
    return StateOutcome::End(2);
}

StateOutcome DesktopStates::VisitReachableStation(Game& game, std::int32_t index)
{
    StationList& stations = game.Stations();
    if (index >= stations.ReachableCount())
        return StateOutcome::Next(-1);
    Station* station = stations.ReachableAt(index);
    game.SetCurrentStation(station);
    // A station that holds missions starts its last one instead of a visit.
    if (station->MissionCount() > 0)
        return StartMission(game, station->TakeMission(), true);
    return Visit(game, station, 1);
}

StateOutcome DesktopStates::StartAreaMission(Game& game, std::int32_t number)
{
    game.WriteStationAutosave();
    Area* area = game.CurrentArea();
    std::unique_ptr<Mission> mission = area != nullptr ? area->TakeMissionAt(number) : nullptr;
    if (mission == nullptr)
        return StateOutcome::Next(-1);
    return StartMission(game, std::move(mission), false);
}

StateOutcome DesktopStates::InstallChapter(Game& game, std::int32_t state)
{
    // A new game begins with the opening film, the ship and the films seen
    // of the first chapter.
    const bool newGame = state == 201;
    if (newGame)
        game.PlayIntro();
    TextString digits;
    digits.FromInt(state - 200, 10);
    Chapter& chapter = game.GetChapter();
    chapter.Uninstall();
    chapter.Install(("ch" + digits).CStr(), 1, newGame ? 1 : 0, newGame ? 1 : 0);
    // The original entered the opening film before the install, which then
    // set the films seen from the chapter's [Movies] (none: no film) and so
    // lost it; here it is entered after, so a new game has seen it.
    if (newGame)
        game.AddMovie(Game::IntroFilm);
    Station* start = StartStation(game);
    StationList& stations = game.Stations();
    stations.Rebuild(0);
    // -1 (the title) when the start station cannot be reached (the story
    // disabled it).
    return StateOutcome::Next(stations.IndexOf(start));
}

StateOutcome DesktopStates::LoadGame(Game& game, std::int32_t slot)
{
    Chapter& chapter = game.GetChapter();
    chapter.Uninstall();
    // "autosave" after a training mission without a story game: the title.
    if (slot == Game::StationAutosaveSlot && NoAutosaveExpected(slot))
        return StateOutcome::Next(-1);
    chapter.Install(Game::SaveStem(slot).CStr(), 0, 1, 1);
    return Visit(game, StartStation(game), 0);
}

StateOutcome DesktopStates::ReturnFromMission(Game& game, std::int32_t)
{
    // The game as it was when the mission started, then the ship's results.
    Chapter& chapter = game.GetChapter();
    chapter.Uninstall();
    // After a training mission without a story game: the title.
    if (NoAutosaveExpected(Game::MissionAutosaveSlot))
        return StateOutcome::Next(-1);
    chapter.Install(Game::SaveStem(Game::MissionAutosaveSlot).CStr(), 0, 1, 1);
    // Mended: fight writes its result whole, [Global] first and the
    // destination last. A result that is missing or damaged, or cut short
    // (a section of the ship's results or the destination not there), ends
    // the program naming the file (and the section or key): read as empty,
    // the game went on at the chapter's start station, not where the
    // mission ended, with the ship's results (its torpedoes and buzzers
    // left, its damage) lost, and nothing said.
    DescriptionReader result;
    result.LoadRequired(hk::FightOutFile, hk::result::Section);
    if (game.Ship() != nullptr) {
        game.Ship()->RequireFightResult(result);
        game.Ship()->LoadFightResult(result);
    }

    const TextString destination =
        result.SelectSection(hk::destination::Section) && result.Get(hk::destination::Key, DescriptionReader::String)
            ? result.StringValue()
            : TextString();
    if (destination == hk::destination::AutoEnd)
        return Visit(game, StartStation(game), 1);
    // Any other value is a station's key. One the area lacks (the key or its
    // value not there, cut inside the name, or a scenario's destination of
    // another area) is named with the key; the game went on at the start
    // station, far from where the mission ended.
    Station* station = game.CurrentArea() != nullptr ? game.CurrentArea()->StationByKey(destination) : nullptr;
    if (station == nullptr)
        File::FatalKey(hk::FightOutFile, hk::destination::Section, hk::destination::Key);
    return Visit(game, station, 1);
}

std::int32_t DesktopStates::RunTitle(Game& game)
{
    return game.RunTitle();
}

void DesktopStates::QuitGame(Game& game)
{
    game.GetChapter().Uninstall();
}

std::int32_t DesktopStates::WriteTrainingFightInput(Game& game, std::int32_t number)
{
    return game.WriteTrainingFightInput(number);
}
