// datagen: writes a demo data set of the fixture generator below a
// directory, in the game's layout, and lists the files.
//
//   datagen [engine|fight|desktop|game] DIR
//
// datagen alone describes the sets, and so does --help (with exit code 0);
// any other use it does not know (a set's name or a word starting with "-"
// as its only word, a directory that is a file or cannot be made) is told
// in one line, with exit code 2, and writes nothing.
//
// engine (the default): the 3D engine's textures and shading tables in
// texture\, its models in module\ and the demo films in films\. fight:
// everything `fight` reads to run the demo mission
// (tools/fixturegen/FightFixtures.h). desktop: what `desktop` reads up to
// the end of its title screen (tools/fixturegen/DesktopData.h). game: both
// programs' data in one directory, as the launcher runs them there
// (tools/fixturegen/GameData.h).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/arguments/ToolArguments.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/FilmFixtures.h"
#include "tools/fixturegen/GameData.h"

namespace {

bool IsSet(const char* word)
{
    for (const char* set : {"engine", "fight", "desktop", "game"}) {
        if (std::strcmp(word, set) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // datagen alone: the sets described (--help: the same on standard
    // output, with exit code 0).
    const bool help = argc == 2 && toolargs::IsHelp(argv[1]);
    if (argc < 2 || help) {
        std::fprintf(help ? stdout : stderr, "usage: datagen [SET] DIR   writes a demo data set below DIR; the sets:\n"
                             "  engine   (the default) the 3D engine's textures (texture/), models (module/)\n"
                             "           and the film demo's pictures and sound (films/)\n"
                             "  fight    what fight reads to run the demo mission\n"
                             "  desktop  what desktop reads: texts, fonts, title pictures, sounds, films\n"
                             "  game     both programs' data in one directory, for the launcher\n");
        return help ? 0 : 2;
    }
    // A usage error, one line naming the word and the usage line, before
    // anything is written: more than two
    // words, an unknown set, an empty directory name or an option (a word
    // starting with "-": datagen has none) in its place, or a set's name as
    // the only word: "datagen -x", or "datagen game" with the directory
    // forgotten, would write the engine set into ./-x or ./game. The
    // directory is made last, once every word was read: one that is a file
    // or cannot be made is a usage error too.
    const char* kind = argc == 3 ? argv[1] : "engine";
    const char* dir = argv[argc - 1];
    std::string bad;
    if (argc > 3)
        bad = std::string("a word too many: ") + argv[3];
    else if (!IsSet(kind))
        bad = std::string("no such set: ") + kind;
    else if (dir[0] == '-')
        bad = std::string("no such option: ") + dir;
    else if (dir[0] == '\0')
        bad = "an empty directory name";
    else if (argc == 2 && IsSet(dir))
        bad = std::string("the directory to write the set ") + dir + " into is missing";
    std::string why;
    if (bad.empty() && !toolargs::MakeFolder(dir, why))
        bad = std::string("the directory ") + dir + ": " + why;
    if (!bad.empty()) {
        std::fprintf(stderr,
                     "datagen: %s\n"
                     "usage: datagen [engine|fight|desktop|game] DIR (datagen alone describes the sets)\n",
                     bad.c_str());
        return 2;
    }
    const bool fight = std::strcmp(kind, "fight") == 0;
    const bool desktop = std::strcmp(kind, "desktop") == 0;
    const bool game = std::strcmp(kind, "game") == 0;
    std::vector<fixturegen::DataSet> sets;
    if (fight) {
        sets.push_back(fixturegen::FightDataSet());
    } else if (desktop) {
        sets.push_back(fixturegen::DesktopDataSet());
    } else if (game) {
        sets.push_back(fixturegen::GameDataSet());
    } else {
        sets.push_back(fixturegen::EngineDataSet());
        sets.push_back(fixturegen::FilmDataSet());
    }
    for (const fixturegen::DataSet& set : sets) {
        if (!set.WriteTo(dir)) {
            std::fprintf(stderr, "datagen: cannot write below %s\n", dir);
            return 1;
        }
        for (const fixturegen::DataFile& f : set.Files())
            std::printf("%-32s %8zu bytes\n", f.dosPath.c_str(), f.bytes.size());
    }
    return 0;
}
