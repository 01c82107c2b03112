// The joystick calibration screens, drawn in the title window.
#include "base/devices/GameClock.h"
#include "base/devices/Joystick.h"
#include "base/devices/Keyboard.h"
#include "mission/shared/DesktopText.h"
#include "desktop/game/Game.h"
#include "desktop/gui/Delay.h"
#include "desktop/gui/DesktopFonts.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/sound/SoundEffects.h"
#include "desktop/sound/WaitSeconds.h"
#include "desktop/title/TitleDrawing.h"
#include "platform/machine/Machine.h"

namespace {

constexpr const char* kCalibrationFile = "joystick.cfg";
constexpr float kStepPause = 0.2f;
constexpr float kLastScreenSeconds = 2.0f;

// One screen: the window erased, the version line, the separators, the
// heading and up to two lines, then the whole window to the screen.
void Screen(Game& game, const DesktopText& texts, int first, int second)
{
    FramedWindow* window = game.TitleWindow();
    // Without a title window no screen is drawn, but the calibration steps still run.
    if (window == nullptr)
        return;
    window->Erase();
    titledrawing::DrawVersionLine(*window);
    titledrawing::DrawSeparators(*window, game.HorizonLine());
    titledrawing::DrawHeading(*window, game.HorizonLine(), texts[126] + "/" + texts[127]);
    const char* large = DesktopFonts::Name(DesktopFonts::Large);
    // A negative text number leaves that line out. The two lines sit at y 328 and 348.
    if (first >= 0)
        titledrawing::PrintCentred(*window, texts[first], 328, large);
    if (second >= 0)
        titledrawing::PrintCentred(*window, texts[second], 348, large);
    window->Redraw();
}

} // namespace

void Game::CalibrateJoystick()
{
    DesktopText texts;
    // Held for the whole function so that the effect samples stay loaded, since Play does nothing
    // while the set is not loaded.
    SoundEffects effects;
    Joystick& joystick = Joystick::Instance();
    joystick.Detect();
    // With no joystick detected, text 136 and the error sound stay for three seconds on the DOS
    // clock, and nothing is calibrated or saved.
    if (!joystick.Enabled()) {
        Screen(*this, texts, 136, -1);
        SoundEffects::Play(SoundEffects::Error);
        WaitSeconds(3);
        return;
    }
    Screen(*this, texts, 128, 129);
    joystick.CalibrateCentre();
    SoundEffects::Play(SoundEffects::Click);
    // Each step is confirmed by a click and a 0.2-second pause before the next screen is drawn.
    Delay(kStepPause);

    Screen(*this, texts, 130, 131);
    joystick.CalibrateRange();
    SoundEffects::Play(SoundEffects::Click);
    Delay(kStepPause);

    Screen(*this, texts, 132, 133);
    joystick.CalibrateDeadZone();
    joystick.ComputeScale();
    SoundEffects::Play(SoundEffects::Click);
    Delay(kStepPause);

    Screen(*this, texts, 134, 135);
    // A fresh reading is taken after the scale is computed and before the calibration is written
    // to joystick.cfg.
    joystick.Poll();
    joystick.Save(kCalibrationFile);
    Keyboard& keyboard = Keyboard::Instance();
    // Keys pressed during calibration are flushed here so they cannot cut the last screen short.
    // That screen stays up for at most two seconds, or until a key is pressed.
    keyboard.Flush();
    GameClock& clock = GameClock::Instance();
    const float end = clock.Now() + kLastScreenSeconds;
    while (clock.Now() < end && !keyboard.KeyAvailable())
        platform::Wait("Game::CalibrateJoystick");
    keyboard.Flush();
    SoundEffects::Play(SoundEffects::Click);
}
