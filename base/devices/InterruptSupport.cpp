/*
 * Routes DOS and hardware interrupts to program routines through fixed entry functions. One
 * file-scope SupportData holds the installed routines, the saved vectors of each hooked interrupt,
 * the break and critical-error records and the locked flag. LockInterruptSupport locks that block
 * and every entry before any hook is installed. Install functions store the routine, save the old
 * vectors unless the entry is already in place, and point the vector at the entry. Remove
 * functions put the saved vectors back, and entries chain to the saved handler for calls they do
 * not handle.
 */
#include "base/devices/InterruptSupport.h"

#include "platform/files/Console.h"
#include "platform/dpmi/ConventionalMemory.h"
#include "platform/machine/Cpu.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/machine/ProgramExit.h"

#include <array>

namespace {

// One saved vector: the protected-mode handler, plus the real-mode table entry packed with the
// segment in the high half and the offset in the low half.
struct SavedVector {
    platform::InterruptRoutine handler = nullptr;
    std::uint32_t realMode = 0; // segment x 65536 + offset
};

// All state the entries touch is kept in one object, so a single lock of sizeof support covers it.
struct SupportData {
    MouseEventRoutine mouseRoutine = nullptr;
    std::uint32_t mouseMask = 0;
    HookRoutine timerRoutine = nullptr;
    HookRoutine keyboardRoutine = nullptr;
    KeyInterceptRoutine interceptRoutine = nullptr;
    BreakRoutine breakRoutine = nullptr;
    CriticalErrorRoutine criticalRoutine = nullptr;
    std::array<SavedVector, 256> saved{};
    std::int32_t breakFlag = 0;
    std::int32_t ctrlCFlag = 0;
    std::uint16_t criticalAx = 0;
    std::uint16_t criticalDi = 0;
    bool keyboardBusy = false;
    bool locked = false;
};

SupportData support;

// Runs a DPMI page lock or unlock through INT 31h, with the host pointer and the size in SI:DI. It
// returns 1 unless carry comes back set, and returns 0 without any call for a null address.
int DpmiLock(std::uint16_t function, const void* address, std::uint32_t size)
{
    if (address == nullptr)
        return 0;
    platform::DpmiRegisters regs;
    regs.SetAX(function);
    regs.hostPointer = const_cast<void*>(address);
    regs.SetSIDI(size);
    platform::SoftwareInterrupt(0x31, regs);
    return regs.carry ? 0 : 1;
}

const void* Code(platform::InterruptRoutine routine)
{
    return reinterpret_cast<const void*>(routine);
}

void MouseCall(std::uint16_t function, std::uint32_t mask, platform::InterruptRoutine routine)
{
    platform::DpmiRegisters regs;
    regs.SetAX(function);
    // Only the low 16 bits of the mask reach CX.
    regs.SetCX(static_cast<std::uint16_t>(mask));
    regs.routine = routine;
    platform::SoftwareInterrupt(0x33, regs);
}

void Hook(std::uint8_t n, platform::InterruptRoutine entry)
{
    // Locking comes first, so the entry and its data are resident before the vector can point at
    // them.
    LockInterruptSupport();
    // Installing again (another routine for the same entry) keeps the
    // vectors saved the first time: saving the entry itself as the previous
    // handler would leave it in place after the removal.
    if (GetProtectedVector(n) != entry)
        SaveVectors(n);
    HookVector(n, entry);
}

} // namespace

void LockInterruptSupport()
{
    if (support.locked)
        return;
    const platform::InterruptRoutine entries[] = {MouseEventEntry, TimerEntry, KeyboardEntry,
                                                  KeyInterceptEntry, BreakEntry, CtrlCEntry,
                                                  CriticalErrorEntry};
    // The lock call sits on the left of && so every entry is still locked after an earlier
    // failure; ok only records whether all of them succeeded.
    bool ok = LockData(&support, sizeof support) != 0;
    for (platform::InterruptRoutine entry : entries)
        ok = LockCode(Code(entry), 256) != 0 && ok;
    if (!ok) {
        platform::Console::Write("Page locking services failed - interrupt handling not safe!\n");
        platform::ProgramExit::Exit(1);
    }
    // Set only after every lock succeeded. ResetInterruptSupport clears it, so the next install
    // locks again.
    support.locked = true;
}

bool InterruptSupportLocked()
{
    return support.locked;
}

// --- mouse -------------------------------------------------------------------

int InstallMouseEventHandler(std::uint32_t eventMask, MouseEventRoutine routine)
{
    LockInterruptSupport();
    support.mouseRoutine = routine;
    support.mouseMask = eventMask;
    MouseCall(0x000C, eventMask, MouseEventEntry);
    return 1;
}

void RemoveMouseEventHandler()
{
    if (support.mouseRoutine == nullptr)
        return;
    MouseCall(0x0021, 0, nullptr);
    support.mouseRoutine = nullptr;
}

