/*
 * Hooks interrupt 24h through DOS. Installing reads the current vector once with get-vector (35h)
 * and keeps it, then sets SETUP_CriticalErrorRoutine with set-vector (25h). Removal sets the kept
 * vector back only when installed, and forgetting drops the record without touching the vector.
 * The routine passes AX and the low byte of DI to SETUP_CriticalError, which records the error in
 * SETUP_State and picks retry or fail.
 */
#include "setup/app/CriticalErrorHandler.h"

#include "setup/app/SetupState.h"

#include "platform/machine/Cpu.h"

namespace {

constexpr std::uint8_t kCriticalErrorVector = 0x24;
constexpr int kWriteProtected = 0;
constexpr int kDriveNotReady = 2;

platform::InterruptRoutine gSavedVector = nullptr;
bool gInstalled = false;

void SetVector(platform::InterruptRoutine routine)
{
    platform::DpmiRegisters regs;
    regs.SetAX(0x2500 | kCriticalErrorVector);
    regs.routine = routine;
    platform::SoftwareInterrupt(0x21, regs);
}

} // namespace

int SETUP_CriticalError(unsigned deviceError, unsigned errorCode)
{
    SetupState& s = SETUP_State;
    s.diskErrorSeen = 1;
    s.diskErrorDrive = static_cast<int>(deviceError);
    s.diskErrorCode = static_cast<int>(errorCode);
    if (s.diskErrorCode == kWriteProtected || s.diskErrorCode == kDriveNotReady)
        return SETUP_CRITICAL_FAIL;
    // diskRetries is never reset, so the first three retryable errors of the run get retries and
    // every later one fails.
    if (s.diskRetries >= SETUP_MAX_RETRIES)
        return SETUP_CRITICAL_FAIL;
    ++s.diskRetries;
    return SETUP_CRITICAL_RETRY;
}

void SETUP_CriticalErrorRoutine(platform::DpmiRegisters& regs)
{
    const int answer = SETUP_CriticalError(regs.AX(), regs.DI() & 0xFFu);
    regs.SetAL(static_cast<std::uint8_t>(answer));
}

void SETUP_InstallCriticalErrorHandler()
{
    if (!gInstalled) {
        platform::DpmiRegisters regs;
        regs.SetAX(0x3500 | kCriticalErrorVector);
        platform::SoftwareInterrupt(0x21, regs);
        gSavedVector = regs.routine;
        gInstalled = true;
    }
    SetVector(SETUP_CriticalErrorRoutine);
}

void SETUP_RemoveCriticalErrorHandler()
{
    if (!gInstalled)
        return;
    SetVector(gSavedVector);
    gSavedVector = nullptr;
    gInstalled = false;
}

void SETUP_ForgetCriticalErrorHandler()
{
    gSavedVector = nullptr;
    gInstalled = false;
}
