#include "platform/machine/Machine.h"

#include "platform/video/CardProfiles.h"
#include "platform/sound/CdDrive.h"
#include "platform/files/Console.h"
#include "platform/files/CriticalError.h"
#include "platform/dpmi/ConventionalMemory.h"
#include "platform/input/DosConsole.h"
#include "platform/input/DosMouseDriver.h"
#include "platform/input/GamePort.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/HostMouse.h"
#include "platform/input/KeyboardController.h"
#include "platform/machine/LittleEndian.h"
#include "platform/sound/MixerChip.h"
#include "platform/dpmi/Processor.h"
#include "platform/machine/ProgramData.h"
#include "platform/machine/ProgramExit.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/TimerService.h"
#include "platform/machine/TimerChip.h"
#include "platform/video/TextScreen.h"
#include "platform/video/VideoCard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The interrupt controller's command port: the machine counts the
// end-of-interrupt commands (20h) the routines send.
class InterruptControllerPorts : public PortDevice {
public:
    explicit InterruptControllerPorts(int& eoiCount) : eoiCount_(eoiCount) {}
    std::uint8_t In8(std::uint16_t port) override { return port == 0x21 ? mask_ : 0x00; }
    void Out8(std::uint16_t port, std::uint8_t value) override
    {
        if (port == 0x20 && value == 0x20)
            ++eoiCount_;
        else if (port == 0x21)
            mask_ = value;
    }

private:
    int& eoiCount_;
    std::uint8_t mask_ = 0;
};

// The BIOS tick count (0040:006Ch, 32 bits) and the midnight flag
// (0040:0070h): the count runs from 0 to 1800AFh, one day of ticks of the
// BIOS rate, and starts again at midnight.
constexpr std::uint32_t kBiosTickCount = 0x46C;
constexpr std::uint32_t kBiosMidnight = 0x470;
constexpr std::uint32_t kTicksPerDay = 0x1800B0;

// Power-on vector 8: the BIOS timer routine counts the tick and ends the
// interrupt.
void BiosTimer(DpmiRegisters&)
{
    std::uint8_t* count = ConventionalMemory::Instance().HostPointer(kBiosTickCount, 4);
    std::uint32_t ticks = Get32(count) + 1;
    if (ticks >= kTicksPerDay) {
        ticks = 0;
        *ConventionalMemory::Instance().HostPointer(kBiosMidnight, 1) = 1;
    }
    Put32(count, ticks);
    Machine::Instance().Out8(0x20, 0x20);
}

// The BIOS equipment word (0040:0010h), which INT 11h hands out in AX: one
// floppy drive (bit 0), an 80x25 colour display (bits 4-5 = 10b) and, when
// the machine has one, the numeric coprocessor (bit 1).
constexpr std::uint32_t kBiosEquipment = 0x410;
constexpr std::uint16_t kEquipmentBase = 0x0021;
constexpr std::uint16_t kEquipmentCoprocessor = 0x0002;

void BiosEquipment(DpmiRegisters& regs)
{
    regs.SetAX(Get16(ConventionalMemory::Instance().HostPointer(kBiosEquipment, 2)));
}

// Real-mode INT 33h: the mouse driver's own entry.
void RealModeMouse(DpmiRegisters& regs)
{
    if (InterruptRoutine driver = Machine::Instance().DefaultVector(0x33))
        driver(regs);
}

// Real-mode addresses of the BIOS's trap routines: F000:0100h + 4n for the
// vectors with a service, F000:FF53h (a bare IRET) for the others.
constexpr std::uint16_t kBiosSegment = 0xF000;
constexpr std::uint16_t kTrapBase = 0x0100;
constexpr std::uint16_t kDummyIret = 0xFF53;
constexpr std::uint8_t kRealModeServices[] = {0x10, 0x21, 0x33};

} // namespace

Machine& Machine::Instance()
{
    // Never destroyed: singletons of the engine that are still alive at the
    // program's exit use the machine in their destructors.
    static Machine* machine = new Machine;
    return *machine;
}

