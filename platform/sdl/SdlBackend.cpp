#include "platform/sdl/SdlBackend.h"

#include "platform/input/DosConsole.h"
#include "platform/input/GamePort.h"
#include "platform/input/HostKeys.h"
#include "platform/input/HostMouse.h"
#include "platform/video/HostView.h"
#include "platform/video/PictureScaler.h"
#include "platform/input/KeyboardController.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "platform/sdl/X11ErrorGuard.h"
#include "platform/sound/VoiceMixer.h"

#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The host key numbers of HostKeys.h are SDL's scancodes.
static_assert(hostkey::A == SDL_SCANCODE_A && hostkey::Z == SDL_SCANCODE_Z);
static_assert(hostkey::Digit1 == SDL_SCANCODE_1 && hostkey::Digit0 == SDL_SCANCODE_0);
static_assert(hostkey::Return == SDL_SCANCODE_RETURN && hostkey::Escape == SDL_SCANCODE_ESCAPE);
static_assert(hostkey::Grave == SDL_SCANCODE_GRAVE && hostkey::Slash == SDL_SCANCODE_SLASH);
static_assert(hostkey::F1 == SDL_SCANCODE_F1 && hostkey::F10 == SDL_SCANCODE_F10);
static_assert(hostkey::F11 == SDL_SCANCODE_F11 && hostkey::F12 == SDL_SCANCODE_F12);
static_assert(hostkey::PrintScreen == SDL_SCANCODE_PRINTSCREEN && hostkey::Pause == SDL_SCANCODE_PAUSE);
static_assert(hostkey::Insert == SDL_SCANCODE_INSERT && hostkey::Up == SDL_SCANCODE_UP);
static_assert(hostkey::NumLock == SDL_SCANCODE_NUMLOCKCLEAR && hostkey::KpEnter == SDL_SCANCODE_KP_ENTER);
static_assert(hostkey::Kp1 == SDL_SCANCODE_KP_1 && hostkey::Kp0 == SDL_SCANCODE_KP_0);
static_assert(hostkey::KpPeriod == SDL_SCANCODE_KP_PERIOD);
static_assert(hostkey::NonUsBackslash == SDL_SCANCODE_NONUSBACKSLASH);
static_assert(hostkey::Application == SDL_SCANCODE_APPLICATION);
static_assert(hostkey::LeftCtrl == SDL_SCANCODE_LCTRL && hostkey::RightGui == SDL_SCANCODE_RGUI);
static_assert(hostkey::Count == SDL_NUM_SCANCODES);

namespace {

using Clock = std::chrono::steady_clock;

// Input is read from SDL at most this often (every poll point asks).
constexpr std::uint64_t PumpInterval = 1000; // microseconds

// The game port's one-shot counts for the stick's full travel.
constexpr std::int32_t AxisCountMin = 10;
constexpr std::int32_t AxisCountSpan = 400;

std::int32_t AxisCount(Sint16 value)
{
    return AxisCountMin + static_cast<std::int32_t>((static_cast<std::int64_t>(value) + 32768) * AxisCountSpan / 65535);
}

SdlBackend::State* gLiveState = nullptr;
bool gAtExitRegistered = false;

// ALSA's error handler: says nothing.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports what it fails to open on stderr itself ("ALSA lib ...", eight
// lines on a host without a sound card) before SDL reports the failure, which
// the machine tells in one line of its own. SDL loads the library at run
// time; loaded here first (and kept), its error handler is set to say
// nothing. Without the library there is nothing to quieten.
void QuietenAlsa()
{
    static void* const library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (void* set = ::dlsym(library, "snd_lib_error_set_handler"))
        reinterpret_cast<SetHandler>(set)(&SilentAlsaError);
}

// libwayland's log, while SDL's video starts: SDL tries the window systems
// in turn, and the Wayland library says on stderr why it reaches none
// ("error: XDG_RUNTIME_DIR is invalid or not set in the environment.", on a
// console without a session's runtime directory) before SDL goes on to the
// next driver; the machine tells in one line of its own when none showed.
// At other times the log goes to stderr as the library's own handler does.
bool gQuietWayland = false;

void WaylandLog(const char* format, va_list arguments)
{
    if (!gQuietWayland)
        std::vfprintf(stderr, format, arguments);
}

// Starts SDL's video with the Wayland library's log quiet. SDL loads the
// library at run time; loaded here first (and kept), its log handler is
// set. Without the library there is nothing to quieten.
int StartVideo()
{
    static void* const wayland = [] {
        void* library = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_GLOBAL);
        using Handler = void (*)(const char*, va_list);
        using SetHandler = void (*)(Handler);
        if (library != nullptr)
            if (void* set = ::dlsym(library, "wl_log_set_handler_client"))
                reinterpret_cast<SetHandler>(set)(&WaylandLog);
        return library;
    }();
    (void)wayland;
    X11ErrorGuard::BeforeVideo();
    gQuietWayland = true;
    const int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
    gQuietWayland = false;
    return result;
}

} // namespace

