// datagen: writes the demo data set of the fixture generator below a
// directory, in the game's layout (texture\, module\, films\), and lists the
// files.
//
//   datagen <dir>
#include <cstdio>

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/FilmFixtures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagen <dir>\n");
        return 2;
    }
    for (const fixturegen::DataSet& set : {fixturegen::EngineDataSet(), fixturegen::FilmDataSet()}) {
        if (!set.WriteTo(argv[1])) {
            std::fprintf(stderr, "datagen: cannot write below %s\n", argv[1]);
            return 1;
        }
        for (const fixturegen::DataFile& f : set.Files())
            std::printf("%-24s %8zu bytes\n", f.dosPath.c_str(), f.bytes.size());
    }
    return 0;
}