Machine::Machine()
{
    defaultVectors_[0x08] = BiosTimer;
    defaultVectors_[0x09] = DosConsole::BiosKeyboard;
    defaultVectors_[0x10] = VideoCard::BiosEntry;
    defaultVectors_[0x11] = BiosEquipment;
    defaultVectors_[0x16] = DosConsole::BiosKeyboardServices;
    defaultVectors_[0x21] = DosConsole::DosServices;
    defaultVectors_[0x24] = CriticalError::PowerOnHandler;
    defaultVectors_[0x31] = DosConsole::Dpmi;
    defaultVectors_[0x33] = DosMouseDriver::Entry;
    pic_ = std::make_unique<InterruptControllerPorts>(eoiCount_);
    pit_ = std::make_unique<TimerChip>(*this);
    keyboard_ = std::make_unique<KeyboardController>(*this);
    console_ = std::make_unique<DosConsole>();
    gamePort_ = std::make_unique<GamePort>(*this);
    mixerChip_ = std::make_unique<MixerChip>();
    backend_ = std::make_unique<HeadlessBackend>();
    headless_ = static_cast<HeadlessBackend*>(backend_.get());
    kit_ = std::make_unique<SoundKit>(*this);
    pointer_ = std::make_unique<HostMouse>();
    mouse_ = std::make_unique<DosMouseDriver>(*this);
    card_ = std::make_unique<VideoCard>(*this);
    Processor& cpu = Processor::Instance();
    cpu.SetService(0x10, VideoCard::BiosEntry);
    cpu.SetService(0x21, DosConsole::RealModeDosServices);
    cpu.SetService(0x33, RealModeMouse);
    cpu.SetService(VideoCard::ServiceWindowFunction, VideoCard::WindowFunctionEntry);
    cpu.SetService(VideoCard::ServiceSetWindow, VideoCard::SetWindowEntry);
    cpu.SetService(VideoCard::ServiceSetDisplayStart, VideoCard::SetDisplayStartEntry);
    cpu.SetService(VideoCard::ServiceSetPalette, VideoCard::SetPaletteEntry);
    ConventionalMemory::Instance().SetPowerOnImage([this] { WritePowerOnImage(); });
    CardProfile profile;
    const char* name = std::getenv("GAME_VIDEO_CARD");
    if (name != nullptr && *name != '\0' && !cards::ByName(name, profile)) {
        std::fprintf(stderr, "machine: no display card \"%s\"; the default card is used\n", name);
        name = nullptr;
    }
    if (name == nullptr || *name == '\0')
        profile = cards::Vbe2();
    card_->SelectProfile(profile);
    Reset();
}

Machine::~Machine()
{
    // The kit closes the backend's audio; the backend goes last.
    kit_.reset();
}

TimerService& Machine::Timers()
{
    return kit_->Timers();
}

CdDrive& Machine::Cd()
{
    return kit_->Cd();
}

bool Machine::RunScanout(std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    // The text screen of a held message (HoldMessage has put the card into
    // its mode).
    if (!textScreen_.empty() && card_->Mode().text && card_->Mode().width == TextScreen::Width &&
        card_->Mode().height == TextScreen::Height) {
        width = TextScreen::Width;
        height = TextScreen::Height;
        pixels.assign(textScreen_.begin(), textScreen_.end());
        return true;
    }
    if (scanout_)
        return scanout_(pixels, width, height);
    if (card_->Scanout(pixels, width, height))
        return true;
    // A text mode: a black picture of its size.
    width = card_->Mode().width;
    height = card_->Mode().height;
    pixels.assign(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), 0);
    return width > 0 && height > 0;
}

bool Machine::DisplayIsText() const
{
    return !scanout_ && card_->Mode().text;
}

void Machine::SetDefaultVector(std::uint8_t n, InterruptRoutine routine)
{
    defaultVectors_[n] = routine;
    vectors_[n] = routine;
}

