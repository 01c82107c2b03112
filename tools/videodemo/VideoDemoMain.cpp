// videodemo [directory] [--seconds N] [--capture FILE]
//
// Runs the video demo in the directory (made when missing; the current one
// by default) on the backend that GAME_BACKEND names (headless unless it
// says sdl). Ctrl+C and SIGTERM end it through the engine's stop (exit
// codes 130 and 143).
#include "platform/machine/BackendSelect.h"
#include "platform/machine/ProgramExit.h"
#include "tools/videodemo/VideoDemo.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    VideoDemoOptions options;
    const char* directory = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            options.seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--capture") == 0 && i + 1 < argc)
            options.windowCapture = argv[++i];
        else
            directory = argv[i];
    }
    if (directory != nullptr) {
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        std::filesystem::current_path(directory, error);
        if (error) {
            std::cerr << "videodemo: cannot work in " << directory << "\n";
            return 1;
        }
    }
    platform::ProgramExit::CatchSignals();
    platform::UseBackendFromEnvironment(platform::BackendKind::Headless);
    return RunVideoDemo(options);
}
