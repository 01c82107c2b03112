#include "tests/desktop/DesktopFixture.h"

#include "desktop/app/DesktopEntry.h"
#include "display/windows/WindowSingletons.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "tests/support/ExitCapture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace desktoptest {

void DesktopTest::AtTime(double time, std::function<void()> action)
{
    actions_.push_back(std::make_unique<TimedAction>(static_cast<std::uint64_t>(time * 1e6), std::move(action)));
    platform::Machine::Instance().AddSource(actions_.back().get(), 15);
}

void DesktopTest::DumpAt(double time, const std::string& name)
{
    AtTime(time, [this, name] { Dump(name); });
}

void DesktopTest::SetUp()
{
    MachineTest::SetUp();
    WriteData();
    mouse_ = std::make_unique<platform::MouseScript>(testsupport::Headless());
}

void DesktopTest::TearDown()
{
    StopEngine();
    DestroyWindowSingletons();
    for (auto& action : actions_)
        platform::Machine::Instance().RemoveSource(action.get());
    actions_.clear();
    mouse_.reset();
    MachineTest::TearDown();
}

void DesktopTest::WriteData(const fixturegen::DesktopDataOptions& options)
{
    WriteData(fixturegen::DesktopDataSet(options));
}

void DesktopTest::WriteData(const fixturegen::DataSet& set)
{
    ASSERT_TRUE(set.WriteTo(Scratch().Path().string()));
}

void DesktopTest::StartEngine()
{
    if (started_)
        return;
    desktop::RegisterStartup(startup_);
    startup_.StopOnProgramExit();
    startup_.Start();
    started_ = true;
}

void DesktopTest::StopEngine()
{
    if (!started_)
        return;
    startup_.Stop();
    started_ = false;
}

void DesktopTest::Restart()
{
    StopEngine();
    DestroyWindowSingletons();
    for (auto& action : actions_)
        platform::Machine::Instance().RemoveSource(action.get());
    actions_.clear();
    testsupport::ResetMachine();
    platform::Machine::Instance().SetBudgetHandler(
        [](const std::string& message) { throw testsupport::WaitBudgetExceeded(message); });
    mouse_ = std::make_unique<platform::MouseScript>(testsupport::Headless());
}

int DesktopTest::RunMain(const std::vector<std::string>& arguments)
{
    StartEngine();
    std::vector<const char*> argv = {"desktop"};
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    int code = -1;
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit(
        [&] { code = desktop::Main(static_cast<int>(argv.size()), argv.data()); });
    console_ = outcome.console;
    return outcome.exited ? outcome.code : code;
}

std::vector<std::uint32_t> DesktopTest::Screen()
{
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    platform::Machine::Instance().RunScanout(pixels, width, height);
    return pixels;
}

std::uint32_t DesktopTest::ScreenPixel(int x, int y)
{
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!platform::Machine::Instance().RunScanout(pixels, width, height) || x >= width || y >= height)
        return 0xFFFFFFFF;
    return pixels[static_cast<std::size_t>(y) * width + x];
}

void DesktopTest::Dump(const std::string& name)
{
    const char* directory = std::getenv("GAME_TEST_DUMPS");
    if (directory == nullptr)
        return;
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!platform::Machine::Instance().RunScanout(pixels, width, height))
        return;
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<std::uint8_t>(width);
    bytes[13] = static_cast<std::uint8_t>(width >> 8);
    bytes[14] = static_cast<std::uint8_t>(height);
    bytes[15] = static_cast<std::uint8_t>(height >> 8);
    bytes[16] = 24;
    bytes[17] = 0x20;
    for (std::uint32_t p : pixels) {
        bytes.push_back(static_cast<std::uint8_t>(p));
        bytes.push_back(static_cast<std::uint8_t>(p >> 8));
        bytes.push_back(static_cast<std::uint8_t>(p >> 16));
    }
    std::ofstream out(std::filesystem::path(directory) / (name + ".tga"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void DesktopTest::RunFor(double seconds)
{
    platform::Machine::Instance().RunFor(static_cast<std::uint64_t>(seconds * 1e6));
}

void DesktopTest::RunUntil(double seconds)
{
    const auto target = static_cast<std::uint64_t>(std::llround(seconds * 1e6));
    platform::Machine& machine = platform::Machine::Instance();
    if (target > machine.Now())
        machine.RunFor(target - machine.Now());
}

double DesktopTest::Seconds()
{
    return static_cast<double>(platform::Machine::Instance().Now()) / 1e6;
}

platform::MouseScript& DesktopTest::Mouse()
{
    return *mouse_;
}

void DesktopTest::ClickAt(double time, int x, int y)
{
    mouse_->Click(static_cast<std::uint64_t>(time * 1e6), x, y);
}

void DesktopTest::KeyAt(double time, std::uint8_t makeCode)
{
    const auto at = static_cast<std::uint64_t>(time * 1e6);
    testsupport::Headless().ScriptKeyBytes(at, {makeCode});
    testsupport::Headless().ScriptKeyBytes(at + 50000, {static_cast<std::uint8_t>(makeCode | 0x80)});
}

std::uint32_t Rgb565(std::uint16_t pixel)
{
    // The card widens each channel to 8 bits, rounded: v x 255 / max.
    const auto widen = [](std::uint32_t v, std::uint32_t max) { return (v * 255 + max / 2) / max; };
    const std::uint32_t r = (pixel >> 11) & 31, g = (pixel >> 5) & 63, b = pixel & 31;
    return widen(r, 31) << 16 | widen(g, 63) << 8 | widen(b, 31);
}

} // namespace desktoptest
