// fight: one combat mission (mission/app/FightProgram.h). The backend comes
// from GAME_BACKEND (headless when unset).
#include "mission/app/FightProgram.h"
#include "platform/machine/BackendSelect.h"
#include "platform/machine/ProgramExit.h"

int main(int argc, char** argv)
{
    platform::ProgramExit::CatchSignals();
    platform::UseBackendFromEnvironment(platform::BackendKind::Headless);
    return FightMain(argc, argv);
}
