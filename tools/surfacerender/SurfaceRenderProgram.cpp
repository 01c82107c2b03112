// surfacerender's program (see SurfaceRenderProgram.h).
#include <cinttypes>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/MemoryManager.h"
#include "display/vesa/VideoDriver.h"
#include "engine3d/texture/VECT.h"
#include "platform/files/Console.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "tools/arguments/DemoArguments.h"
#include "tools/arguments/ToolArguments.h"
#include "tools/scenerender/DemoWindow.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/surfacerender/SurfaceRenderProgram.h"
#include "tools/surfacerender/SurfaceScene.h"

using platform::Console;

namespace {

// These exit codes replace 0 when the driver reports no VESA BIOS (version 0), or when mode 7 is
// missing or cannot be set.
constexpr int NoVesaBios = 101;
constexpr int NoDisplayMode = 110;

// The camera turning a tenth of a turn every two seconds, looking down a
// little more and less, the light changing every eight seconds; or one pose
// standing still. Each frame ends at the card's retrace.
void Show(surfacedemo::SurfaceScene& scene, VideoDriver& video, double seconds, int still, int stillShading)
{
    platform::Machine& machine = platform::Machine::Instance();
    const std::uint64_t start = machine.Now();
    // Seconds are turned into the microseconds that Now() counts. With seconds at 0 or below, the
    // loop test never ends the show; only Escape does.
    const std::uint64_t limit = static_cast<std::uint64_t>(seconds * 1e6);
    // 0 matches neither 1 nor 2, so the first pass always sets and announces the shading.
    int shown = 0;
    while (seconds <= 0 || machine.Now() - start < limit) {
        const double t = static_cast<double>(machine.Now() - start) / 1e6;
        // For the moving camera, t/8 is truncated: odd periods are flat (1) and even ones gouraud
        // (2). For example, t=9.5 falls in period 1, which is flat. A still pose keeps the shading
        // chosen by --flat.
        const int shading = still >= 0 ? stillShading : (static_cast<int>(t / 8.0) & 1) != 0 ? 1 : 2;
        if (shading != shown) {
            Console::Print("surfacerender: %s\n", shading == 2 ? "gouraud" : "flat");
            scene.SetShading(shading);
            shown = shading;
        }
        // The heading grows by 0.314159 rad each second. The pitch swings between -0.7 and -0.2
        // over about 12.6 s. At t=0 the pose is heading 0, pitch -0.45.
        surfacedemo::Pose pose{static_cast<float>(t * 0.314159), static_cast<float>(-0.45 + 0.25 * std::sin(t * 0.5))};
        if (still >= 0)
            pose = surfacedemo::StandardPoses()[static_cast<size_t>(still)];
        scene.Render(pose);
        video.Present16(scene.View(), 0, 0, surfacedemo::SurfaceScene::kWidth, surfacedemo::SurfaceScene::kHeight, 0,
                        0);
        video.WaitRetrace();
        platform::FrameDone();
        if (demo::EscapePressed(machine))
            break;
    }
}

} // namespace

