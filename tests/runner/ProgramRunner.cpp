#include "tests/runner/ProgramRunner.h"

#include "engine3d/math/Random.h"

#include "platform/headless/HeadlessBackend.h"
#include "platform/input/DosConsole.h"
#include "platform/input/HostKeys.h"
#include "platform/machine/BackendSelect.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/SoundLog.h"
#include "platform/video/CardProfiles.h"
#include "platform/video/HostView.h"
#include "platform/video/VideoCard.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/DisplayFixtures.h"

#ifdef GAME_HAVE_SDL
#include "platform/sdl/SdlBackend.h"
#endif

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace runner {

namespace {

// Thrown from the frame hook or a wait past the time limit (the wait budget
// headless) to unwind the program.
struct RunStopped {
    std::string why;
    bool timeUp = false; // at the end of a frame, not in a wait
};

// Takes the screen at its mark, as an interrupt of the machine: at the first
// poll point at or after its time, whatever the program is doing.
class MarkSource : public platform::InterruptSource {
public:
    MarkSource(std::string name, std::uint64_t due, std::vector<ScreenPicture>& out)
        : name_(std::move(name)), due_(due), out_(out)
    {
    }
    std::uint64_t NextDue() override { return done_ ? NoEvent : due_; }
    void Deliver() override
    {
        done_ = true;
        ScreenPicture picture;
        picture.name = name_;
        picture.time = platform::Machine::Instance().Now();
        if (CaptureScreen(picture.pixels, picture.width, picture.height))
            out_.push_back(std::move(picture));
    }

private:
    std::string name_;
    std::uint64_t due_;
    std::vector<ScreenPicture>& out_;
    bool done_ = false;
};

// The interrupt line of the marks: below every device of the machine.
constexpr int MarkIrq = 15;

#ifdef GAME_HAVE_SDL
// On SDL2 the scripted keys are handed to the window as host events at the
// first poll point or frame end past their time (a program may wait for a
// key without ending frames, as fight's intro does).
//
// A key pressed on the host's keyboard reaches SDL as the key and as the
// text its layout types; SDL's queue holds only what is put into it, so a
// key that types a character brings its text too: the US layout's, as the
// BIOS's keyboard routine gives it headless, so that DOS console input
// (setup's drive letters and answers) reads the same keys on both backends.
class KeyInjector : public platform::InterruptSource {
public:
    KeyInjector(platform::SdlBackend& sdl, const std::vector<platform::KeyEvent>& keys, std::function<bool()> hold)
        : sdl_(sdl), keys_(keys), hold_(std::move(hold))
    {
    }
    std::uint64_t NextDue() override { return next_ < keys_.size() ? keys_[next_].time + delay_ : NoEvent; }
    void Deliver() override { InjectDue(); }
    // Hands over every key that is due.
    void InjectDue()
    {
        const std::uint64_t now = platform::Machine::Instance().Now();
        if (next_ < keys_.size() && keys_[next_].time + delay_ <= now && hold_ && hold_()) {
            // Held: this key and all after it move on; asked again in 1 ms.
            delay_ = now + HoldRetry - keys_[next_].time;
            return;
        }
        bool injected = false;
        for (; next_ < keys_.size() && keys_[next_].time + delay_ <= now; ++next_) {
            Inject(keys_[next_]);
            injected = true;
        }
        if (injected)
            sdl_.PumpNow();
    }

private:
    void Inject(const platform::KeyEvent& key)
    {
        namespace hk = platform::hostkey;
        sdl_.InjectKey(key.hostKey, !key.release);
        if (key.hostKey >= 0 && key.hostKey < hk::Count)
            held_[static_cast<std::size_t>(key.hostKey)] = !key.release;
        const bool shift = held_[hk::LeftShift] || held_[hk::RightShift];
        const bool ctrlOrAlt = held_[hk::LeftCtrl] || held_[hk::RightCtrl] || held_[hk::LeftAlt] || held_[hk::RightAlt];
        platform::SetOneKey code;
        if (key.release || ctrlOrAlt || !platform::HostKeyToSetOne(key.hostKey, code) || code.extended)
            return;
        // Control characters (Enter, Escape, ...) come with the key itself.
        const char character = platform::DosConsole::LayoutCharacter(code.code, shift);
        if (static_cast<unsigned char>(character) >= 0x20)
            sdl_.InjectText(std::string(1, character));
    }

    platform::SdlBackend& sdl_;
    const std::vector<platform::KeyEvent>& keys_;
    std::size_t next_ = 0; // the next key to hand over
    std::function<bool()> hold_;
    std::uint64_t delay_ = 0; // microseconds the held keys moved on
    std::bitset<platform::hostkey::Count> held_;
    static constexpr std::uint64_t HoldRetry = 1000;
};

// On SDL2 the machine's time is the host's, and its waits are not counted
// against a budget: a program that waits between its screens instead of
// running frames (desktop, setup, fight's intro) is stopped at the first
// poll point past the run's time limit, as the wait budget (the same limit)
// stops it headless. Only in the main program with interrupts enabled, and
// not while the program ends; a program that runs frames is left to the
// frame observer, which stops it at the end of its first frame past the
// limit.
class WaitLimit : public platform::InterruptSource {
public:
    WaitLimit(std::uint64_t limit, std::function<void()> stop) : limit_(limit), stop_(std::move(stop)) {}
    std::uint64_t NextDue() override { return NoEvent; }
    void Deliver() override {}
    void Service(std::uint64_t now) override
    {
        platform::Machine& machine = platform::Machine::Instance();
        if (stopped_ || now <= limit_ || machine.InterruptDepth() != 0 || !machine.InterruptsEnabled() ||
            platform::ProgramExit::Exiting() || machine.MarkPress().framed)
            return;
        // Once: a poll point while the program unwinds is past the limit too.
        stopped_ = true;
        stop_();
    }

private:
    std::uint64_t limit_;
    std::function<void()> stop_;
    bool stopped_ = false;
};
#endif

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Puts the machine in its power-on state with the backend and the card; the
// machine's reset also gives the engine's program-wide state (the VESA
// layer's buffers and selectors, the random generator's seed, ...) the
// values a new process has.
bool PowerOn(const ProgramRun& run, std::string& failure)
{
    testsupport::ResetMachine();
    platform::CardProfile profile;
    if (!platform::cards::ByName(run.card, profile)) {
        failure = "unknown display card " + run.card;
        return false;
    }
    platform::Machine& machine = platform::Machine::Instance();
    machine.Card().SelectProfile(profile);
    std::unique_ptr<platform::Backend> backend;
    if (run.sdl) {
        backend = platform::CreateBackend(platform::BackendKind::Sdl);
        if (!backend) {
            failure = "the SDL2 backend is not available";
            return false;
        }
    }
    machine.Reset(std::move(backend));
    if (platform::HeadlessBackend* headless = machine.Headless())
        headless->SetFrameTime(run.frameTime);
    return true;
}

} // namespace

std::filesystem::path HostFile(const std::filesystem::path& root, const std::string& dosPath)
{
    std::filesystem::path at = root;
    std::size_t start = 0;
    while (start <= dosPath.size()) {
        const std::size_t end = dosPath.find('\\', start);
        const std::string part = dosPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::error_code ec;
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(at, ec)) {
            if (EqualNoCase(entry.path().filename().string(), part)) {
                at = entry.path();
                found = true;
                break;
            }
        }
        if (!found)
            return {};
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return at;
}

std::vector<std::uint8_t> RunResult::ReadFile(const std::string& dosPath) const
{
    const std::filesystem::path path = HostFile(directory, dosPath);
    if (path.empty())
        return {};
    return testsupport::ScratchDirectory::ReadBytes(path);
}

const ScreenPicture* RunResult::Mark(const std::string& name) const
{
    for (const ScreenPicture& picture : marks)
        if (picture.name == name)
            return &picture;
    return nullptr;
}

bool RunResult::HasFile(const std::string& dosPath) const
{
    return !HostFile(directory, dosPath).empty();
}

std::string RunResult::Text(const std::string& dosPath) const
{
    const std::vector<std::uint8_t> bytes = ReadFile(dosPath);
    return std::string(bytes.begin(), bytes.end());
}

std::uint64_t HashPicture(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<std::uint32_t>(width));
    mix(static_cast<std::uint32_t>(height));
    for (std::uint32_t p : pixels)
        mix(p);
    return h;
}