struct SdlBackend::State {
    Clock::time_point start = Clock::now();
    std::uint64_t lastPump = 0;
    bool pumpNow = true;

    // Keys held on the host, for the console's modifiers.
    bool held[hostkey::Count] = {};
    bool numLock = false;
    std::vector<std::uint8_t> bytes;

    // Audio.
    SDL_AudioDeviceID audio = 0;
    VoiceMixer* mixer = nullptr;
    int rate = 0;
    bool audioInit = false;

    // Joystick.
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID joystickId = -1;
    // The virtual sticks plugged in through PlugVirtualJoystick, by their
    // numbers, each held open to set its state (null once unplugged).
    std::vector<SDL_Joystick*> virtualSticks;

    // Window (made when the machine first has a picture to show).
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Without a graphics processor the backend draws the window's pixels
    // itself (its surface) instead of through a renderer.
    bool drawsSurface = false;
    PictureScaler scaler;
    std::vector<std::uint32_t> converted; // a surface of another pixel layout
    bool videoFailed = false;
    int textureWidth = 0;
    int textureHeight = 0;
    std::vector<std::uint32_t> pixels; // the scanout just taken
    std::vector<std::uint32_t> shown;  // the picture the window shows
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::uint64_t shownGeneration = 0;
    std::uint64_t lastShow = 0;
    // When the picture is next to be taken (the next refresh of the display
    // for a change not shown yet, else the next re-take); NoShow while no
    // window can show one.
    static constexpr std::uint64_t NoShow = ~std::uint64_t{0};
    std::uint64_t nextShow = NoShow;
    bool exposed = false;
    bool frameEnded = false; // a program's frame ended since the last look
    int frames = 0;
    // The program's end on a fatal message: the window holds its picture
    // until a key, a mouse button or the close box (HoldPicture).
    bool holding = false;
    // The close box pressed while the program was ending already: nothing
    // is held any more.
    bool closedWhileEnding = false;
    bool holdOnDummyVideo = false; // tests: see HoldMessagesOnDummyVideo
    // Until the window is made no display is known: a 60 Hz one without
    // vsync.
    PresentPacing pacing{0, false};

    std::uint64_t Now() const
    {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
    }
    bool OpenWindow(int width, int height);
    void EndOnFailure();
    bool WindowSeen();
    bool Upload();
    void TakePacing();
    static int WindowFactor(int width, int height);
    void FitWindow(int width, int height);
    void ShowPicture(Machine& machine, std::uint64_t now);
    void Draw();
    SDL_Surface* PaintSurface();

    void Shutdown()
    {
        if (audio != 0) {
            SDL_CloseAudioDevice(audio);
            audio = 0;
        }
        mixer = nullptr;
        if (joystick != nullptr) {
            SDL_JoystickClose(joystick);
            joystick = nullptr;
        }
        UnplugVirtualJoysticks();
        // After a failure of the window system SDL's video is left as it
        // is: closing the window and SDL_Quit would talk to the broken
        // connection, or to a window that is gone (the process is ending).
        // A window destroyed by another client that the program has not
        // learnt of yet (it ends on a signal that came first) is such a
        // failure too (CheckWindow). The errors of the closing itself, read
        // as SDL_Quit closes its connections, meet the guard's handler,
        // which SDL puts back (X11ErrorGuard::BeforeVideo), and end nothing.
        if (X11ErrorGuard::Failed())
            return;
        X11ErrorGuard::ShutdownBegins();
        X11ErrorGuard::CheckWindow();
        if (X11ErrorGuard::Failed())
            return;
        CloseWindow();
        SDL_Quit();
        X11ErrorGuard::Remove();
    }

    void OpenJoystick(int deviceIndex)
    {
        joystick = SDL_JoystickOpen(deviceIndex);
        joystickId = joystick != nullptr ? SDL_JoystickInstanceID(joystick) : -1;
    }

    void UnplugVirtualJoystick(int stick);
    void UnplugVirtualJoysticks()
    {
        for (int i = 0; i < static_cast<int>(virtualSticks.size()); ++i)
            UnplugVirtualJoystick(i);
        virtualSticks.clear();
    }

    void CloseWindow()
    {
        if (X11ErrorGuard::Failed())
            return;
        if (window != nullptr)
            X11ErrorGuard::WatchWindow(0);
        if (texture != nullptr)
            SDL_DestroyTexture(texture);
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        texture = nullptr;
        renderer = nullptr;
        window = nullptr;
        drawsSurface = false;
    }