void Machine::Reset(std::unique_ptr<Backend> backend)
{
    kit_->Reset(); // closes the audio output of the old backend
    if (!backend)
        backend = std::make_unique<HeadlessBackend>();
    backend_ = std::move(backend);
    headless_ = dynamic_cast<HeadlessBackend*>(backend_.get());

    vectors_ = defaultVectors_;
    interruptsEnabled_ = true;
    depth_ = 0;
    eventTimes_.clear();
    eoiCount_ = 0;
    transferSteps_ = 0;
    budget_ = DefaultWaitBudget;
    waited_ = 0;
    timeWaited_ = 0;
    budgetHandler_ = nullptr;
    frames_ = 0;
    lastFrame_ = 0;
    waitedSinceFrame_ = 0;
    inFrameDone_ = false;
    frameDue_ = 0;
    frameObserver_ = nullptr;
    coprocessor_ = true;
    // No message held: an Exit that ended a hold through a test's exit
    // handler, which throws out of the hold, left its picture behind.
    textScreen_.clear();

    keyboard_->Reset();
    console_->Reset();
    gamePort_->Reset();
    mixerChip_->Reset();
    pointer_->Reset();
    mouse_->Reset();
    Processor::Instance().Reset();
    card_->Reset();
    // The picture is the card's again (a test may have set another).
    SetScanout([this](std::vector<std::uint32_t>& pixels, int& width, int& height) {
        return card_->Scanout(pixels, width, height);
    });
    WritePowerOnImage();

    ports_.Reset();
    ports_.Claim(0x20, 2, pic_.get());
    ports_.Claim(TimerChip::FirstPort, 4, pit_.get());
    ports_.Claim(KeyboardController::DataPort, 1, keyboard_.get());
    ports_.Claim(KeyboardController::StatusPort, 1, keyboard_.get());
    ports_.Claim(GamePort::Port, 1, gamePort_.get());
    ports_.Claim(MixerChip::IndexPort, 2, mixerChip_.get());
    ports_.Claim(VideoCard::DacMaskPort, 4, card_.get());
    ports_.Claim(VideoCard::InputStatusPort, 1, card_.get());
    ports_.Claim(VgaRegisters::MiscWritePort, 1, card_.get());
    ports_.Claim(VgaRegisters::SequencerIndexPort, 2, card_.get());
    ports_.Claim(VgaRegisters::MiscReadPort, 1, card_.get());
    ports_.Claim(VgaRegisters::GraphicsIndexPort, 2, card_.get());
    ports_.Claim(VgaRegisters::CrtcIndexPort, 2, card_.get());

    pit_->Reset(backend_->Now());
    sources_.clear();
    AddSource(pit_.get(), IrqTimer);
    AddSource(&kit_->Timers(), IrqTimer);
    AddSource(keyboard_.get(), IrqKeyboard);
    AddSource(mouse_.get(), IrqMouse);
    // No program is loaded on a machine just powered on: the next one starts
    // from its data as loaded.
    ResetProgramData();
}

std::uint64_t Machine::EventTime()
{
    return eventTimes_.empty() ? backend_->Now() : eventTimes_.back();
}

void Machine::AddSource(InterruptSource* source, int irq)
{
    RemoveSource(source);
    auto at = std::upper_bound(sources_.begin(), sources_.end(), irq,
                               [](int i, const SourceEntry& e) { return i < e.irq; });
    sources_.insert(at, SourceEntry{source, irq, false});
}

void Machine::RemoveSource(InterruptSource* source)
{
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [source](const SourceEntry& e) { return e.source == source; }),
                   sources_.end());
}

void Machine::Poll()
{
    // A caught SIGINT, SIGTERM or SIGHUP ends the program here, through the
    // exit hooks.
    ProgramExit::PollSignals();
    backend_->PumpInput(*this);
    const std::uint64_t now = backend_->Now();
    // The devices run whatever the flag says (the keyboard controller loads
    // its next byte); only the delivery waits for the flag.
    for (SourceEntry& e : sources_)
        e.source->Service(now);
    if (interruptsEnabled_)
        Deliver(now);
    backend_->ServiceAudio();
}

void Machine::Deliver(std::uint64_t now)
{
    // A bound on the deliveries of one poll point: a source that raises a
    // new event for every one delivered must not hold the machine for ever.
    constexpr int MaxDeliveries = 1 << 20;
    for (int n = 0; n < MaxDeliveries && interruptsEnabled_; ++n) {
        SourceEntry* next = nullptr;
        std::uint64_t nextDue = InterruptSource::NoEvent;
        for (SourceEntry& e : sources_) {
            if (e.busy)
                continue;
            e.source->Service(now);
            const std::uint64_t due = e.source->NextDue();
            if (due <= now && due < nextDue) {
                next = &e;
                nextDue = due;
            }
        }
        if (next == nullptr)
            return;
        InterruptSource* source = next->source;
        next->busy = true;
        interruptsEnabled_ = false; // the interrupt gate clears the flag
        ++depth_;
        eventTimes_.push_back(nextDue);
        source->Deliver();
        eventTimes_.pop_back();
        --depth_;
        interruptsEnabled_ = true; // IRET restores the flags
        // The entry may have moved if the routine added or removed sources.
        for (SourceEntry& e : sources_)
            if (e.source == source)
                e.busy = false;
    }
}

void Machine::Sti()
{
    interruptsEnabled_ = true;
    Poll();
}

std::uint64_t Machine::WakeTime(PortWatch watch)
{
    const std::uint64_t now = backend_->Now();
    std::uint64_t change = PortDevice::NoChange;
    if (watch.bits != 0) {
        const PortDevice* device = ports_.Owner(watch.port);
        if (device == nullptr)
            return now; // nothing drives the port: its value never changes
        change = std::max(device->NextChange(watch.port, watch.bits, now), now + 1);
    }
    if (backend_->VirtualTime())
        return std::min(now + WaitStep, change);
    std::uint64_t wake = std::min(now + MaxSleep, change);
    // The next interrupt that can come in: one that is due already waits for
    // the flag or for its own routine to return, which no sleep brings.
    if (interruptsEnabled_)
        for (const SourceEntry& e : sources_) {
            if (e.busy)
                continue;
            const std::uint64_t due = e.source->NextDue();
            if (due > now)
                wake = std::min(wake, due);
        }
    return wake;
}