bool CaptureScreen(std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    return platform::Machine::Instance().RunScanout(pixels, width, height);
}

bool CaptureWindowPicture(int pictureWidth, int pictureHeight, std::vector<std::uint32_t>& pixels)
{
#ifdef GAME_HAVE_SDL
    auto* sdl = dynamic_cast<platform::SdlBackend*>(&platform::Machine::Instance().GetBackend());
    std::vector<std::uint32_t> window;
    int w = 0, h = 0;
    if (sdl == nullptr || !sdl->CaptureWindow(window, w, h))
        return false;
    const platform::HostViewport v = platform::Letterbox(w, h, pictureWidth, pictureHeight);
    if (v.width <= 0 || v.height <= 0)
        return false;
    pixels.assign(static_cast<std::size_t>(pictureWidth) * pictureHeight, 0);
    for (int y = 0; y < pictureHeight; ++y) {
        const int wy = v.y + static_cast<int>((2LL * y + 1) * v.height / (2LL * pictureHeight));
        for (int x = 0; x < pictureWidth; ++x) {
            const int wx = v.x + static_cast<int>((2LL * x + 1) * v.width / (2LL * pictureWidth));
            pixels[static_cast<std::size_t>(y) * pictureWidth + x] = window[static_cast<std::size_t>(wy) * w + wx];
        }
    }
    return true;
#else
    (void)pictureWidth;
    (void)pictureHeight;
    (void)pixels;
    return false;
#endif
}

