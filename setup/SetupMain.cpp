// setup: the installer (setup/app/SetupProgram.h). The backend comes from
// GAME_BACKEND (headless when unset), the drives and the program's DOS name
// from GAME_DRIVES and GAME_PROGRAM (platform/files/DriveSettings.h): by
// default the current directory plays the CD in drive D:, from which
// D:\SETUP.EXE was started.
#include "setup/app/SetupProgram.h"

#include "platform/files/DriveSettings.h"
#include "platform/machine/BackendSelect.h"
#include "platform/machine/ProgramExit.h"

int main(int argc, char** argv)
{
    platform::ProgramExit::CatchSignals();
    platform::UseBackendFromEnvironment(platform::BackendKind::Headless);
    platform::UseDrivesFromEnvironment("D:\\SETUP.EXE");
    return SetupMain(argc, argv);
}
