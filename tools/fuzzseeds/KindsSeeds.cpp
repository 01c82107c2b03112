// The object kinds' squadron sections and member files: every kind's
// module gives its own (tools/fixturegen/KindFixtures.h); an input without
// any section and one whose file marker names no file stand for all.
#include "tools/fixturegen/KindFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

using namespace fixturegen;

namespace fuzzseeds {

void WriteKindsSeeds(SeedDir& dir)
{
    dir.SaveText("no-section", KindFuzzInput({"", "", "", ""}));
    dir.SaveText("no-marker", "[Movable2049]\ntyp = 2049\n");
    for (const KindModule& module : KindModules())
        for (const KindSeed& seed : module.seeds())
            dir.SaveText(std::string(module.kind) + "-" + seed.name, KindFuzzInput(seed));
}

} // namespace fuzzseeds
