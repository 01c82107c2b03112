// Ground-plan sites and the terrain's lift list. BM_GroundPlanLoad reads
// the entry of a site of 64 plates (8 x 8, each lifting its cell) over the
// demo sea floor and bears it: the site file read once per plate, the
// models, the placements and the 64 lifts listed; target under 5 ms.
// BM_ApplyRestoreLifts lays a full list of 256 lifts over the maps and
// takes it off again, as the voxel radar does around each of its draws;
// target under 20 us.
#include <benchmark/benchmark.h>

#include "base/description/DescriptionReader.h"
#include "base/devices/BaseSingletons.h"
#include "bench/DemoFloor.h"
#include "bench/ScratchData.h"
#include "engine3d/texture/VECT.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "objects/groundplan/SquadronGroundPlan.h"
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/StructureFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tests/engine3d/support/GameRenderContext.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace d = fixturegen::demosurface;

class SiteData {
public:
    SiteData()
    {
        previous_ = std::filesystem::current_path();
        fixturegen::DataSet data = fixturegen::EffectDataSet();
        fixturegen::AddStructures(data);
        data.Add("vfx\\sobjects\\collide.des",
                 fixturegen::TextBytes(fixturegen::CollideText(fixturegen::DemoCollisionTable())));
        std::vector<fixturegen::PlateRow> plates;
        for (int i = 0; i < 64; ++i)
            plates.push_back({"n", i % 8, i / 8, 0, "o"});
        data.Add("vfx\\sobjects\\gp8x8_1.des",
                 fixturegen::TextBytes(fixturegen::EffectText(fixturegen::SiteFile(plates))));
        data.Add("site.des", fixturegen::TextBytes(fixturegen::SiteEntryText(
                                 Squadron::FirstSection, d::PlainX0 + 8, d::PlainY0 + 16, d::PlainX0 + 8,
                                 d::PlainY0 + 16, "0", 7, 1)));
        scratch_.Add(data);
        std::filesystem::current_path(scratch_.Root());
        testsupport::CreateGameRenderContext();
        SquadronRegistry::Register(SquadronGroundPlan::Type, &SquadronGroundPlan::Create);
    }
    ~SiteData()
    {
        DestroyRenderContext();
        SquadronRegistry::Clear();
        // The engine's singletons the scenario made on its own (its clock)
        // go too: a later start would find them left from this one.
        DestroyBaseSingletons();
        std::filesystem::current_path(previous_);
    }
    // A new scenario over the demo floor, its site read and born; null (the
    // benchmark skipped with the reason) when site.des gives no squadron.
    std::unique_ptr<Scenario> Load(benchmark::State& state)
    {
        state.PauseTiming();
        auto scenario = std::make_unique<Scenario>(nullptr);
        scenario->UseSurface(bench::DemoFloor());
        scenario->SetTimeStep(30.0f);
        scenario->SetTime(1.0f);
        state.ResumeTiming();
        DescriptionReader reader;
        reader.Load("site.des");
        scenario->ReadSquadrons(reader);
        Squadron* site = scenario->SquadronCount() > 0 ? scenario->SquadronAt(0) : nullptr;
        if (site == nullptr) {
            state.SkipWithError("site.des gives no squadron");
            return nullptr;
        }
        // Born in the second frame.
        for (int frame = 0; frame < 2; ++frame) {
            scenario->SetTime(scenario->Time() + 0.1f);
            site->CheckBirth();
        }
        return scenario;
    }

private:
    std::filesystem::path previous_;
    bench::ScratchData scratch_{"structures-bench", {}};
};

void BM_GroundPlanLoad(benchmark::State& state)
{
    SiteData data;
    std::int64_t lifts = 0;
    for (auto _ : state) {
        std::unique_ptr<Scenario> scenario = data.Load(state);
        if (!scenario)
            break;
        lifts = scenario->GetSurface()->Query().LiftCount();
        state.PauseTiming();
        scenario.reset();
        state.ResumeTiming();
    }
    state.counters["lifts"] = static_cast<double>(lifts);
}
BENCHMARK(BM_GroundPlanLoad)->Unit(benchmark::kMillisecond);

void BM_ApplyRestoreLifts(benchmark::State& state)
{
    std::unique_ptr<Surface> floor = bench::DemoFloor();
    SurfaceQuery& query = floor->Query();
    // 256 lifts on distinct cells of a 16 x 16 block.
    for (int i = 0; i < SurfaceQuery::kLiftCapacity; ++i) {
        SurfaceLift lift;
        lift.Set(SOB_TerrainReference(d::PlainX0 + i % 16, d::PlainY0 + i / 16), 200, 64);
        query.AddLift(lift);
    }
    for (auto _ : state) {
        query.ApplyLifts();
        benchmark::ClobberMemory();
        query.RestoreLifts();
        benchmark::ClobberMemory();
    }
    state.counters["lifts"] = static_cast<double>(query.LiftCount());
}
BENCHMARK(BM_ApplyRestoreLifts)->Unit(benchmark::kMicrosecond);

} // namespace