std::string NoiseBytes(std::size_t count)
{
    const std::uint32_t kept = GetRandState();
    SeedRand(1997);
    std::string bytes(count, '\0');
    for (char& b : bytes)
        b = static_cast<char>(Rand() & 0xFF);
    SetRandState(kept);
    return bytes;
}

bool WriteTga(const std::filesystem::path& path, const std::vector<std::uint32_t>& pixels, int width, int height)
{
    return fixturegen::TgaFile(pixels, width, height).SaveTo(path.string());
}

RunResult Run(const ProgramRun& run)
{
    RunResult result;
    std::vector<platform::KeyEvent> keys = run.keyEvents;
    if (!run.keys.empty()) {
        std::vector<platform::KeyEvent> parsed;
        std::string error;
        if (!platform::ParseKeyScript(run.keys, parsed, error)) {
            result.stopped = true;
            result.failure = "key script: " + error;
            return result;
        }
        keys.insert(keys.end(), parsed.begin(), parsed.end());
        std::stable_sort(keys.begin(), keys.end(),
                         [](const platform::KeyEvent& a, const platform::KeyEvent& b) { return a.time < b.time; });
    }
    if (!PowerOn(run, result.failure)) {
        result.stopped = true;
        return result;
    }
    platform::Machine& machine = platform::Machine::Instance();

    // The run's directory becomes the current directory, with the data.
    const std::filesystem::path previous = std::filesystem::current_path();
    if (run.directory.empty()) {
        result.scratch = std::make_shared<testsupport::ScratchDirectory>();
        result.directory = result.scratch->Path();
    } else {
        result.directory = std::filesystem::absolute(run.directory);
        std::filesystem::create_directories(result.directory);
        std::filesystem::current_path(result.directory);
    }
    if (!run.data.WriteTo(result.directory.string())) {
        result.stopped = true;
        result.failure = "cannot write the data set";
        return result;
    }

    // Keys: scripted on the headless backend; on SDL2 injected as host
    // events at the first frame or poll point past their time.
    if (platform::HeadlessBackend* headless = machine.Headless())
        headless->ScriptKeys(keys);
    const std::uint64_t limit = static_cast<std::uint64_t>(run.timeLimit * 1e6);
    machine.SetWaitBudget(limit);
    // A stopped program is unwound, which ends its display: the screen is
    // taken first.
    auto takeScreen = [&result, &run] {
        if (run.screens && CaptureScreen(result.screen, result.screenWidth, result.screenHeight))
            result.screenHash = HashPicture(result.screen, result.screenWidth, result.screenHeight);
    };
#ifdef GAME_HAVE_SDL
    // The SDL2 backend is never the headless one.
    std::unique_ptr<KeyInjector> keyInjector;
    std::unique_ptr<WaitLimit> waitLimit;
    if (auto* sdl = dynamic_cast<platform::SdlBackend*>(&machine.GetBackend())) {
        keyInjector = std::make_unique<KeyInjector>(*sdl, keys, run.holdKeys);
        waitLimit = std::make_unique<WaitLimit>(limit, [&] {
            takeScreen();
            throw RunStopped{"the time limit of " + std::to_string(run.timeLimit) +
                             " s ran out while the program waited"};
        });
    }
#endif
    // Headless the waits are counted against the time limit: a program that
    // waits for input between its screens has used its time up when its
    // waits have.
    machine.SetBudgetHandler([&](const std::string& message) {
        takeScreen();
        std::string why = message;
        while (!why.empty() && why.back() == '\n')
            why.pop_back();
        throw RunStopped{why};
    });
    machine.SetFrameObserver([&] {
        ++result.frames;
        if (run.traceLine)
            result.trace.push_back(run.traceLine());
        if (run.hashFrames) {
            std::vector<std::uint32_t> pixels;
            int w = 0, h = 0;
            result.frameHashes.push_back(CaptureScreen(pixels, w, h) ? HashPicture(pixels, w, h) : 0);
        }
#ifdef GAME_HAVE_SDL
        if (keyInjector)
            keyInjector->InjectDue();
#endif
        if (run.onFrame)
            run.onFrame(result.frames);
        if (machine.Now() > limit) {
            takeScreen();
            throw RunStopped{"the time limit of " + std::to_string(run.timeLimit) + " s ran out", true};
        }
    });
    // The picture of a graphics mode, taken before every mode set.
    if (run.screens) {
        machine.Card().SetModeObserver([&] {
            if (!machine.DisplayIsText())
                CaptureScreen(result.graphics, result.graphicsWidth, result.graphicsHeight);
        });
    }
    if (run.beforeStart)
        run.beforeStart();
    std::unique_ptr<platform::MouseScript> mouse;
    if (run.mouse && machine.Headless() != nullptr) {
        mouse = std::make_unique<platform::MouseScript>(*machine.Headless());
        run.mouse(*mouse);
    }
#ifdef GAME_HAVE_SDL
    if (keyInjector) {
        machine.AddSource(keyInjector.get(), MarkIrq);
        machine.AddSource(waitLimit.get(), MarkIrq);
    }
#endif
    std::vector<std::unique_ptr<MarkSource>> marks;
    for (const auto& [name, seconds] : run.marks) {
        marks.push_back(std::make_unique<MarkSource>(name, static_cast<std::uint64_t>(seconds * 1e6), result.marks));
        machine.AddSource(marks.back().get(), MarkIrq);
    }
    if (run.soundLog) {
        machine.Kit().Log().Clear();
        machine.Kit().Log().SetEnabled(true);
    }

    std::vector<std::string> arguments = run.arguments;
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int code = -1;
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] {
        try {
            code = run.entry(static_cast<int>(arguments.size()), argv.data());
        } catch (const RunStopped& stop) {
            result.stopped = true;
            result.timeUp = stop.timeUp;
            result.ranItsTime = true;
            result.failure = stop.why;
        }
    });
    result.exited = outcome.exited;
    result.exitCode = outcome.exited ? outcome.code : code;
    result.console = outcome.console;
    result.endTime = machine.Now();
    if (!result.stopped)
        takeScreen();
    for (const auto& source : marks)
        machine.RemoveSource(source.get());
