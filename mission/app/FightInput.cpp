// The frame's keys (FightApplication::HandleInput): every waiting key of the
// keyboard's ring acts at once; the command for the run loop is returned.
//
// Key codes are those of the ring's plain translation: ordinary keys as one
// code (lower-case letters, digits, 27 Escape), function and keypad keys as
// 0 and the scan code, F11 and F12 as E0h and 85h or 86h, modifiers as F0h
// and an identifier. Alt is either Alt key held (38h, 5Ch); both Ctrl is the
// left and the right Ctrl key held together (1Dh and 5Ah): the mission's
// debug switches.
#include "mission/app/FightApplication.h"

#include "base/devices/GameClock.h"
#include "base/devices/Joystick.h"
#include "base/devices/Keyboard.h"
#include "base/sound/CDTrackPlayer.h"
#include "cockpit/Cockpit.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/monitors/CPIT_RoundMonitor.h"
#include "cockpit/monitors/CPIT_SlaveMonitor.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanMask.h"
#include "display/vesa/VideoDriver.h"
#include "engine3d/texture/VECT.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"
#include "ship/player/RepairUnit.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_TorpedoMagazine.h"
#include "ship/weapons/Weapon_Turret.h"

namespace {

constexpr int KeyLeftAlt = 0x38;
constexpr int KeyRightAlt = 0x5C;
constexpr int KeyLeftCtrl = 0x1D;
constexpr int KeyRightCtrl = 0x5A;

constexpr int KeyF1 = 0x3B;
constexpr int KeyF2 = 0x3C;
constexpr int KeyF3 = 0x3D;
constexpr int KeyF4 = 0x3E;
constexpr int KeyF5 = 0x3F;
constexpr int KeyF6 = 0x40;
constexpr int KeyF7 = 0x41;
constexpr int KeyF8 = 0x42;
constexpr int KeyF9 = 0x43;
constexpr int KeyF10 = 0x44;
// After E0h.
// The numeric pad (0 and these scan codes; also the key-state table's
// codes of the held keys).
constexpr int KeyPad7 = 0x47;
constexpr int KeyPad8 = 0x48;
constexpr int KeyPad9 = 0x49;
constexpr int KeyPad4 = 0x4B;
constexpr int KeyPad5 = 0x4C;
constexpr int KeyPad6 = 0x4D;
constexpr int KeyPad1 = 0x4F;
constexpr int KeyPad2 = 0x50;
constexpr int KeyPad3 = 0x51;
constexpr int KeyPad0 = 0x52;
constexpr int KeyPadPoint = 0x53;
// The latched camera keys and the camera command of each: turn left,
// right, up, down, nearer, farther.
constexpr int CameraKeys[6] = {KeyPad8, KeyPad2, KeyPad4, KeyPad6, KeyPad9, KeyPad3};
constexpr std::int32_t CameraCommands[6] = {2, 3, 0, 1, 4, 5};
constexpr int KeyF11 = 0x85;
constexpr int KeyF12 = 0x86;

// The held keys of the throttle and the guns (scan codes).
constexpr int KeyHeldA = 0x1E;
constexpr int KeyHeldZ = 0x2C;
constexpr int KeyHeldQ = 0x10;
constexpr int KeyHeldSpace = 0x39;

constexpr int KeyBackspace = 8;
constexpr int KeyTab = 9;
constexpr int KeyEnter = 13;
constexpr int KeyBackquote = 0x60;

// The joystick's torpedo button selects at most every 0.2 s.
constexpr float JoystickSelectionPause = 0.2f;

constexpr int KeyEscape = 27;

// The click of an accepted key.
constexpr std::int32_t ClickSample = 5;

// The master volume moves in steps of a tenth of its range.
constexpr float VolumeStep = 12.7f;

bool AltHeld()
{
    return KeyHeld(KeyLeftAlt) || KeyHeld(KeyRightAlt);
}

bool BothCtrlHeld()
{
    return KeyHeld(KeyLeftCtrl) && KeyHeld(KeyRightCtrl);
}

} // namespace

