// Runs fight on the demo data and, in its first frame of the mission, builds
// the cockpit again for every input with arbitrary bytes as the cockpit
// description (vfx\cockpit\000.des), as the mission builds its own: the
// cockpit, its panels and its head-up display come from whatever the
// description says; the picture goes up, the monitors turn to their first
// pages, the fade-in starts, and five frames of 60 ms draw the view of the
// mission (the world as it stands, not moved on: every input sees the same
// one) and the cockpit over it, each handed to the screen. A description the
// cockpit cannot use may end the program with the file layer's fatal error;
// nothing may write outside its pictures (the sanitizers watch) or leave the
// run hanging.
//
// The mission is loaded once and kept (loading it was nine tenths of an
// input), with the effect servers' first variants only: it runs on a thread
// of its own, which stops inside the frame and takes the inputs one at a
// time from the fuzzer's thread, so that the mission's own stack stays as
// fight left it. An input that ends the program ends that mission (the
// engine stops on the way out, as it does for fight); the next input loads
// a new one, from the demo data as written. When the program ends, the live
// mission is ended through the program's exit first.
#include "base/devices/GameClock.h"
#include "cockpit/Cockpit.h"
#include "display/vesa/VideoDriver.h"
#include "fuzz/FuzzInput.h"
#include "mission/app/FightApplication.h"
#include "mission/scenario/Scenario.h"
#include "platform/machine/ProgramExit.h"
#include "platform/files/Console.h"
#include "tests/runner/FightRun.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int Frames = 5;
constexpr std::int32_t FrameTicks = GameClock::TicksPerSecond * 60 / 1000; // 60 ms

// The sections of an effect file that belong to its first variant (or to
// none): those whose name's first number is 0 or has none.
fixturegen::EffectFile FirstVariant(const fixturegen::EffectFile& file)
{
    fixturegen::EffectFile first;
    for (const fixturegen::EffectSection& section : file) {
        const std::size_t digit = section.name.find_first_of("0123456789");
        if (digit == std::string::npos || section.name.find_first_not_of('0', digit) ==
                                               section.name.find_first_not_of("0123456789", digit))
            first.push_back(section);
    }
    return first;
}

class LiveMission {
public:
    LiveMission()
    {
        fixturegen::FightInOptions options;
        // Flat shading: the sea floor's vertex normals are not read and the
        // view is drawn without them; nothing of the cockpit depends on it.
        options.flat = "yes";
        run_ = runner::FightRun(options);
        // The effect servers with their first variant only: nothing bursts
        // or flies while the cockpit is drawn, and loading every variant
        // was a third of a mission's load.
        for (const auto& [path, file] : {std::pair{fixturegen::kExplosionFile, fixturegen::ExplosionFile()},
                                         std::pair{fixturegen::kShootFile, fixturegen::ShootFile()},
                                         std::pair{fixturegen::kDebrisFile, fixturegen::DebrisFile()}})
            run_.data.Add(path, fixturegen::TextBytes(fixturegen::EffectText(FirstVariant(file))));
        fixturegen::DataSet base = std::move(run_.data);
        run_.data = fixturegen::DataSet();
        if (const fixturegen::DataFile* description = base.Find(fixturegen::kCockpitDescription))
            demoDescription_ = description->bytes;
        const std::string directory = std::filesystem::current_path().string();
        ok_ = tree_ && base.WriteTo(directory);
        run_.directory = directory;
        run_.screens = false;
        // The mission is never left to end by itself.
        run_.timeLimit = 1e9;
    }

