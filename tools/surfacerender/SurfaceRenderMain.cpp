// surfacerender: the demo sea floor drawn by the terrain renderer (see
// tools/surfacerender/SurfaceRenderProgram.h).
#include "platform/machine/BackendSelect.h"
#include "platform/machine/ProgramExit.h"
#include "tools/arguments/DemoArguments.h"
#include "tools/surfacerender/SurfaceRenderProgram.h"

int main(int argc, char** argv)
{
    toolargs::EndFatalMessagesWithFailure();
    platform::ProgramExit::CatchSignals();
    platform::UseBackendFromEnvironment(platform::BackendKind::Headless);
    return SurfaceRenderProgram(argc, argv);
}