void ResetMouseDriver(int full)
{
    // Either reset drops the driver's handler, so the remembered routine is installed again
    // afterwards with its mask.
    MouseCall(full ? 0x0000 : 0x0021, 0, nullptr);
    if (support.mouseRoutine != nullptr)
        MouseCall(0x000C, support.mouseMask, MouseEventEntry);
}

void MouseEventEntry(platform::DpmiRegisters& regs)
{
    const MouseEventRoutine routine = support.mouseRoutine;
    if (routine == nullptr)
        return;
    // Interrupts are on while the routine runs: the keyboard may interrupt
    // it; the driver does not call the entry again before it returns.
    const bool wasEnabled = platform::InterruptsEnabled();
    platform::EnableInterrupts();
    routine(regs.AX(), regs.BX(), regs.CX(), regs.DX(), regs.SI(), regs.DI());
    if (!wasEnabled)
        platform::DisableInterrupts();
}

MouseEventRoutine InstalledMouseEventRoutine()
{
    return support.mouseRoutine;
}

std::uint32_t InstalledMouseEventMask()
{
    return support.mouseMask;
}

// --- hooks -------------------------------------------------------------------

void TimerEntry(platform::DpmiRegisters&)
{
    // The routine must end the interrupt itself.
    if (support.timerRoutine)
        support.timerRoutine();
}

void KeyboardEntry(platform::DpmiRegisters& regs)
{
    // A keyboard interrupt that arrives while the routine still runs goes to the saved handler of
    // vector 9 instead of re-entering the routine.
    if (support.keyboardBusy) {
        if (platform::InterruptRoutine previous = support.saved[9].handler)
            previous(regs);
        return;
    }
    support.keyboardBusy = true;
    if (support.keyboardRoutine)
        support.keyboardRoutine();
    support.keyboardBusy = false;
}

void KeyInterceptEntry(platform::DpmiRegisters& regs)
{
    // Only AH=4Fh, the key intercept, is handled here; every other INT 15h call goes to the saved
    // handler.
    if (regs.AH() != 0x4F) {
        if (platform::InterruptRoutine previous = support.saved[0x15].handler)
            previous(regs);
        return;
    }
    const std::uint32_t scanCode = regs.AL();
    // Carry is the answer to the BIOS: set when a routine exists and returns non-zero, clear
    // otherwise.
    regs.SetAH(0);
    regs.carry = support.interceptRoutine && support.interceptRoutine(scanCode) != 0;
}

void BreakEntry(platform::DpmiRegisters&)
{
    // The flag is set even with no routine, so InstallBreakFlags alone makes breaks readable
    // through TakeBreakFlag.
    support.breakFlag = 1;
    if (support.breakRoutine)
        support.breakRoutine(1);
}

void CtrlCEntry(platform::DpmiRegisters&)
{
    support.ctrlCFlag = 1;
    if (support.breakRoutine)
        support.breakRoutine(0);
}

void CriticalErrorEntry(platform::DpmiRegisters& regs)
{
    support.criticalAx = regs.AX();
    support.criticalDi = regs.DI();
    // Without a routine the answer is fail. A routine's result is masked to two bits, so a result
    // of 6 answers 2, abort.
    std::uint8_t action = 3; // fail
    if (support.criticalRoutine)
        action = static_cast<std::uint8_t>(support.criticalRoutine(support.criticalAx, support.criticalDi) & 3);
    regs.SetAL(action);
}

void InstallTimerHook(HookRoutine routine)
{
    support.timerRoutine = routine;
    // The routine is stored before the vector is set, so the entry finds it on its very first
    // call; the other installs keep the same order.
    Hook(0x08, TimerEntry);
}

void RemoveTimerHook()
{
    if (support.timerRoutine == nullptr)
        return;
    // RestoreVectors puts back the vectors saved when this hook was first installed.
    RestoreVectors(0x08);
    support.timerRoutine = nullptr;
}

void InstallKeyboardHook(HookRoutine routine)
{
    support.keyboardRoutine = routine;
    Hook(0x09, KeyboardEntry);
}

void RemoveKeyboardHook()
{
    if (support.keyboardRoutine == nullptr)
        return;
    RestoreVectors(0x09);
    support.keyboardRoutine = nullptr;
}

void InstallKeyInterceptHook(KeyInterceptRoutine routine)
{
    support.interceptRoutine = routine;
    Hook(0x15, KeyInterceptEntry);
}

void RemoveKeyInterceptHook()
{
    if (support.interceptRoutine == nullptr)
        return;
    RestoreVectors(0x15);
    support.interceptRoutine = nullptr;
}

void InstallBreakHandlers(BreakRoutine routine)
{
    support.breakRoutine = routine;
    support.breakFlag = 0;
    support.ctrlCFlag = 0;
    Hook(0x1B, BreakEntry);
    Hook(0x23, CtrlCEntry);
}

void InstallBreakFlags()
{
    InstallBreakHandlers(nullptr);
}

