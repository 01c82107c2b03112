#include "mission/app/FightApplication.h"

#include "base/devices/GameClock.h"
#include "base/devices/Keyboard.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"
#include "base/memory/MemoryManager.h"
#include "base/persistence/NamedCollection.h"
#include "base/sound/CDTrackPlayer.h"
#include "base/sound/SoundSystem.h"
#include "cockpit/Cockpit.h"
#include "cockpit/hud/CPIT_MasterHUD.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/monitors/CPIT_RoundMonitor.h"
#include "cockpit/monitors/CPIT_SlaveMonitor.h"
#include "cockpit/screens/CPIT_ScreenBriefing.h"
#include "cockpit/screens/CPIT_ScreenHelp.h"
#include "cockpit/screens/CPIT_ScreenRadioLog.h"
#include "display/canvas/Canvas.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/VideoDriver.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/raster/RasterState.h"
#include "engine3d/texture/VECT.h"
#include "mission/app/FightIntro.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/zones/SquadronNavpoint.h"
#include "mission/zones/SquadronSpace.h"
#include "objects/scout/SquadronScout.h"
#include "objects/bomber/SquadronBomber.h"
#include "objects/building/SquadronBuilding.h"
#include "objects/cargoship/SquadronCargoShip.h"
#include "objects/groundplan/SquadronGroundPlan.h"
#include "objects/groundvehicle/SquadronGroundVehicle.h"
#include "objects/tank/SquadronTank.h"
#include "objects/mine/SquadronMine.h"
#include "objects/guntower/SquadronGunTower.h"
#include "objects/torpedotower/SquadronTorpedoTower.h"
#include "objects/trash/SquadronTrash.h"
#include "objects/tube/SquadronTube.h"
#include "mission/shared/FightText.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/shared/HandOverText.h"
#include "mission/sound/SoundDaemon.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"

namespace hk = handover;

namespace {

FightApplication* g_current = nullptr;

const char* const kCockpitFonts[2] = {"cpit1ahc.fnt", "cpit1bhc.fnt"};

// The hand-over file as the mission needs it, or the end of the program with
// a message that names it: a file that cannot be opened is the file layer's
// open error; one that opens but is no description (a line over 250
// characters, an empty section name) its size error. (The original went on
// with whatever the load had left and failed later on a file the empty
// values named, such as "vfx\scenario\.des".)
void LoadHandOver(DescriptionReader& reader)
{
    if (reader.Load(hk::FightInFile))
        return;
    File::FatalUnusable(File::Error::Size, hk::FightInFile);
}

// The hand-over file read whole. The keys that name a file the mission
// cannot start without (the scenario, the ship's description): one missing
// or empty ends the program as the file layer's fatal errors do (text mode,
// exit code 0), naming the hand-over file and the key, and no file is
// looked for under an empty name. And desktop writes the file whole: every
// section its writer always writes must be there, or the file was cut short
// (the mission started anyway on a ship without its fittings or damage, or
// without its destinations), and the first one missing is named. A story
// mission's file holds [Global], [Display], [Sound], [BackGround], [Ship],
// the mountings from [ShipMounting0], [Defect], [Station] and [Mission]; a
// training mission's (its template's [Training] copied in) the template's
// own blocks, which are data like the scenario, and [Global], [Display] and
// [Sound] appended from the title's options. Keys that have a value of
// their own when absent (the volume's 127, the voices' 8) keep it; a
// destination's station key has none. They are
// looked at through a reader of their own, so that the mission's reader
// keeps the state of its fetches as the mission makes them (a missing key
// reads as the last value fetched).
void RequireWholeHandOver()
{
    DescriptionReader reader;
    reader.Load(hk::FightInFile);
    const bool training = reader.SelectSection(hk::training::Section) != 0;
    reader.SelectSection(hk::global::Section);
    reader.RequireKey(hk::global::Dramaturgy);
    reader.RequireSection(hk::display::Section);
    reader.RequireSection(hk::sound::Section);
    if (!training)
        reader.RequireSection(hk::background::Section);
    reader.SelectSection(hk::ship::Section);
    reader.RequireKey(hk::ship::Name);
    if (!training) {
        reader.RequireSection(DescriptionReader::NumberedKey(hk::mounting::SectionStem, 0).CStr());
        reader.RequireSection(hk::defect::Section);
        reader.RequireSection(hk::station::Section);
    }
    // Every destination of the end menu with the key of its station, which
    // the result hands back to desktop: read without a test, a missing one
    // was the last string read (the station's name), which names no
    // station.
    if (reader.SelectSection(hk::station::Section)) {
        for (std::int32_t i = 0; i < hk::station::Count; ++i) {
            if (!reader.Get(DescriptionReader::NumberedKey(hk::station::NameStem, i).CStr(), DescriptionReader::String))
                break;
            reader.RequireKey(DescriptionReader::NumberedKey(hk::station::NameCodeStem, i).CStr());
        }
    }
    if (!training)
        reader.RequireSection(hk::missions::Section);
}

} // namespace

