// setup's DOS critical-error handler (interrupt 24h).
//
// DOS calls it when an access to a drive fails (no disk, a write-protected
// disk, a disk that cannot be read). It records the error for the fatal
// road (the drive, the code, and that one was seen) and answers: fail at
// once for a write-protected disk (0) and a drive that is not ready (2);
// retry for any other error while fewer than three retries have been
// granted in the whole run, fail after that. The operation DOS was
// performing then fails, and its caller reports it.
#pragma once

#include "platform/dpmi/DpmiRegisters.h"

constexpr int SETUP_CRITICAL_RETRY = 1;
constexpr int SETUP_CRITICAL_FAIL = 3;
constexpr int SETUP_MAX_RETRIES = 3;

// The handler's decision for the device error word and the error code.
int SETUP_CriticalError(unsigned deviceError, unsigned errorCode);
// The routine on vector 24h: AX the device error word, DI the error code,
// the answer in AL.
void SETUP_CriticalErrorRoutine(platform::DpmiRegisters& regs);

// Puts the routine on vector 24h (DOS set-vector), keeping the vector it
// finds; the removal puts that back, as DOS does when a program ends.
void SETUP_InstallCriticalErrorHandler();
void SETUP_RemoveCriticalErrorHandler();
// Program start: no handler installed (the machine's vectors are its own).
void SETUP_ForgetCriticalErrorHandler();