std::int32_t FightApplication::HandleInput()
{
    Keyboard& keyboard = Keyboard::Instance();
    command_ = NoCommand;
    // 1. The camera keys let go.
    ReleaseCameraLatches();
    // 2. A lost ship leaves only the end choices.
    if (scenario_->PlayerLost() != 0) {
        HandleLostShipKeys();
        return NoCommand;
    }
    while (keyboard.KeyAvailable()) {
        const int code = keyboard.GetKey();
        if (code == 0) {
            const int key = keyboard.GetKey();
            if (!HandlePadKey(key))
                HandleFunctionKey(key);
        } else if (code == 0xE0) {
            // Only F11 and F12 (turret modes) act after E0h.
            const int key = keyboard.GetKey();
            if (key == KeyF11 || key == KeyF12)
                HandleFunctionKey(key);
        } else if (code == 0xF0) {
            // Modifiers do nothing: their second code is taken with them.
            keyboard.GetKey();
        } else {
            HandleKey(code);
        }
    }
    HandleHeldKeys();
    return command_;
}

void FightApplication::ReleaseCameraLatches()
{
    for (int i = 0; i < 6; ++i) {
        if (cameraLatches_[static_cast<std::size_t>(i)] != 0 && !KeyHeld(CameraKeys[i]))
            cameraLatches_[static_cast<std::size_t>(i)] = 0;
    }
}

void FightApplication::CameraInside()
{
    Cockpit& cockpit = *scenario_->GetCockpit();
    KeepClock([&] { cockpit.SetCameraMode(0); });
}

bool FightApplication::HandlePadKey(int code)
{
    Cockpit& cockpit = *scenario_->GetCockpit();
    SOB_Player* ship = scenario_->Ship();
    const std::int32_t mode = cockpit.CameraMode();
    ScenarioObject* looked = cockpit.CameraTarget();
    ScenarioObject* target = ship != nullptr ? ship->CurrentTarget() : nullptr;
    switch (code) {
    case KeyPad0:
        // Out of every outside view; from the cockpit behind the ship.
        if (mode != 0)
            CameraInside();
        else if (ship != nullptr)
            cockpit.SetCameraMode(1, ship);
        return true;
    case KeyPad1:
        if (mode == 1 && looked != ship)
            CameraInside();
        else if (target != nullptr)
            cockpit.SetCameraMode(1, target);
        return true;
    case KeyPad7:
        if (mode == 6 && looked != ship)
            CameraInside();
        else if (target != nullptr)
            cockpit.SetCameraMode(6, target);
        return true;
    case KeyPad5:
        if (mode == 6 && looked == ship)
            CameraInside();
        else if (ship != nullptr)
            cockpit.SetCameraMode(6, ship);
        return true;
    case KeyPadPoint:
        if (ship != nullptr && ship->lastLaunchedTorpedo != nullptr)
            cockpit.SetCameraMode(1, ship->lastLaunchedTorpedo);
        return true;
    default:
        break;
    }
    for (int i = 0; i < 6; ++i) {
        if (code != CameraKeys[i])
            continue;
        // Once per press: the latch holds until the key is let go.
        std::int32_t& latch = cameraLatches_[static_cast<std::size_t>(i)];
        if (latch == 0) {
            cockpit.AdjustCamera(CameraCommands[i]);
            latch = 1;
        }
        return true;
    }
    return false;
}

void FightApplication::HandleLostShipKeys()
{
    Keyboard& keyboard = Keyboard::Instance();
    CPIT_MasterMonitor& master = *scenario_->GetCockpit()->MasterMonitor();
    while (keyboard.KeyAvailable()) {
        const int code = keyboard.GetKey();
        switch (code) {
        case '1':
            if (BothCtrlHeld())
                scenario_->ForceCompletion(); // the debug switch: the mission won after all
            else if (lostScreen_ != 0)
                master.SetEndChoice(CPIT_MasterMonitor::AbortGame);
            else
                master.HandleCommand(11);
            KeyClick();
            break;
        case '2':
            if (lostScreen_ != 0)
                master.SetEndChoice(CPIT_MasterMonitor::RestartScenario);
            else
                master.HandleCommand(12);
            KeyClick();
            break;
        case '3':
            if (lostScreen_ != 0) {
                // A mission that ends at once offers no autosave.
                if (scenario_->EndType() != 2) {
                    master.SetEndChoice(CPIT_MasterMonitor::RestoreAutoSave);
                    KeyClick();
                }
            } else {
                master.HandleCommand(13);
                KeyClick();
            }
            break;
        case 0:
        case 0xE0:
        case 0xF0:
            keyboard.GetKey(); // the prefixed key's second code goes with it
            break;
        default:
            break;
        }
    }
}

