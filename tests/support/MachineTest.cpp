#include "tests/support/MachineTest.h"

#include "base/memory/MemoryManager.h"
#include "platform/Console.h"
#include "platform/DpmiHost.h"
#include "platform/FileSystem.h"
#include "platform/ProgramExit.h"

namespace testsupport {

void ResetMachine()
{
    if (platform::Console::Capturing())
        platform::Console::EndCapture();
    platform::ProgramExit::Reset();
    platform::FileSystem::Instance().Reset();
    platform::DpmiHost::Instance().Reset();
    MemoryManager::DestroyInstance();
}

void MachineTest::SetUp()
{
    ResetMachine();
    scratch_ = std::make_unique<ScratchDirectory>();
}

void MachineTest::TearDown()
{
    scratch_.reset();
    ResetMachine();
}

} // namespace testsupport