int SurfaceRenderProgram(int argc, char** argv)
{
    // still at -1 means the turning camera. stillShading is 2 (gouraud) unless --flat sets 1.
    bool all = false;
    int still = -1;
    int stillShading = 2;
    // This is 31 for the 32 standard poses, and it is the upper bound --pose accepts.
    const int lastPose = static_cast<int>(surfacedemo::StandardPoses().size()) - 1;
    const std::vector<toolargs::DemoOption> own = {
        {"--all", false, [&all](const std::string&) { all = true; return std::string(); }},
        {"--flat", false, [&stillShading](const std::string&) { stillShading = 1; return std::string(); }},
        {"--pose", true,
         [&still, lastPose](const std::string& value) {
             // An empty string accepts the value. Otherwise the text is the reason given, for
             // example "not a pose from 0 to 31".
             return toolargs::ParseWhole(value, 0, lastPose, still)
                        ? std::string()
                        : std::string("not a pose from 0 to ") += std::to_string(lastPose);
         }},
    };
    toolargs::DemoArguments arguments;
    arguments.directory = "surfacedemo";
    const toolargs::DemoStart read = toolargs::ReadDemoArguments(
        "surfacerender", "usage: surfacerender [DATA DIR] [--all] [--seconds N] [--capture FILE.tga] [--pose N] [--flat]",
        argc, argv, arguments, true, own);
    // Help and usage errors end here with the exit code the shared reader chose, before any file
    // is written.
    if (read != toolargs::DemoStart::Run)
        return toolargs::DemoExitCode(read);
    const std::string& root = arguments.directory;
    const std::string& capture = arguments.capture;
    const double seconds = arguments.seconds;
    if (!surfacedemo::SceneDataSet().WriteTo(root)) {
        Console::Print("surfacerender: cannot write the data set into %s\n", root.c_str());
        return 1;
    }
    std::error_code error;
    // The error_code overload reports failure through error instead of throwing.
    std::filesystem::current_path(root, error);
    if (error) {
        Console::Print("surfacerender: cannot work in %s\n", root.c_str());
        return 1;
    }

    // The scene is the program's static state: it goes before the engine
    // that holds its models, however the program ends.
    std::unique_ptr<surfacedemo::SurfaceScene> scene;
    platform::EngineStartup startup;
    startup.Register(platform::SingletonSlot::MemoryManager, [] { MemoryManager::Instance(); },
                     [] { MemoryManager::DestroyInstance(); });
    RegisterVideoDriverSingleton(startup);
    RegisterEngine3dSingletons(startup);
    // The scene is made inside Start, after the engine singletons it relies on, and reset inside
    // Stop.
    startup.Register(platform::SingletonSlot::ProgramStatics,
                     [&scene] { scene = std::make_unique<surfacedemo::SurfaceScene>(); }, [&scene] { scene.reset(); });
    startup.StopOnProgramExit();
    startup.Start();

    if (!scene->Load()) {
        Console::Print("surfacerender: cannot load the demo surface's objects\n");
        // Every return after Start calls Stop first, so the scene and the engine are taken down in
        // their registered order.
        startup.Stop();
        return 1;
    }
    const std::vector<surfacedemo::Pose> poses = surfacedemo::StandardPoses();
    // With a still pose the pictures are left out: the pose goes straight
    // to the screen.
    for (int shading : {2, 1}) {
        // --pose skips both passes. Otherwise the frames are written gouraud first, then flat.
        if (still >= 0)
            break;
        scene->SetShading(shading);
        for (size_t i = 0; i < poses.size(); ++i) {
            // Without --all, only every tenth pose is written: 0, 10, 20 and 30 of the 32, which
            // makes four files per shading.
            if (!all && i % 10 != 0)
                continue;
            scene->Render(poses[i]);
            char name[64];
            // For example, shading 1 with pose 20 gives surface-flat-20.tga.
            std::snprintf(name, sizeof name, "surface-%s-%02d.tga", shading == 2 ? "gouraud" : "flat",
                          static_cast<int>(i));
            if (!scene->WriteTga(name)) {
                Console::Print("surfacerender: cannot write %s\n", name);
                startup.Stop();
                return 1;
            }
            // The name is padded to 30 columns, followed by the 64-bit pixel hash as 16 hex
            // digits.
            Console::Print("%-30s %016" PRIx64 "\n", name, scene->Hash());
        }
    }

    int code = 0;
    VideoDriver& video = VideoDriver::Instance();
    if (video.VbeVersion() == 0) {
        Console::Print("surfacerender: no VESA BIOS\n");
        code = NoVesaBios;
    } else if (!video.IsModeAvailable(7) || !video.SetMode(7, 1)) {
        Console::Print("surfacerender: the card has no 640x480 16-bit mode\n");
        code = NoDisplayMode;
    } else {
        // Without this, the canvas still holds the last picture written (flat, pose 30, or 31 with
        // --all). A still pose is drawn here with its own shading instead.
        if (still >= 0) {
            scene->SetShading(stillShading);
            scene->Render(surfacedemo::StandardPoses()[static_cast<size_t>(still)]);
        }
        video.Present16(scene->View(), 0, 0, surfacedemo::SurfaceScene::kWidth, surfacedemo::SurfaceScene::kHeight, 0,
                        0);
        platform::Machine& machine = platform::Machine::Instance();
        // Real time always shows the scene. Virtual time shows it only for a positive --seconds,
        // because 0 would leave the loop with no time limit.
        if (!machine.GetBackend().VirtualTime() || seconds > 0)
            Show(*scene, video, seconds, still, stillShading);
        // The capture comes after the show, so it holds the last frame presented.
        if (!demo::CaptureWindow(machine, capture, "surfacerender"))
            code = 1;
    }
    // Stop runs on every path out of here, the display errors included.
    startup.Stop();
    return code;
}
