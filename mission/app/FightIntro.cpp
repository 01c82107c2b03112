#include "mission/app/FightIntro.h"

#include "base/description/DescriptionReader.h"
#include "base/devices/GameClock.h"
#include "base/devices/Joystick.h"
#include "base/devices/Keyboard.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "base/math/Saturating.h"
#include "base/memory/MemoryManager.h"
#include "base/sound/SoundSample.h"
#include "base/sound/SoundSystem.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Font.h"
#include "display/images/ResourceLibrary.h"
#include "display/images/RunLengthImage.h"
#include "display/vesa/VideoDriver.h"
#include "mission/shared/FightText.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/shared/Mission.h"
#include "platform/machine/Machine.h"

#include <algorithm>

namespace hk = handover;

namespace {

// The directories of the DirectoryTable.
constexpr int DirVfx = 0;
constexpr int DirImages = 4;
constexpr int DirPictures = 5;
constexpr int DirSounds = 6;
constexpr int DirPalettes = 9;

constexpr const char* TextFont = "nfont1a.fnt";
constexpr std::int32_t PromptText = 4;

// The blink state, shared by the timer callback and the program: one
// instance, locked in physical memory while the timer runs. The pictures
// and the palette belong to the FightIntro; the state only points at them.
struct BlinkState {
    std::int32_t countdown = 0;
    std::int32_t phase = 0;
    std::int32_t show = 0;
    std::int32_t pointX = 0;
    std::int32_t pointY = 0;
    std::int32_t pointWidth = 0;
    std::int32_t pointHeight = 0;
    Canvas* point = nullptr;
    Canvas* background = nullptr;
    Palette* palette = nullptr;
};

BlinkState g_blink;
// Set while Run's key loop runs.
std::int32_t g_waitingForKey = 0;

// The callback's code is locked with the state (its size is not known
// here; the original locked the routine up to a label after it).
constexpr std::uint32_t CallbackCodeBytes = 1024;

void EndVoice(int voice)
{
    SoundSystem& sound = SoundSystem::Instance();
    if (sound.Enabled())
        AIL_end_sample(sound.VoiceHandle(voice));
}

std::unique_ptr<SoundSample> LoadSample(const char* name)
{
    auto sample = std::make_unique<SoundSample>();
    sample->Load((DirectoryTable::Entry(DirSounds) + name).CStr());
    return sample;
}

} // namespace