    unsigned Modifiers() const
    {
        unsigned m = 0;
        if (held[hostkey::LeftShift] || held[hostkey::RightShift])
            m |= ModShift;
        if (held[hostkey::LeftCtrl] || held[hostkey::RightCtrl])
            m |= ModCtrl;
        if (held[hostkey::LeftAlt])
            m |= ModAlt;
        if (numLock)
            m |= ModNumLock;
        return m;
    }
};

namespace {

void ShutdownAtExit()
{
    if (gLiveState != nullptr) {
        gLiveState->Shutdown();
        gLiveState = nullptr;
    }
}

void AudioCallback(void* user, Uint8* stream, int length)
{
    auto* state = static_cast<SdlBackend::State*>(user);
    const std::size_t frames = static_cast<std::size_t>(length) / 4;
    if (state->mixer == nullptr) {
        std::memset(stream, 0, static_cast<std::size_t>(length));
        return;
    }
    // SDL holds the device lock while the callback runs; the main program
    // changes voices only under the same lock (LockAudio).
    state->mixer->Mix(reinterpret_cast<std::int16_t*>(stream), frames, state->rate);
}

// True while the program's own keyboard handler sits on vector 9.
bool HandlerInstalled(Machine& machine)
{
    return machine.Vector(0x09) != machine.DefaultVector(0x09);
}

} // namespace

SdlBackend::SdlBackend() : state_(std::make_unique<State>()) {}

std::string SdlBackend::MissingDisplay()
{
    // SDL_VIDEODRIVER names the one driver SDL is to take.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const auto asksFor = [asked](const char* driver) { return asked != nullptr && SDL_strcasecmp(asked, driver) == 0; };
    // SIGINT and SIGTERM stay the program's while SDL's video runs for the
    // probe (as in Create).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (StartVideo() != 0)
        return std::string("SDL's video did not start: ") + SDL_GetError();
    std::string missing;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        missing = "SDL's video has no driver";
    else if ((std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) && !asksFor(driver))
        missing = std::string("SDL's video reached none, only its ") + driver + " driver";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return missing;
}

std::unique_ptr<SdlBackend> SdlBackend::Create()
{
    // SIGINT and SIGTERM are the program's (ProgramExit::CatchSignals), the
    // same on both backends; SDL would turn them into a close of the window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "machine: SDL could not start: %s\n", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend);
    backend->state_->numLock = (SDL_GetModState() & KMOD_NUM) != 0;
    SDL_JoystickEventState(SDL_ENABLE);
    if (gLiveState != nullptr) // a second backend: the first is going away
        gLiveState = nullptr;
    gLiveState = backend->state_.get();
    X11ErrorGuard::Reset();
    if (!gAtExitRegistered) {
        gAtExitRegistered = true;
        std::atexit(ShutdownAtExit);
    }
    return backend;
}

SdlBackend::~SdlBackend()
{
    if (gLiveState == state_.get()) {
        gLiveState = nullptr;
        state_->Shutdown();
    } else {
        // Another backend is alive: close only what is ours.
        if (state_->audio != 0)
            SDL_CloseAudioDevice(state_->audio);
        if (state_->joystick != nullptr)
            SDL_JoystickClose(state_->joystick);
        state_->UnplugVirtualJoysticks();
        state_->CloseWindow();
    }
}

std::uint64_t SdlBackend::Now()
{
    return state_->Now();
}

void SdlBackend::LetTimePass(std::uint64_t microseconds)
{
    State& s = *state_;
    if (microseconds == 0)
        return;
    // The window's next picture is a reason to wake as well.
    const std::uint64_t now = Now();
    if (s.nextShow != State::NoShow) {
        if (s.nextShow <= now) {
            s.pumpNow = true;
            return;
        }
        microseconds = std::min(microseconds, s.nextShow - now);
    }
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        s.pumpNow = true;
        return;
    }
    // With a window, SDL sleeps on the window system's connection until input
    // arrives or the time is up (whole milliseconds); a rest below one
    // millisecond, and every wait without a window (no input can come), is a
    // plain sleep.
    if (s.window != nullptr && !X11ErrorGuard::Failed() && microseconds >= 1000) {
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(microseconds / 1000)) == 1)
            s.pumpNow = true;
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

void SdlBackend::PumpNow()
{
    state_->pumpNow = true;
}