    // Builds the cockpit of the input in the live mission (loading one
    // first when there is none). Throws ProgramEnded when the input ended
    // the program.
    void Run(const std::uint8_t* data, std::size_t size)
    {
        if (!ok_)
            return;
        std::unique_lock lock(mutex_);
        if (!live_) {
            // A new mission reads the demo's cockpit description.
            WriteDescription(demoDescription_.data(), demoDescription_.size());
            state_ = State::Loading;
            live_ = true;
            std::thread(&LiveMission::MissionThread, this).detach();
            changed_.wait(lock, [this] { return state_ != State::Loading; });
            // A mission that ended before its first frame cannot take inputs.
            if (state_ == State::Ended)
                __builtin_trap();
            // When the program ends, the live mission ends first, the engine
            // stopped as fight stops it: registered once the engine's parts
            // exist, so that it runs before they are destroyed.
            static const bool registered = std::atexit([] { Instance().Quit(); }) == 0;
            (void)registered;
        }
        WriteDescription(data, size);
        state_ = State::Job;
        changed_.notify_all();
        changed_.wait(lock, [this] { return state_ == State::Waiting || state_ == State::Ended; });
        if (state_ == State::Ended) {
            // The mission ended with the input; the next input loads another.
            live_ = false;
            state_ = State::Idle;
            throw fuzzinput::ProgramEnded{endCode_};
        }
    }

    static LiveMission& Instance()
    {
        // Never destroyed: it is in use until the program's last exit handler.
        static LiveMission* const mission = new LiveMission;
        return *mission;
    }

private:
    enum class State { Idle, Loading, Waiting, Job, Quit, Ended };

    // Ends the live mission, if there is one, through the program's exit.
    void Quit()
    {
        std::unique_lock lock(mutex_);
        if (!live_)
            return;
        state_ = State::Quit;
        changed_.notify_all();
        changed_.wait(lock, [this] { return state_ == State::Ended; });
        live_ = false;
    }

    void WriteDescription(const std::uint8_t* data, std::size_t size)
    {
        tree_.Write("vfx/cockpit/000.des", data, size);
    }

    // The mission's thread: fight runs until an input ends it. A mission
    // that ends in any other way (a stop of the runner, a return) is a
    // fault of the program.
    void MissionThread()
    {
        runner::ProgramRun run = run_;
        run.onFrame = [this](std::uint64_t) {
            if (FightApplication::Current() != nullptr)
                Serve(FightApplication::Current()->GetScenario());
        };
        const runner::RunResult result = runner::Run(run);
        if (!result.exited || result.stopped)
            __builtin_trap();
        std::lock_guard lock(mutex_);
        endCode_ = result.exitCode;
        state_ = State::Ended;
        changed_.notify_all();
    }

    // Inside the mission's frame: one cockpit per input, for ever. An input
    // that ends the program leaves by the runner's exit, so that fight
    // unwinds as it does for a fatal error.
    void Serve(Scenario& scenario)
    {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                state_ = State::Waiting;
                changed_.notify_all();
                changed_.wait(lock, [this] { return state_ == State::Job || state_ == State::Quit; });
                if (state_ == State::Quit) {
                    // The program's exit stops the engine and unwinds fight.
                    lock.unlock();
                    platform::ProgramExit::SetHandler([](int code) { throw testsupport::ExitCalled{code}; });
                    platform::ProgramExit::Exit(0);
                }
            }
            // What the program wrote to its console for earlier inputs goes.
            platform::Console::EndCapture();
            platform::Console::BeginCapture();
            try {
                BuildAndDraw(scenario);
            } catch (const fuzzinput::ProgramEnded& ended) {
                throw testsupport::ExitCalled{ended.code};
            }
        }
    }

    // As the mission builds its cockpit and starts its first frames.
    static void BuildAndDraw(Scenario& scenario)
    {
        auto built = std::make_unique<Cockpit>(0, 0);
        built->SetScenario(&scenario);
        built->ParseDescription(fixturegen::kCockpitDescription);
        scenario.UseCockpit(std::move(built));
        Cockpit& cockpit = *scenario.GetCockpit();
        cockpit.Redraw();
        FightApplication::ShowFirstMonitorPages(cockpit);
        cockpit.StartFade(0, 1.0f);
        GameClock& clock = GameClock::Instance();
        for (int frame = 0; frame < Frames; ++frame) {
            clock.SetTicks(clock.Ticks() + FrameTicks);
            scenario.Draw();
            VideoDriver::Instance().PresentSpanList(cockpit.PresentList());
        }
    }

    fuzzinput::ScratchTree tree_{"cockpit", "dat/save"};
    runner::ProgramRun run_;
    std::vector<std::uint8_t> demoDescription_;
    bool ok_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::Idle;
    bool live_ = false;
    int endCode_ = 0;
};

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    LiveMission::Instance().Run(data, size);
    return 0;
}
