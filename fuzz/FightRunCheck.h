// What every fuzz target that runs the whole of fight asks of its run: it
// ended by the time limit, by the program's exit or by its end (a failure
// of another kind, a wait that never ends, is a fault); and a mission that
// ended with 0 (it could not start) left no result file.
#pragma once

#include "tests/runner/ProgramRunner.h"

#include <string>

namespace fuzzinput {

inline void CheckFightRun(const runner::RunResult& result)
{
    if (result.stopped && result.failure.find("time") == std::string::npos && !result.exited)
        __builtin_trap();
    if (!result.stopped && result.exitCode == 0 && result.HasFile("dat\\save\\fightout.des"))
        __builtin_trap();
}

} // namespace fuzzinput