void SdlBackend::PumpInput(Machine& machine)
{
    State& s = *state_;
    // A failure of the window system ends the program here, as the close
    // box does; while it ends, nothing is read from SDL (reading its queue
    // reads the window system's).
    if (X11ErrorGuard::Failed()) {
        s.EndOnFailure();
        return;
    }
    const std::uint64_t now = Now();
    // The picture is taken and drawn only at poll points with interrupts
    // enabled. A stretch with interrupts disabled is short, and may be
    // timing a port by its reads (the game port's one-shots run out after
    // 2 ms of host time); the milliseconds of a picture in its middle would
    // cut the measure short (a stick read as pushed full left). The picture
    // waits the few reads until interrupts are enabled again.
    const bool mayShow = machine.InterruptsEnabled();
    // A changed picture whose refresh has come is shown at once (a frame
    // that ends at its refresh is shown as it ends), not at the next pump.
    const bool showDue = mayShow && s.window != nullptr && machine.PictureGeneration() != s.shownGeneration &&
                         now >= s.lastShow + s.pacing.Interval();
    if (!s.pumpNow && !showDue && now - s.lastPump < PumpInterval)
        return;
    s.pumpNow = false;
    s.lastPump = now;

    SDL_Event e;
    while (!X11ErrorGuard::Failed() && SDL_PollEvent(&e) == 1) {
        switch (e.type) {
        case SDL_QUIT:
            // The window's close box: the program ends with its exit hooks.
            // While it ends already (the hooks run, or a fatal message is
            // held) the end under way goes on with its own code: the close
            // box only ends the hold, or spares it.
            if (s.holding) {
                s.holding = false;
                break;
            }
            if (ProgramExit::Exiting()) {
                s.closedWhileEnding = true;
                break;
            }
            ProgramExit::Exit(0);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = e.key.keysym.scancode;
            const bool pressed = e.type == SDL_KEYDOWN;
            if (pressed && !e.key.repeat)
                s.holding = false;
            if (code < 0 || code >= hostkey::Count)
                break;
            if (pressed && !e.key.repeat && code == hostkey::NumLock)
                s.numLock = !s.numLock;
            s.held[code] = pressed;
            machine.Keyboard().ReceiveKey(now, code, !pressed);
            if (pressed && !HandlerInstalled(machine)) {
                s.bytes.clear();
                ConsoleKeyBytes(code, s.Modifiers(), s.bytes);
                for (std::uint8_t b : s.bytes)
                    machine.Console().Push(b);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            // Ctrl and (left) Alt combinations come through ConsoleKeyBytes.
            if (HandlerInstalled(machine) || (s.Modifiers() & (ModCtrl | ModAlt)) != 0)
                break;
            s.bytes.clear();
            Utf8ToCp437(e.text.text, s.bytes);
            for (std::uint8_t b : s.bytes)
                machine.Console().Push(b);
            break;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.type == SDL_MOUSEBUTTONDOWN)
                s.holding = false;
            int wx = 0;
            int wy = 0;
            if (e.type == SDL_MOUSEMOTION) {
                wx = e.motion.x;
                wy = e.motion.y;
            } else {
                wx = e.button.x;
                wy = e.button.y;
            }
            HostMouse& pointer = machine.Pointer();
            int windowWidth = pointer.ScreenWidth();
            int windowHeight = pointer.ScreenHeight();
            if (s.window != nullptr)
                SDL_GetWindowSize(s.window, &windowWidth, &windowHeight);
            const HostViewport viewport =
                Letterbox(windowWidth, windowHeight, pointer.ScreenWidth(), pointer.ScreenHeight());
            int px = 0;
            int py = 0;
            if (!WindowToPicture(viewport, pointer.ScreenWidth(), pointer.ScreenHeight(), wx, wy, px, py))
                break;
            unsigned buttons = pointer.Buttons();
            if (e.type != SDL_MOUSEMOTION) {
                unsigned bit = 0;
                if (e.button.button == SDL_BUTTON_LEFT)
                    bit = HostMouse::LeftButton;
                else if (e.button.button == SDL_BUTTON_RIGHT)
                    bit = HostMouse::RightButton;
                else if (e.button.button == SDL_BUTTON_MIDDLE)
                    bit = HostMouse::MiddleButton;
                buttons = e.type == SDL_MOUSEBUTTONDOWN ? (buttons | bit) : (buttons & ~bit);
            }
            pointer.SetPresent(true);
            pointer.Push(HostMouseEvent{now, px, py, buttons});
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                s.exposed = true;
#if SDL_VERSION_ATLEAST(2, 0, 18)
            if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED && s.window != nullptr)
                s.TakePacing();
#endif
            break;
        case SDL_SYSWMEVENT:
            // The window destroyed by another client (X11).
            X11ErrorGuard::TakeEvent(e);
            break;
        case SDL_JOYDEVICEADDED:
            if (s.joystick == nullptr)
                s.OpenJoystick(e.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            if (s.joystick != nullptr && e.jdevice.which == s.joystickId) {
                SDL_JoystickClose(s.joystick);
                s.joystick = nullptr;
                s.joystickId = -1;
                machine.Joystick().SetState(JoystickState{});
                // A stick plugged in while this one was in use (its own
                // event passed then) takes over, so that the port does not
                // read as without a stick while one is plugged in.
                for (int i = 0; i < SDL_NumJoysticks() && s.joystick == nullptr; ++i)
                    s.OpenJoystick(i);
            }
            break;
        default:
            break;
        }
    }

    s.EndOnFailure();
    if (mayShow)
        s.ShowPicture(machine, now);

    if (s.joystick != nullptr) {
        JoystickState j;
        j.connected = true;
        j.xCount = AxisCount(SDL_JoystickGetAxis(s.joystick, 0));
        j.yCount = AxisCount(SDL_JoystickNumAxes(s.joystick) > 1 ? SDL_JoystickGetAxis(s.joystick, 1) : 0);
        const int buttons = SDL_JoystickNumButtons(s.joystick);
        for (int i = 0; i < 4; ++i)
            j.buttons[i] = i < buttons && SDL_JoystickGetButton(s.joystick, i) != 0;
        machine.Joystick().SetState(j);
    }
}

