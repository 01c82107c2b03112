// setup on the headless runner: the program file D:\SETUP.EXE on the CD in
// drive D: (the run directory's d\), the hard disk C: (its c\), D: the
// current drive with its root the current directory, as after "D:",
// "CD \" and "SETUP". The data set (tools/fixturegen/SetupFixtures.h) is
// written below the run directory, so its d\ files are the CD's.
//
// What a run of setup leaves: the exit code (0, or 255 through the program
// exit after a fatal error), the console (the banner, a fatal error's
// text), the last graphics picture (the 320 x 200 screen before setup
// returned to text mode) and the drives' files.
#pragma once

#include "tests/runner/ProgramRunner.h"

#include <functional>
#include <string>
#include <vector>

namespace runner {

// setup with the data set (the demo set unless given), the arguments after
// the program's name and the keys; the other settings as ProgramRun's.
ProgramRun SetupRun(const fixturegen::DataSet& data, const std::vector<std::string>& arguments = {},
                    const std::string& keys = {});
ProgramRun SetupRun();

// The stand-in machine as setup finds it, called in the run directory:
// setup's statics at program start, C: and D: mapped to c\ and d\ (made when
// missing), the program's DOS name, its drive current at its directory.
void PrepareSetupMachine(const std::string& programPath = "D:\\SETUP.EXE");

// A data set of one install script on the CD (d\INSTALL.SCR), lines ended
// by CR LF.
fixturegen::DataSet SetupScriptData(const std::vector<std::string>& lines);

} // namespace runner
