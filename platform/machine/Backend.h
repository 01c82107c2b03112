// The host side of the stand-in machine.
//
// The machine (platform/machine/Machine.h) plays the PC and its services; a backend
// gives it what only the host has: a clock, a way to let time pass, the host's
// input, and an audio output. Two backends exist: the headless one (virtual
// clock, scripted input, captured audio; platform/headless/HeadlessBackend.h), used by
// the tests, and the SDL2 one (host clock, window, real devices). The
// system's code never sees which one runs; only the machine talks to it.
//
// All calls come from the main thread. The one exception is the SDL audio
// callback, which runs the voice mixer on the host's audio thread; every
// change of mixer state from the main thread is made between LockAudio and
// UnlockAudio.
#pragma once

#include <cstdint>

namespace platform {

class Machine;
class VoiceMixer;

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* Name() const = 0;

    // True when time is virtual: it passes only when the machine lets it
    // (headless). The machine's wait budget applies only then.
    virtual bool VirtualTime() const = 0;

    // Microseconds since the backend started; never goes back.
    virtual std::uint64_t Now() = 0;

    // Lets time pass, for the machine's wait call: the headless backend
    // advances its clock by exactly the given time; the SDL backend sleeps
    // at most that long (less when host input arrives or its window's next
    // picture is due).
    virtual void LetTimePass(std::uint64_t microseconds) = 0;

    // Moves the host input that has arrived by Now() into the machine's
    // devices (key bytes into the keyboard controller, console keys, the game
    // port's state, later mouse events). Called at every poll point, so it
    // must be cheap when nothing is pending.
    virtual void PumpInput(Machine& machine) = 0;

    // Audio output. OpenAudio starts the output at the rate the sound kit asks
    // for (the backend may choose another; OutputRate tells which) with the
    // mixer that produces it; CloseAudio stops it. While open, the headless
    // backend mixes synchronously at every ServiceAudio up to Now() into its
    // capture buffer; the SDL backend's callback pulls from the mixer itself
    // and ServiceAudio does nothing.
    virtual bool OpenAudio(int rate, VoiceMixer& mixer) = 0;
    virtual void CloseAudio() = 0;
    virtual bool AudioOpen() const = 0;
    virtual int OutputRate() const = 0;
    virtual void ServiceAudio() = 0;
    virtual void LockAudio() {}
    virtual void UnlockAudio() {}

    // True when the backend puts the DOS console's keys in itself (the host's
    // text input, in the host's layout) while no keyboard handler is
    // installed; the BIOS keyboard routine then only takes the scan code bytes
    // off the controller instead of translating them a second time.
    virtual bool SuppliesConsoleKeys() const { return false; }

    // The time that passes at each frame of a program's frame loop
    // (Machine::FrameDone), in microseconds. A frame loop that never waits
    // would see virtual time stand still: the headless backend lets this much
    // pass per frame. 0 on a backend with real time, whose frames take what
    // they take.
    virtual std::uint64_t FrameTime() const { return 0; }

    // On a backend with real time, when the frame of a program's frame loop
    // that ends now is due to end, given when the last one was due and when
    // it ended: the window's next picture at the pace of its display
    // (platform/video/PresentPacing.h), so that the loop computes no frame
    // the display cannot show. A backend without a display gives the last
    // frame's end: no pace of its own.
    virtual std::uint64_t FrameDue(std::uint64_t lastDue, std::uint64_t lastEnd) const
    {
        (void)lastDue;
        return lastEnd;
    }
    // Told when a frame ends (its sleep done): its picture is complete and
    // is shown at the poll point that follows.
    virtual void FrameEnds() {}

    // The program's end on a fatal message (Machine::HoldMessage): a backend
    // with a window (open, or to be opened for the message) answers true and
    // from then on holds the window's picture until the user dismisses it: a
    // key press, a mouse button press or the window's close box ends the
    // hold (PictureHeld turns false), and the close box no longer ends the
    // program. False where there is no window to show it (headless, no
    // display, a window closed while the program was ending): nothing to
    // hold.
    virtual bool HoldPicture() { return false; }
    virtual bool PictureHeld() const { return false; }
};

// Holds the backend's audio lock for a scope.
class AudioLock {
public:
    explicit AudioLock(Backend& backend) : backend_(backend) { backend_.LockAudio(); }
    ~AudioLock() { backend_.UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    Backend& backend_;
};

} // namespace platform