// A failure of the window system not acted on yet ends the program at the
// poll point with 129, or with the code of a caught signal that came with it
// (a stop asked for before the program could learn of the failure). While
// the program is ending already, its exit hooks running, the end under way
// goes on with its own code (the backend leaves the window alone from now
// on); only a fatal message held in the window, which waits for the user,
// ends at once.
void SdlBackend::State::EndOnFailure()
{
    if (!X11ErrorGuard::EndPending() || (ProgramExit::Exiting() && !holding))
        return;
    ProgramExit::PollSignals();
    X11ErrorGuard::EndProgram();
}

// The picture is shown again when it changed since it was last shown (the
// video driver reports every present, palette change and mode set): at the
// end of a program's frame (the frame loop keeps the display's pace itself,
// Machine::FrameDone), else once a refresh of the host's display passed
// since the last picture; twice a second it is taken again anyway, for
// changes made past the driver. A picture taken again that is the one the
// window shows, pixel for pixel (a still picture presented again and again,
// or taken again for its twice a second), is not drawn again: the window
// keeps it.
void SdlBackend::State::ShowPicture(Machine& machine, std::uint64_t now)
{
    constexpr std::uint64_t RetakeTime = 500000;
    nextShow = NoShow;
    if (videoFailed || X11ErrorGuard::Failed() || !machine.HasScanout())
        return;
    // The window opens with the first graphics mode; text modes are shown
    // black once it exists (their text goes to the host's console), but for
    // a held fatal message, for which the window opens too.
    if (window == nullptr && machine.DisplayIsText() && !machine.HoldsMessage())
        return;
    const bool changed = machine.PictureGeneration() != shownGeneration || now >= lastShow + RetakeTime ||
                         window == nullptr;
    const bool due = frameEnded || now >= lastShow + pacing.Interval() || window == nullptr;
    frameEnded = false;
    if (!(changed && due) && !exposed) {
        // A change waits for the next refresh, the re-take for its time.
        nextShow = lastShow + (changed ? pacing.Interval() : RetakeTime);
        return;
    }
    nextShow = (changed ? now : lastShow) + RetakeTime;
    if (changed) {
        int width = 0;
        int height = 0;
        shownGeneration = machine.PictureGeneration();
        lastShow = now;
        if (!machine.RunScanout(pixels, width, height) || width <= 0 || height <= 0 ||
            pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
            return;
        const bool resized = window != nullptr && (width != pictureWidth || height != pictureHeight);
        pictureWidth = width;
        pictureHeight = height;
        machine.Pointer().SetScreenSize(width, height);
        if (window == nullptr && !OpenWindow(width, height))
            return;
        // A new mode, as a monitor follows it; the text screen of a held
        // message is shown in the window as the user left it.
        if (resized && !machine.DisplayIsText() && !machine.HoldsMessage())
            FitWindow(width, height);
        // The same size is the same picture only when each pixel is the
        // same (the scanout's storage is reused: the comparison is its only
        // extra pass).
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        const bool same = !resized && shown.size() == count && std::equal(shown.begin(), shown.end(), pixels.begin());
        if (same && !exposed)
            return;
        if (!same) {
            pixels.resize(count);
            pixels.swap(shown);
            if (!Upload())
                return;
        }
    }
    if (window == nullptr)
        return;
    exposed = false;
    Draw();
    // With vsync the present returned at the display's refresh: the next
    // picture's interval counts from there.
    if (changed) {
        lastShow = std::max(lastShow, Now());
        nextShow = lastShow + RetakeTime;
    }
}

// The picture just taken into the renderer's texture (made for its size);
// a window without a renderer draws it from `shown` as it is drawn.
bool SdlBackend::State::Upload()
{
    if (drawsSurface)
        return true;
    if (texture == nullptr || textureWidth != pictureWidth || textureHeight != pictureHeight) {
        if (texture != nullptr)
            SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pictureWidth,
                                    pictureHeight);
        if (texture == nullptr) {
            std::fprintf(stderr, "machine: no picture texture: %s\n", SDL_GetError());
            videoFailed = true;
            return false;
        }
        textureWidth = pictureWidth;
        textureHeight = pictureHeight;
    }
    SDL_UpdateTexture(texture, nullptr, shown.data(), pictureWidth * 4);
    return true;
}

