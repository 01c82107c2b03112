// The stand-in machine: the PC the system was written for, played on the host.
//
// The system's own code (keyboard handler, game clock, joystick poll, sound
// calls, ...) is written as it was for DOS and reaches the machine only where
// it reached the hardware or a resident service: I/O ports, software
// interrupts through the vector table, the interrupt flag, and the sound
// kit's functions (platform/sound/SoundKit.h). The machine runs on one host backend
// (platform/machine/Backend.h): headless for the tests, SDL2 for play.
//
// Interrupts without threads
// --------------------------
// Interrupt routines run on the main thread, at poll points: every read of
// state that interrupts feed (a port read, the clock, the key ring, the
// mouse queue), every STI, every present and every wait call. At a poll point
// the machine
//   1. pumps the backend's input into the devices,
//   2. while the interrupt flag is set, delivers every interrupt that fell due
//      by now, earliest first (equal times: the lower IRQ first); a source
//      whose routine is running is never delivered again until it returns,
//      and a routine runs with the interrupt flag clear unless it sets it
//      itself (as a real interrupt gate does; IRET restores the flag),
//   3. lets the backend mix audio up to now (headless).
// Interrupt sources are the interval timer's channel 0 (IRQ 0: vector 8,
// platform/machine/TimerChip.h), the timers of the sound kit's timer service
// (also IRQ 0, a separate source), the keyboard controller (IRQ 1: one delivery of vector 9 per byte it
// receives) and the mouse driver (IRQ 12: one delivery per host pointer
// record, which calls the program's event handler; platform/input/DosMouseDriver.h).
// Timers deliver every tick that fell due, in time order; ticks more than
// CatchUpLimit late are dropped (a stalled host must not replay seconds of
// ticks).
//
// Waiting
// -------
// Every loop that waits, on interrupt-fed state or on a port such as the
// display card's status, calls Wait (place) once per pass; a loop that polls
// an I/O port names it and the bits it tests (PortWatch). Wait services the
// machine and lets time pass until something can change what the loop
// reads (WakeTime):
// - on the headless backend one virtual millisecond, or less when the
//   watched port changes sooner (a retrace wait ends on the beam's edge);
// - on SDL a sleep until the watched port's next change, the next interrupt
//   that falls due (the sound kit's timers), host input or the window's next
//   picture, and at most MaxSleep (what the machine does not see coming: a
//   loop that watches the host clock, a sample that ends on the audio
//   thread), so that a program that waits uses next to no processor time;
// - not at all for a watched port that nothing decodes (it never changes:
//   the loop's own bound on its reads ends it).
// On a backend with virtual time the waits are counted against a budget;
// when it runs out the machine reports the waiting place instead of spinning
// for ever: the budget handler gets the message (the test fixture turns it
// into a test failure); without a handler, or when it returns, the message
// goes to the console and the program ends through ProgramExit with
// WaitBudgetExitCode.
//
// Frames
// ------
// A program's frame loop never waits: it computes and presents as fast as it
// can. It calls FrameDone once per frame (not at every present). On a backend
// with a set frame time (headless) that much time passes there, as in Delay;
// on a backend with real time the frame sleeps until the backend's pace has
// it due (Backend::FrameDue: the next refresh of the host's display, so that
// the loop presents at most once per refresh), and at least until one tick
// of the game's 200 Hz clock after the last frame's end (nothing in a frame
// can change before the clock does); then the backend is told that the
// frame ended (its window shows the picture) at a poll point. The program's
// time step follows the frames it gets. A frame observer (the headless
// runner's trace) is called at the end of every FrameDone.
//
// Singleton
// ---------
// One machine exists; Reset brings it back to power-on (tests call it between
// cases through testsupport::ResetMachine) with a new backend, headless when
// none is given, and gives the libraries' program-wide data its load-time
// values (platform/machine/ProgramData.h). The display card (platform/video/VideoCard.h) keeps its profile
// across Reset; the environment variable GAME_VIDEO_CARD names the profile
// the machine starts with.
#pragma once

