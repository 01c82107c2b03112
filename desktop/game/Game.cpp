#include "desktop/game/Game.h"

#include "base/files/File.h"
#include "desktop/game/DesktopStates.h"
#include "desktop/gui/DesktopFonts.h"
#include "desktop/title/TitleScreen.h"
#include "display/images/Font.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/MouseDriver.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/ItemCodes.h"
#include "trade/ship/Thing_Ship.h"
#include "world/autopilot/StationList.h"
#include "world/dialogue/DialogueWindow.h"
#include "world/notebook/Notebook.h"
#include "world/station/Area.h"
#include "world/story/Chapter.h"

#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<Game>& InstancePointer()
{
    static std::unique_ptr<Game> instance;
    return instance;
}

DesktopStates& ProgramStates()
{
    static DesktopStates states;
    return states;
}

} // namespace

// --- instance ---------------------------------------------------------------------

Game& Game::Instance()
{
    if (!InstancePointer())
        CreateInstance();
    return *InstancePointer();
}

void Game::CreateInstance()
{
    if (InstancePointer())
        return;
    InstancePointer() = std::make_unique<Game>();
}

void Game::DestroyInstance()
{
    InstancePointer().reset();
}

bool Game::Exists()
{
    return InstancePointer() != nullptr;
}

Game::Game() : chapter_(std::make_unique<Chapter>(*this)), stations_(std::make_unique<StationList>(this))
{
    options_.Load(StoryOptionsFile);
    titleOptions_.Load(TrainingOptionsFile);
    options_.ApplyVolume();
    // German when the marker file exists; every other edition reads the
    // second language.
    language_ = File::Exists(GermanMarker) ? 0 : 1;
}

Game::~Game()
{
    if (runningTitle_ != nullptr)
        runningTitle_->Close();
    DestroyShip();
    // The chapter's dialogues and the area go before the libraries free
    // what nobody uses (the arrows hold pictures).
    chapter_.reset();
    DestroyArea();
    FreeFonts();
    FontLibrary().FreeUnused();
    ImageLibrary().FreeUnused();
    options_.Save(StoryOptionsFile);
    titleOptions_.Save(TrainingOptionsFile);
}

// --- start checks -----------------------------------------------------------------

int Game::InitGraphics()
{
    VideoDriver& video = VideoDriver::Instance();
    if (video.VbeVersion() == 0 || !video.IsModeAvailable(DesktopDisplayMode))
        return 0;
    displayMode_ = DesktopDisplayMode;
    return 1;
}

int Game::HasMouse()
{
    return MouseDriver::Instance().Present() ? 1 : 0;
}

int Game::InitMouse()
{
    // The libraries are made on "gfx\img\" and "gfx\fnt\" already.
    MouseDriver::Instance().SetScale(8, 8);
    return 1;
}

int Game::InitCatalogue()
{
    ItemCatalogue::Fill();
    InitThingMovies();
    return 1;
}

// --- the player's ship -------------------------------------------------------------

void Game::CreateShip()
{
    DestroyShip();
    ship_ = std::make_unique<Thing_Ship>(itemcode::Vedo);
    PlayerShip = ship_.get();
}

void Game::DestroyShip()
{
    if (PlayerShip == ship_.get())
        PlayerShip = nullptr;
    ship_.reset();
}

const std::array<const char*, 5>& Game::RequiredFonts()
{
    // dplarge: the title's menu entries (without it the title shows its
    // heading and nothing to click); dpmedium: the station map's room names,
    // the title's saved games and option values; dpsmall: the rooms' persons,
    // dock and dock man; the conversation window's font: every sentence and
    // answer of a conversation; the notebook's text font: its pages and the
    // autopilot monitor's destinations. Not here: dpmedmon (no text goes to
    // it), the notebook's button font (its captions still show), the
    // standard fonts (the depot's offer strip only): without them desktop
    // stays usable.
    static const std::array<const char*, 5> names = {
        DesktopFonts::Name(DesktopFonts::Small), DesktopFonts::Name(DesktopFonts::Medium),
        DesktopFonts::Name(DesktopFonts::Large), DialogueWindow::Font, Notebook::TextFont};
    return names;
}

int Game::LoadFonts()
{
    for (int i = 0; i < FontCount; ++i) {
        fontObjects_[i] = FontLibrary().Get(DesktopFonts::Name(i));
        fonts_[i] = dynamic_cast<Font*>(fontObjects_[i]);
    }
    // Mended: a font that could not be loaded left its texts and buttons
    // out, so a damaged dplarge.fnt gave a title with no entries; the
    // fonts desktop cannot do without end the program naming the file, as
    // a missing picture does.
    for (const char* name : RequiredFonts())
        RequireFont(name);
    return 1;
}

int Game::FreeFonts()
{
    for (int i = 0; i < FontCount; ++i) {
        if (fontObjects_[i] != nullptr)
            FontLibrary().Release(fontObjects_[i]);
        fontObjects_[i] = nullptr;
        fonts_[i] = nullptr;
    }
    return 1;
}

// --- the loop ---------------------------------------------------------------------

GameStates& Game::States()
{
    return states_ != nullptr ? *states_ : ProgramStates();
}

std::int32_t Game::Run(std::int32_t firstState)
{
    std::int32_t state = firstState;
    for (;;) {
        GameStates& work = States();
        StateOutcome outcome;
        if (state >= 0 && state <= 99) {
            outcome = work.VisitReachableStation(*this, state);
        } else if (state >= 100 && state <= 199) {
            outcome = work.StartAreaMission(*this, state - 100);
        } else if (state >= 200 && state <= 299) {
            outcome = work.InstallChapter(*this, state);
        } else if (state >= 300 && state <= 399) {
            outcome = work.LoadGame(*this, state - 300);
        } else if (state >= 400 && state <= 499) {
            const std::int32_t next = work.RunTitle(*this);
            outcome = next == 2 ? StateOutcome::End(2) : StateOutcome::Next(next);
        } else if (state >= 500 && state <= 599) {
            outcome = StateOutcome::Next(400);
        } else if (state >= 700 && state <= 799) {
            outcome = work.ReturnFromMission(*this, state);
        } else if (state == -1) {
            work.QuitGame(*this);
            outcome = StateOutcome::Next(500);
        } else {
            return 0;
        }
        if (outcome.ends)
            return outcome.value;
        state = outcome.value;
    }
}

// --- films seen -------------------------------------------------------------------

void Game::AddMovie(const char* filmName)
{
    if (filmCount_ >= MaxFilms)
        return;
    std::int32_t number = 0;
    TextString(TextString(filmName), 1, 2).ToInt(number);
    films_[filmCount_++] = number;
}

void Game::SetFilms(const std::int32_t* numbers, std::int32_t count)
{
    filmCount_ = 0;
    for (std::int32_t i = 0; i < count && filmCount_ < MaxFilms; ++i)
        films_[filmCount_++] = numbers[i];
}

// --- credit ----------------------------------------------------------------------

void Game::AddCredit(std::int64_t amount)
{
    std::int64_t sum = static_cast<std::int64_t>(credit_) + amount;
    if (sum > INT32_MAX)
        sum = INT32_MAX;
    if (sum < INT32_MIN)
        sum = INT32_MIN;
    credit_ = static_cast<std::int32_t>(sum);
}

// --- the current area --------------------------------------------------------------

void Game::SetArea(std::unique_ptr<Area> area)
{
    DestroyArea();
    area_ = std::move(area);
}

void Game::DestroyArea()
{
    station_ = nullptr;
    area_.reset();
}
