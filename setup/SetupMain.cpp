// setup: the installer (setup/app/SetupProgram.h). The backend comes from
// GAME_BACKEND (headless when unset), the drives and the program's DOS name
// from GAME_DRIVES and GAME_PROGRAM (platform/files/DriveSettings.h): by
// default the current directory plays the CD in drive D:, from which
// D:\SETUP.EXE was started; COMSPEC of the DOS environment from
// GAME_COMSPEC (platform/shell/CommandInterpreter.h).
#include "setup/app/SetupProgram.h"

#include "platform/files/DriveSettings.h"
#include "platform/machine/BackendSelect.h"
#include "platform/machine/ProgramExit.h"
#include "platform/shell/CommandInterpreter.h"

int main(int argc, char** argv)
{
    platform::ProgramExit::CatchSignals();
    platform::UseBackendFromEnvironment(platform::BackendKind::Headless);
    platform::UseDrivesFromEnvironment("D:\\SETUP.EXE");
    // The DOS environment: COMSPEC from GAME_COMSPEC.
    platform::DosEnvironment::Instance().Reset();
    return SetupMain(argc, argv);
}