FightApplication* FightApplication::Current()
{
    return g_current;
}

FightApplication::FightApplication()
{
    // 1. The hand-over file, kept for the whole mission, whole, with the
    //    names of the scenario and of the ship's description (the keys that
    //    have no default).
    LoadHandOver(playerDescription_);
    RequireWholeHandOver();

    // 2. Flat shading (0 when missing), always in the low-memory setting.
    playerDescription_.SelectSection(hk::display::Section);
    flat_ = playerDescription_.Get(hk::display::Flat, DescriptionReader::Boolean) ? playerDescription_.BooleanValue() : 0;
    if (!MemoryManager::Instance().BigMemory())
        flat_ = 1;

    // 3. Sound: CD music (kept only when present), the master volume (0-10
    //    in steps of 12.7, 127 when missing, at most 127), stereo flip and
    //    the voice count.
    playerDescription_.SelectSection(hk::sound::Section);
    if (playerDescription_.Get(hk::sound::CDMusic, DescriptionReader::Integer))
        cdMusic_ = playerDescription_.IntegerValue();
    if (playerDescription_.Get(hk::sound::Volume, DescriptionReader::Integer)) {
        volume_ = static_cast<float>(playerDescription_.IntegerValue()) * 12.7f;
        if (volume_ > 127.0f)
            volume_ = 127.0f;
    } else {
        volume_ = 127.0f;
    }
    ApplyVolume();
    flipStereo_ = playerDescription_.Get(hk::sound::FlipStereo, DescriptionReader::Integer)
                      ? playerDescription_.IntegerValue()
                      : 0;
    voiceCount_ = playerDescription_.Get(hk::sound::NumOfVoices, DescriptionReader::Integer)
                      ? playerDescription_.IntegerValue()
                      : 8;

    // 4. The fight texts, and the intro screen, which blinks the mission's
    //    point while the rest is built. Mended: the intro, the cockpit's
    //    monitors and menus and the radio print nothing but these texts, so
    //    a table that found none (the file missing or damaged, which the
    //    original read as empty) ends the program naming its file, as
    //    desktop's own table does.
    fightText_ = std::make_unique<FightText>();
    FightText::Table().RequireFound();
    auto intro = std::make_unique<FightIntro>(playerDescription_);

    // 5. The render context's collections: textures and shading tables from
    //    vfx\texture\, models from vfx\module\.
    VECT& vect = RenderContext();
    const TextString& vfx = DirectoryTable::Entry(0);
    vect.textures->directory = vfx + "texture\\";
    vect.shadeTables->directory = vfx + "texture\\";
    vect.models->directory = vfx + "module\\";

    // 6. 16-bit colour, flat or gouraud light, front to back, black (the
    //    mission fades in); the texture transformations only in the
    //    low-memory setting.
    vect.SetColourMode(2);
    vect.shadingMode = flat_ ? 1 : 2;
    // Front to back: the render context's copy and the rasteriser's own mode,
    // which the drawers of the objects' transparent sprites read (in
    // painter's order they drew unlit and left their pixels uncovered, so
    // that the view's background fill painted over them).
    vect.frontToBack = 1;
    SetRasterTextureMode(1);
    vect.lightScale = 0.0f;
    if (MemoryManager::Instance().BigMemory()) {
        vect.transformationsOff = 1;
    } else {
        vect.CreateTextureTransformations((vfx + "texture\\assign0.txt").CStr());
        vect.transformationsOff = 0;
    }

    // 7. The scenario, with the squadron classes of its type codes known:
    //    the zones of the mission framework and the object kinds (objects/),
    //    one line per kind. A code that already has a class keeps it: a
    //    program starts with an empty registry, so only a stand-in kind
    //    registered before set-up (a test's) is ever found there.
    const auto kind = [](std::int32_t type, SquadronRegistry::Factory create) {
        if (SquadronRegistry::Find(type) == nullptr)
            SquadronRegistry::Register(type, create);
    };
    kind(SquadronSpace::Type, &SquadronSpace::Create);
    kind(SquadronNavpoint::Type, &SquadronNavpoint::Create);
    kind(SquadronScout::Type, &SquadronScout::Create);
    kind(SquadronBomber::Type, &SquadronBomber::Create);
    kind(SquadronGunTower::Type, &SquadronGunTower::Create);
    kind(SquadronTrash::Type, &SquadronTrash::Create);
    kind(SquadronTube::Type, &SquadronTube::Create);
    kind(SquadronGroundPlan::Type, &SquadronGroundPlan::Create);
    kind(SquadronBuilding::Type, &SquadronBuilding::Create);
    kind(SquadronMine::Type, &SquadronMine::Create);
    kind(SquadronGroundVehicle::Type, &SquadronGroundVehicle::Create);
    kind(SquadronTorpedoTower::Type, &SquadronTorpedoTower::Create);
    kind(SquadronCargoShip::Type, &SquadronCargoShip::Create);
    kind(SquadronTank::Type, &SquadronTank::Create);
    scenario_ = std::make_unique<Scenario>(this);
    scenario_->ReadDescription();

    // 8. The cockpit fonts; the third and fourth slot stay empty. Mended:
    //    every word of the cockpit (the monitors with the end menu and the
    //    destinations, the radio line, the head-up display's values) is
    //    printed in the first, so a mission without it could not be ended
    //    by reading its menus; a first font the library cannot give ends
    //    the program naming its file (RequireFont). The second only
    //    highlights, and stays optional.
    for (int i = 0; i < 2; ++i)
        fonts_[static_cast<std::size_t>(i)] = FontLibrary().Get(kCockpitFonts[i]);
    RequireFont(kCockpitFonts[0]);

    // 9. Running, nothing paused.
    pausedTicks_ = 0;
    modalTicks_ = 0;
    runState_ = Running;
    nextJoystickSelection_ = 0.0f;

    // 10. The intro waits for its key.
    intro->Run();
    intro.reset();

    // 11. The cockpit picture on the screen.
    scenario_->GetCockpit()->Redraw();

    // 12.
    frameRate_ = 0;
    lostScreen_ = 0;
    cameraLatches_.fill(0);
    g_current = this;
}