template <class Action>
void FightApplication::KeepClock(Action&& action)
{
    // Actions that redraw the screen or wait for the CD drive do not count
    // as mission time.
    const std::int32_t ticks = GameClock::Instance().Ticks();
    action();
    SetClockTicks(ticks);
}

void FightApplication::KeyClick()
{
    // The click of an accepted key: sample 5 at priority 1.
    if (SoundDaemon* daemon = scenario_->GetSoundDaemon())
        daemon->Play(ClickSample, 1, -1, -1, 1);
}

void FightApplication::HandleKey(int code)
{
    Cockpit& cockpit = *scenario_->GetCockpit();
    CPIT_MasterMonitor& master = *cockpit.MasterMonitor();
    SOB_Player* ship = scenario_->Ship();
    const bool alt = AltHeld();
    const bool bothCtrl = BothCtrlHeld();
    switch (code) {
    case 'p':
        if (alt) {
            // A screenshot of the whole screen; the keys typed meanwhile are
            // dropped.
            KeepClock([] {
                VideoDriver& video = VideoDriver::Instance();
                video.SaveScreenshot(0, 0, video.GetWidth(), video.GetHeight());
            });
            Keyboard::Instance().Flush();
        } else {
            command_ = PauseCommand;
            KeyClick();
        }
        break;
    case 'h':
        command_ = HelpCommand;
        break;
    case 'm':
        command_ = RadioLogCommand;
        break;
    case 'b':
        command_ = BriefingCommand;
        break;
    case 'a':
        if (alt) {
            master.HandleCommand(9);
            KeyClick();
        }
        break;
    case 'o':
        // The turret page.
        master.HandleCommand(22);
        KeyClick();
        break;
    case 'n':
        if (alt) {
            // The selected navigation point becomes the target.
            if (ship != nullptr)
                ship->TargetNavPoint();
            KeyClick();
        } else if (scenario_->SelectNextNavigationPoint() == 1) {
            // The next navigation point; the click only when the key did
            // something.
            KeyClick();
        }
        break;
    case KeyEscape:
        master.HandleCommand(24);
        break;
    case '0':
        if (bothCtrl) {
            // The debug switch that wins the mission.
            scenario_->ForceCompletion();
        } else if (alt) {
            if (trackPlayer_)
                KeepClock([this] { trackPlayer_->Stop(); });
        } else {
            master.HandleCommand(10);
            KeyClick();
        }
        break;
    case '1':
    case '2':
    case '3':
    case '4':
        if (bothCtrl) {
            // The debug switches: unlimited gun ammunition, unlimited
            // torpedoes, an invulnerable ship, and a radio log that reports
            // every squadron event.
            if (code == '1' && ship != nullptr && ship->Gun() != nullptr)
                ship->Gun()->unlimited = ship->Gun()->unlimited != 0 ? 0 : 1;
            else if (code == '2' && ship != nullptr && ship->Magazine() != nullptr)
                ship->Magazine()->unlimited = ship->Magazine()->unlimited != 0 ? 0 : 1;
            else if (code == '3' && ship != nullptr)
                ship->invulnerable = ship->invulnerable != 0 ? 0 : 1;
            else if (code == '4' && cockpit.Radio() != nullptr)
                cockpit.Radio()->ToggleVerbose();
        } else if (alt) {
            // CD tracks 2 to 5.
            if (trackPlayer_)
                KeepClock([this, code] { trackPlayer_->Play(code - '1' + 2); });
        } else {
            master.HandleCommand(11 + (code - '1'));
            KeyClick();
        }
        break;
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        master.HandleCommand(15 + (code - '5'));
        KeyClick();
        break;
    default:
        if (ship != nullptr)
            HandleShipKey(*ship, code, alt);
        break;
    }
}

