// videodemo [directory] [--seconds N] [--capture FILE]
//
// Runs the video demo in the directory (made when missing; the current one
// by default) on the backend that GAME_BACKEND names (headless unless it
// says sdl). --capture writes what the window shows at the end as a TGA
// picture (a relative name from the directory videodemo was started in;
// exit code 1 when none is written, as headless). Every word is read before
// the directory is made: a bad one, or a directory that is a file or cannot
// be made, is a usage error, exit code 2 (tools/arguments/DemoArguments.h);
// --help prints the usage. Ctrl+C and SIGTERM end it through the engine's
// stop (exit codes 130 and 143).
#include "platform/machine/BackendSelect.h"
#include "platform/machine/ProgramExit.h"
#include "tools/arguments/DemoArguments.h"
#include "tools/videodemo/VideoDemo.h"

#include <filesystem>
#include <iostream>
#include <system_error>

int main(int argc, char** argv)
{
    toolargs::DemoArguments arguments;
    const toolargs::DemoStart read = toolargs::ReadDemoArguments(
        "videodemo", "usage: videodemo [DIRECTORY] [--seconds N] [--capture FILE.tga]", argc, argv, arguments);
    if (read != toolargs::DemoStart::Run)
        return toolargs::DemoExitCode(read);
    VideoDemoOptions options;
    options.seconds = arguments.seconds;
    options.windowCapture = arguments.capture;
    if (!arguments.directory.empty()) {
        std::error_code error;
        std::filesystem::current_path(arguments.directory, error);
        if (error) {
            std::cerr << "videodemo: cannot work in " << arguments.directory << "\n";
            return 1;
        }
    }
    toolargs::EndFatalMessagesWithFailure();
    platform::ProgramExit::CatchSignals();
    platform::UseBackendFromEnvironment(platform::BackendKind::Headless);
    return RunVideoDemo(options);
}