#ifdef GAME_HAVE_SDL
    if (keyInjector) {
        machine.RemoveSource(keyInjector.get());
        machine.RemoveSource(waitLimit.get());
    }
#endif
    if (run.soundLog) {
        result.soundLog = machine.Kit().Log().Lines();
        machine.Kit().Log().SetEnabled(false);
    }
    // GAME_TEST_DUMPS=<dir> also keeps the last screen of every run that
    // names no directory of its own, as run-<n>.tga in the order of the
    // runs, so that a pinned picture can be looked at before it is pinned.
    std::string dumpDirectory = run.dumpDirectory;
    std::string endDump = run.endDump;
    if (dumpDirectory.empty()) {
        if (const char* dumps = std::getenv("GAME_TEST_DUMPS"); dumps != nullptr && dumps[0] != '\0') {
            static int runs = 0;
            dumpDirectory = dumps;
            endDump = "run-" + std::to_string(++runs);
        }
    }
    if (!dumpDirectory.empty()) {
        std::filesystem::create_directories(dumpDirectory);
        for (ScreenPicture& picture : result.marks)
            picture.written = WriteTga(std::filesystem::path(dumpDirectory) / (picture.name + ".tga"),
                                       picture.pixels, picture.width, picture.height);
        if (!result.screen.empty() && !endDump.empty())
            WriteTga(std::filesystem::path(dumpDirectory) / (endDump + ".tga"), result.screen, result.screenWidth,
                     result.screenHeight);
    }

    machine.SetFrameObserver(nullptr);
    machine.SetBudgetHandler(nullptr);
    machine.Card().SetModeObserver(nullptr);
    std::filesystem::current_path(previous);
    return result;
}

} // namespace runner
