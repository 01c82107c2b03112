// Runs fight on the demo data with arbitrary bytes as the mission's
// scenario description (vfx\scenario\demo.des, the hand-over's Dramaturgy):
// its end, sea floor, attitude and current sections, its squadron entries
// of every kind the program registers and its radio messages, for two
// seconds of the mission in frames of 120 ms (fewer frames for the same
// time; the world moves by the time that passed) with the gun fired twice
// and a torpedo launched as soon as the intro has ended. A description the scenario
// cannot use may end the program (its scenario error, the file layer's
// fatal error); nothing may write outside its data (the sanitizers watch),
// leave the run hanging, or write a result when it ends with code 0.
#include "fuzz/FightRunCheck.h"
#include "fuzz/FuzzInput.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"

#include <cstdint>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzinput::FightFuzzRun runs("scenario", [] {
        // Flat shading: the sea floor's vertex normals are not read and the
        // view is drawn without them (the scenario does not name them).
        fixturegen::FightInOptions options;
        options.flat = "yes";
        runner::ProgramRun run = runner::FightRun(options, "0.55:space 0.6:space 0.65:tab");
        run.frameTime = 120000;
        run.timeLimit = 2.0;
        return run;
    }());
    runs.RunWithFile("vfx\\scenario\\demo.des", data, size);
    return 0;
}
