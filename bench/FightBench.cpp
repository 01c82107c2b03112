// fight's own costs on the headless machine: one frame of an empty mission
// (input, simulation, the view's fill and mask, the overlay, the present)
// and the start from the entry point to the first frame (engine start-up,
// display mode, hand-over, scenario and cockpit with their pictures).
//
// Both run on the fight demo set, written once into a temporary directory.
// Targets: the frame under 0.3 ms, the start under 50 ms. The frame reports
// its time as frame copies too.
#include "base/devices/BaseSingletons.h"
#include "base/devices/Keyboard.h"
#include "base/memory/MemoryManager.h"
#include "display/vesa/DosPrimitives.h"
#include "display/vesa/SvgaPixels.h"
#include "display/vesa/VesaBios.h"
#include "display/vesa/VideoDriver.h"
#include "display/vesa/VirtualLfb.h"
#include "base/sound/SoundSystem.h"
#include "bench/FrameCopy.h"
#include "mission/app/FightApplication.h"
#include "mission/app/FightProgram.h"
#include "mission/app/FightStartup.h"
#include "mission/scenario/Scenario.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/files/Console.h"
#include "platform/files/FileSystem.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "tools/fixturegen/FightFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The demo set in a temporary directory, made the current one while the
// benchmark runs.
class DemoDirectory {
public:
    DemoDirectory()
    {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "undersea-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
        fixturegen::FightDataSet().WriteTo(path_.string());
        std::filesystem::current_path(path_);
    }
    ~DemoDirectory()
    {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The machine and the engine's program-wide state as a new process has
// them.
void PowerOn()
{
    DestroyBaseSingletons();
    platform::ProgramExit::Reset();
    platform::Machine::Instance().Reset();
    platform::FileSystem::Instance().Reset();
    platform::DpmiHost::Instance().Reset();
    MemoryManager::DestroyInstance();
    VesaBios::Reset();
    ResetDosPrimitives();
    ResetVirtualLfb();
    ResetSvga();
}

struct FirstFrame {};

void BM_FightEmptyMissionFrame(benchmark::State& state)
{
    DemoDirectory directory;
    PowerOn();
    // A frame lets as little virtual time pass as the machine can.
    platform::Machine::Instance().Headless()->SetFrameTime(1);
    platform::Console::BeginCapture();
    {
        platform::EngineStartup startup;
        RegisterFightStartup(startup);
        startup.Start();
        Keyboard::Instance().Install();
        SoundSystem::Instance().Init();
        VideoDriver::Instance().SetMode(7, 1);
        auto app = std::make_unique<FightApplication>();
        app->GetScenario().ResetTiming();
        const bench::FrameCopyCounter copies;
        for (auto _ : state)
            app->RunningFrame();
        copies.Report(state);
        app.reset();
        startup.Stop();
    }
    platform::Console::EndCapture();
    PowerOn();
}
BENCHMARK(BM_FightEmptyMissionFrame)->Unit(benchmark::kMicrosecond);

void BM_FightMainToFirstFrame(benchmark::State& state)
{
    DemoDirectory directory;
    char name[] = "fight";
    char word[] = "lizl";
    char* argv[] = {name, word, nullptr};
    for (auto _ : state) {
        PowerOn();
        platform::Console::BeginCapture();
        std::chrono::steady_clock::time_point end;
        platform::Machine::Instance().SetFrameObserver([&end] {
            end = std::chrono::steady_clock::now();
            throw FirstFrame{};
        });
        const auto start = std::chrono::steady_clock::now();
        try {
            FightMain(2, argv);
        } catch (const FirstFrame&) {
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        platform::Console::EndCapture();
    }
    PowerOn();
}
BENCHMARK(BM_FightMainToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
