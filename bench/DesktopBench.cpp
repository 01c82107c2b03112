// The desktop's screen costs: one pass of the title screen's loop (the pump
// with the pointer moving, an option panel built again and shown), a
// full-screen framed window made, framed and destroyed, a frame of eight
// small animations, and the demo chapter installed (3 stations, 6 rooms, 10
// dialogues), one pass of a station visit's loop and a notebook page
// built again.
#include "bench/DesktopSetup.h"
#include "base/containers/RingBuffer.h"
#include "base/devices/GameClock.h"
#include "desktop/app/DesktopEntry.h"
#include "desktop/film/MiniMovie.h"
#include "desktop/game/Game.h"
#include "desktop/gui/Cursor.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/title/OptionPanels.h"
#include "desktop/title/TitleScreen.h"
#include "bench/FrameCopy.h"
#include "display/windows/WindowSystem.h"
#include "platform/input/HostMouse.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/FilmFixtures.h"
#include "trade/items/ItemCatalogue.h"
#include "world/notebook/Notebook.h"
#include "world/notebook/OptionsPage.h"
#include "world/notebook/PagePrinter.h"
#include "world/station/Area.h"
#include "world/station/Room.h"
#include "world/station/Station.h"
#include "world/story/Chapter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

void BM_TitleLoopPassWithPanelRebuilt(benchmark::State& state)
{
    bench::DesktopBench bench;
    Game& game = Game::Instance();
    game.SetPresentShown(2);
    TitleScreen title(game);
    title.Open();
    title.Handle(TitleScreen::Training);
    title.Handle(TitleScreen::FirstTrainingEntry);
    title.Handle(TitleScreen::SoundPanel);
    platform::Machine& machine = platform::Machine::Instance();
    platform::HostMouse& pointer = machine.Pointer();
    int i = 0;
    for (auto _ : state) {
        pointer.Push(platform::HostMouseEvent{machine.Now(), 20 + (i * 7) % 600, 20 + (i * 5) % 440, 0});
        machine.RunFor(20000);
        title.Pass();
        title.Handle(optionpanels::Volume);
        ++i;
    }
    title.Close();
}
BENCHMARK(BM_TitleLoopPassWithPanelRebuilt)->Unit(benchmark::kMicrosecond);

void BM_FullScreenFramedWindow(benchmark::State& state)
{
    bench::DesktopBench bench;
    // One window holds the shared frame pieces, as on every desktop screen.
    FramedWindow holder(0, 0, 100, 100, 1, 0, "", 0);
    for (auto _ : state) {
        FramedWindow window(0, 0, 622, 456, 2, 0, "TITEL", 0);
        benchmark::DoNotOptimize(window.Pixels());
    }
}
BENCHMARK(BM_FullScreenFramedWindow)->Unit(benchmark::kMicrosecond);

