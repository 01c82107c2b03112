// film: makes, describes and unpacks .mvi films (see FilmCommands.h).
#include "base/memory/MemoryManager.h"
#include "display/images/ResourceLibrary.h"
#include "platform/files/Console.h"
#include "platform/machine/BackendSelect.h"
#include "tools/film/FilmCommands.h"

// Selects the headless backend and creates the memory manager before the tool runs, then frees the
// resource libraries and flushes the console before returning the tool's code.
int main(int argc, char** argv)
{
    platform::UseBackend(platform::BackendKind::Headless);
    MemoryManager::Instance();
    const int code = filmtool::RunFilmTool(argc, argv);
    DestroyResourceLibraries();
    platform::Console::Flush();
    return code;
}
