// Save games and the mission hand-over of the demo game (chapter 1: 3
// stations, 10 pending dialogues, the VEDO with its equipment, four films
// seen): the game saved through the safe writer and installed again from
// the save, as a load does (target: under 10 ms on one core), and the story
// mission's fightin.des written (target: under 1 ms).
//
// The scratch directory lies in memory (/dev/shm) where the machine has
// one, so that the figures are the game's and not the disk's: the safe
// writer puts every file on the disk before its rename. A run that names
// its temporary directory (TMPDIR) has it there (bench/ScratchData.h).
#include "bench/ScratchData.h"
#include "desktop/app/DesktopEntry.h"
#include "desktop/game/Game.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/shared/Mission.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "tools/fixturegen/DesktopData.h"
#include "trade/items/ItemCatalogue.h"
#include "world/station/Area.h"
#include "world/story/Chapter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The desktop's demo data in a scratch directory in memory, the start-up,
// the catalogue and the ship, the demo chapter installed at st01 with four
// films seen.
class SaveGameBench {
public:
    SaveGameBench()
    {
        std::string pattern = (bench::MemoryScratchRoot() / "undersea-bench-saves-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        directory_ = pattern;
        fixturegen::DesktopDataOptions options;
        options.films = false;
        if (!fixturegen::DesktopDataSet(options).WriteTo(directory_.string()))
            std::abort();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(directory_);
        platform::Machine::Instance().Reset();
        desktop::RegisterStartup(startup_);
        startup_.Start();
        Game& game = Game::Instance();
        ItemCatalogue::Fill();
        game.CreateShip();
        game.GetChapter().Install("ch1", 1, 1, 1);
        game.SetCurrentStation(game.CurrentArea()->StationByKey("st01"));
        for (const char* film : {"d02.mvi", "d05.mvi", "d11.mvi", "d20.mvi"})
            game.AddMovie(film);
    }
    ~SaveGameBench()
    {
        Game::Instance().GetChapter().Uninstall();
        startup_.Stop();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
    }
    SaveGameBench(const SaveGameBench&) = delete;
    SaveGameBench& operator=(const SaveGameBench&) = delete;

private:
    std::filesystem::path directory_;
    std::filesystem::path previous_;
    platform::EngineStartup startup_;
};

void BM_SaveGameAndInstallIt(benchmark::State& state)
{
    SaveGameBench bench;
    Game& game = Game::Instance();
    Chapter& chapter = game.GetChapter();
    for (auto _ : state) {
        if (!game.SaveGame("dat\\save\\save3.des", "Bench"))
            state.SkipWithError("the save was not written");
        chapter.Uninstall();
        chapter.Install("dat\\save\\save3", 0, 1, 1);
        game.SetCurrentStation(game.CurrentArea()->StationByKey(chapter.StartStation()));
        benchmark::DoNotOptimize(game.CurrentStation());
    }
}
BENCHMARK(BM_SaveGameAndInstallIt)->Unit(benchmark::kMicrosecond);

void BM_WriteFightInput(benchmark::State& state)
{
    SaveGameBench bench;
    Game& game = Game::Instance();
    Mission mission;
    mission.ParseDescription("m01");
    for (auto _ : state)
        benchmark::DoNotOptimize(game.WriteFightInput(handover::FightInFile, mission));
}
BENCHMARK(BM_WriteFightInput)->Unit(benchmark::kMicrosecond);

} // namespace
