// windowdemo: a few windows with buttons, a drag bar and a text field.
//
//   windowdemo [data directory]
//
// Writes its data into the directory (default "windowdemo-data") and runs
// there. The backend comes from GAME_BACKEND (headless when unset). On the
// headless backend a script clicks, holds a repeating button, types into the
// text field, drags a window and quits; on SDL2 the demo runs until QUIT is
// pressed or the window is closed. The event log goes to standard output.
#include "display/windows/Mouse.h"
#include "display/windows/WindowSystem.h"
#include "platform/machine/BackendSelect.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "tools/windowdemo/DemoData.h"
#include "tools/windowdemo/WindowDemo.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    const std::filesystem::path directory = argc > 1 ? argv[1] : "windowdemo-data";
    windowdemo::WriteDemoData(directory);
    std::filesystem::current_path(directory);

    const platform::BackendKind kind = platform::UseBackendFromEnvironment(platform::BackendKind::Headless);
    platform::Machine& machine = platform::Machine::Instance();
    if (!windowdemo::StartEngine()) {
        std::fprintf(stderr, "windowdemo: the display mode cannot be set\n");
        return 1;
    }
    int result = 0;
    {
        windowdemo::WindowDemo demo;
        demo.Open();
        const bool scripted = kind == platform::BackendKind::Headless;
        if (scripted)
            windowdemo::ScriptDemo(*machine.Headless(), machine.Now());
        const std::uint64_t end = machine.Now() + windowdemo::ScriptLength + 2000000;
        std::size_t printed = 0;
        while (demo.Pass()) {
            for (; printed < demo.Log().size(); ++printed)
                std::printf("windowdemo: %s\n", demo.Log()[printed].c_str());
            std::fflush(stdout);
            if (scripted && machine.Now() > end) {
                std::fprintf(stderr, "windowdemo: the script ended without QUIT\n");
                result = 1;
                break;
            }
            platform::Wait("windowdemo");
        }
        for (; printed < demo.Log().size(); ++printed)
            std::printf("windowdemo: %s\n", demo.Log()[printed].c_str());
        demo.Close();
    }
    windowdemo::StopEngine();
    return result;
}
