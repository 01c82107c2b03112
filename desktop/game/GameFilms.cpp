// The full-screen films of the game loop: the opening film of a new game
// and the films of a station visit.
#include "base/sound/SoundSystem.h"
#include "desktop/film/MoviePlayer.h"
#include "desktop/game/Game.h"
#include "desktop/options/OptionsFile.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/WindowSystem.h"

#include <memory>

namespace {

// Films play in display mode 2 (640 x 480, 256 colours, linear).
void EnterFilmMode()
{
    // Sets the film mode only when it is not already current, whereas PlayStoryFilm and
    // PlayDepartureFilm set it every time.
    VideoDriver& video = VideoDriver::Instance();
    if (video.CurrentDisplayMode() != Game::FilmDisplayMode)
        video.SetMode(Game::FilmDisplayMode, 1);
}

} // namespace

// Restores the desktop after films. The master volume drops to 0 before the desktop's voices are
// allocated, and the options' volume is applied last.
void Game::ReturnFromFilms()
{
    WindowSystem::Instance().SetVideoMode(displayMode_);
    SetDesktopMasterVolume(0);
    if (SoundSystem::Exists())
        SoundSystem::Instance().AllocateVoices(DesktopVoices);
    options_.ApplyVolume();
}

void Game::PlayIntro()
{
    PlayStoryFilm(IntroFilm);
}

void Game::PlayStoryFilm(const char* name)
{
    VideoDriver::Instance().SetMode(FilmDisplayMode, 1);
    {
        // The inner block destroys the player before ReturnFromFilms switches back to the
        // desktop's mode.
        MoviePlayer player(options_);
        player.Open();
        player.PlayFilm(name);
        player.Close();
    }
    ReturnFromFilms();
}

// Returns 1 only after the replacement film EndFilm has played, else 0. Films play only on arrival
// 1 when autopilot, approach or a pending replacement calls for them, and the desktop is restored
// in every case.
int Game::PlayArrivalFilms(StationFilms& films, std::int32_t arrival)
{
    const bool replaced = films.replacement.Length() > 0;
    if (arrival == 1 && (options_.autopilot == 1 || options_.approach == 1 || replaced)) {
        EnterFilmMode();
        auto player = std::make_unique<MoviePlayer>(options_);
        player->Open();
        // A pending replacement displaces both the autopilot and approach films. With autopilot
        // and approach both 1 and none pending, the autopilot film plays first, then the approach
        // film.
        if (options_.autopilot == 1 && !replaced)
            player->PlayAutopilotFilm(films.flightFilm.CStr(), films.stationName.CStr());
        if (replaced) {
            player->PlayFilm(films.replacement.CStr());
            AddMovie(films.replacement.CStr());
            if (films.replacement == EndFilm) {
                player.reset();
                ReturnFromFilms();
                return 1;
            }
            // A replacement plays once.
            films.replacement = "";
        } else if (options_.approach == 1) {
            player->PlayApproachFilm(films.approachFilm.CStr(), films.stationName.CStr(), films.description.CStr());
        }
    }
    ReturnFromFilms();
    return 0;
}

void Game::PlayDepartureFilm(const StationFilms& films, std::int32_t nextState)
{
    // Plays only when the harbour option is 1 and the next state is 0..199.
    if (options_.harbour != 1 || nextState < 0 || nextState > 199)
        return;
    VideoDriver::Instance().SetMode(FilmDisplayMode, 1);
    MoviePlayer player(options_);
    player.Open();
    player.PlayHarbourFilm(films.harbourFilm.CStr(), films.stationName.CStr());
    player.Close();
}
