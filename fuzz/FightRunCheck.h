// What every fuzz target that runs the whole of fight asks of its run: it
// ended by the time limit, by the program's exit or by its end (a failure
// of another kind, a wait that never ends, is a fault); and a mission that
// ended with 0 (it could not start) left no result file. RunFightWithFile
// puts the input into the run's data as one file, runs it for the seconds
// given and checks it.
#pragma once

#include "tests/runner/FightRun.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fuzzinput {

inline void CheckFightRun(const runner::RunResult& result)
{
    if (result.stopped && result.failure.find("time") == std::string::npos && !result.exited)
        __builtin_trap();
    if (!result.stopped && result.exitCode == 0 && result.HasFile("dat\\save\\fightout.des"))
        __builtin_trap();
}

inline void RunFightWithFile(runner::ProgramRun run, const char* dosPath, const std::uint8_t* data, std::size_t size,
                             double seconds)
{
    run.data.Add(dosPath, std::vector<std::uint8_t>(data, data + size));
    run.timeLimit = seconds;
    CheckFightRun(runner::Run(run));
}

} // namespace fuzzinput
