// The demo collision types (vfx\sobjects\collide.des) for the benchmarks
// whose scenario objects read them: the first scenario object made reads
// the table from the current directory, here a scratch copy of the demo
// file (bench/ScratchData.h) that goes again once it is read.
#pragma once

#include "bench/ScratchData.h"
#include "mission/objects/ScenarioObject.h"
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <filesystem>

namespace bench {

// makeFirst makes (and drops) the first scenario object, which reads the
// table; nothing when the table is read already.
template <class MakeFirst>
void ReadDemoCollisionTypes(MakeFirst makeFirst)
{
    if (ScenarioObject::CollisionTypesLoaded())
        return;
    fixturegen::DataSet data;
    data.Add("vfx\\sobjects\\collide.des",
             fixturegen::TextBytes(fixturegen::CollideText(fixturegen::DemoCollisionTable())));
    const ScratchData scratch("collision-types-bench", {data});
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratch.Root());
    makeFirst();
    std::filesystem::current_path(previous);
}

} // namespace bench
