// The title screen's full-screen pictures: the credits and the closing
// picture with the sea shore's sound.
#include "base/devices/GameClock.h"
#include "base/devices/Keyboard.h"
#include "base/sound/SoundSample.h"
#include "desktop/game/Game.h"
#include "desktop/gui/Delay.h"
#include "desktop/gui/RawPicture.h"
#include "desktop/sound/Voices.h"
#include "display/windows/Mouse.h"
#include "display/windows/MouseDriver.h"
#include "display/windows/WindowSystem.h"
#include "platform/machine/Machine.h"

#include <string>

namespace {

constexpr float kCreditSeconds = 12.0f;
constexpr float kQuitAfterSeconds = 0.5f;
constexpr const char* kQuitPicture = "gfx\\pic\\title\\upsell.r16";
constexpr const char* kQuitSound = "sfx\\snd\\bground\\seashore.pcm";

Mouse& TheMouse()
{
    return WindowSystem::Instance().GetMouse();
}

bool AnyMouseButtonDown()
{
    // The three button readings are taken within one NestedInterruptsOff scope. A reading of 0
    // counts as a pressed button.
    NestedInterruptsOff off;
    const Mouse& mouse = TheMouse();
    return mouse.Left() == 0 || mouse.Right() == 0 || mouse.Middle() == 0;
}

} // namespace

void Game::ShowCredits()
{
    Keyboard& keyboard = Keyboard::Instance();
    GameClock& clock = GameClock::Instance();
    TheMouse().HideCursor();
    // The cursor is hidden and parked at (32, 32) while the pictures cover the screen, and it is
    // put back there before it shows again.
    TheMouse().SetPosition(32, 32);
    keyboard.Flush();
    for (int i = 0; i < 4; ++i) {
        const std::string name = "gfx\\pic\\title\\credits" + std::to_string(i) + ".r16";
        RawPicture picture;
        // A credits picture that fails to load is skipped, and the next one is tried.
        if (!picture.Load(name.c_str()))
            continue;
        picture.Present();
        const float end = clock.Now() + kCreditSeconds;
        while (clock.Now() < end && !keyboard.KeyAvailable())
            platform::Wait("Game::ShowCredits");
        // A key ends the whole sequence, not only the current picture, and the closing Flush
        // removes that key.
        if (keyboard.KeyAvailable())
            break;
    }
    TheMouse().SetPosition(32, 32);
    TheMouse().ShowCursor();
    keyboard.Flush();
}

void Game::ShowQuitScreen()
{
    Keyboard& keyboard = Keyboard::Instance();
    // Voices 0 and 1 are ended first, because the shore sound is played on both of them.
    EndVoice(0);
    EndVoice(1);
    auto sample = std::make_unique<SoundSample>();
    sample->Load(kQuitSound);
    sample->SetVolume(8);
    sample->SetRate(5512);
    sample->SetLoop(0, sample->Size());
    TheMouse().HideCursor();
    TheMouse().SetPosition(32, 32);
    keyboard.Flush();
    {
        RawPicture picture;
        // If the picture fails to load, nothing is shown or played and the function goes straight
        // on to restore the cursor.
        if (picture.Load(kQuitPicture)) {
            picture.Present();
            // The same sample plays twice: panned 0 on voice 0 and 128 on voice 1, with the pan
            // set before each Play.
            sample->SetPan(0);
            sample->Play(0);
            sample->SetPan(128);
            sample->Play(1);
            while (!keyboard.KeyAvailable() && !AnyMouseButtonDown())
                platform::Wait("Game::ShowQuitScreen");
            Delay(kQuitAfterSeconds);
        }
    }
    keyboard.Flush();
    TheMouse().SetPosition(32, 32);
    TheMouse().ShowCursor();
    keyboard.Flush();
    // The voices are ended before the sample object goes out of scope at the function's end.
    EndVoice(0);
    EndVoice(1);
}