FightApplication::~FightApplication()
{
    scenario_.reset();
    fightText_.reset();
    RenderContext().ResetLibraries();
    for (PersistentObject*& font : fonts_) {
        FontLibrary().Release(font);
        font = nullptr;
    }
    if (g_current == this)
        g_current = nullptr;
}

void FightApplication::ApplyVolume()
{
    SoundSystem& sound = SoundSystem::Instance();
    if (sound.Enabled())
        AIL_set_digital_master_volume(sound.Driver(), TruncateToInt(volume_));
}

void FightApplication::SetClockTicks(std::int32_t ticks)
{
    GameClock& clock = GameClock::Instance();
    const float before = clock.Now();
    clock.SetTicks(ticks);
    if (trackPlayer_)
        trackPlayer_->ShiftTime(clock.Now() - before);
}

void FightApplication::ClampClock()
{
    const std::int32_t ticks = GameClock::Instance().Ticks();
    if (ticks - lastTicks_ > MaxFrameTicks)
        SetClockTicks(lastTicks_ + MaxFrameTicks);
    lastTicks_ = GameClock::Instance().Ticks();
}

void FightApplication::SetTimeStep()
{
    // The scenario time after the frame is the predicted moment at which the
    // frame will be on the screen.
    const float dt = GameClock::Instance().Now() + scenario_->SimulationWindow().Mean() +
                     scenario_->DrawingWindow().Mean() - scenario_->Time();
    scenario_->SetTimeStep(1.0f / dt);
}