namespace {

// Whether the renderer draws on the processor: SDL's software renderer, or
// OpenGL without a graphics processor (Mesa's llvmpipe, softpipe or swrast,
// as under a virtual X server), which scales the picture on several threads
// of its own and then hands it to the window system anyway.
bool RendersInSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0)
        return true;
    if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    // The renderer's context is current: glGetString(GL_RENDERER) names the
    // driver (GL_RENDERER is 0x1F01 in every OpenGL header).
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(0x1F01) : nullptr;
    if (name == nullptr)
        return false;
    const std::string driver(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (driver.find(software) != std::string::npos)
            return true;
    return false;
}

} // namespace

bool SdlBackend::State::OpenWindow(int width, int height)
{
    if (StartVideo() != 0) {
        std::fprintf(stderr, "machine: no window: %s\n", SDL_GetError());
        videoFailed = true;
        return false;
    }
    X11ErrorGuard::Install();
    // Nearest-neighbour scaling keeps the pixels sharp; GAME_SCALE=linear
    // smooths them instead.
    const char* scale = std::getenv("GAME_SCALE");
    const bool linear = scale != nullptr && std::strcmp(scale, "linear") == 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, linear ? "linear" : "nearest");
    // The window's surface is the backend's own to draw, never a texture of
    // a renderer SDL would make for it behind the scenes.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int factor = WindowFactor(width, height);
    window = SDL_CreateWindow("undersea", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * factor,
                              height * factor, SDL_WINDOW_RESIZABLE);
    // Vsync where the renderer offers it: its presents wait for the
    // display's refresh and never tear.
    const auto makeRenderer = [this] {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (renderer == nullptr)
            renderer = SDL_CreateRenderer(window, -1, 0);
    };
    if (window != nullptr) {
        makeRenderer();
        // A renderer on the processor costs far more than drawing the
        // window's pixels here (nearest-neighbour, one pass) and handing them
        // to the window system (under X11 through shared memory): it is
        // given up for the window's surface then. Smoothed scaling stays
        // with the renderer.
        if (!linear && (renderer == nullptr || RendersInSoftware(renderer))) {
            if (renderer != nullptr)
                SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            drawsSurface = SDL_GetWindowSurface(window) != nullptr;
            if (!drawsSurface) // the window system offers no surface
                makeRenderer();
        }
    }
    if (window == nullptr || (renderer == nullptr && !drawsSurface)) {
        std::fprintf(stderr, "machine: no window: %s\n", SDL_GetError());
        CloseWindow();
        videoFailed = true;
        return false;
    }
    TakePacing();
    // The system draws its own mouse cursor.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    // From SDL's video start on, the window system's failures end the
    // program through the exit hooks; once more now that the window and the
    // renderer are made (their making may have changed the handlers, and a
    // renderer may have had SDL make the window anew), and the window is
    // watched for its destruction by another client.
    X11ErrorGuard::Install();
    X11ErrorGuard::WatchWindow(SDL_GetWindowID(window));
    return true;
}

// The pace of the window's display: its mode's refresh rate (0 when the mode
// does not tell) and whether the renderer's presents wait for it.
void SdlBackend::State::TakePacing()
{
    SDL_RendererInfo info{};
    const bool vsync =
        renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    const int rate = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    pacing = PresentPacing(rate, vsync);
}

// The largest whole multiple (at most 4) of the picture that fits the
// desktop.
int SdlBackend::State::WindowFactor(int width, int height)
{
    int factor = 1;
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0)
        while ((factor + 1) * width <= bounds.w && (factor + 1) * height <= bounds.h && factor < 4)
            ++factor;
    return factor;
}

void SdlBackend::State::FitWindow(int width, int height)
{
    if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0)
        return;
    const int factor = WindowFactor(width, height);
    SDL_SetWindowSize(window, width * factor, height * factor);
}

