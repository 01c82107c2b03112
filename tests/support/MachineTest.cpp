/*
 * Returns the platform and engine singletons to their start state and wraps each gtest test in
 * that reset, with wait-budget overruns thrown as WaitBudgetExceeded and a fresh scratch directory
 * as the current directory.
 */
#include "tests/support/MachineTest.h"

#include "base/devices/BaseSingletons.h"
#include "base/memory/MemoryManager.h"
#include "platform/video/CardProfiles.h"
#include "platform/files/Console.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/files/FileSystem.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "platform/shell/CommandInterpreter.h"
#include "platform/video/VideoCard.h"

namespace testsupport {

void ResetMachine()
{
    // A capture left open by an earlier test is ended so the next one starts uncaptured.
    if (platform::Console::Capturing())
        platform::Console::EndCapture();
    // The engine's singletons first: their destructors still use the
    // machine and the memory manager.
    DestroyBaseSingletons();
    platform::ProgramExit::Reset();
    // Every test starts on the default display card.
    platform::Machine::Instance().Card().SelectProfile(platform::cards::Vbe2());
    platform::Machine::Instance().Reset();
    platform::FileSystem::Instance().Reset();
    platform::DosEnvironment::Instance().Reset();
    platform::CommandInterpreter::Instance().Reset();
    platform::DpmiHost::Instance().Reset();
    // Destroyed last, after the base singletons whose destructors still use it.
    MemoryManager::DestroyInstance();
}

platform::Machine& TheMachine()
{
    return platform::Machine::Instance();
}

platform::HeadlessBackend& Headless()
{
    platform::HeadlessBackend* headless = platform::Machine::Instance().Headless();
    // Throws instead of returning null, so a test on another backend fails with a message.
    if (headless == nullptr)
        throw std::logic_error("the machine does not run on the headless backend");
    return *headless;
}

void MachineTest::SetUp()
{
    ResetMachine();
    platform::Machine::Instance().SetBudgetHandler(
        [](const std::string& message) { throw WaitBudgetExceeded(message); });
    scratch_ = std::make_unique<ScratchDirectory>();
}

void MachineTest::TearDown()
{
    // The scratch directory is removed and the earlier current directory restored before the
    // singletons reset.
    scratch_.reset();
    ResetMachine();
}

} // namespace testsupport