void FightApplication::HandleShipKey(SOB_Player& ship, int code, bool alt)
{
    SonarSensor* sonar = ship.Sonar();
    switch (code) {
    case KeyTab:
        if (Weapon_TorpedoMagazine* magazine = ship.Magazine())
            magazine->Fire();
        KeyClick();
        break;
    case KeyEnter:
        if (Weapon_TorpedoMagazine* magazine = ship.Magazine())
            magazine->SelectNextTorpedo();
        KeyClick();
        break;
    case KeyBackspace:
    case 'd':
        ship.EjectBuzzer();
        break;
    case KeyBackquote:
        ship.ToggleEngine();
        break;
    case 'c':
        ship.StopCruise();
        KeyClick();
        break;
    case 's':
        if (alt) {
            if (sonar != nullptr)
                sonar->hideFriends = sonar->hideFriends != 0 ? 0 : 1;
        } else {
            ship.ChangeCruiseSpeed(SOB_Player::CruiseStep);
        }
        KeyClick();
        break;
    case '=':
        ship.ChangeCruiseSpeed(SOB_Player::CruiseStep);
        KeyClick();
        break;
    case '-':
    case 'x':
        ship.ChangeCruiseSpeed(-SOB_Player::CruiseStep);
        KeyClick();
        break;
    case 't':
        if (alt) {
            if (sonar != nullptr)
                sonar->hideFriendlyTorpedoes = sonar->hideFriendlyTorpedoes != 0 ? 0 : 1;
        } else {
            ship.TargetNext();
        }
        KeyClick();
        break;
    case 'l':
        ship.TargetMonitorSelection();
        KeyClick();
        break;
    case 'u':
        ship.TargetNearestAttacker();
        KeyClick();
        break;
    case 'j':
        ship.TargetNextAttacker();
        KeyClick();
        break;
    case 'g':
        ship.TargetNextTorpedo();
        KeyClick();
        break;
    case 'r':
        // The active sonar on or off; with Alt both scopes' next range step.
        if (!alt && sonar != nullptr) {
            if (sonar->activeOn != 0)
                sonar->StopActive();
            else
                sonar->StartActive();
            KeyClick();
        } else if (alt) {
            Cockpit& cockpit = *scenario_->GetCockpit();
            for (int i = 0; i < 2; ++i)
                if (CPIT_RoundMonitor* scope = cockpit.RoundMonitor(i))
                    scope->HandleCommand(8);
            KeyClick();
        }
        break;
    case 'i':
        if (alt && ship.GetRepairUnit() != nullptr) {
            ship.GetRepairUnit()->SelectNextPart();
            KeyClick();
        } else if (!alt) {
            // Armour or systems on the second slave monitor, else the first.
            Cockpit& cockpit = *scenario_->GetCockpit();
            CPIT_SlaveMonitor* slave = cockpit.SlaveMonitor(1) != nullptr ? cockpit.SlaveMonitor(1)
                                                                           : cockpit.SlaveMonitor(0);
            if (slave != nullptr)
                slave->HandleCommand(23);
            KeyClick();
        }
        break;
    case 'f':
        // The frame rate shown or not.
        if (alt)
            frameRate_ = frameRate_ == 0 ? 1 : 0;
        break;
    case 'y':
        // The support: free, bottom, top.
        if (alt) {
            ship.supportMode = ship.supportMode == SOB_Player::SupportFree     ? SOB_Player::SupportBottom
                               : ship.supportMode == SOB_Player::SupportBottom ? SOB_Player::SupportTop
                                                                               : SOB_Player::SupportFree;
            KeyClick();
        }
        break;
    default:
        break;
    }
}

void FightApplication::SetTurretMode(std::int32_t slot, std::int32_t mode)
{
    // Only a fitted turret takes the key.
    SOB_Player* ship = scenario_->Ship();
    if (ship == nullptr)
        return;
    if (Weapon_Turret* turret = ship->Turret(slot)) {
        turret->SetMode(mode);
        KeyClick();
    }
}

