/*
 * Builds runs of setup for the headless runner, and prepares the machine setup expects before it
 * starts. PrepareSetupMachine resets setup's statics, maps the disk and CD fixture directories
 * under the run directory to drive letters, and makes the program's drive and directory current.
 * SetupRun fills a ProgramRun with the entry point, argv, data and keys, and installs
 * PrepareSetupMachine as its beforeStart hook. SetupScriptData builds a data set holding only an
 * install script.
 */
#include "tests/runner/SetupRun.h"

#include "setup/app/SetupProgram.h"
#include "tools/fixturegen/SetupFixtures.h"

#include "platform/files/FileSystem.h"

#include <filesystem>
#include <stdexcept>

namespace runner {

void PrepareSetupMachine(const std::string& programPath)
{
    // Statics go back to program start first, so nothing from an earlier run leaks into this one.
    SETUP_ResetForProgramStart();
    platform::FileSystem& files = platform::FileSystem::Instance();
    const std::filesystem::path here = std::filesystem::current_path();
    for (const char* drive : {fixturegen::kSetupDiskDirectory, fixturegen::kSetupCdDirectory}) {
        std::filesystem::create_directories(here / drive);
        // The letter comes from the directory name's first character, which must be lowercase: "c"
        // maps to 'C'.
        files.Drives().Map(static_cast<char>(drive[0] - 'a' + 'A'), (here / drive).string());
    }
    files.SetProgramPath(programPath);
    // The drives must be mapped before this point, because SetCurrentDrive fails on an unmapped
    // drive. "D:\SETUP.EXE" gives ('D'|0x20)-'a'+1 = 4.
    if (programPath.size() < 2 || programPath[1] != ':' ||
        !files.SetCurrentDrive((programPath[0] | 0x20) - 'a' + 1))
        throw std::logic_error("the program's drive is not mapped: " + programPath);
    const std::size_t slash = programPath.rfind('\\');
    // The directory keeps its trailing backslash, so "D:\SETUP.EXE" changes to "D:\". A path with
    // no backslash falls back to the bare drive "D:".
    files.ChangeDirectory(slash == std::string::npos ? programPath.substr(0, 2) : programPath.substr(0, slash + 1));
}

ProgramRun SetupRun(const fixturegen::DataSet& data, const std::vector<std::string>& arguments,
                    const std::string& keys)
{
    ProgramRun run;
    run.entry = &SetupMain;
    run.arguments = {"SETUP.EXE"};
    run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
    run.data = data;
    run.keys = keys;
    // Runs with the default program path.
    run.beforeStart = [] { PrepareSetupMachine(); };
    return run;
}

ProgramRun SetupRun()
{
    // Built once, on the first call, and shared by later calls.
    static const fixturegen::DataSet demo = fixturegen::SetupDataSet();
    return SetupRun(demo);
}

fixturegen::DataSet SetupScriptData(const std::vector<std::string>& lines)
{
    fixturegen::DataSet set;
    set.Add(std::string(fixturegen::kSetupCdDirectory) + "\\install.scr", fixturegen::SetupScript(lines));
    return set;
}

} // namespace runner
