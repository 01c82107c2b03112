// Protected-mode interrupt support: lets the program receive hardware and
// DOS interrupts safely. It locks its entry routines and their data, keeps
// the previous handlers (protected-mode vector and real-mode vector) so that
// it can restore them, and calls the program's routines from its entries.
//
// The game programs use only the mouse driver's event callback
// (InstallMouseEventHandler). The hooks of the timer (8), keyboard (9), BIOS
// key intercept (15h, AH=4Fh), Ctrl-Break and Ctrl-C (1Bh, 23h) and critical
// error (24h) interrupts are there for completeness.
//
// On this machine the entries run on the host's stack (the machine switches
// no stacks); the protected-mode vectors are set and read with DOS INT 21h
// AH=25h/35h, and the real-mode vectors are the table at linear 0 of
// conventional memory. The real-mode callback variant of the mouse entry
// (DPMI 0303h/0304h) is not offered: the machine's DPMI host has no
// real-mode callbacks and the mouse driver calls the protected-mode entry.
#pragma once

#include "platform/dpmi/DpmiRegisters.h"

#include <cstdint>

// routine (event bits, buttons, x, y, horizontal count, vertical count): the
// driver's AX, BX, CX, DX, SI, DI zero-extended.
using MouseEventRoutine = void (*)(std::uint32_t events, std::uint32_t buttons, std::uint32_t x,
                                   std::uint32_t y, std::uint32_t horizontal, std::uint32_t vertical);
using HookRoutine = void (*)();
// Key intercept: the scan code; non-zero keeps the key for the BIOS.
using KeyInterceptRoutine = int (*)(std::uint32_t scanCode);
// Break: 1 for Ctrl-Break, 0 for Ctrl-C.
using BreakRoutine = void (*)(int ctrlBreak);
// Critical error: the AX and DI DOS passed; the result AND 3 is the action
// answered (0 ignore, 1 retry, 2 abort, 3 fail).
using CriticalErrorRoutine = int (*)(std::uint16_t ax, std::uint16_t di);

// Locks the support once (every install calls it); when a lock fails, prints
// "Page locking services failed - interrupt handling not safe!\n" and ends
// the program with exit code 1.
void LockInterruptSupport();
bool InterruptSupportLocked();

// INT 33h function 0Ch with CX = mask and the entry as the routine; returns 1.
int InstallMouseEventHandler(std::uint32_t eventMask, MouseEventRoutine routine);
// When a routine is installed: INT 33h function 21h (software reset, which
// drops the driver's handler), and the routine is forgotten.
void RemoveMouseEventHandler();
// INT 33h function 21h, or 00h when full is non-zero; then installs the
// remembered routine again with its mask.
void ResetMouseDriver(int full);
// The entry the mouse driver calls (interrupt time): runs the routine with
// interrupts enabled.
void MouseEventEntry(platform::DpmiRegisters& regs);
MouseEventRoutine InstalledMouseEventRoutine();
std::uint32_t InstalledMouseEventMask();

void InstallTimerHook(HookRoutine routine);
void RemoveTimerHook();
void InstallKeyboardHook(HookRoutine routine);
void RemoveKeyboardHook();
void InstallKeyInterceptHook(KeyInterceptRoutine routine);
void RemoveKeyInterceptHook();
void InstallBreakHandlers(BreakRoutine routine);
void InstallBreakFlags();
void RemoveBreakHandlers();
// The flag; cleared when bit 0 of clear is set (read with interrupts off).
std::int32_t TakeBreakFlag(int clear);
std::int32_t TakeCtrlCFlag(int clear);
void InstallCriticalErrorHandler(CriticalErrorRoutine routine);
void InstallCriticalErrorRecorder();
void RemoveCriticalErrorHandler();
// The recorded AX and DI; the record is cleared when bit 0 of clear is set.
void TakeCriticalError(std::uint16_t& word, std::uint16_t& code, int clear);

// The entries (vectors 8, 9, 15h, 1Bh, 23h, 24h while hooked).
void TimerEntry(platform::DpmiRegisters& regs);
void KeyboardEntry(platform::DpmiRegisters& regs);
void KeyInterceptEntry(platform::DpmiRegisters& regs);
void BreakEntry(platform::DpmiRegisters& regs);
void CtrlCEntry(platform::DpmiRegisters& regs);
void CriticalErrorEntry(platform::DpmiRegisters& regs);

// Smaller operations. The lock functions take host addresses (the flat
// model has no segment offsets): 1 on success.
int LockData(const void* address, std::uint32_t size);
int UnlockData(const void* address, std::uint32_t size);
int LockCode(const void* address, std::uint32_t size);
int UnlockCode(const void* address, std::uint32_t size);
platform::InterruptRoutine GetProtectedVector(std::uint8_t n);
void SetProtectedVector(std::uint8_t n, platform::InterruptRoutine routine);
// Saves, and puts back, both the protected-mode and the real-mode vector.
void SaveVectors(std::uint8_t n);
void RestoreVectors(std::uint8_t n);
void HookVector(std::uint8_t n, platform::InterruptRoutine entry);

// Back to the state at program start (tests).
void ResetInterruptSupport();
