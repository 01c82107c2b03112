// The command interpreter runs a command line in the host directory of the
// current DOS drive and directory; COMSPEC comes from the DOS environment.
#include "platform/shell/CommandInterpreter.h"

#include "platform/files/Console.h"
#include "platform/files/FileSystem.h"
#include "tests/support/DosSandbox.h"
#include "tests/support/MachineTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

using platform::CommandInterpreter;
using platform::DosEnvironment;

namespace {

class CommandInterpreterTest : public testsupport::MachineTest {};

TEST_F(CommandInterpreterTest, ACommandRunsInTheCurrentDosDirectory)
{
    testsupport::DosSandbox sandbox(Scratch().Path());
    sandbox.MakeDirectory("C:\\GAME");
    // Taken before any command runs and compared at the end: the commands may add nothing outside
    // the sandbox's drives.
    const std::vector<std::string> outside = sandbox.EntriesOutsideDrives();
    // The command's host directory follows the current DOS directory, so the relative MARK.TXT
    // must land in C:\GAME.
    ASSERT_TRUE(platform::FileSystem::Instance().ChangeDirectory("C:\\GAME"));
    platform::Console::BeginCapture();
    // The redirected echo writes to the file; only the second echo reaches the captured console.
    EXPECT_EQ(CommandInterpreter::Instance().Execute("C:\\COMMAND.COM", "echo made > MARK.TXT; echo seen"), 0);
    // The command line's exit status comes back as Execute's result.
    EXPECT_EQ(CommandInterpreter::Instance().Execute("C:\\COMMAND.COM", "exit 3"), 3);
    const std::string console = platform::Console::EndCapture();
    EXPECT_EQ(console, "seen\n") << "the output goes to the console";
    EXPECT_EQ(sandbox.ReadBytes("C:\\GAME\\MARK.TXT"), (std::vector<std::uint8_t>{'m', 'a', 'd', 'e', '\n'}));
    // One log entry per Execute, in call order.
    ASSERT_EQ(CommandInterpreter::Instance().Log().size(), 2u);
    EXPECT_EQ(CommandInterpreter::Instance().Log()[0].directory, "C:\\GAME");
    EXPECT_EQ(CommandInterpreter::Instance().Log()[1].status, 3);
    EXPECT_EQ(sandbox.EntriesOutsideDrives(), outside);
}

TEST_F(CommandInterpreterTest, ComspecIsASettingOfTheEnvironment)
{
    DosEnvironment& environment = DosEnvironment::Instance();
    ::setenv("GAME_COMSPEC", "C:\\DOS\\4DOS.COM", 1);
    environment.Reset();
    ::unsetenv("GAME_COMSPEC");
    EXPECT_EQ(environment.Get("COMSPEC").value_or(""), "C:\\DOS\\4DOS.COM");
    // Without GAME_COMSPEC, Reset leaves COMSPEC unset.
    environment.Reset();
    EXPECT_FALSE(environment.Get("COMSPEC").has_value());
    environment.Set("COMSPEC", "A:\\COMMAND.COM");
    EXPECT_EQ(environment.Get("COMSPEC").value_or(""), "A:\\COMMAND.COM");
}

} // namespace
