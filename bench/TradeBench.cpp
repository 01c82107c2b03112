// The ship block of a save game: a VEDAREZE with every mounting filled
// (buzzers up to its capacity, a full magazine, both turrets), written in
// save mode through the safe writer as a save game is, loaded by the
// description reader and read back by Thing_Ship::LoadGame (which sets the
// type again and so takes the type's compatibility list from
// vfx\sobjects\vedareze.des, read again only when the host reports a
// change to it); then the block's text alone and LoadGame alone. Target:
// the whole round under 50 us on one core.
//
// The scratch directory lies in memory (/dev/shm) where the machine has
// one, so that the figure is the block's and not the disk's: the safe
// writer puts every file on the disk before its rename. A run that names
// its temporary directory (TMPDIR) has it there (bench/ScratchData.h).
#include "base/description/DescriptionReader.h"
#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"
#include "bench/ScratchData.h"
#include "mission/shared/HandOverText.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/TradeData.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/ship/Thing_Ship.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>

namespace {

// The trade items' demo data in a scratch directory as the current one,
// and the catalogue, for one benchmark.
class TradeBench {
public:
    TradeBench()
    {
        std::string pattern = (bench::MemoryScratchRoot() / "undersea-bench-trade-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        directory_ = pattern;
        fixturegen::DataSet set;
        fixturegen::AddTradeData(set);
        if (!set.WriteTo(directory_.string()))
            std::abort();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(directory_);
        ItemCatalogue::Fill();
    }
    ~TradeBench()
    {
        ItemCatalogue::Destroy();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
    }
    TradeBench(const TradeBench&) = delete;
    TradeBench& operator=(const TradeBench&) = delete;

private:
    std::filesystem::path directory_;
    std::filesystem::path previous_;
    // desktop keeps files open for its whole run, so that the file layer's
    // shared state (setup.ini's source path, the buffers) stays made.
    File keeper_;
};

void Fit(Mounting* mounting, std::initializer_list<std::int32_t> codes)
{
    for (const std::int32_t code : codes)
        mounting->Add(code, 1);
}

// Every mounting filled: the magazine with its twelve torpedoes beside the
// symbol item, the hull with armour, NR skin, sonar, eight buzzers and the
// repair unit, generator with booster and silator, both turrets with gun
// and software.
void FitFullVedareze(Thing_Ship& ship)
{
    Fit(ship.GunMounting(), {3083});
    Fit(ship.MagazineMounting(), {1032, 8193, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 22});
    Fit(ship.HullMounting(), {5124, 5126, 6148, 9217, 9217, 9217, 9217, 9217, 9217, 9217, 9217, 9218});
    Fit(ship.GeneratorMounting(), {4099, 4100, 4101});
    Fit(ship.GetTurret1Mounting(), {3082, 7177});
    Fit(ship.GetTurret2Mounting(), {3081, 7176});
    for (int i = 0; i < Thing_Ship::ConditionCount; ++i)
        ship.SetCondition(i, 0.1f * static_cast<float>(i + 2));
}

void BM_ShipBlockSaveAndLoad(benchmark::State& state)
{
    TradeBench bench;
    Thing_Ship ship(2052);
    FitFullVedareze(ship);
    Thing_Ship back(2049);
    const char* name = "save1.des";
    for (auto _ : state) {
        HandOverText text;
        ship.SaveGame(text, SaveMode);
        SafeFileWriter out(name, SafeFileWriter::Text);
        out.BeginOrFatal();
        out.WriteText(text.Text());
        out.CommitOrFatal();
        DescriptionReader reader;
        if (!reader.Load(name))
            state.SkipWithError("the block did not load");
        back.LoadGame(reader);
        benchmark::DoNotOptimize(back.Side(1).At(1).Count());
    }
    // Everything but the symbol item comes back.
    if (back.Id() != 2052 || back.MagazineMounting()->Count() != ship.MagazineMounting()->Count() - 1 ||
        back.HullMounting()->Count() != ship.HullMounting()->Count() || back.CompatibilityCount() == 0)
        state.SkipWithError("the block did not come back");
}
BENCHMARK(BM_ShipBlockSaveAndLoad)->Unit(benchmark::kMicrosecond);

void BM_ShipBlockText(benchmark::State& state)
{
    TradeBench bench;
    Thing_Ship ship(2052);
    FitFullVedareze(ship);
    for (auto _ : state) {
        HandOverText text;
        ship.SaveGame(text, SaveMode);
        benchmark::DoNotOptimize(text.Text().size());
    }
}
BENCHMARK(BM_ShipBlockText)->Unit(benchmark::kMicrosecond);

// LoadGame alone, from a reader that holds the block: the type set again
// (with its compatibility file read) and every mounting read and sorted.
void BM_ShipBlockLoadGame(benchmark::State& state)
{
    TradeBench bench;
    Thing_Ship ship(2052);
    FitFullVedareze(ship);
    HandOverText text;
    ship.SaveGame(text, SaveMode);
    SafeFileWriter out("save1.des", SafeFileWriter::Text);
    out.BeginOrFatal();
    out.WriteText(text.Text());
    out.CommitOrFatal();
    DescriptionReader reader;
    if (!reader.Load("save1.des"))
        state.SkipWithError("the block did not load");
    Thing_Ship back(2049);
    for (auto _ : state) {
        back.LoadGame(reader);
        benchmark::DoNotOptimize(back.Side(0).At(0).Count());
    }
}
BENCHMARK(BM_ShipBlockLoadGame)->Unit(benchmark::kMicrosecond);

} // namespace
