// datagen: writes a demo data set of the fixture generator below a
// directory, in the game's layout, and lists the files.
//
//   datagen <dir> [engine | desktop]
//
// engine (the default): textures and models (texture\, module\); desktop:
// what desktop reads up to the end of its title screen.
#include <cstdio>
#include <cstring>

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DesktopData.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: datagen <dir> [engine | desktop]\n");
        return 2;
    }
    const char* which = argc == 3 ? argv[2] : "engine";
    fixturegen::DataSet set;
    if (std::strcmp(which, "engine") == 0) {
        set = fixturegen::EngineDataSet();
    } else if (std::strcmp(which, "desktop") == 0) {
        set = fixturegen::DesktopDataSet();
    } else {
        std::fprintf(stderr, "datagen: unknown set %s\n", which);
        return 2;
    }
    if (!set.WriteTo(argv[1])) {
        std::fprintf(stderr, "datagen: cannot write below %s\n", argv[1]);
        return 1;
    }
    for (const fixturegen::DataFile& f : set.Files())
        std::printf("%-40s %8zu bytes\n", f.dosPath.c_str(), f.bytes.size());
    return 0;
}