#include "platform/machine/Backend.h"
#include "platform/dpmi/DpmiRegisters.h"
#include "platform/machine/PortBus.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CdDrive;
class DosMouseDriver;
class DosConsole;
class GamePort;
class HeadlessBackend;
class HostMouse;
class KeyboardController;
class MixerChip;
class SoundKit;
class TimerChip;
class TimerService;
class VideoCard;

// Something that raises interrupts: asked at every poll point when it next
// has an event, and told to deliver it.
class InterruptSource {
public:
    static constexpr std::uint64_t NoEvent = ~std::uint64_t{0};

    virtual ~InterruptSource() = default;
    // Brings the device up to the time (loads the next byte, ...).
    virtual void Service(std::uint64_t now) { (void)now; }
    // Machine time of the earliest event waiting, NoEvent when none.
    virtual std::uint64_t NextDue() = 0;
    // Runs the routine of that event (the machine has cleared the flag).
    virtual void Deliver() = 0;
};

// What a waiting loop polls when it polls an I/O port: the port and the bits
// of its value that the loop tests (no bits: the loop polls no port).
struct PortWatch {
    std::uint16_t port = 0;
    std::uint8_t bits = 0;
};

class Machine {
public:
    static constexpr std::uint64_t WaitStep = 1000;              // one virtual tick: 1 ms
    static constexpr std::uint64_t MaxSleep = 10000;             // the longest real-time wait: 10 ms
    static constexpr std::uint64_t DefaultWaitBudget = 180000000; // three virtual minutes
    static constexpr std::uint64_t CatchUpLimit = 1000000;        // 1 s of late ticks at most
    static constexpr int WaitBudgetExitCode = 3;

    // Interrupt priorities (the controller's IRQ lines).
    static constexpr int IrqTimer = 0;
    static constexpr int IrqKeyboard = 1;
    static constexpr int IrqMouse = 12;

    static Machine& Instance();
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Power-on state with the given backend (headless when null): time 0,
    // interrupts enabled, default vectors, devices reset, no log, default
    // budget, no budget handler, the program data as loaded.
    void Reset(std::unique_ptr<Backend> backend = nullptr);

    Backend& GetBackend() { return *backend_; }
    // The headless backend, or null when another one runs.
    HeadlessBackend* Headless() { return headless_; }

    // --- time ------------------------------------------------------------
    // The backend's clock in microseconds (no poll point).
    std::uint64_t Now() { return backend_->Now(); }
    // While an interrupt routine runs: the time of its event; else Now().
    std::uint64_t EventTime();

    // --- poll points and waiting -------------------------------------------
    void Poll();
    void Wait(const char* place, PortWatch watch = {});
    // The machine time until which Wait lets time pass from now (see
    // Waiting above); now itself when there is nothing to wait for.
    std::uint64_t WakeTime(PortWatch watch = {});
    // Lets the given time pass (a bounded delay such as the joystick's 100 ms
    // detection pause), servicing the machine; not counted against the budget.
    void Delay(std::uint64_t microseconds);
    // For tests and demos: lets virtual time pass in wait steps, servicing the
    // machine after each; not counted against the budget.
    void RunFor(std::uint64_t microseconds);
    // The machine time that passed while the program waited (Wait, Delay and
    // what goes through them, the headless time charges too) since power-on:
    // the time the program let pass. What the host takes between two of the
    // program's steps (a loaded machine, a picture shown) is not in it.
    // Headless it does not follow Now() either: a read of the display card's
    // input status port lets virtual time pass outside the waits (VideoCard's
    // StatusReadTime, so that a loop polling the beam sees it move), and that
    // time is not in it: Now() runs ahead of it by the time of those reads.
    std::uint64_t TimeWaited() const { return timeWaited_; }

    // The headless backend's time charges (nothing on other backends, and
    // nothing inside an interrupt routine): the file layer calls
    // ChargeBlockRead after each block it reads, the video driver
    // ChargePresent after each present; the charged time passes as in Delay.
    void ChargeBlockRead();
    void ChargePresent();

