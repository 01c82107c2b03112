// datagen: writes a demo data set of the fixture generator below a
// directory, in the game's layout, and lists the files.
//
//   datagen <dir> [engine | desktop]
//
// engine (the default): textures, models and films (texture\, module\,
// films\); desktop: what desktop reads up to the end of its title screen.
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/FilmFixtures.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: datagen <dir> [engine | desktop]\n");
        return 2;
    }
    const char* which = argc == 3 ? argv[2] : "engine";
    std::vector<fixturegen::DataSet> sets;
    if (std::strcmp(which, "engine") == 0) {
        sets.push_back(fixturegen::EngineDataSet());
        sets.push_back(fixturegen::FilmDataSet());
    } else if (std::strcmp(which, "desktop") == 0) {
        sets.push_back(fixturegen::DesktopDataSet());
    } else {
        std::fprintf(stderr, "datagen: unknown set %s\n", which);
        return 2;
    }
    for (const fixturegen::DataSet& set : sets) {
        if (!set.WriteTo(argv[1])) {
            std::fprintf(stderr, "datagen: cannot write below %s\n", argv[1]);
            return 1;
        }
        for (const fixturegen::DataFile& f : set.Files())
            std::printf("%-40s %8zu bytes\n", f.dosPath.c_str(), f.bytes.size());
    }
    return 0;
}