void FightApplication::PresentFrame()
{
    VideoDriver::Instance().PresentSpanList(scenario_->GetCockpit()->PresentList());
    platform::FrameDone();
}

bool FightApplication::MissionOverNow() const
{
    const Scenario& s = *scenario_;
    if (s.IsPrimaryCompleted() && (s.EndType() == 3 || s.EndType() == 4))
        return s.Time() > s.CompletionTime() + 5.0f;
    return s.GetCockpit()->MasterMonitor()->EndChoiceValue() != CPIT_MasterMonitor::NoChoice;
}

void FightApplication::RunningFrame()
{
    ClampClock();
    const std::int32_t command = HandleInput();
    // 3. The destruction is watched from outside; once the wreck is shown
    //    the end texts follow.
    if (SOB_Player* ship = scenario_->Ship()) {
        if (ship->ShipState().code == SOB_Player::StateExploding)
            scenario_->GetCockpit()->SetCameraMode(5, ship);
        if (ship->ShipState().code == SOB_Player::StateWreckShown && lostScreen_ == 0)
            lostScreen_ = 1;
    }
    SetTimeStep();
    scenario_->Update();
    scenario_->Draw();
    // 5. The frame rate.
    if (frameRate_ != 0)
        DrawFrameRate();
    // 6. The lost ship's texts over the view.
    if (lostScreen_ != 0)
        DrawLostScreen();
    VideoDriver::Instance().PresentSpanList(scenario_->GetCockpit()->PresentList());
    // A command given while the cockpit fades is dropped.
    if (!scenario_->GetCockpit()->FadeActive()) {
        switch (command) {
        case PauseCommand:
            runState_ = PauseRequested;
            break;
        case HelpCommand:
            runState_ = OpenHelp;
            break;
        case RadioLogCommand:
            runState_ = OpenRadioLog;
            break;
        case BriefingCommand:
            runState_ = OpenBriefing;
            break;
        default:
            break;
        }
    }
    // The frame ends after the command's state is set, so that the frame's
    // trace shows the state it led to.
    platform::FrameDone();
}

float FightApplication::FrameRateFigure(float meanFrameTime)
{
    constexpr float leastMean = 1.0f / static_cast<float>(GameClock::TicksPerSecond) /
                                static_cast<float>(MovingAverage::Window);
    if (!(meanFrameTime >= leastMean)) // also NaN
        meanFrameTime = leastMean;
    return 1.0f / meanFrameTime;
}

void FightApplication::DrawFrameRate()
{
    // "FPS : " and the frames a second of the recent frames' mean times, on
    // the head-up display in the cockpit view, else below the outside
    // view's picture.
    Cockpit& cockpit = *scenario_->GetCockpit();
    Canvas* canvas = cockpit.CameraMode() == 0 && cockpit.HUD() != nullptr ? cockpit.HUD()->HudCanvas()
                                                                           : cockpit.LetterboxCanvas();
    if (canvas == nullptr)
        return;
    const std::int32_t below = cockpit.CameraMode() == 0 ? 10 : 20;
    const float mean = scenario_->SimulationWindow().Mean() + scenario_->DrawingWindow().Mean();
    canvas->SetCursor(8, canvas->GetHeight() - below);
    canvas->PrintText("FPS : ");
    const std::uint16_t decimals = canvas->GetDecimals();
    canvas->SetDecimals(2);
    canvas->PrintFloat(FrameRateFigure(mean));
    canvas->SetDecimals(decimals);
}

