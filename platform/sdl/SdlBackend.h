// The SDL2 backend: the machine on a real host.
//
// - Time: the host's monotonic clock (microseconds since the backend
//   started), so the sound kit's 200 Hz timer ticks in real time; a wait
//   sleeps for the time the machine asks (until the next thing that can
//   change what the program waits for), or less when host input arrives or
//   the window's next picture is due, instead of spinning.
// - Keyboard: every key press and release becomes the set-1 scan code bytes a
//   PC keyboard sends (platform/input/HostKeys.h), received by the keyboard
//   controller at the time they arrive; held keys repeat as the keyboard's
//   typematic does. While no program handler is installed on vector 9 the
//   DOS console gets the keys as well, in the host's layout: typed characters
//   as code page 437 bytes, other keys as control characters or 00h and a
//   scan code.
// - Mouse: the pointer over the window, mapped through the letterboxed
//   picture to screen pixels, and the button bits go to the machine's host
//   pointer (platform/input/HostMouse.h) for the mouse driver.
// - Joystick: the first SDL joystick sets the game port's state (axes as
//   one-shot counts, the first four buttons); when it is unplugged, another
//   one still plugged in takes its place. SDL passes a stick's moves away
//   from the centre only while the window has the keyboard focus (unless
//   its hint SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS says otherwise).
// - Sound: the voice mixer runs in the SDL audio callback; the sound kit's
//   changes of voices happen under the audio device's lock.
// - Video: a window shows the display card's scanout of the current mode
//   (the machine's scanout), scaled to the window with the aspect kept
//   (letterboxed), nearest-neighbour unless GAME_SCALE=linear, without the
//   host's mouse cursor. Where SDL's renderer would draw on the processor
//   (no graphics processor, as under a virtual X server) and the scaling is
//   nearest-neighbour, the backend draws the window's pixels itself instead
//   (platform/video/PictureScaler.h). While the picture changes it is
//   shown again at most once per refresh of the host's display
//   (platform/video/PresentPacing.h): the renderer waits for the refresh
//   itself where it offers vsync; the refresh rate is the display mode's,
//   60 Hz when the mode does not tell. A program's frame loop keeps the
//   same pace (FrameDue), sleeping through the machine's wait, and each
//   frame's picture is shown as the frame ends, unless the window shows
//   that very picture already. Pictures are taken only at poll points with
//   interrupts enabled, never in the middle of a port timed with interrupts
//   disabled (the game port's poll). The window opens with the first
//   picture.
// - Closing the window ends the program through ProgramExit with its exit
//   hooks run (exit code 0); closed while the program is ending already, it
//   leaves that end as it goes.
// - A program that ends on a fatal message leaves it in the window, on the
//   text screen it returned to (Machine::HoldMessage), until a key press, a
//   mouse button press or the close box (HoldPicture); the window opens for
//   it if the program had shown no picture yet. Only where SDL's video has
//   a display: not without one, nor on its dummy and offscreen drivers,
//   whose windows nobody sees.
// - A failure of the window system under X11 (the window's connection killed,
//   the X server gone, the window destroyed by another client) ends it the
//   same way, with exit code 129 (platform/sdl/X11ErrorGuard.h), instead of
//   Xlib's own exit, whatever the window shows (a still picture under another
//   window too); a stop (SIGINT, SIGTERM) that came before the program could
//   learn of the failure keeps its code.
//
// This header has no SDL types: only platform/ includes SDL.
#pragma once

#include "platform/machine/Backend.h"
#include "platform/video/PresentPacing.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SdlBackend : public Backend {
public:
    // The backend, or null when SDL cannot start (its error goes to stderr).
    static std::unique_ptr<SdlBackend> Create();
    // Whether a window of SDL's video would be seen: empty when it would, or
    // when SDL_VIDEODRIVER asks for the dummy or the offscreen driver on
    // purpose (tests); else what is missing, for the program's message.
    // Without a display SDL falls back to its offscreen driver, whose window
    // nobody sees: a program in it would wait for ever for input. So a
    // display is missing when SDL's video does not start, and when it starts
    // only on its dummy or offscreen driver unasked (no X or Wayland display
    // reached, no graphics card's display for KMSDRM). SDL's choice decides,
    // not DISPLAY or WAYLAND_DISPLAY: on a console its KMSDRM driver shows
    // the window. Asked before Create; SDL's video is left as it was.
    static std::string MissingDisplay();
    ~SdlBackend() override;

    const char* Name() const override { return "sdl"; }
    bool VirtualTime() const override { return false; }
    std::uint64_t Now() override;
    void LetTimePass(std::uint64_t microseconds) override;
    void PumpInput(Machine& machine) override;

    bool OpenAudio(int rate, VoiceMixer& mixer) override;
    void CloseAudio() override;
    bool AudioOpen() const override;
    int OutputRate() const override;
    void ServiceAudio() override {}
    void LockAudio() override;
    void UnlockAudio() override;

    bool SuppliesConsoleKeys() const override { return true; }

    // The window's pace: that of the display the window is on (taken again
    // when the window moves to another display); a 60 Hz display without
    // vsync until the window is made.
    std::uint64_t FrameDue(std::uint64_t lastDue, std::uint64_t lastEnd) const override;
    void FrameEnds() override;
    PresentPacing Pacing() const;

    bool HoldPicture() override;
    bool PictureHeld() const override;
    // Tests: the open window of SDL's dummy video driver holds a fatal
    // message as a window on a display does (it is never seen, so it holds
    // none otherwise), so that a test can put the user's answer into SDL's
    // queue.
    void HoldMessagesOnDummyVideo(bool on);

    // Host events as SDL would deliver them, put into SDL's own event queue
    // (tests and demos drive the real event path with them, with the dummy
    // video driver too). Scan codes are the host numbers of HostKeys.h.
    void InjectKey(int hostScanCode, bool pressed, bool repeat = false);
    void InjectText(std::string_view utf8);
    void InjectMouseMotion(int windowX, int windowY);
    void InjectMouseButton(int button, bool pressed, int windowX, int windowY); // 1 left, 2 middle, 3 right
    void InjectQuit();
    // The window given a new size, as the user drags its frame.
    void InjectWindowSize(int width, int height);
    // A stick plugged into the host as SDL's virtual joystick (two axes,
    // four buttons), moved and unplugged again: it reaches the backend
    // through SDL's own device events and joystick state, as a real one
    // does. Plugging gives the stick's number for the other calls, -1 where
    // SDL has no virtual joysticks (before 2.0.14). Axis values are SDL's,
    // -32768 to 32767.
    int PlugVirtualJoystick();
    void MoveVirtualJoystick(int stick, int axis, int value);
    void PressVirtualJoystickButton(int stick, int button, bool pressed);
    void UnplugVirtualJoystick(int stick);
    // Forces the next PumpInput to read SDL's queue (it is read at most once a
    // millisecond otherwise).
    void PumpNow();

    // The window: made when the machine first has a picture to show.
    bool HasWindow() const;
    // SDL's number of the window (0 without one): the same number is the
    // same window.
    std::uint32_t WindowId() const;
    // Pictures drawn into the window so far.
    int FramesShown() const;
    // Whether the backend draws the window's pixels itself (its renderer
    // would draw on the processor) rather than through SDL's renderer.
    bool DrawsWindowSurface() const;
    // What the window shows now (bars included), as 0x00RRGGBB pixels, top
    // row first; false without a window.
    bool CaptureWindow(std::vector<std::uint32_t>& pixels, int& width, int& height);

    struct State;

private:
    SdlBackend();
    std::unique_ptr<State> state_;
};

} // namespace platform
