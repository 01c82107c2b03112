// The depot screen's costs: one pass of its loop with the info panel's film
// due and the pointer moving, and one step of a strip's slide. Target:
// each under 0.5 ms on one core (eight small films take 91 us a frame).
#include "bench/DesktopSetup.h"
#include "bench/FrameCopy.h"
#include "base/description/DescriptionReader.h"
#include "base/devices/GameClock.h"
#include "desktop/film/MiniMovie.h"
#include "desktop/gui/WindowCanvas.h"
#include "display/windows/WindowSystem.h"
#include "platform/input/HostMouse.h"
#include "platform/machine/Machine.h"
#include "tests/trade/depot/TestTradeGame.h"
#include "tools/fixturegen/StoryData.h"
#include "trade/depot/Depot.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/Thing.h"
#include "trade/ship/Thing_Ship.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {


// The demo chapter's VEDO at Triton's weapon man, the opening turn over and
// the first offered item shown in the info panel.
class OpenDepot {
public:
    OpenDepot() : player(2049, 5000)
    {
        player.FitDemoVedo();
        Game& game = Game::Instance();
        game.InitCatalogue();
        WindowSystem::Instance().SetVideoMode(game.DisplayMode());
        DescriptionReader reader;
        reader.Load(("dat\\world\\" + fixturegen::DemoStationName(2) + ".des").c_str());
        depot.ParseDescriptin(reader);
        depot.Open(player);
        platform::Machine& machine = platform::Machine::Instance();
        for (int i = 0; i < 500 && depot.TurningFilm() != nullptr; ++i) {
            machine.RunFor(10000);
            WindowSystem::Instance().ProcessEvents();
            depot.Run();
        }
        depot.SelectOffer(0);
    }
    ~OpenDepot() { depot.Close(); }

    tradetest::TestTradeGame player;
    Depot depot;
};

// One pass of the depot's loop: the pointer moves over the screen, a film
// interval (1/12 s, 17 ticks of 5 ms) later the info film is due, the
// window system's event pump and the depot's pass.
void DepotPass(Depot& depot, int i)
{
    platform::Machine& machine = platform::Machine::Instance();
    GameClock& clock = GameClock::Instance();
    machine.Pointer().Push(platform::HostMouseEvent{machine.Now(), 20 + (i * 7) % 600, 20 + (i * 5) % 440, 0});
    machine.RunFor(1000);
    clock.SetTicks(clock.Ticks() + 17);
    WindowSystem::Instance().ProcessEvents();
    benchmark::DoNotOptimize(depot.Run());
}

void BM_DepotRunPass(benchmark::State& state)
{
    bench::DesktopBench bench;
    OpenDepot open;
    if (open.depot.TurningFilm() != nullptr || open.depot.InfoItem() == nullptr) {
        state.SkipWithError("the depot did not come up");
        return;
    }
    MiniMovie* film = open.depot.InfoItem()->Film();
    std::uint32_t chunk = film != nullptr ? film->CurrentChunk() : 0;
    std::int64_t frames = 0;
    int i = 0;
    for (auto _ : state) {
        DepotPass(open.depot, i);
        if (film != nullptr && film->CurrentChunk() != chunk) {
            chunk = film->CurrentChunk();
            ++frames;
        }
        ++i;
    }
    // Every pass draws a new frame of the info film with its text.
    if (frames != static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("the info film did not draw every pass");
}
BENCHMARK(BM_DepotRunPass)->Unit(benchmark::kMicrosecond);

// One frame of the depot at its busiest: the loop's pass (the pointer
// moving, the event pump, the info panel's film due) and a step of the
// offer strip's slide, both drawn to the screen. Target: under 1 ms on one
// core (seen: about 30 us).
void BM_DepotFrame(benchmark::State& state)
{
    bench::DesktopBench bench;
    OpenDepot open;
    Depot& depot = open.depot;
    if (depot.TurningFilm() != nullptr || depot.InfoItem() == nullptr || depot.OfferCanvas() == nullptr) {
        state.SkipWithError("the depot did not come up");
        return;
    }
    static const std::int32_t kOffsets[6] = {0, -12, -24, -36, -48, -54};
    int i = 0;
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        DepotPass(depot, i);
        depot.SlideStep(depot.Offers(), *depot.OfferCanvas(), 0, kOffsets[i % 6], 0);
        ++i;
    }
    copies.Report(state);
}
BENCHMARK(BM_DepotFrame)->Unit(benchmark::kMicrosecond);

void BM_DepotStripScroll(benchmark::State& state)
{
    bench::DesktopBench bench;
    OpenDepot open;
    Depot& depot = open.depot;
    if (depot.OfferCanvas() == nullptr || depot.Offers().Count() <= 8) {
        state.SkipWithError("the depot did not come up");
        return;
    }
    static const std::int32_t kOffsets[6] = {0, -12, -24, -36, -48, -54};
    int i = 0;
    for (auto _ : state) {
        depot.SlideStep(depot.Offers(), *depot.OfferCanvas(), 0, kOffsets[i % 6], 0);
        ++i;
    }
}
BENCHMARK(BM_DepotStripScroll)->Unit(benchmark::kMicrosecond);

} // namespace
