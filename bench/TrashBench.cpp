// The scenario frame (Scenario::Update: births, goals, the collision pass,
// the grid pass with every piece's drift) over the demo sea floor with
// fields of drifting trash spread over the plain, one squadron of nine
// pieces per map cell. Targets on one core: 256 pieces under 0.2 ms, 2000
// under 1.5 ms. Squadrons come in nines, so the fields hold 261 and 2007
// pieces; "pieces" counts those the world grid took.
#include <benchmark/benchmark.h>

#include "base/description/DescriptionReader.h"
#include "base/devices/BaseSingletons.h"
#include "base/persistence/NamedCollection.h"
#include "bench/DemoFloor.h"
#include "bench/ScratchData.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/VECT.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/world/ObjectGrid.h"
#include "objects/trash/SquadronTrash.h"
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TrashFixtures.h"
#include "tests/engine3d/support/GameRenderContext.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace d = fixturegen::demosurface;

// The trash data, the effects' blocks and the collision types in a scratch
// directory, read while it is the current one.
class TrashField {
public:
    explicit TrashField(int pieces) : scenario(std::make_unique<Scenario>(nullptr))
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        fixturegen::DataSet data = fixturegen::EffectDataSet();
        fixturegen::AddTrash(data);
        data.Add("vfx\\sobjects\\collide.des",
                 fixturegen::TextBytes(fixturegen::CollideText(fixturegen::DemoCollisionTable())));
        const int squadrons = (pieces + SquadronTrash::Pieces - 1) / SquadronTrash::Pieces;
        std::string entries;
        for (int i = 0; i < squadrons; ++i)
            entries += fixturegen::TrashEntryText(Squadron::FirstSection + i, d::PlainX0 + 8 + (i % 16) * 2,
                                                  d::PlainY0 + 8 + (i / 16) * 2, "8");
        data.Add("field.des", fixturegen::TextBytes(entries));
        scratch_.Add(data);
        std::filesystem::current_path(scratch_.Root());
        testsupport::CreateGameRenderContext();
        Scenario& s = *scenario;
        s.UseSurface(bench::DemoFloor());
        s.CreateEffectServers();
        s.SetTimeStep(30.0f);
        s.SetTime(1.0f);
        DescriptionReader reader;
        reader.Load("field.des");
        // Registered once the machine is on (its power-on clears the kinds).
        SquadronRegistry::Register(SquadronTrash::Type, &SquadronTrash::Create);
        s.ReadSquadrons(reader);
        std::filesystem::current_path(previous);
        s.Grid()->SetViewer(Vector(64.0f * d::CellSize, 192.0f * d::CellSize, 0.0f), 1.0e9f);
        // Born in the second frame (a condition never fires in the frame
        // its tests first hold).
        s.Update();
        s.Update();
    }
    ~TrashField()
    {
        scenario.reset();
        DestroyRenderContext();
        SquadronRegistry::Clear();
        // The engine's singletons the scenario made on its own (its clock)
        // go too: a later start would find them left from this one.
        DestroyBaseSingletons();
    }
    std::unique_ptr<Scenario> scenario;

private:
    bench::ScratchData scratch_{"trash-bench", {}};
};

void BM_TrashUpdate(benchmark::State& state)
{
    TrashField field(static_cast<int>(state.range(0)));
    for (auto _ : state)
        field.scenario->Update();
    std::int64_t inWorld = 0, built = 0;
    for (std::int32_t i = 0; i < field.scenario->SquadronCount(); ++i) {
        const Squadron* squadron = field.scenario->SquadronAt(i);
        for (std::int32_t k = 0; squadron != nullptr && k < squadron->MemberCount(); ++k) {
            ++built;
            inWorld += squadron->Member(k)->inGrid;
        }
    }
    state.counters["built"] = static_cast<double>(built);
    state.counters["pieces"] = static_cast<double>(inWorld);
    state.counters["refused"] = static_cast<double>(field.scenario->Grid()->RefusedInserts());
}
BENCHMARK(BM_TrashUpdate)->Arg(256)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
