// The screen fight shows while the mission loads: the cockpit picture
// dimmed as a backdrop, the area map with the mission's point blinking on
// it, and the mission's B, P and S texts typed out line by line with a short
// sound per line (the layout is fixed for 640 x 480 in 16-bit colour; the
// columns' x follow the screen width W: B at (W - 636) / 2, P at
// (W - 604) / 2, S 304 to the right of P).
//
// The application constructs it early in its own construction: the
// constructor draws the whole screen and starts a 200 Hz timer of the sound
// kit that blinks the point (every 100 ticks it is drawn or the screen under
// it put back) while the application builds the mission. Run then blinks the
// prompt (fight text 4) in step with the point until a key is waiting or
// joystick button 1 or 2 is down; the key is not taken: it stays in the
// keyboard's ring and is the mission's first key. Keys pressed while the
// mission loads are discarded. The destructor ends the sounds and the timer.
//
// The samples play directly on the sound system's hardware voices: 0 the
// hum ("sfx\snd\vfx\inter.pcm", looped), 1 the map sample
// ("sfx\snd\desktop\areamap.pcm"), 2 the line sample
// ("sfx\snd\desktop\woop.pcm", at 33,075 Hz, 18,000 Hz at the end of each
// part, and at every blink of the prompt).
//
// Files: the backdrop "vfx\cockpit\<cockpit>\cockpit.r16" (640 x 480) and
// the map "gfx\pic\area\<map>.r16" (304 x 284), raw 16-bit pixels; the
// notebook palette "gfx\pal\notebook\notebook.pal"; the point image
// "gfx\img\connect\areapoin.img" with its palette
// "gfx\pal\connect\areapoin.pal"; the font "nfont1a.fnt". A missing backdrop
// leaves black; a missing map draws nothing (its pixels 0 are left out). A
// missing sample, palette, image or font is the fatal file error.
//
// In the low-memory setting the point is drawn once and stays; the timer
// then only toggles the blink phase, so that the prompt still blinks.
//
// Mended: the raw pictures were read whole without looking at their size;
// a short file leaves the rest of its picture black and a long one is read
// only as far as the picture goes.
#pragma once

#include "base/strings/TextString.h"
#include "platform/sound/SoundKit.h"

#include <cstdint>
#include <memory>

class Canvas;
class DescriptionReader;
class Palette;
class PixelBuffer;
class SoundSample;

class FightIntro {
public:
    static constexpr std::int32_t BackdropWidth = 640;
    static constexpr std::int32_t BackdropHeight = 480;
    static constexpr std::int32_t MapWidth = 304;
    static constexpr std::int32_t MapHeight = 284;
    static constexpr std::int32_t MapX = 304;
    static constexpr std::int32_t MapY = 32;
    static constexpr std::int32_t StripWidth = 300;
    static constexpr std::int32_t BTop = 64;
    static constexpr std::int32_t PartTop = 332;
    static constexpr std::int32_t PromptWidth = 320;
    static constexpr std::int32_t PromptHeight = 10;
    static constexpr std::int32_t PromptX = 160;
    static constexpr std::int32_t PromptY = 454;
    static constexpr std::int32_t LineRate = 33075;
    static constexpr std::int32_t PartEndRate = 18000;
    static constexpr std::uint32_t BlinkHertz = 200;
    static constexpr std::int32_t BlinkTicks = 100;
    static constexpr float LineWait = 0.1f;
    static constexpr float PartWait = 0.2f;
    enum Voice : int { HumVoice = 0, MapVoice = 1, LineVoice = 2 };

    // Builds and shows the screen from the hand-over file's [Global] Map
    // and Mission and [Ship] Cockpit, and starts the blink timer.
    explicit FightIntro(DescriptionReader& playerDescription);
    ~FightIntro();
    FightIntro(const FightIntro&) = delete;
    FightIntro& operator=(const FightIntro&) = delete;

    // Blinks the prompt until a key is waiting or joystick button 1 or 2 is
    // down.
    void Run();

    // The timer callback, 200 times a second.
    static void BlinkTimer();

    // The blink state, for tests: phase 1 while the point is drawn; show 1
    // when the callback draws; the point's top-left corner.
    static std::int32_t BlinkPhase();
    static std::int32_t BlinkShows();
    // 1 while Run waits for the key that ends the intro (the keys typed
    // before that were flushed).
    static std::int32_t WaitingForKey();
    static std::int32_t PointX();
    static std::int32_t PointY();

    // The text columns' x for the screen width.
    static std::int32_t BColumn(std::int32_t screenWidth) { return (screenWidth - 636) / 2; }
    static std::int32_t PColumn(std::int32_t screenWidth) { return (screenWidth - 604) / 2; }
    static std::int32_t SColumn(std::int32_t screenWidth) { return PColumn(screenWidth) + 304; }
    // The height of a text line: the font's height + 3.
    std::int32_t LineStep() const { return lineStep_; }

private:
    // Copies the line on the strip to the screen through the notebook
    // palette, plays the line sample and waits 0.1 s.
    void TypeLine(const char* text, std::int32_t x, std::int32_t y, bool centred);
    void EndPart();
    // Reads a raw 16-bit picture of that size into a new buffer; black when
    // the file is missing.
    static std::unique_ptr<PixelBuffer> RawPicture(const TextString& name, std::int32_t width, std::int32_t height);
    static void WaitSeconds(float seconds);
    void LockBlinkState(bool lock);

    AilTimer timer_ = -1;
    std::int32_t timerStarted_ = 0;
    std::unique_ptr<SoundSample> hum_;
    std::unique_ptr<SoundSample> line_;

    // What the blink state points at.
    std::unique_ptr<PixelBuffer> pointBuffer_;
    std::unique_ptr<Canvas> pointCanvas_;
    std::unique_ptr<PixelBuffer> backgroundBuffer_;
    std::unique_ptr<Canvas> backgroundCanvas_;
    std::unique_ptr<Palette> pointPalette_;

    // The text strip and its palette, kept for the prompt.
    std::unique_ptr<Palette> notebook_;
    std::unique_ptr<PixelBuffer> stripBuffer_;
    std::unique_ptr<Canvas> strip_;
    std::int32_t lineStep_ = 0;
    TextString prompt_;
};