FightIntro::FightIntro(DescriptionReader& player)
{
    // 1.
    const FightText texts;
    g_blink = BlinkState{};
    g_waitingForKey = 0;

    // 2. The names; missing keys give the reader's previous string.
    player.SelectSection(hk::global::Section);
    const TextString mapName = player.GetString(hk::global::Map, "FightIntro no map");
    const TextString missionName = player.GetString(hk::global::Mission, "FightIntro no mission");
    player.SelectSection(hk::ship::Section);
    const TextString cockpitName = player.GetString(hk::ship::Cockpit, "FightIntro no cockpit");
    auto mission = std::make_unique<Mission>();
    mission->ParseDescription(missionName.CStr());

    // 3. The hum loops for as long as the screen is shown.
    hum_ = LoadSample("vfx\\inter.pcm");
    hum_->SetLoop(0, hum_->Size());
    hum_->SetPan(64);
    hum_->SetVolume(128);
    hum_->Play(HumVoice);

    // 4. The line and map samples play once each time.
    line_ = LoadSample("desktop\\woop.pcm");
    line_->SetLoop(line_->Size(), line_->Size());
    line_->SetPan(32);
    line_->SetVolume(24);
    line_->SetRate(LineRate);
    std::unique_ptr<SoundSample> mapSample = LoadSample("desktop\\areamap.pcm");
    mapSample->SetLoop(mapSample->Size(), mapSample->Size());
    mapSample->SetPan(96);
    mapSample->SetVolume(24);

    VideoDriver& video = VideoDriver::Instance();
    const std::int32_t screenWidth = video.GetWidth();

    // 5. The cockpit picture at half brightness.
    {
        const TextString name = DirectoryTable::Entry(DirVfx) + "cockpit\\" + cockpitName + "\\cockpit.r16";
        std::unique_ptr<PixelBuffer> backdrop = RawPicture(name, BackdropWidth, BackdropHeight);
        Canvas canvas(backdrop.get(), 0, 0, BackdropWidth, BackdropHeight);
        canvas.DimRect16(0, 0, BackdropWidth, BackdropHeight, 1);
        video.Present16(canvas, 0, 0, BackdropWidth, BackdropHeight, 0, 0);
    }

    // 6. The area map over it, its pixels 0 left out; the map sample.
    {
        const TextString name = DirectoryTable::Entry(DirPictures) + "area\\" + mapName + ".r16";
        std::unique_ptr<PixelBuffer> map = RawPicture(name, MapWidth, MapHeight);
        Canvas canvas(map.get(), 0, 0, MapWidth, MapHeight);
        video.Present16Transparent(canvas, 0, 0, MapWidth, MapHeight, MapX, MapY);
        mapSample->Play(MapVoice);
    }

    // 7. The texts, typed line by line on a strip of 300 pixels.
    notebook_ = std::make_unique<Palette>();
    notebook_->Load((DirectoryTable::Entry(DirPalettes) + "notebook\\notebook.pal").CStr());
    notebook_->ConvertTo(16);
    RequireFont(TextFont);
    Canvas probe;
    probe.SetFont(TextFont);
    lineStep_ = probe.GetFont()->GetLineHeight() + 3;
    stripBuffer_ = std::make_unique<PixelBuffer>(StripWidth, lineStep_);
    strip_ = std::make_unique<Canvas>(stripBuffer_.get(), 0, 0, StripWidth, lineStep_);
    strip_->SetFont(TextFont);

    const Mission& m = *mission;
    //    a.-b. The B part, each line centred in its strip.
    const std::int32_t x1 = BColumn(screenWidth);
    for (std::int32_t k = 0; k < m.BLineCount(); ++k)
        TypeLine(m.BLine(k), x1, BTop + k * lineStep_, true);
    EndPart();
    //    c.-d. The P and S parts under their two headings, each only when
    //    it has more than one line.
    struct Part {
        std::int32_t count;
        const char* (Mission::*line)(int) const;
        std::int32_t x;
        std::int32_t heading;
    };
    const Part parts[2] = {{m.PLineCount(), &Mission::PLine, PColumn(screenWidth), 0},
                           {m.SLineCount(), &Mission::SLine, SColumn(screenWidth), 2}};
    for (const Part& part : parts) {
        if (part.count <= 1)
            continue;
        TypeLine(texts[part.heading].CStr(), part.x, PartTop, false);
        TypeLine(texts[part.heading + 1].CStr(), part.x, PartTop + lineStep_, false);
        for (std::int32_t k = 0; k < part.count; ++k)
            TypeLine((m.*part.line)(k), part.x, PartTop + (k + 2) * lineStep_, false);
        EndPart();
    }

    // 8. The mission's point: its picture, and the screen under it.
    {
        Image_Rle image;
        image.LoadTagged((DirectoryTable::Entry(DirImages) + "connect\\areapoin.img").CStr());
        pointPalette_ = std::make_unique<Palette>();
        pointPalette_->Load((DirectoryTable::Entry(DirPalettes) + "connect\\areapoin.pal").CStr());
        pointPalette_->ConvertTo(16);
        // Mended: no larger than the screen, which is all the screen copies
        // and the saved background can hold of it (a picture of the file's
        // 32-bit width overflowed the doubled width and asked for buffers
        // of gigabytes).
        const std::int32_t w = std::clamp<std::int32_t>(image.Width(), 0, screenWidth);
        const std::int32_t h = std::clamp<std::int32_t>(image.Height(), 0, video.GetHeight());
        // The point's place from the mission description, taken in 64 bits
        // and held at the 32-bit extremes (the original's sum wrapped and
        // put a point far outside back on the screen); the screen copies
        // cut what lies outside.
        g_blink.pointX = ClampToInt32(std::int64_t{m.AreaMapPoint().refx} + MapX - w / 2);
        g_blink.pointY = ClampToInt32(std::int64_t{m.AreaMapPoint().refy} + MapY - h / 2);
        g_blink.pointWidth = w;
        g_blink.pointHeight = h;
        pointBuffer_ = std::make_unique<PixelBuffer>(w, h);
        MemoryManager::Fill(pointBuffer_->Pixels(), 0, static_cast<std::size_t>(w) * h);
        pointCanvas_ = std::make_unique<Canvas>(pointBuffer_.get(), 0, 0, w, h);
        image.Draw(*pointCanvas_, 0, 0);
        backgroundBuffer_ = std::make_unique<PixelBuffer>(2 * w, h);
        MemoryManager::Fill(backgroundBuffer_->Pixels(), 0, static_cast<std::size_t>(2 * w) * h);
        backgroundCanvas_ = std::make_unique<Canvas>(backgroundBuffer_.get(), 0, 0, w, h);
        video.ReadScreen(*backgroundCanvas_, 0, 0, w, h, g_blink.pointX, g_blink.pointY);
        g_blink.phase = 0;
        g_blink.countdown = 0;
    }

    // 9. The image and the mission go; the map and line voices end.
    mission.reset();
    EndVoice(MapVoice);
    EndVoice(LineVoice);
    mapSample.reset();

    // 10.-11. The state locked for the callback; in the low-memory setting
    //     the point is drawn once and the callback only keeps the phase.
    g_blink.point = pointCanvas_.get();
    g_blink.background = backgroundCanvas_.get();
    g_blink.palette = pointPalette_.get();
    LockBlinkState(true);
    if (MemoryManager::Instance().BigMemory()) {
        g_blink.show = 1;
    } else {
        g_blink.show = 0;
        video.Present8To16Transparent(*pointCanvas_, 0, 0, g_blink.pointWidth, g_blink.pointHeight, g_blink.pointX,
                                      g_blink.pointY, pointPalette_->Colour16Table());
    }

    // 12. The blink timer.
    timer_ = AIL_register_timer(&FightIntro::BlinkTimer);
    if (timer_ >= 0) {
        AIL_set_timer_frequency(timer_, BlinkHertz);
        AIL_start_timer(timer_);
        timerStarted_ = 1;
    }
    prompt_ = texts[PromptText];
}