void FightApplication::HandleHeldKeys()
{
    SOB_Player* ship = scenario_->Ship();
    if (ship == nullptr)
        return;
    if (KeyHeld(KeyHeldA))
        ship->AcceleratePressed();
    else
        ship->AccelerateReleased();
    if (KeyHeld(KeyHeldZ))
        ship->DeceleratePressed();
    else
        ship->DecelerateReleased();
    if (KeyHeld(KeyHeldQ))
        ship->BoosterHeld();
    else
        ship->BoosterReleased();
    if (KeyHeld(KeyHeldSpace))
        ship->FireGuns();
    if (!Joystick::Exists() || Joystick::Instance().Enabled() == 0)
        return;
    // The stick's axes and buttons of this frame (the cockpit's steering
    // reads the same poll).
    Joystick& stick = Joystick::Instance();
    stick.Poll();
    if (stick.Button(1) != 0)
        ship->FireGuns();
    if (stick.Button(2) != 0)
        ship->TargetMonitorSelection();
    if (stick.Button(3) != 0)
        ship->FireTorpedo();
    if (stick.Button(4) != 0 && GameClock::Instance().Now() > nextJoystickSelection_) {
        // A held button selects the next torpedo five times a second.
        nextJoystickSelection_ = GameClock::Instance().Now() + JoystickSelectionPause;
        if (Weapon_TorpedoMagazine* magazine = ship->Magazine())
            magazine->SelectNextTorpedo();
        KeyClick();
    }
}

void FightApplication::HandleFunctionKey(int code)
{
    const bool alt = AltHeld();
    switch (code) {
    case KeyF1:
        if (alt) {
            volume_ -= VolumeStep;
            if (volume_ < 0.0f)
                volume_ = 0.0f;
            ApplyVolume();
        } else {
            SlaveCommand(1);
        }
        break;
    case KeyF2:
        if (alt) {
            volume_ += VolumeStep;
            if (volume_ > 127.0f)
                volume_ = 127.0f;
            ApplyVolume();
        } else {
            SlaveCommand(2);
        }
        break;
    case KeyF3:
        SlaveCommand(3);
        break;
    case KeyF4:
        SlaveCommand(4);
        break;
    case KeyF5:
        if (alt)
            CycleViewMode();
        break;
    case KeyF6:
        if (alt) {
            // The rasteriser's perspective switch.
            VECT& vect = RenderContext();
            vect.affineMapping = vect.affineMapping ? 0 : 1;
        } else {
            SetTurretMode(0, 1);
        }
        break;
    // The turret modes: 0 hold fire, 1 with the main gun, 2 on the ship's
    // target, 3 own choice. Turret 1 has no key for mode 2.
    case KeyF7:
        SetTurretMode(0, 3);
        break;
    case KeyF8:
        SetTurretMode(0, 0);
        break;
    case KeyF9:
        SetTurretMode(1, 2);
        break;
    case KeyF10:
        SetTurretMode(1, 1);
        break;
    case KeyF11:
        SetTurretMode(1, 3);
        break;
    case KeyF12:
        SetTurretMode(1, 0);
        break;
    default:
        break;
    }
}

void FightApplication::SlaveCommand(std::int32_t command)
{
    // F1-F4: the pages of the first slave monitor.
    if (CPIT_SlaveMonitor* slave = scenario_->GetCockpit()->SlaveMonitor(0))
        slave->HandleCommand(command);
    KeyClick();
}

void FightApplication::CycleViewMode()
{
    // 0 -> 1 -> 2 -> 0. Leaving modes 0 and 1 first clears the view: the
    // mask's shape, the background colour on every row, and the frame on the
    // screen (mode 2 presents only every second row from then on).
    Cockpit& cockpit = *scenario_->GetCockpit();
    const std::int32_t mode = cockpit.ViewMode();
    if (mode == 0 || mode == 1) {
        Canvas& view = *cockpit.ViewCanvas();
        SpanMask& mask = *view.Attachment();
        MaskSpanCode::Run(*cockpit.CurrentMasks().code, mask);
        mask.Fill(cockpit.ViewOrigin(), cockpit.Picture()->Width(), view.GetWidth(), view.GetHeight(), 1,
                  static_cast<std::uint16_t>(scenario_->BackgroundColour()));
        VideoDriver::Instance().PresentSpanList(cockpit.PresentList());
    }
    cockpit.SetViewMode(mode == 0 ? 1 : mode == 1 ? 2 : 0);
}