// Eight small animations of 160 x 120 (the generator's films, 15 frames a
// second, looping) in one window, all due at once: one pass of a room's
// loop that draws a new frame of each. Target: under 0.5 ms.
void BM_EightSmallAnimationsInOneFrame(benchmark::State& state)
{
    bench::DesktopBench bench;
    constexpr int Count = 8;
    fixturegen::FilmBuildSpec spec;
    spec.width = 160;
    spec.height = 120;
    spec.frames = 30;
    std::filesystem::create_directories("gfx/mvi/room");
    for (int i = 0; i < Count; ++i) {
        spec.seed = static_cast<std::uint32_t>(i + 1);
        const std::vector<std::uint8_t> film = fixturegen::BuildFilm(spec);
        std::ofstream("gfx/mvi/room/a" + std::to_string(i) + ".mvi", std::ios::binary)
            .write(reinterpret_cast<const char*>(film.data()), static_cast<std::streamsize>(film.size()));
    }
    FramedWindow window(0, 0, 622, 456, 1, 0, "", FramedWindow::NoFrame | FramedWindow::NoExitButton);
    std::vector<std::unique_ptr<MiniMovie>> movies;
    for (int i = 0; i < Count; ++i) {
        movies.push_back(std::make_unique<MiniMovie>());
        movies.back()->SetName(("room\\a" + std::to_string(i) + ".mvi").c_str());
        movies.back()->SetPosition(160 * (i % 4), 120 * (i / 4));
        movies.back()->Open();
    }
    GameClock& clock = GameClock::Instance();
    std::int32_t ticks = 1000;
    std::int64_t drawn = 0;
    for (auto _ : state) {
        // A frame period later: every animation is due.
        ticks += 14;
        clock.SetTicks(ticks);
        for (auto& movie : movies)
            drawn += movie->Update(window.Content(), 0);
    }
    if (drawn != static_cast<std::int64_t>(state.iterations()) * Count)
        state.SkipWithError("an animation did not draw");
    state.SetItemsProcessed(drawn);
}
BENCHMARK(BM_EightSmallAnimationsInOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// A new game's chapter: uninstalled and installed again from the demo's
// dat\story\ch1.des with the ship and the films (the files in the host's
// cache after the first round). Target: under 5 ms.
// The demo's first chapter installed as a new game has it (the catalogue
// filled, the ship made), for the benchmark's life.
class DemoChapter {
public:
    DemoChapter() : game_(Game::Instance()), chapter_(game_.GetChapter())
    {
        ItemCatalogue::Fill();
        game_.CreateShip();
        chapter_.Install("ch1", 1, 1, 1);
    }
    ~DemoChapter()
    {
        chapter_.Uninstall();
        game_.DestroyShip();
        ItemCatalogue::Destroy();
    }
    Game& TheGame() const { return game_; }
    Chapter& TheChapter() const { return chapter_; }

private:
    Game& game_;
    Chapter& chapter_;
};

void BM_InstallDemoChapter(benchmark::State& state)
{
    bench::DesktopBench bench;
    DemoChapter demo;
    Chapter& chapter = demo.TheChapter();
    for (auto _ : state) {
        chapter.Uninstall();
        chapter.Install("ch1", 1, 1, 1);
        benchmark::DoNotOptimize(demo.TheGame().CurrentArea());
    }
}
BENCHMARK(BM_InstallDemoChapter)->Unit(benchmark::kMicrosecond);

// Nereus visited on the demo chapter, without its dock hand's pulled
// conversation: entered and its loop begun on its map.
Station& VisitNereus(DemoChapter& demo)
{
    Game& game = demo.TheGame();
    demo.TheChapter().RemoveDialogue("dockhand");
    Station& station = *game.CurrentArea()->StationByKey("st01");
    game.SetCurrentStation(&station);
    WindowSystem::Instance().SetVideoMode(game.DisplayMode());
    station.Enter(game);
    station.BeginRun();
    return station;
}

// One pass of a station visit's loop with the bar of Nereus open over the
// map: the window system's pump, the room's film and the station's film
// (both due: a frame period passes between two passes), the labels drawn
// again over them, the room's idle step (its own conversation looked up)
// and the changed rectangles copied to the screen. Target: under 0.5 ms
// (seen: about 8 us).
void BM_StationScreenFrame(benchmark::State& state)
{
    bench::DesktopBench bench;
    DemoChapter demo;
    Station& station = VisitNereus(demo);
    station.EnterRoom(0);
    GameClock& clock = GameClock::Instance();
    platform::Machine& machine = platform::Machine::Instance();
    std::int32_t ticks = 1000;
    MiniMovie& mapFilm = *station.Film(0);
    MiniMovie& roomFilm = *station.RoomAt(0).Film(0);
    std::int64_t drawn = 0;
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        const std::uint32_t map = mapFilm.CurrentChunk(), room = roomFilm.CurrentChunk();
        ticks += 14;
        clock.SetTicks(ticks);
        machine.RunFor(1000);
        station.Step();
        drawn += (mapFilm.CurrentChunk() != map) + (roomFilm.CurrentChunk() != room);
    }
    copies.Report(state);
    if (station.CurrentRoom() != &station.RoomAt(0))
        state.SkipWithError("the room was left");
    // Films that drew a frame, per pass: a looping film rests one interval
    // after its last frame, so the two films of 5 and 6 frames draw on about
    // 1.6 passes in 2.
    state.counters["films_drawn"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
    if (drawn < static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("the films did not draw");
    station.EndRun();
    station.Leave();
}
BENCHMARK(BM_StationScreenFrame)->Unit(benchmark::kMicrosecond);

namespace {

// A full notebook page built again: the page window erased and its six
// buttons taken away, 26 lines of text and the six buttons (one line each)
// through the page printer, then the window redrawn to the screen. Target:
// under 200 us.
void BM_NotebookPage(benchmark::State& state)
{
    bench::DesktopBench bench;
    WindowSystem::Instance().SetVideoMode(Game::Instance().DisplayMode());
    std::unique_ptr<FramedWindow> window = Notebook::MakePageWindow();
    WindowSystem::Instance().AddWindow(window.get());
    PagePrinter printer(*window, window->Content());
    const TextString text("Mira waits in the bar of Nereus with a mission");
    constexpr std::int32_t kFirstButton = 100, kButtons = 6;
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        window->Erase();
        Notebook::RemoveButtonRange(*window, kFirstButton, kFirstButton + kButtons - 1);
        printer.Begin(0, 32);
        for (int line = 0; line < 26; ++line)
            printer.Centred(text);
        for (std::int32_t id = kFirstButton; id < kFirstButton + kButtons; ++id) {
            printer.Button(id, "Button");
            printer.Blanks(1);
        }
        window->Redraw();
    }
    copies.Report(state);
    if (printer.Lines() != 0)
        state.SkipWithError("the page did not hold 32 lines");
    WindowSystem::Instance().RemoveWindow(window.get());
}
BENCHMARK(BM_NotebookPage)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// One frame of a station visit with the notebook open on its options page
// over Nereus's map (the book opens from the map, where its icon is): the
// window system's event pump with the pointer moving over the book, the
// station's film (due: a frame period passes between two frames), the
// notebook's step with the page's (its event and the right button's rule),
// the changed rectangles going to the screen. Target: under 1 ms on one
// core (seen: about 10 us).
void BM_StationVisitFrame(benchmark::State& state)
{
    bench::DesktopBench bench;
    DemoChapter demo;
    Station& station = VisitNereus(demo);
    Notebook& book = *station.GetNotebook();
    // The book opened by its icon, then its options page by button 9.
    const auto press = [](FramedWindow* window, std::int32_t id) {
        if (window != nullptr && window->FindWidget(id) != nullptr)
            window->Events().Put(window->FindWidget(id));
    };
    press(book.IconWindow(), Notebook::IconButton);
    book.Run();
    press(book.Window(), Notebook::OptionsButton);
    book.Run();
    if (book.GetOptionsPage() == nullptr) {
        state.SkipWithError("the options page did not open");
        return;
    }
    GameClock& clock = GameClock::Instance();
    platform::Machine& machine = platform::Machine::Instance();
    platform::HostMouse& pointer = machine.Pointer();
    std::int32_t ticks = 1000;
    MiniMovie& mapFilm = *station.Film(0);
    std::int64_t drawn = 0;
    int i = 0;
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        const std::uint32_t map = mapFilm.CurrentChunk();
        pointer.Push(platform::HostMouseEvent{machine.Now(), 220 + (i * 7) % 280, 130 + (i * 5) % 260, 0});
        ticks += 14;
        clock.SetTicks(ticks);
        machine.RunFor(1000);
        WindowSystem::Instance().ProcessEvents();
        station.UpdateMovies();
        benchmark::DoNotOptimize(book.Run());
        drawn += mapFilm.CurrentChunk() != map ? 1 : 0;
        ++i;
    }
    copies.Report(state);
    state.counters["films_drawn"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
    if (book.GetState() != Notebook::OptionsState)
        state.SkipWithError("the options page closed");
    // The looping film rests one interval after its last frame: it draws
    // on about 4 passes in 5 (seen: 0.8).
    if (drawn * 2 < static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("the film did not draw");
    book.CloseAll();
    station.EndRun();
    station.Leave();
}
BENCHMARK(BM_StationVisitFrame)->Unit(benchmark::kMicrosecond);

} // namespace