    using BudgetHandler = std::function<void(const std::string& message)>;
    void SetWaitBudget(std::uint64_t microseconds); // also restarts the count
    std::uint64_t WaitBudget() const { return budget_; }
    std::uint64_t WaitTimeUsed() const { return waited_; }
    BudgetHandler SetBudgetHandler(BudgetHandler handler);

    // --- interrupts inside long transfers (tests) ---------------------------
    // On the PC an interrupt comes in between any two instructions; here only
    // at poll points, and a copy into video memory has none (its bank
    // switches are interrupt calls, its plane selects port writes). Code that
    // moves video memory in steps marks the places between its steps (after
    // a bank switch, after a plane select) with TransferStep; ArmTransferStep
    // (k) makes the k-th mark from now a poll point, so that a test can have
    // an interrupt that is due come in there. Unarmed (0) the marks do
    // nothing.
    void TransferStep()
    {
        if (transferSteps_ > 0 && --transferSteps_ == 0)
            Poll();
    }
    void ArmTransferStep(int k) { transferSteps_ = k; }

    // --- frames -------------------------------------------------------------
    static constexpr std::uint64_t MinimumRealFrame = 5000; // one 200 Hz tick, the least frame on real time
    void FrameDone();
    std::uint64_t FramesDone() const { return frames_; }

    // --- short presses ------------------------------------------------------
    // The host may hand over a key's or a button's press and its release at
    // once (a touchpad's tap, a synthetic click): both would reach the
    // program at one poll point, and a program that samples the held state
    // (the key-state table once a frame, the mouse buttons once a pass of its
    // loop) would never see the press. The devices therefore hold a release
    // back until the press had its chance to be seen:
    // - while the program runs frames, until the frame after the press has
    //   begun and ended its reading: a press delivered inside FrameDone is
    //   released at the next FrameDone at the soonest, one delivered within
    //   a frame at the second; a press that came in time for a frame's
    //   reading stays as long as the host held it;
    // - otherwise (a program whose loop waits), until MinimumPress after the
    //   press, about the shortest press of a hand; a longer press is not
    //   changed.
    // A program runs frames from its first FrameDone until it has spent
    // FrameGap in the machine's wait since its last one (a pause, a screen
    // that waits for a key). The time a frame computes does not count: a
    // frame that takes longer than FrameGap on a loaded machine still reads
    // the keys the host handed over while it computed.
    // Press and release still come in their order, and nothing behind a
    // held release overtakes it.
    static constexpr std::uint64_t MinimumPress = 100000; // 0.1 s
    static constexpr std::uint64_t FrameGap = 250000;     // waited since the last frame: the frames have stopped
    struct PressMark {
        std::uint64_t time = 0;   // when the press was delivered
        std::uint64_t frames = 0; // FrameDone calls begun by then
        bool framed = false;      // the program was running frames
        bool inFrame = false;     // delivered inside FrameDone
    };
    // The mark of a press delivered now.
    PressMark MarkPress();
    // The earliest machine time at which the release (given for the time
    // release) of the press may be delivered; InterruptSource::NoEvent while
    // it waits for a frame.
    std::uint64_t ReleaseDue(const PressMark& press, std::uint64_t release);
    using FrameObserver = std::function<void()>;
    // Installs the observer (an empty one removes it); returns the previous.
    FrameObserver SetFrameObserver(FrameObserver observer);

    // --- the processor's interrupt flag ----------------------------------
    void Cli() { interruptsEnabled_ = false; }
    void Sti(); // a poll point: pending interrupts come in at once
    bool InterruptsEnabled() const { return interruptsEnabled_; }
    // Number of interrupt routines running (nested), 0 in the main program.
    int InterruptDepth() const { return depth_; }

