// The fixture of setup's tests: the stand-in machine at power-on (MachineTest),
// setup's support libraries at their program-start state, and a DOS sandbox
// (tests/support/DosSandbox.h) with C: current, so that nothing a test of
// setup does reaches outside the drives.
#pragma once

#include "tests/support/DosSandbox.h"
#include "tests/support/MachineTest.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace setuptest {

class SetupTest : public testsupport::MachineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    testsupport::DosSandbox& Sandbox() { return *sandbox_; }

    // Prints the error stack as lines "library: text" (without line breaks)
    // and so empties it.
    static std::vector<std::string> TakeErrors();

private:
    std::unique_ptr<testsupport::DosSandbox> sandbox_;
};

// setup's and its support libraries' static data back to program start; the
// machine's reset (which frees what they held) follows.
void ResetSupportLibraries();

// The names in a host directory, sorted and joined with blanks ("A.DAT
// B.DAT"): what a test sees of the files setup left there.
std::string Listing(const std::filesystem::path& directory);

} // namespace setuptest