FightIntro::~FightIntro()
{
    EndVoice(HumVoice);
    EndVoice(MapVoice);
    EndVoice(LineVoice);
    hum_.reset();
    line_.reset();
    if (timerStarted_) {
        AIL_stop_timer(timer_);
        AIL_release_timer_handle(timer_);
        timerStarted_ = 0;
    }
    // A fatal error while the mission loads unwinds the program after the
    // engine has stopped: the memory manager went with its locks, and
    // asking for it would make a new one.
    if (MemoryManager::Live() != nullptr)
        LockBlinkState(false);
    g_blink = BlinkState{};
    g_waitingForKey = 0;
    pointCanvas_.reset();
    pointBuffer_.reset();
    backgroundCanvas_.reset();
    backgroundBuffer_.reset();
    pointPalette_.reset();
}

std::unique_ptr<PixelBuffer> FightIntro::RawPicture(const TextString& name, std::int32_t width, std::int32_t height)
{
    auto buffer = std::make_unique<PixelBuffer>(2 * width, height);
    const std::size_t bytes = static_cast<std::size_t>(buffer->Width()) * buffer->Height();
    MemoryManager::Fill(buffer->Pixels(), 0, bytes);
    if (buffer->Pixels() == nullptr || !File::Exists(name.CStr()))
        return buffer;
    // Mended: no more than the picture holds, and a short file leaves the
    // rest black (see the header).
    const std::int32_t size = File::Size(name.CStr());
    const std::size_t count = std::min(bytes, static_cast<std::size_t>(std::max<std::int32_t>(size, 0)));
    File file;
    file.Open(name.CStr());
    if (count > 0 && !file.ReadBlock(buffer->Pixels(), count))
        MemoryManager::Fill(buffer->Pixels(), 0, bytes);
    file.Close();
    return buffer;
}

void FightIntro::WaitSeconds(float seconds)
{
    // Busy on the game clock, one wait of the machine per pass.
    GameClock& clock = GameClock::Instance();
    const float until = clock.Now() + seconds;
    while (clock.Now() < until)
        platform::Wait("FightIntro wait");
}

void FightIntro::TypeLine(const char* text, std::int32_t x, std::int32_t y, bool centred)
{
    Canvas& strip = *strip_;
    strip.Clear(0);
    if (centred)
        strip.CentreCursor(0, strip.TextWidth(text));
    else
        strip.SetCursor(0, 0);
    strip.PrintText(text);
    VideoDriver::Instance().Present8To16Transparent(strip, 0, 0, StripWidth, lineStep_, x, y,
                                                    notebook_->Colour16Table());
    line_->Play(LineVoice);
    WaitSeconds(LineWait);
}

void FightIntro::EndPart()
{
    // The line sample once, lower, then 0.2 s before the next part.
    line_->SetRate(PartEndRate);
    line_->Play(LineVoice);
    line_->SetRate(LineRate);
    WaitSeconds(PartWait);
}

