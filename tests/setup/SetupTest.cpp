/*
 * Test fixture for setup, plus helpers for reading what setup left behind. SetUp and TearDown put
 * setup's support libraries back to their program-start state on both sides of each test.
 * TakeErrors captures the error stack's printed lines by redirecting its output into a vector for
 * the length of one print. Listing turns a host directory into one comparable string.
 */
#include "tests/setup/SetupTest.h"

#include "setup/app/SetupProgram.h"
#include "setup/support/ErrorStack.h"

#include <algorithm>

namespace setuptest {

namespace {

// Non-null only inside TakeErrors, so any output at other times is dropped.
std::vector<std::string>* gCollected = nullptr;

void Collect(const char* line)
{
    if (gCollected != nullptr)
        gCollected->emplace_back(line);
}

} // namespace

void ResetSupportLibraries()
{
    SETUP_ResetForProgramStart();
}

void SetupTest::SetUp()
{
    MachineTest::SetUp();
    // Runs after the machine is powered on, and before the sandbox is built on the scratch path.
    ResetSupportLibraries();
    sandbox_ = std::make_unique<testsupport::DosSandbox>(Scratch().Path());
}

void SetupTest::TearDown()
{
    // Resets the libraries before the sandbox and machine are torn down.
    ResetSupportLibraries();
    sandbox_.reset();
    MachineTest::TearDown();
}

std::vector<std::string> SetupTest::TakeErrors()
{
    std::vector<std::string> lines;
    gCollected = &lines;
    ERROR_SetOutputFunc(Collect);
    // Printing the stack empties it.
    ERROR_PrintErrorStack(ERROR_PRINT_SEND | ERROR_PRINT_NAME | ERROR_PRINT_TEXT);
    // Restores the default output before the local vector goes out of scope.
    ERROR_SetOutputFunc(nullptr);
    gCollected = nullptr;
    return lines;
}

std::string Listing(const std::filesystem::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

} // namespace setuptest