void Machine::Wait(const char* place, PortWatch watch)
{
    // A port that nothing decodes never changes: nothing to wait for (the
    // loop's read of it was the poll point already).
    if (watch.bits != 0 && ports_.Owner(watch.port) == nullptr)
        return;
    const std::uint64_t start = backend_->Now();
    Poll();
    const std::uint64_t now = backend_->Now();
    const std::uint64_t wake = WakeTime(watch);
    if (backend_->VirtualTime()) {
        waited_ += wake - now;
        if (waited_ > budget_)
            BudgetExceeded(place);
    }
    if (wake > now)
        LetTimePass(wake - now);
    Poll();
    // The waits of a program tell that its frames have stopped (ReleaseDue).
    waitedSinceFrame_ += backend_->Now() - start;
}

void Machine::HoldMessage(std::string_view text)
{
    if (text.empty() || !backend_->HoldPicture())
        return;
    // The message is on the text screen of mode 3: a program that ended in
    // another mode is put back into it, as its video driver's restore would
    // have done.
    const auto& mode = card_->Mode();
    if (!mode.text || mode.width != TextScreen::Width || mode.height != TextScreen::Height) {
        DpmiRegisters regs;
        regs.SetAX(0x0003);
        defaultVectors_[0x10](regs);
    }
    textScreen_ = TextScreen::Picture(text);
    NotePictureChange();
    // The window's picture is taken only with interrupts enabled; a stretch
    // of the program without them has ended with the program.
    Sti();
    while (backend_->PictureHeld())
        Wait("Machine::HoldMessage");
    textScreen_.clear();
    NotePictureChange();
}

void Machine::Delay(std::uint64_t microseconds)
{
    const std::uint64_t end = backend_->Now() + microseconds;
    Poll();
    for (std::uint64_t now = backend_->Now(); now < end; now = backend_->Now()) {
        LetTimePass(std::min(WakeTime(), end) - now);
        Poll();
    }
}

void Machine::LetTimePass(std::uint64_t microseconds)
{
    const std::uint64_t before = backend_->Now();
    backend_->LetTimePass(microseconds);
    timeWaited_ += backend_->Now() - before;
}

void Machine::RunFor(std::uint64_t microseconds)
{
    Delay(microseconds);
}

void Machine::ChargeBlockRead()
{
    if (headless_ != nullptr && depth_ == 0 && headless_->BlockReadCharge() > 0)
        Delay(headless_->BlockReadCharge());
}

void Machine::ChargePresent()
{
    if (headless_ != nullptr && depth_ == 0 && headless_->PresentCharge() > 0)
        Delay(headless_->PresentCharge());
}

void Machine::FrameDone()
{
    ++frames_;
    inFrameDone_ = true;
    if (const std::uint64_t frame = backend_->FrameTime(); frame != 0) {
        Delay(frame);
    } else {
        // The frame ends when the backend's pace has it due, one tick of the
        // clock after the last at the soonest; the sleep goes through Delay,
        // so the interrupts of the time come in. Then the window shows the
        // frame's picture.
        const std::uint64_t due =
            std::max(backend_->FrameDue(frameDue_, lastFrame_), lastFrame_ + MinimumRealFrame);
        const std::uint64_t now = backend_->Now();
        if (now < due)
            Delay(due - now);
        frameDue_ = due;
        backend_->FrameEnds();
        Poll();
    }
    inFrameDone_ = false;
    lastFrame_ = backend_->Now();
    waitedSinceFrame_ = 0;
    if (frameObserver_)
        frameObserver_();
}

Machine::PressMark Machine::MarkPress()
{
    PressMark mark;
    mark.time = backend_->Now();
    mark.frames = frames_;
    mark.inFrame = inFrameDone_;
    mark.framed = inFrameDone_ || (frames_ > 0 && waitedSinceFrame_ < FrameGap);
    return mark;
}

std::uint64_t Machine::ReleaseDue(const PressMark& press, std::uint64_t release)
{
    const std::uint64_t held = std::max(release, press.time + MinimumPress);
    if (!press.framed)
        return held;
    // The frame that reads the press is the next one to begin after it came
    // (inside FrameDone), or the one after the frame it came in.
    if (frames_ >= press.frames + (press.inFrame ? 1 : 2))
        return release;
    // The frames stopped (a pause, a screen that waits for a key): the
    // program's loop waits now, so the hand's time holds. A frame that only
    // takes long (a loaded machine) has not stopped: the next one reads.
    if (!inFrameDone_ && waitedSinceFrame_ >= FrameGap)
        return held;
    return InterruptSource::NoEvent;
}

