// Base fixture for tests that use the stand-in machine: every platform
// singleton starts in its program-start state (the machine powered on anew
// with a headless backend at virtual time 0 and the default display card,
// "vbe2", in text mode 3), the engine's singletons are
// ended, the memory manager is made anew, and the test runs in its own
// scratch directory. Tests run one per process, but the fixture does not rely
// on it.
//
// A wait that runs out of the machine's wait budget inside a MachineTest
// throws WaitBudgetExceeded, whose message names the waiting place; gtest
// reports it as the test's failure.
#pragma once

#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace platform {
class HeadlessBackend;
class Machine;
}

namespace testsupport {

struct WaitBudgetExceeded : std::runtime_error {
    explicit WaitBudgetExceeded(const std::string& message) : std::runtime_error(message) {}
};

void ResetMachine();

// The machine and its headless backend.
platform::Machine& TheMachine();
platform::HeadlessBackend& Headless();

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScratchDirectory& Scratch() { return *scratch_; }

private:
    std::unique_ptr<ScratchDirectory> scratch_;
};

} // namespace testsupport