// The window's surface (made again after a resize) with the picture drawn
// into it; null when the window has none.
SDL_Surface* SdlBackend::State::PaintSurface()
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr)
        return nullptr;
    const std::size_t count = static_cast<std::size_t>(pictureWidth) * static_cast<std::size_t>(pictureHeight);
    if (count == 0 || shown.size() < count) {
        SDL_FillRect(surface, nullptr, 0);
        return surface;
    }
    // X11's 24-bit visuals take 0x00RRGGBB as it is; any other layout is
    // converted by SDL from a copy in that one.
    if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
        scaler.Draw(shown.data(), pictureWidth, pictureHeight, static_cast<std::uint32_t*>(surface->pixels), surface->w,
                    surface->h, surface->pitch);
    } else {
        converted.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
        scaler.Draw(shown.data(), pictureWidth, pictureHeight, converted.data(), surface->w, surface->h, surface->w * 4);
        SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGB888, converted.data(), surface->w * 4,
                          surface->format->format, surface->pixels, surface->pitch);
    }
    return surface;
}

void SdlBackend::State::Draw()
{
    if (drawsSurface) {
        if (PaintSurface() == nullptr)
            return;
        SDL_UpdateWindowSurface(window);
        ++frames;
        return;
    }
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (texture != nullptr) {
        const HostViewport v = Letterbox(outputWidth, outputHeight, pictureWidth, pictureHeight);
        const SDL_Rect target{v.x, v.y, v.width, v.height};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
    }
    SDL_RenderPresent(renderer);
    ++frames;
}

bool SdlBackend::OpenAudio(int rate, VoiceMixer& mixer)
{
    State& s = *state_;
    if (rate <= 0 || s.audio != 0)
        return false;
    if (!s.audioInit) {
        QuietenAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "machine: no audio output: %s\n", SDL_GetError());
            return false;
        }
        s.audioInit = true;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = AudioCallback;
    want.userdata = &s;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        std::fprintf(stderr, "machine: no audio output: %s\n", SDL_GetError());
        return false;
    }
    SDL_LockAudioDevice(device);
    s.audio = device;
    s.mixer = &mixer;
    s.rate = have.freq;
    SDL_UnlockAudioDevice(device);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlBackend::CloseAudio()
{
    State& s = *state_;
    if (s.audio == 0)
        return;
    SDL_CloseAudioDevice(s.audio); // waits for a running callback
    s.audio = 0;
    s.mixer = nullptr;
    s.rate = 0;
}

bool SdlBackend::AudioOpen() const
{
    return state_->audio != 0;
}

int SdlBackend::OutputRate() const
{
    return state_->rate;
}

void SdlBackend::LockAudio()
{
    if (state_->audio != 0)
        SDL_LockAudioDevice(state_->audio);
}

void SdlBackend::UnlockAudio()
{
    if (state_->audio != 0)
        SDL_UnlockAudioDevice(state_->audio);
}

std::uint64_t SdlBackend::FrameDue(std::uint64_t lastDue, std::uint64_t lastEnd) const
{
    return state_->pacing.NextFrame(lastDue, lastEnd);
}

void SdlBackend::FrameEnds()
{
    state_->frameEnded = true;
    state_->pumpNow = true;
}

// A fatal message is held only where a person can see the window: SDL's
// video runs on a display, not on its drivers that show nothing (dummy,
// offscreen), where the hold would wait for ever. A program that ends on its
// fatal message before it showed any picture (the message is all it shows)
// has its window opened for it, on the display SDL's video starts on:
// without one nothing is held.
bool SdlBackend::State::WindowSeen()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && StartVideo() != 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    if (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
        return holdOnDummyVideo && window != nullptr;
    return true;
}

bool SdlBackend::HoldPicture()
{
    State& s = *state_;
    if (s.videoFailed || X11ErrorGuard::Failed() || s.closedWhileEnding || !s.WindowSeen())
        return false;
    s.holding = true;
    s.pumpNow = true;
    return true;
}

void SdlBackend::HoldMessagesOnDummyVideo(bool on)
{
    state_->holdOnDummyVideo = on;
}

bool SdlBackend::PictureHeld() const
{
    // A window that could not be made, or a failure of the window system,
    // ends the hold: there is nothing to look at.
    const State& s = *state_;
    return s.holding && !s.videoFailed && !X11ErrorGuard::Failed();
}

PresentPacing SdlBackend::Pacing() const
{
    return state_->pacing;
}

bool SdlBackend::HasWindow() const
{
    return state_->window != nullptr;
}

std::uint32_t SdlBackend::WindowId() const
{
    return state_->window != nullptr ? SDL_GetWindowID(state_->window) : 0;
}

int SdlBackend::FramesShown() const
{
    return state_->frames;
}

bool SdlBackend::DrawsWindowSurface() const
{
    return state_->drawsSurface;
}