    // --- vectors and software interrupts ----------------------------------
    // The protected-mode vector table; power-on entries lead to the machine's
    // services (8: BIOS timer, 9: BIOS keyboard, 10h: video BIOS, 11h: BIOS
    // equipment word, 16h: BIOS keyboard services, 21h: DOS, 24h: DOS's
    // critical-error answer "fail" (platform/files/CriticalError.h), 31h:
    // DPMI, 33h: mouse driver). The
    // real-mode table lies at linear 0 of conventional memory (see
    // RealModeInterrupt).
    InterruptRoutine Vector(std::uint8_t n) const { return vectors_[n]; }
    void SetVector(std::uint8_t n, InterruptRoutine routine) { vectors_[n] = routine; }
    InterruptRoutine DefaultVector(std::uint8_t n) const { return defaultVectors_[n]; }
    // Later services (video BIOS, mouse driver) install their power-on entry
    // here; Reset keeps it.
    void SetDefaultVector(std::uint8_t n, InterruptRoutine routine);
    // The software interrupt INT n with the register record: runs the vector's
    // routine; a vector without a routine returns with the carry set.
    void Interrupt(std::uint8_t n, DpmiRegisters& regs);
    // Real-mode interrupt n (what DPMI 0300h simulates): through the
    // real-mode interrupt table at linear 0, whose power-on entries lead to
    // the video BIOS (10h), DOS (21h: AH=25h/35h on the real-mode table, the
    // rest as vector 21h) and the mouse driver's default entry (33h); the
    // other vectors lead to a bare IRET. The segment registers of the record
    // are real-mode segments.
    void RealModeInterrupt(std::uint8_t n, DpmiRegisters& regs);
    // Writes the real-mode interrupt table, the BIOS data and the ROMs into
    // conventional memory (ConventionalMemory::Reset calls it).
    void WritePowerOnImage();
    // Runs vector n as a hardware interrupt does (empty register record).
    void RunHardwareVector(std::uint8_t n);
    // Whether the machine has a numeric coprocessor (bit 1 of the BIOS
    // equipment word that INT 11h gives); present at power-on.
    void SetCoprocessor(bool present);

    // --- the interrupt controller ------------------------------------------
    // Sources are kept by priority; they must outlive their registration.
    void AddSource(InterruptSource* source, int irq);
    void RemoveSource(InterruptSource* source);
    // End-of-interrupt commands received on port 20h.
    int EndOfInterruptCount() const { return eoiCount_; }

    // --- I/O ports (each access is a poll point) ----------------------------
    std::uint8_t In8(std::uint16_t port);
    void Out8(std::uint16_t port, std::uint8_t value);
    std::uint16_t In16(std::uint16_t port);
    void Out16(std::uint16_t port, std::uint16_t value);
    PortBus& Ports() { return ports_; }

    // --- the display -------------------------------------------------------
    // The picture a backend with a window shows: the display card's scanout
    // of the current mode as 0x00RRGGBB pixels, top row first (a text mode
    // gives a black picture). The video driver tells the machine when the
    // picture may have changed (a present, a palette change, a mode set) and
    // counts the program's waits for the vertical retrace; while the picture
    // changes the window takes it once per refresh of the host's display.
    using Scanout = std::function<bool(std::vector<std::uint32_t>& pixels, int& width, int& height)>;
    // Replaces the card's scanout (tests); an empty one puts the card's back.
    void SetScanout(Scanout scanout) { scanout_ = std::move(scanout); ++pictureGeneration_; }
    bool HasScanout() const { return true; }
    // The picture into pixels (their storage is reused); false when empty.
    bool RunScanout(std::vector<std::uint32_t>& pixels, int& width, int& height);
    // True while the card shows a text mode (and no test scanout is set): a
    // window is not opened for it.
    bool DisplayIsText() const;
    void NotePictureChange() { ++pictureGeneration_; }
    std::uint64_t PictureGeneration() const { return pictureGeneration_; }
    void NoteVerticalRetrace() { ++retraces_; }
    std::uint64_t VerticalRetraces() const { return retraces_; }

