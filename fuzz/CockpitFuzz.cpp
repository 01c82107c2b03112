// Runs fight on the demo data with arbitrary bytes as the cockpit
// description (vfx\cockpit\000.des) over the demo pictures: the cockpit,
// its panels and its head-up display are built from whatever the
// description says as the mission loads, and drawn every frame; the frames
// up to 0.8 s (the intro ends at 0.5 s), of 60 ms each (fewer frames for
// the same time), draw each of them and, once the fade-in lets the light
// in, the objects of the view. A description
// the cockpit cannot use may end the program with the file layer's fatal
// error; nothing may write outside its pictures (the sanitizers watch) or
// leave the run hanging.
#include "fuzz/FightRunCheck.h"
#include "fuzz/FuzzInput.h"
#include "tools/fixturegen/FightFixtures.h"

#include <cstdint>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzinput::FightFuzzRun runs("cockpit", [] {
        // Flat shading: the sea floor's vertex normals are not read and the
        // view is drawn without them; nothing of the cockpit depends on it.
        fixturegen::FightInOptions options;
        options.flat = "yes";
        runner::ProgramRun run = runner::FightRun(options);
        run.frameTime = 60000;
        run.timeLimit = 0.8;
        return run;
    }());
    runs.RunWithFile(fixturegen::kCockpitDescription, data, size);
    return 0;
}