void FightApplication::DrawLostScreen()
{
    // Fight texts 63-65 and, unless the mission ends at once (end type 2),
    // 66, each centred at a quarter of the full-screen canvas's height and
    // 20, 35 and 50 pixels below it.
    Canvas* canvas = scenario_->GetCockpit()->LetterboxCanvas();
    if (canvas == nullptr)
        return;
    const FightText texts;
    const std::int32_t top = canvas->GetHeight() / 4;
    const std::int32_t offsets[4] = {0, 20, 35, 50};
    const std::int32_t lines = scenario_->EndType() == 2 ? 3 : 4;
    for (std::int32_t i = 0; i < lines; ++i) {
        canvas->PrintCentred(top + offsets[i], texts[63 + i].CStr());
    }
}

void FightApplication::FullScreenPass()
{
    Cockpit& cockpit = *scenario_->GetCockpit();
    CPIT_Screen* screen = nullptr;
    switch (runState_) {
    case OpenHelp:
    case HelpOpen:
        screen = cockpit.ScreenHelp();
        break;
    case OpenRadioLog:
    case RadioLogOpen:
        screen = cockpit.ScreenRadioLog();
        break;
    default:
        screen = cockpit.ScreenBriefing();
        break;
    }
    if (runState_ == OpenHelp || runState_ == OpenRadioLog || runState_ == OpenBriefing) {
        ++runState_;
        modalTicks_ = GameClock::Instance().Ticks();
        screen->Open();
        return;
    }
    if (screen->HandleKeys() != 0) {
        platform::Wait("FightApplication::Run full screen");
        return;
    }
    // The screen has repainted the cockpit; the monitors follow. The time
    // spent in the screen does not count.
    screen->RedrawCockpit();
    runState_ = Running;
    SetClockTicks(modalTicks_);
}

void FightApplication::PausedPass()
{
    // Every waiting key is read: p resumes, the rest is dropped (a prefixed
    // key with its second code).
    Keyboard& keyboard = Keyboard::Instance();
    while (keyboard.KeyAvailable()) {
        const int code = keyboard.GetKey();
        if (code == 0 || code == 0xE0 || code == 0xF0) {
            keyboard.GetKey();
        } else if (code == 'p' && runState_ == Paused) {
            SetClockTicks(pausedTicks_);
            scenario_->GetCockpit()->StartFade(0, 0.5f);
            if (CPIT_MasterHUD* hud = scenario_->GetCockpit()->HUD())
                hud->HidePause();
            runState_ = Running;
        }
    }
    // Nothing is simulated or drawn: the frame of the pause stays.
    if (runState_ == Paused)
        platform::Wait("FightApplication::Run paused");
}

void FightApplication::ShowFirstMonitorPages(Cockpit& cockpit)
{
    if (CPIT_SlaveMonitor* slave = cockpit.SlaveMonitor(0))
        slave->HandleCommand(2);
    if (CPIT_SlaveMonitor* slave = cockpit.SlaveMonitor(1))
        slave->HandleCommand(23);
    if (CPIT_RoundMonitor* scope = cockpit.RoundMonitor(1))
        scope->HandleCommand(6);
}

