// Writes the seed corpora of the fuzz targets into <corpus root>/<Name>/:
// records built by the fixture generator's own little-endian writers, and
// for the display formats also files written by the display classes
// themselves from generated pictures. The corpora are small and committed;
// run this again after a change of the writers or the formats:
//
//   fuzzseeds <fuzz/corpus directory>
//
// --help prints the usage; any other option, no directory, a second word or
// a directory that is a file or cannot be made is a usage error (exit code
// 2) and writes nothing. A corpus folder that cannot be made (a file in its
// place) or a seed that cannot be written is told on the error output and
// ends the tool with 1: a folder at once, a seed once the others are
// written; so does a file that one of the engine's writers cannot create,
// at once, with the engine's fatal message ("FILE CREATE ERROR: ...").
//
// Files in the corpus directories that no writer here names (inputs kept
// from runs of the fuzzers) are left alone.
#include "platform/files/Console.h"
#include "platform/machine/ProgramExit.h"
#include "tools/arguments/ToolArguments.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

using namespace fuzzseeds;

int main(int argc, char** argv)
{
    // Every word is read before anything is written: "--help" prints the
    // usage; an option (fuzzseeds has none), no folder or a second word is
    // a usage error, told in one line with the usage after it.
    const char* usage = "usage: fuzzseeds <fuzz corpus root>";
    if (argc == 2 && toolargs::IsHelp(argv[1])) {
        std::printf("%s\n", usage);
        return 0;
    }
    std::string what;
    if (argc < 2)
        what = "no corpus root";
    else if (argc > 2)
        what = std::string(argv[2]) + ": one corpus root only";
    else if (argv[1][0] == '-')
        what = std::string("unknown option ") + argv[1];
    else if (argv[1][0] == '\0')
        what = "an empty corpus root";
    // The root, made where it is missing: a file in its place, or a place
    // where none can be made, is a word it cannot use either.
    std::string why;
    if (what.empty() && !toolargs::MakeFolder(argv[1], why))
        what = std::string("the corpus root ") + argv[1] + ": " + why;
    if (!what.empty()) {
        std::fprintf(stderr, "fuzzseeds: %s\n%s\n", what.c_str(), usage);
        return 2;
    }
    // The display classes create files in the current directory only.
    std::error_code error;
    std::filesystem::current_path(argv[1], error);
    if (error) {
        std::fprintf(stderr, "fuzzseeds: cannot work in %s\n", argv[1]);
        return 1;
    }
    // The engine's writers end the program after a file they cannot create
    // with the game's fatal message and exit code 0, as the game ends: here
    // that message goes to the error output and the tool ends with 1.
    platform::Console::BeginCapture();
    platform::ProgramExit::SetHandler([](int code) {
        const std::string said = platform::Console::EndCapture();
        std::fwrite(said.data(), 1, said.size(), stderr);
        std::fflush(nullptr);
        std::exit(code == 0 ? 1 : code);
    });
    const struct {
        const char* name;
        void (*write)(SeedDir&);
    } corpora[] = {
        {"TextString", WriteTextStringSeeds},
        {"Cockpit", WriteCockpitSeeds},
        {"Kinds", WriteKindsSeeds},
        {"Scenario", WriteScenarioSeeds},
        {"Effects", WriteEffectsSeeds},
        {"FightIn", WriteFightInSeeds},
        {"SoundSample", WriteSoundSampleSeeds},
        {"Engine3dRecords", WriteEngine3dRecordsSeeds},
        {"Description", WriteDescriptionSeeds},
        {"Records", WriteRecordsSeeds},
        {"Sentence", WriteSentenceSeeds},
        {"Image", WriteImageSeeds},
        {"Font", WriteFontSeeds},
        {"Palette", WritePaletteSeeds},
        {"Pcx", WritePcxSeeds},
        {"Texture", WriteTextureSeeds},
        {"ShadeTable", WriteShadeTableSeeds},
        {"Patch", WritePatchSeeds},
        {"Model", WriteModelSeeds},
        {"Film", WriteFilmSeeds},
        {"Lbm", WriteLbmSeeds},
        {"SetupScript", WriteSetupScriptSeeds},
        {"SetupIni", WriteSetupIniSeeds},
        {"SetupTextFile", WriteSetupTextFileSeeds},
        {"CollisionTypeTable", WriteCollisionTypeTableSeeds},
        {"ShipBlock", WriteShipBlockSeeds},
        {"Depot", WriteDepotSeeds},
        {"Story", WriteStorySeeds},
        {"Surface", WriteSurfaceSeeds},
        {"SampleMap", WriteSampleMapSeeds},
        {"Mission", WriteMissionSeeds},
    };
    bool ok = true;
    for (const auto& corpus : corpora) {
        SeedDir dir(argv[1], corpus.name);
        if (!dir.Ok())
            return 1;
        corpus.write(dir);
        ok &= dir.Ok();
    }
    // What the engine's writers said without an error (nothing, as they
    // are): on the output.
    const std::string said = platform::Console::EndCapture();
    std::fwrite(said.data(), 1, said.size(), stdout);
    return ok ? 0 : 1;
}
