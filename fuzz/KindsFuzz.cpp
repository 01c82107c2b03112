// Runs fight on the demo data with an object kind's squadron sections and
// one member description file from the input (the layout of
// tools/fixturegen/KindFixtures.h: the sections, the line "@@file NAME",
// the file's text), for a second and a half of the mission in frames of
// 120 ms (fewer frames for the same time; the world moves by the time that
// passed): the kinds'
// readers build their members from whatever the sections and the file say,
// the birth conditions place them and they run. A section or file the
// kind cannot use may end the program (its scenario error, the file
// layer's fatal error); nothing may write outside its data (the sanitizers
// watch) or leave the run hanging.
#include "fuzz/FightRunCheck.h"
#include "fuzz/FuzzInput.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/KindFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <cstdint>
#include <string>

namespace {

// A member file's name as a DOS name of one component: letters, digits,
// '.', '_' and '-' only, at most 12 characters.
bool PlainName(const std::string& name)
{
    if (name.empty() || name.size() > 12)
        return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return true;
}

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fixturegen::KindSeed input;
    fixturegen::SplitKindFuzzInput(std::string(reinterpret_cast<const char*>(data), size), input);
    static fuzzinput::FightFuzzRun runs("kinds", [] {
        fixturegen::FightInOptions options;
        // Flat shading: the sea floor's vertex normals are not read and the
        // view is drawn without them; the code under test does not use them.
        options.flat = "yes";
        options.dramaturgy = fixturegen::kKindFuzzScenarioName;
        runner::ProgramRun run = runner::FightRun(options);
        run.frameTime = 120000;
        run.timeLimit = 1.5;
        return run;
    }());
    fixturegen::DataSet files;
    files.Add(std::string("vfx\\scenario\\") + fixturegen::kKindFuzzScenarioName + ".des",
              fixturegen::TextBytes(fixturegen::KindFuzzScenario(input.sections)));
    if (PlainName(input.file))
        files.Add("vfx\\sobjects\\" + input.file, fixturegen::TextBytes(input.fileText));
    runs.Run(files);
    return 0;
}
