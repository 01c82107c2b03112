// scenerender: draws the engine's demo scene into a 640x480 16-bit canvas in
// the four ways the mission can (affine or perspective texture mapping, flat
// or gouraud light) and writes each frame as scene-<way>.tga in the current
// directory, with the hash of its pixels. The data set is written below the
// data directory first (default "scene"). Then it sets display mode 7 and
// presents the last frame; on a backend with real time (GAME_BACKEND=sdl) it
// keeps drawing the turning scene, changing the way every four seconds,
// until the window is closed, Escape is pressed or the given time is up;
// headless, it does so for the given virtual time (none when it is 0).
//
//   scenerender [data dir] [--seconds N] [--capture FILE]
//
// --capture writes what the window shows at the end as a TGA picture (exit
// code 1 when none is written, as headless). Every word is read before
// anything is made: a bad one, or a data dir that is a file or cannot be
// made, is a usage error, exit code 2 (tools/arguments/DemoArguments.h);
// --help prints the usage.
#include <cinttypes>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/MemoryManager.h"
#include "display/vesa/VideoDriver.h"
#include "engine3d/texture/VECT.h"
#include "platform/machine/BackendSelect.h"
#include "platform/files/Console.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "tools/arguments/DemoArguments.h"
#include "tools/scenerender/DemoWindow.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/scenerender/DemoScene.h"

using platform::Console;

namespace {

constexpr int NoVesaBios = 101;
constexpr int NoDisplayMode = 110;

// Draws the scene turning in real time until the time is up, the window
// closes (the program ends there) or Escape is pressed.
void Show(demo::DemoScene& scene, VideoDriver& video, double seconds)
{
    platform::Machine& machine = platform::Machine::Instance();
    const std::vector<demo::FrameSettings> ways = demo::StandardFrames();
    const std::uint64_t start = machine.Now();
    const std::uint64_t limit = static_cast<std::uint64_t>(seconds * 1e6);
    size_t shown = ways.size();
    while (seconds <= 0 || machine.Now() - start < limit) {
        const double t = static_cast<double>(machine.Now() - start) / 1e6;
        const size_t way = static_cast<size_t>(t / 4.0) % ways.size();
        if (way != shown) {
            Console::Print("scenerender: %s\n", ways[way].name);
            shown = way;
        }
        demo::FrameSettings frame = ways[way];
        frame.time = static_cast<float>(t);
        scene.Render(frame);
        video.Present16(scene.View(), 0, 0, demo::DemoScene::kWidth, demo::DemoScene::kHeight, 0, 0);
        // The retrace wait is the frame's wait: it sleeps until the beam's
        // next retrace, which paces the scene at the card's 70 frames.
        video.WaitRetrace();
        if (demo::EscapePressed(machine))
            break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    toolargs::DemoArguments arguments;
    arguments.directory = "scene";
    const toolargs::DemoStart read = toolargs::ReadDemoArguments(
        "scenerender", "usage: scenerender [DATA DIR] [--seconds N] [--capture FILE.tga]", argc, argv, arguments);
    if (read != toolargs::DemoStart::Run)
        return toolargs::DemoExitCode(read);
    const std::string& root = arguments.directory;
    const std::string& capture = arguments.capture;
    const double seconds = arguments.seconds;
    toolargs::EndFatalMessagesWithFailure();
    platform::ProgramExit::CatchSignals();
    platform::UseBackendFromEnvironment(platform::BackendKind::Headless);

    // The scene is the program's static state: it goes before the engine
    // that holds its models, however the program ends.
    std::unique_ptr<demo::DemoScene> scene;
    platform::EngineStartup startup;
    startup.Register(platform::SingletonSlot::MemoryManager, [] { MemoryManager::Instance(); },
                     [] { MemoryManager::DestroyInstance(); });
    RegisterVideoDriverSingleton(startup);
    RegisterEngine3dSingletons(startup);
    startup.Register(platform::SingletonSlot::ProgramStatics, [&scene] { scene = std::make_unique<demo::DemoScene>(); },
                     [&scene] { scene.reset(); });
    startup.StopOnProgramExit();
    startup.Start();

    if (!scene->Load(root)) {
        Console::Print("scenerender: cannot load the demo models from %s\n", root.c_str());
        return 1;
    }
    for (const demo::FrameSettings& frame : demo::StandardFrames()) {
        scene->Render(frame);
        const std::string name = std::string("scene-") + frame.name + ".tga";
        if (!scene->WriteTga(name.c_str())) {
            Console::Print("scenerender: cannot write %s\n", name.c_str());
            return 1;
        }
        Console::Print("%-30s %016" PRIx64 "\n", name.c_str(), scene->Hash());
    }

    // On the screen, as the mission shows its view: mode 7, the frame
    // presented through the video driver.
    int code = 0;
    VideoDriver& video = VideoDriver::Instance();
    if (video.VbeVersion() == 0) {
        Console::Print("scenerender: no VESA BIOS\n");
        code = NoVesaBios;
    } else if (!video.IsModeAvailable(7) || !video.SetMode(7, 1)) {
        Console::Print("scenerender: the card has no 640x480 16-bit mode\n");
        code = NoDisplayMode;
    } else {
        video.Present16(scene->View(), 0, 0, demo::DemoScene::kWidth, demo::DemoScene::kHeight, 0, 0);
        platform::Machine& machine = platform::Machine::Instance();
        if (!machine.GetBackend().VirtualTime() || seconds > 0)
            Show(*scene, video, seconds);
        if (!demo::CaptureWindow(machine, capture, "scenerender"))
            code = 1;
    }
    startup.Stop();
    return code;
}