    // --- the end on a fatal message ------------------------------------------
    // ProgramExit::Exit, once the engine has stopped: where the backend has a
    // window for it (Backend::HoldPicture), the card is put into text mode 3
    // (where it is not already) and the window shows the message as that
    // text screen (platform/video/TextScreen.h) until a key, a mouse button
    // or the close box; the machine waits meanwhile through Wait, with
    // interrupts enabled (the program's own stretch without them ended with
    // it). Without a window it returns at once.
    void HoldMessage(std::string_view text);
    // True while the text screen shows a held message.
    bool HoldsMessage() const { return !textScreen_.empty(); }

    // --- devices -----------------------------------------------------------
    KeyboardController& Keyboard() { return *keyboard_; }
    DosConsole& Console() { return *console_; }
    GamePort& Joystick() { return *gamePort_; }
    MixerChip& Mixer() { return *mixerChip_; }
    SoundKit& Kit() { return *kit_; }
    // The host's pointer, for the mouse driver (platform/input/HostMouse.h).
    HostMouse& Pointer() { return *pointer_; }
    // The interval timer (ports 40h-43h), whose channel 0 runs vector 8.
    TimerChip& Pit() { return *pit_; }
    VideoCard& Card() { return *card_; }
    // The mouse driver behind interrupt 33h, fed by the host pointer.
    DosMouseDriver& Mouse() { return *mouse_; }
    TimerService& Timers();
    CdDrive& Cd();

private:
    Machine();
    void Deliver(std::uint64_t now);
    [[noreturn]] void BudgetExceeded(const char* place);
    // The backend's LetTimePass for the waits, adding the time that passed
    // to TimeWaited.
    void LetTimePass(std::uint64_t microseconds);
    void InstallDefaultVectors();

    struct SourceEntry {
        InterruptSource* source;
        int irq;
        bool busy;
    };

    std::unique_ptr<Backend> backend_;
    HeadlessBackend* headless_ = nullptr;
    PortBus ports_;
    std::array<InterruptRoutine, 256> vectors_{};
    std::array<InterruptRoutine, 256> defaultVectors_{};
    std::vector<SourceEntry> sources_;
    bool interruptsEnabled_ = true;
    int depth_ = 0;
    std::vector<std::uint64_t> eventTimes_;
    int eoiCount_ = 0;
    int transferSteps_ = 0;

    std::uint64_t budget_ = DefaultWaitBudget;
    std::uint64_t waited_ = 0;
    std::uint64_t timeWaited_ = 0; // TimeWaited
    BudgetHandler budgetHandler_;

    std::uint64_t frames_ = 0;
    std::uint64_t lastFrame_ = 0; // when the last frame ended
    std::uint64_t waitedSinceFrame_ = 0; // time passed in Wait since then
    bool inFrameDone_ = false;
    std::uint64_t frameDue_ = 0;  // when it was due to end (real time)
    bool coprocessor_ = true;
    FrameObserver frameObserver_;

    std::unique_ptr<PortDevice> pic_;
    std::unique_ptr<TimerChip> pit_;
    std::unique_ptr<KeyboardController> keyboard_;
    std::unique_ptr<DosConsole> console_;
    std::unique_ptr<GamePort> gamePort_;
    std::unique_ptr<MixerChip> mixerChip_;
    std::unique_ptr<SoundKit> kit_;
    std::unique_ptr<HostMouse> pointer_;
    std::unique_ptr<VideoCard> card_;
    Scanout scanout_;
    std::vector<std::uint32_t> textScreen_; // the held message's picture
    std::uint64_t pictureGeneration_ = 0;
    std::uint64_t retraces_ = 0;
    std::unique_ptr<DosMouseDriver> mouse_;
};

// The waiting place of a loop: Wait ("Keyboard::GetKey"); a loop that polls
// a port: Wait ("WaitRetraceStart", {0x3DA, 0x08}).
inline void Wait(const char* place, PortWatch watch = {})
{
    Machine::Instance().Wait(place, watch);
}

// The end of one frame of a program's frame loop.
inline void FrameDone()
{
    Machine::Instance().FrameDone();
}

} // namespace platform
