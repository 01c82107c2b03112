// Runs fight on the demo data with arbitrary bytes as the hand-over file
// dat\save\fightin.des: the difficulty, dramaturgy, language, the options,
// the ship with its mountings and defects, the stations and missions, up to
// 0.8 s in frames of 60 ms (the intro ends at 0.5 s, the frames after it
// use what the mission set up). A hand-over the mission cannot start from ends the
// program with its message and code 0 before a result is written; one it
// can start from runs. Nothing may write outside its data (the sanitizers
// watch) or leave the run hanging.
#include "fuzz/FightRunCheck.h"
#include "fuzz/FuzzInput.h"
#include "tools/fixturegen/FightFixtures.h"

#include <cstdint>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzinput::FightFuzzRun runs("fightin", [] {
        runner::ProgramRun run = runner::FightRun();
        run.frameTime = 60000;
        run.timeLimit = 0.8;
        return run;
    }());
    runs.RunWithFile(fixturegen::kFightIn, data, size);
    return 0;
}