Machine::FrameObserver Machine::SetFrameObserver(FrameObserver observer)
{
    FrameObserver previous = std::move(frameObserver_);
    frameObserver_ = std::move(observer);
    return previous;
}

void Machine::SetWaitBudget(std::uint64_t microseconds)
{
    budget_ = microseconds;
    waited_ = 0;
}

Machine::BudgetHandler Machine::SetBudgetHandler(BudgetHandler handler)
{
    BudgetHandler previous = std::move(budgetHandler_);
    budgetHandler_ = std::move(handler);
    return previous;
}

void Machine::BudgetExceeded(const char* place)
{
    char message[512];
    std::snprintf(message, sizeof message,
                  "machine: the wait budget of %.3f virtual seconds ran out at %s (virtual time %.3f s)\n",
                  static_cast<double>(budget_) / 1e6, place ? place : "(unnamed wait)",
                  static_cast<double>(backend_->Now()) / 1e6);
    // Once reported, the waits start a new budget (a handler that lets the
    // program go on gets another full budget).
    waited_ = 0;
    if (budgetHandler_) {
        BudgetHandler handler = budgetHandler_;
        handler(message);
    }
    // Once, on the console (the program's standard output, which a test's
    // capture keeps): a copy on standard error as well printed it twice on a
    // terminal.
    platform::Console::Write(message);
    ProgramExit::Exit(WaitBudgetExitCode);
}

void Machine::Interrupt(std::uint8_t n, DpmiRegisters& regs)
{
    // A call of the system (DOS, the BIOS, the DPMI host, the mouse driver)
    // is where DOS looked for Ctrl+C: a caught signal ends the program here
    // too, so that a program that never waits still notices it.
    ProgramExit::PollSignals();
    InterruptRoutine routine = vectors_[n];
    if (routine == nullptr) {
        regs.carry = true;
        return;
    }
    routine(regs);
}

void Machine::RealModeInterrupt(std::uint8_t n, DpmiRegisters& regs)
{
    Processor::Instance().RealModeInterrupt(n, regs);
}

void Machine::WritePowerOnImage()
{
    ConventionalMemory& memory = ConventionalMemory::Instance();
    std::uint8_t* ivt = memory.HostPointer(0, 0x400);
    std::uint8_t* bios = memory.HostPointer(kBiosSegment * 16u, 0x10000);
    bios[kDummyIret] = 0xCF;
    for (int n = 0; n < 256; ++n) {
        std::uint16_t offset = kDummyIret;
        for (std::uint8_t service : kRealModeServices) {
            if (service == n) {
                offset = static_cast<std::uint16_t>(kTrapBase + 4 * n);
                const std::uint8_t trap[4] = {0x0F, 0x0B, service, 0xCF};
                std::memcpy(bios + offset, trap, sizeof trap);
            }
        }
        ivt[4 * n] = static_cast<std::uint8_t>(offset);
        ivt[4 * n + 1] = static_cast<std::uint8_t>(offset >> 8);
        ivt[4 * n + 2] = static_cast<std::uint8_t>(kBiosSegment);
        ivt[4 * n + 3] = static_cast<std::uint8_t>(kBiosSegment >> 8);
    }
    card_->WriteRom();
    SetCoprocessor(coprocessor_);
}

void Machine::SetCoprocessor(bool present)
{
    coprocessor_ = present;
    const std::uint16_t word = present ? kEquipmentBase | kEquipmentCoprocessor : kEquipmentBase;
    Put16(ConventionalMemory::Instance().HostPointer(kBiosEquipment, 2), word);
}

void Machine::RunHardwareVector(std::uint8_t n)
{
    DpmiRegisters regs;
    if (InterruptRoutine routine = vectors_[n])
        routine(regs);
}

std::uint8_t Machine::In8(std::uint16_t port)
{
    Poll();
    return ports_.In8(EventTime(), port);
}

void Machine::Out8(std::uint16_t port, std::uint8_t value)
{
    ports_.Out8(EventTime(), port, value);
}

std::uint16_t Machine::In16(std::uint16_t port)
{
    Poll();
    return ports_.In16(EventTime(), port);
}

void Machine::Out16(std::uint16_t port, std::uint16_t value)
{
    ports_.Out16(EventTime(), port, value);
}

} // namespace platform
