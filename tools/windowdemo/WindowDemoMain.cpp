// windowdemo: a few windows with buttons, a drag bar and a text field.
//
//   windowdemo [data directory] [--seconds N]
//
// Writes its data into the directory (default "windowdemo-data"; made when
// missing) and runs there. The backend comes from GAME_BACKEND (headless
// when unset). On the headless backend a script clicks, holds a repeating
// button, types into the text field, drags a window and quits; on SDL2 the demo runs until QUIT is
// pressed or the window is closed. With --seconds the demo runs unscripted
// for that long (virtual time headless) and ends. The event log goes to
// standard output. Every word is read before anything is made: a bad one
// (a second directory too, or one that is a file or cannot be made) is a
// usage error, exit code 2 (tools/arguments/DemoArguments.h); --help prints
// the usage. Data that cannot be written ends it with 1.
//
// Every way out (QUIT, the time, the window's close box, Ctrl+C, SIGTERM, a
// fatal error) stops the demo's windows first and then the engine in reverse
// start-up order.
#include "display/windows/Mouse.h"
#include "display/windows/WindowSystem.h"
#include "platform/machine/BackendSelect.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "tools/arguments/DemoArguments.h"
#include "tools/windowdemo/DemoData.h"
#include "tools/windowdemo/WindowDemo.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    toolargs::DemoArguments arguments;
    arguments.directory = "windowdemo-data";
    const toolargs::DemoStart read = toolargs::ReadDemoArguments(
        "windowdemo", "usage: windowdemo [DATA DIRECTORY] [--seconds N]", argc, argv, arguments, false);
    if (read != toolargs::DemoStart::Run)
        return toolargs::DemoExitCode(read);
    const std::string& directory = arguments.directory;
    const double seconds = arguments.seconds;
    if (!windowdemo::DemoDataSet().WriteTo(directory)) {
        std::fprintf(stderr, "windowdemo: cannot write the data set into %s\n", directory.c_str());
        return 1;
    }
    std::error_code error;
    std::filesystem::current_path(directory, error);
    if (error) {
        std::fprintf(stderr, "windowdemo: cannot work in %s\n", directory.c_str());
        return 1;
    }

    toolargs::EndFatalMessagesWithFailure();
    platform::ProgramExit::CatchSignals();
    const platform::BackendKind kind = platform::UseBackendFromEnvironment(platform::BackendKind::Headless);
    platform::Machine& machine = platform::Machine::Instance();

    // The demo's windows are the program's statics: they go before the
    // window system that shows them.
    std::unique_ptr<windowdemo::WindowDemo> demo;
    platform::EngineStartup startup;
    startup.Register(platform::SingletonSlot::ProgramStatics, [] {}, [&demo] {
        if (demo) {
            demo->Close();
            demo.reset();
        }
    });
    startup.StopOnProgramExit();
    if (!windowdemo::StartEngine(startup)) {
        std::fprintf(stderr, "windowdemo: the display mode cannot be set\n");
        startup.Stop();
        return 1;
    }
    demo = std::make_unique<windowdemo::WindowDemo>();
    demo->Open();
    std::printf("windowdemo: windows open\n");
    std::fflush(stdout);

    int result = 0;
    const bool scripted = kind == platform::BackendKind::Headless && seconds <= 0;
    if (scripted)
        windowdemo::ScriptDemo(*machine.Headless(), machine.Now());
    const std::uint64_t start = machine.Now();
    const std::uint64_t end = scripted ? start + windowdemo::ScriptLength + 2000000
                                       : start + static_cast<std::uint64_t>(seconds * 1e6);
    std::size_t printed = 0;
    while (demo->Pass()) {
        for (; printed < demo->Log().size(); ++printed)
            std::printf("windowdemo: %s\n", demo->Log()[printed].c_str());
        std::fflush(stdout);
        if (scripted && machine.Now() > end) {
            std::fprintf(stderr, "windowdemo: the script ended without QUIT\n");
            result = 1;
            break;
        }
        if (seconds > 0 && machine.Now() > end)
            break;
        platform::Wait("windowdemo");
    }
    for (; printed < demo->Log().size(); ++printed)
        std::printf("windowdemo: %s\n", demo->Log()[printed].c_str());
    startup.Stop();
    return result;
}