void RemoveBreakHandlers()
{
    // The break routine may be null after InstallBreakFlags, so whether the handlers are installed
    // is judged by the vector itself.
    if (GetProtectedVector(0x1B) != BreakEntry)
        return;
    RestoreVectors(0x1B);
    RestoreVectors(0x23);
    support.breakRoutine = nullptr;
}

std::int32_t TakeBreakFlag(int clear)
{
    // InterruptsOff keeps BreakEntry from setting the flag between the read and the clear, which
    // would lose that break.
    platform::InterruptsOff off;
    const std::int32_t flag = support.breakFlag;
    if (clear & 1)
        support.breakFlag = 0;
    return flag;
}

std::int32_t TakeCtrlCFlag(int clear)
{
    platform::InterruptsOff off;
    const std::int32_t flag = support.ctrlCFlag;
    if (clear & 1)
        support.ctrlCFlag = 0;
    return flag;
}

void InstallCriticalErrorHandler(CriticalErrorRoutine routine)
{
    support.criticalRoutine = routine;
    // The record is zeroed at install, so TakeCriticalError returns zeros until CriticalErrorEntry
    // records an error.
    support.criticalAx = support.criticalDi = 0;
    Hook(0x24, CriticalErrorEntry);
}

void InstallCriticalErrorRecorder()
{
    InstallCriticalErrorHandler(nullptr);
}

void RemoveCriticalErrorHandler()
{
    if (GetProtectedVector(0x24) != CriticalErrorEntry)
        return;
    RestoreVectors(0x24);
    support.criticalRoutine = nullptr;
}

void TakeCriticalError(std::uint16_t& word, std::uint16_t& code, int clear)
{
    platform::InterruptsOff off;
    word = support.criticalAx;
    code = support.criticalDi;
    if (clear & 1)
        support.criticalAx = support.criticalDi = 0;
}

// --- smaller operations ----------------------------------------------------------

int LockData(const void* address, std::uint32_t size)
{
    return DpmiLock(platform::dpmi::LockRegion, address, size);
}

int UnlockData(const void* address, std::uint32_t size)
{
    return DpmiLock(platform::dpmi::UnlockRegion, address, size);
}

// This is the same DPMI call as LockData, because code and data share the one flat host address
// space.
int LockCode(const void* address, std::uint32_t size)
{
    return DpmiLock(platform::dpmi::LockRegion, address, size);
}

int UnlockCode(const void* address, std::uint32_t size)
{
    return DpmiLock(platform::dpmi::UnlockRegion, address, size);
}

platform::InterruptRoutine GetProtectedVector(std::uint8_t n)
{
    platform::DpmiRegisters regs;
    // DOS function 35h takes the vector number in AL, and the handler comes back in the register
    // block's routine.
    regs.SetAX(static_cast<std::uint16_t>(0x3500 | n));
    platform::SoftwareInterrupt(0x21, regs);
    return regs.routine;
}

void SetProtectedVector(std::uint8_t n, platform::InterruptRoutine routine)
{
    platform::DpmiRegisters regs;
    regs.SetAX(static_cast<std::uint16_t>(0x2500 | n));
    regs.routine = routine;
    platform::SoftwareInterrupt(0x21, regs);
}

void SaveVectors(std::uint8_t n)
{
    support.saved[n].handler = GetProtectedVector(n);
    // The real-mode table holds four bytes per vector at linear n*4: offset low, offset high,
    // segment low, segment high. Example: bytes 34 12 00 F0 are saved as 0xF0001234.
    const std::uint8_t* ivt = platform::ConventionalMemory::Instance().HostPointer(n * 4u, 4);
    support.saved[n].realMode = static_cast<std::uint32_t>(ivt[0] | (ivt[1] << 8)) |
                                (static_cast<std::uint32_t>(ivt[2] | (ivt[3] << 8)) << 16);
}

void RestoreVectors(std::uint8_t n)
{
    // The protected-mode vector goes back first. Then the four table bytes are written in the same
    // byte order SaveVectors read them.
    SetProtectedVector(n, support.saved[n].handler);
    std::uint8_t* ivt = platform::ConventionalMemory::Instance().HostPointer(n * 4u, 4);
    const std::uint32_t v = support.saved[n].realMode;
    ivt[0] = static_cast<std::uint8_t>(v);
    ivt[1] = static_cast<std::uint8_t>(v >> 8);
    ivt[2] = static_cast<std::uint8_t>(v >> 16);
    ivt[3] = static_cast<std::uint8_t>(v >> 24);
}

void HookVector(std::uint8_t n, platform::InterruptRoutine entry)
{
    // Only the protected-mode vector changes; the real-mode table entry is left as it was.
    SetProtectedVector(n, entry);
}

void ResetInterruptSupport()
{
    // Assigns default values only: installed vectors and page locks stay as they are, and locked
    // becomes false.
    support = SupportData{};
}
