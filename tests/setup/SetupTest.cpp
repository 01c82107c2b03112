#include "tests/setup/SetupTest.h"

#include "setup/app/SetupProgram.h"
#include "setup/support/ErrorStack.h"

namespace setuptest {

namespace {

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
    ResetSupportLibraries();
    sandbox_ = std::make_unique<testsupport::DosSandbox>(Scratch().Path());
}

void SetupTest::TearDown()
{
    ResetSupportLibraries();
    sandbox_.reset();
    MachineTest::TearDown();
}

std::vector<std::string> SetupTest::TakeErrors()
{
    std::vector<std::string> lines;
    gCollected = &lines;
    ERROR_SetOutputFunc(Collect);
    ERROR_PrintErrorStack(ERROR_PRINT_SEND | ERROR_PRINT_NAME | ERROR_PRINT_TEXT);
    ERROR_SetOutputFunc(nullptr);
    gCollected = nullptr;
    return lines;
}

} // namespace setuptest
