// The collision-type file: the demo table and every malformed variant of the
// generator, a table of all marks, the marks on one line without line ends,
// and a file of stray headers and bytes above 127.
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <string>

namespace fuzzseeds {

void WriteCollisionTypeTableSeeds(SeedDir& dir)
{
    using fixturegen::CollideFault;
    const fixturegen::CollisionTable demo = fixturegen::DemoCollisionTable();
    dir.SaveText("demo.des", fixturegen::CollideText(demo));
    dir.SaveText("fewer-rows", fixturegen::CollideTextWith(demo, CollideFault::FewerRows));
    dir.SaveText("short-row", fixturegen::CollideTextWith(demo, CollideFault::ShortRow));
    dir.SaveText("out-of-order", fixturegen::CollideTextWith(demo, CollideFault::RowsOutOfOrder));
    dir.SaveText("cut-in-header", fixturegen::CollideTextWith(demo, CollideFault::CutInHeader));

    fixturegen::CollisionTable all;
    all.sphereSet = (1u << fixturegen::kCollisionKinds) - 1;
    for (uint32_t& mask : all.masks)
        mask = all.sphereSet;
    dir.SaveText("all.des", fixturegen::CollideText(all));

    std::string packed;
    for (int i = 0; i < fixturegen::kCollisionKinds; ++i) {
        packed += "[";
        packed += static_cast<char>('0' + i / 10);
        packed += static_cast<char>('0' + i % 10);
        packed += i % 2 == 0 ? "]L" : "]]";
        for (int j = 0; j < fixturegen::kCollisionKinds; ++j)
            packed += (i + j) % 3 == 0 ? '+' : '-';
    }
    dir.SaveText("packed", packed);

    static const char kStray[] = "[[[0[00\xff\x80[01]L+-\x00[99]L+++[2\x00\x01\x02";
    dir.SaveText("stray", std::string(kStray, sizeof kStray - 1));
}

} // namespace fuzzseeds
