// desktop: the program between missions.
//
//   desktop cold | ice | warm | autosave
//
// Runs in the current directory, which holds the game's data. The backend
// comes from GAME_BACKEND (headless when unset).
#include "desktop/app/DesktopEntry.h"
#include "platform/machine/BackendSelect.h"
#include "platform/machine/ProgramExit.h"

int main(int argc, char** argv)
{
    platform::ProgramExit::CatchSignals();
    platform::UseBackendFromEnvironment(platform::BackendKind::Headless);
    return desktop::Run(argc, argv);
}