void FightIntro::LockBlinkState(bool lock)
{
    MemoryManager& memory = MemoryManager::Instance();
    const void* code = reinterpret_cast<const void*>(&FightIntro::BlinkTimer);
    if (lock) {
        memory.Lock(code, CallbackCodeBytes);
        memory.Lock(&g_blink, sizeof g_blink);
    } else {
        memory.Unlock(code, CallbackCodeBytes);
        memory.Unlock(&g_blink, sizeof g_blink);
    }
    for (Canvas* canvas : {pointCanvas_.get(), backgroundCanvas_.get()})
        if (canvas != nullptr)
            lock ? canvas->Lock() : canvas->Unlock();
    for (PixelBuffer* buffer : {pointBuffer_.get(), backgroundBuffer_.get()})
        if (buffer != nullptr)
            lock ? buffer->Lock() : buffer->Unlock();
    if (pointPalette_)
        lock ? pointPalette_->Lock() : pointPalette_->Unlock();
}

void FightIntro::Run()
{
    VideoDriver& video = VideoDriver::Instance();
    // 1. The prompt on its own strip, and the screen under it.
    line_->SetPan(64);
    PixelBuffer promptBuffer(PromptWidth, PromptHeight);
    MemoryManager::Fill(promptBuffer.Pixels(), 0, static_cast<std::size_t>(PromptWidth) * PromptHeight);
    Canvas prompt(&promptBuffer, 0, 0, PromptWidth, PromptHeight);
    prompt.SetFont(TextFont);
    prompt.CentreCursor(0, prompt.TextWidth(prompt_.CStr()));
    prompt.PrintText(prompt_.CStr());
    PixelBuffer savedBuffer(2 * PromptWidth, PromptHeight);
    MemoryManager::Fill(savedBuffer.Pixels(), 0, static_cast<std::size_t>(2 * PromptWidth) * PromptHeight);
    Canvas saved(&savedBuffer, 0, 0, PromptWidth, PromptHeight);
    video.ReadScreen(saved, 0, 0, PromptWidth, PromptHeight, PromptX, PromptY);

    // 2. The joystick every 20 ticks; the keys typed while loading go.
    GameClock::Instance().SetJoystickPollPeriod(20);
    Keyboard& keyboard = Keyboard::Instance();
    keyboard.Flush();

    // 3. The prompt follows the point's phase. The key that ends the wait
    //    stays in the ring (4.).
    const Joystick& joystick = Joystick::Instance();
    std::int32_t shown = -1;
    g_waitingForKey = 1;
    while (!keyboard.KeyAvailable() && !joystick.Button(1) && !joystick.Button(2)) {
        const std::int32_t phase = g_blink.phase;
        if (phase != shown) {
            shown = phase;
            if (phase == 1) {
                video.Present8To16Transparent(prompt, 0, 0, PromptWidth, PromptHeight, PromptX, PromptY,
                                              notebook_->Colour16Table());
                line_->Play(LineVoice);
            } else {
                video.Present16(saved, 0, 0, PromptWidth, PromptHeight, PromptX, PromptY);
            }
        }
        platform::Wait("FightIntro::Run");
    }
    g_waitingForKey = 0;
}

void FightIntro::BlinkTimer()
{
    BlinkState& s = g_blink;
    if (--s.countdown > 0)
        return;
    if (s.point == nullptr || s.background == nullptr || s.palette == nullptr || !VideoDriver::Exists())
        return;
    s.countdown = BlinkTicks;
    VideoDriver& video = VideoDriver::Instance();
    if (s.phase == 1) {
        if (s.show)
            video.Present16(*s.background, 0, 0, s.pointWidth, s.pointHeight, s.pointX, s.pointY);
        s.phase = 0;
    } else {
        if (s.show)
            video.Present8To16Transparent(*s.point, 0, 0, s.pointWidth, s.pointHeight, s.pointX, s.pointY,
                                          s.palette->Colour16Table());
        s.phase = 1;
    }
}

std::int32_t FightIntro::BlinkPhase()
{
    return g_blink.phase;
}

std::int32_t FightIntro::BlinkShows()
{
    return g_blink.show;
}

std::int32_t FightIntro::WaitingForKey()
{
    return g_waitingForKey;
}

std::int32_t FightIntro::PointX()
{
    return g_blink.pointX;
}

std::int32_t FightIntro::PointY()
{
    return g_blink.pointY;
}
