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
#include "base/devices/Keyboard.h"
#include "base/sound/CDTrackPlayer.h"
#include "cockpit/Cockpit.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanMask.h"
#include "display/vesa/VideoDriver.h"
#include "engine3d/texture/VECT.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"

namespace {

constexpr int KeyLeftAlt = 0x38;
constexpr int KeyRightAlt = 0x5C;
constexpr int KeyLeftCtrl = 0x1D;
constexpr int KeyRightCtrl = 0x5A;

constexpr int KeyF1 = 0x3B;
constexpr int KeyF2 = 0x3C;
constexpr int KeyF5 = 0x3F;
constexpr int KeyF6 = 0x40;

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

// The key click: sample 5, once, at the default volume and rate, priority 1.
void Click(Scenario& scenario)
{
    if (SoundDaemon* sound = scenario.GetSoundDaemon())
        sound->Play(5, 1, -1, -1, 1);
}

} // namespace

std::int32_t FightApplication::HandleInput()
{
    Keyboard& keyboard = Keyboard::Instance();
    command_ = NoCommand;
    // 2. A lost ship leaves only the end choices.
    if (scenario_->PlayerLost() != 0) {
        HandleLostShipKeys();
        return NoCommand;
    }
    while (keyboard.KeyAvailable()) {
        const int code = keyboard.GetKey();
        if (code == 0) {
            HandleFunctionKey(keyboard.GetKey());
        } else if (code == 0xE0 || code == 0xF0) {
            // F11 and F12 (E0h) select turret modes; modifiers (F0h) do
            // nothing: their second code is taken with them.
            keyboard.GetKey();
        } else {
            HandleKey(code);
        }
    }
    return command_;
}

void FightApplication::HandleLostShipKeys()
{
    Keyboard& keyboard = Keyboard::Instance();
    CPIT_MasterMonitor& master = *scenario_->GetCockpit()->MasterMonitor();
    // Every key is answered with the click (sample 5, priority 1).
    auto click = [this] {
        if (SoundDaemon* daemon = scenario_->GetSoundDaemon())
            daemon->Play(ClickSample, 1, -1, -1, 1);
    };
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
            click();
            break;
        case '2':
            if (lostScreen_ != 0)
                master.SetEndChoice(CPIT_MasterMonitor::RestartScenario);
            else
                master.HandleCommand(12);
            click();
            break;
        case '3':
            if (lostScreen_ != 0) {
                // A mission that ends at once offers no autosave.
                if (scenario_->EndType() != 2) {
                    master.SetEndChoice(CPIT_MasterMonitor::RestoreAutoSave);
                    click();
                }
            } else {
                master.HandleCommand(13);
                click();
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

void FightApplication::HandleKey(int code)
{
    Cockpit& cockpit = *scenario_->GetCockpit();
    CPIT_MasterMonitor& master = *cockpit.MasterMonitor();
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
        if (alt)
            master.HandleCommand(9);
        break;
    case 'n':
        // The next navigation point; the click only when the key did
        // something.
        if (!alt && scenario_->SelectNextNavigationPoint() == 1)
            Click(*scenario_);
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
        }
        break;
    case '1':
    case '2':
    case '3':
    case '4':
        if (bothCtrl) {
            // The other debug switches act on the ship and its weapons;
            // "4" makes the radio log report every squadron event.
            if (code == '4' && cockpit.Radio() != nullptr)
                cockpit.Radio()->ToggleVerbose();
        } else if (alt) {
            // CD tracks 2 to 5.
            if (trackPlayer_)
                KeepClock([this, code] { trackPlayer_->Play(code - '1' + 2); });
        } else {
            master.HandleCommand(11 + (code - '1'));
        }
        break;
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        master.HandleCommand(15 + (code - '5'));
        break;
    default:
        break;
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
        }
        break;
    case KeyF2:
        if (alt) {
            volume_ += VolumeStep;
            if (volume_ > 127.0f)
                volume_ = 127.0f;
            ApplyVolume();
        }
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
        }
        break;
    default:
        break;
    }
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