bool SdlBackend::CaptureWindow(std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    State& s = *state_;
    if (s.window == nullptr || X11ErrorGuard::Failed())
        return false;
    if (s.drawsSurface) {
        // Drawn again into the surface (a resize leaves it empty), then read.
        SDL_Surface* surface = s.PaintSurface();
        if (surface == nullptr || surface->w <= 0 || surface->h <= 0)
            return false;
        pixels.assign(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h), 0);
        if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                              SDL_PIXELFORMAT_ARGB8888, pixels.data(), surface->w * 4) != 0)
            return false;
        SDL_UpdateWindowSurface(s.window);
        for (std::uint32_t& p : pixels)
            p &= 0x00FFFFFFu;
        width = surface->w;
        height = surface->h;
        return true;
    }
    if (s.renderer == nullptr)
        return false;
    // Draw again so that the back buffer holds the picture, then read it.
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(s.renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    if (s.texture != nullptr) {
        const HostViewport v = Letterbox(w, h, s.pictureWidth, s.pictureHeight);
        const SDL_Rect target{v.x, v.y, v.width, v.height};
        SDL_RenderCopy(s.renderer, s.texture, nullptr, &target);
    }
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
        return false;
    SDL_RenderPresent(s.renderer);
    for (std::uint32_t& p : pixels)
        p &= 0x00FFFFFFu;
    width = w;
    height = h;
    return true;
}

void SdlBackend::InjectKey(int hostScanCode, bool pressed, bool repeat)
{
    SDL_Event e{};
    e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(hostScanCode);
    e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(hostScanCode));
    SDL_PushEvent(&e);
    state_->pumpNow = true;
}

void SdlBackend::InjectText(std::string_view utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    const std::size_t n = std::min(utf8.size(), sizeof e.text.text - 1);
    std::memcpy(e.text.text, utf8.data(), n);
    e.text.text[n] = '\0';
    SDL_PushEvent(&e);
    state_->pumpNow = true;
}

void SdlBackend::InjectMouseMotion(int windowX, int windowY)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = windowX;
    e.motion.y = windowY;
    SDL_PushEvent(&e);
    state_->pumpNow = true;
}

void SdlBackend::InjectMouseButton(int button, bool pressed, int windowX, int windowY)
{
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = windowX;
    e.button.y = windowY;
    SDL_PushEvent(&e);
    state_->pumpNow = true;
}

void SdlBackend::InjectWindowSize(int width, int height)
{
    if (state_->window == nullptr)
        return;
    SDL_SetWindowSize(state_->window, width, height);
    state_->pumpNow = true;
}

int SdlBackend::PlugVirtualJoystick()
{
#if SDL_VERSION_ATLEAST(2, 0, 14)
    State& s = *state_;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 4, 0);
    if (index < 0)
        return -1;
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    if (stick == nullptr) {
        SDL_JoystickDetachVirtual(index);
        return -1;
    }
    s.virtualSticks.push_back(stick);
    s.pumpNow = true;
    return static_cast<int>(s.virtualSticks.size()) - 1;
#else
    return -1;
#endif
}

namespace {

#if SDL_VERSION_ATLEAST(2, 0, 14)
SDL_Joystick* VirtualStick(const SdlBackend::State& s, int stick)
{
    return stick >= 0 && stick < static_cast<int>(s.virtualSticks.size()) ? s.virtualSticks[stick] : nullptr;
}
#endif

} // namespace

void SdlBackend::MoveVirtualJoystick(int stick, int axis, int value)
{
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (SDL_Joystick* j = VirtualStick(*state_, stick)) {
        SDL_JoystickSetVirtualAxis(j, axis, static_cast<Sint16>(std::clamp(value, -32768, 32767)));
        state_->pumpNow = true;
    }
#endif
}

void SdlBackend::PressVirtualJoystickButton(int stick, int button, bool pressed)
{
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (SDL_Joystick* j = VirtualStick(*state_, stick)) {
        SDL_JoystickSetVirtualButton(j, button, pressed ? SDL_PRESSED : SDL_RELEASED);
        state_->pumpNow = true;
    }
#endif
}

void SdlBackend::UnplugVirtualJoystick(int stick)
{
    state_->UnplugVirtualJoystick(stick);
}

void SdlBackend::State::UnplugVirtualJoystick(int stick)
{
#if SDL_VERSION_ATLEAST(2, 0, 14)
    SDL_Joystick* j = VirtualStick(*this, stick);
    if (j == nullptr)
        return;
    // Detached by its device index of now (earlier devices may have gone).
    const SDL_JoystickID id = SDL_JoystickInstanceID(j);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    SDL_JoystickClose(j);
    virtualSticks[static_cast<std::size_t>(stick)] = nullptr;
    pumpNow = true;
#else
    (void)stick;
#endif
}

void SdlBackend::InjectQuit()
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    state_->pumpNow = true;
}

} // namespace platform