std::int32_t FightApplication::Run()
{
    Cockpit& cockpit = *scenario_->GetCockpit();
    // 1. The hardware voices of the sound daemon.
    SoundSystem::Instance().AllocateVoices(scenario_->GetSoundDaemon()->VoiceCount());
    // 2. The clocks.
    scenario_->ResetTiming();
    // 3. CD music.
    if (cdMusic_ == 1) {
        trackPlayer_ = std::make_unique<CDTrackPlayer>();
        trackPlayer_->Play(scenario_->CdTrack() + 1);
    }
    // 4. The ship's active sonar switched over: on, as the ship starts.
    if (SOB_Player* ship = scenario_->Ship()) {
        SonarSensor& sonar = *ship->Sonar();
        if (sonar.activeOn == 0)
            sonar.StartActive();
        else
            sonar.StopActive();
    }
    // 5. The monitors' first pages.
    ShowFirstMonitorPages(cockpit);
    // 6. Perspective correction every 32 pixels.
    RenderContext().rasterView.subdivision = 5;
    // 7. Fade in over a second.
    lastTicks_ = GameClock::Instance().Ticks();
    cockpit.StartFade(0, 1.0f);

    while (!MissionOverNow()) {
        if (trackPlayer_)
            trackPlayer_->Update();
        switch (runState_) {
        case Paused:
            PausedPass();
            break;
        case Running:
            RunningFrame();
            break;
        case PauseRequested:
            cockpit.StartFade(1, 0.5f);
            if (CPIT_MasterHUD* hud = cockpit.HUD())
                hud->ShowPause();
            runState_ = FadingToPause;
            [[fallthrough]];
        case FadingToPause:
            ClampClock();
            SetTimeStep();
            scenario_->Update();
            scenario_->Draw();
            PresentFrame();
            if (!cockpit.FadeActive()) {
                runState_ = Paused;
                pausedTicks_ = GameClock::Instance().Ticks();
            }
            break;
        case OpenHelp:
        case HelpOpen:
        case OpenRadioLog:
        case RadioLogOpen:
        case OpenBriefing:
        case BriefingOpen:
            FullScreenPass();
            break;
        default:
            runState_ = Running;
            break;
        }
    }
    ClosingFade();
    const std::int32_t result = WriteResult();
    trackPlayer_.reset();
    return result;
}

void FightApplication::ClosingFade()
{
    // The world keeps running while the screen goes black.
    Cockpit& cockpit = *scenario_->GetCockpit();
    cockpit.StartFade(1, 1.0f);
    while (cockpit.FadeActive()) {
        ClampClock();
        HandleInput();
        if (trackPlayer_)
            trackPlayer_->Update();
        SetTimeStep();
        scenario_->Update();
        scenario_->Draw();
        PresentFrame();
    }
}

std::int32_t FightApplication::WriteResult()
{
    namespace d = hk::destination;
    const Scenario& s = *scenario_;
    const std::int32_t choice = s.GetCockpit()->MasterMonitor()->EndChoiceValue();
    const bool completed = s.IsPrimaryCompleted() != 0;
    std::int32_t result;
    TextString value;
    if (completed && s.EndType() == 1) {
        value = d::AutoEnd;
        result = MissionOver;
    } else if (completed && s.EndType() == 2) {
        value = d::InstantEnd;
        result = EndAtOnce;
    } else if (completed && s.EndType() == 3) {
        value = d::Station1703;
        result = MissionOver;
    } else if (completed && s.EndType() == 4) {
        value = d::Station9901;
        result = MissionOver;
    } else if (choice == CPIT_MasterMonitor::RestoreAutoSave) {
        value = d::RestoreAutoSave;
        result = RestoreAutoSave;
    } else if (choice == CPIT_MasterMonitor::RestartScenario) {
        value = d::RestartScenario;
        result = RestartScenario;
    } else if (choice == CPIT_MasterMonitor::AbortGame) {
        value = d::AbortGame;
        result = AbortGame;
    } else {
        value = s.StationCode(choice);
        result = MissionOver;
    }

    // Written whole or not at all: a temporary file renamed over the old
    // result; a failure is the fatal create error naming the result file.
    HandOverText text;
    s.WriteResult(text);
    if (SOB_Player* ship = scenario_->Ship())
        ship->WriteFightResult(text);
    text.Section(d::Section);
    text.Line(d::Key, value.CStr());
    SafeFileWriter out(hk::FightOutFile, SafeFileWriter::Text);
    out.BeginOrFatal();
    out.WriteText(text.Text());
    out.CommitOrFatal();
    return result;
}
