// The check of the fuzz targets that run fight (fuzz/FightRunCheck.h) on
// runs of each kind it must tell apart: the demo mission stopped by its time
// limit is clean; the intro left waiting for a key that never comes is
// stopped by the wait budget, whose message names the virtual time too, and
// is a fault; a mission ended by the end menu is clean. Prints one line per
// case and exits with 1 when the check judged one wrongly.
#include "fuzz/FightRunCheck.h"

#include "tests/runner/FightRun.h"

#include <cstdio>

int main()
{
    const struct {
        const char* name;
        runner::ProgramRun run;
        bool clean;
    } cases[] = {
        {"time limit", [] {
             runner::ProgramRun run = runner::FightRun();
             run.timeLimit = 0.8;
             return run;
         }(), true},
        {"wait budget", [] {
             // No key ends the intro: its wait runs into the budget.
             runner::ProgramRun run = runner::FightIntroRun();
             run.timeLimit = 3.0;
             return run;
         }(), false},
        {"end menu", runner::FightRun("0.7:esc 0.8:2 0.9:1"), true},
    };
    int wrong = 0;
    for (const auto& c : cases) {
        const runner::RunResult result = runner::Run(c.run);
        const bool clean = fuzzinput::FightRunEndedCleanly(result);
        std::printf("%s: %s (%s)\n", c.name, clean ? "clean" : "fault",
                    result.stopped ? result.failure.c_str() : ("exit " + std::to_string(result.exitCode)).c_str());
        if (clean != c.clean)
            ++wrong;
    }
    return wrong == 0 ? 0 : 1;
}
