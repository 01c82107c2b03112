// scenerender: draws the engine's demo scene into a 640x480 16-bit canvas in
// the four ways the mission can (affine or perspective texture mapping, flat
// or gouraud light) and writes each frame as scene-<way>.tga in the current
// directory, with the hash of its pixels. The data set is written below the
// data directory first (default "scene").
//
//   scenerender [data dir]
#include <cinttypes>
#include <string>

#include "platform/Console.h"
#include "tools/scenerender/DemoScene.h"

using platform::Console;

int main(int argc, char** argv)
{
    if (argc > 2) {
        Console::Print("usage: scenerender [data dir]\n");
        return 2;
    }
    const std::string root = argc == 2 ? argv[1] : "scene";
    demo::DemoScene scene;
    if (!scene.Load(root)) {
        Console::Print("scenerender: cannot load the demo models from %s\n", root.c_str());
        return 1;
    }
    for (const demo::FrameSettings& frame : demo::StandardFrames()) {
        scene.Render(frame);
        const std::string name = std::string("scene-") + frame.name + ".tga";
        if (!scene.WriteTga(name.c_str())) {
            Console::Print("scenerender: cannot write %s\n", name.c_str());
            return 1;
        }
        Console::Print("%-28s %016" PRIx64 "\n", name.c_str(), scene.Hash());
    }
    return 0;
}
