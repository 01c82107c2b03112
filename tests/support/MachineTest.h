// Base fixture for tests that use the stand-in machine: every platform
// singleton starts in its program-start state, the memory manager is made
// anew, and the test runs in its own scratch directory. Tests run one per
// process, but the fixture does not rely on it.
#pragma once

#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

void ResetMachine();

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScratchDirectory& Scratch() { return *scratch_; }

private:
    std::unique_ptr<ScratchDirectory> scratch_;
};

} // namespace testsupport
