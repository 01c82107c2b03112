/*
 * Gives the desktop tests their fixture: SetUp powers the machine through MachineTest, writes the
 * demo data into the scratch directory and makes a mouse script on the headless backend.
 * StartEngine and StopEngine are guarded by started_, so calling either one twice does no harm.
 * RunMain starts the engine itself before it calls the desktop's entry point. The time helpers
 * turn seconds into microseconds of machine time. SampleHash and Rgb565 give the values the tests
 * expect from the sound log and from the scanout.
 */
#include "tests/desktop/DesktopFixture.h"

#include "desktop/app/DesktopEntry.h"
#include "display/vesa/DosPrimitives.h"
#include "display/vesa/SvgaPixels.h"
#include "display/vesa/VesaBios.h"
#include "display/vesa/VirtualLfb.h"
#include "display/windows/WindowSingletons.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundLog.h"
#include "tests/support/ExitCapture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace desktoptest {

void DesktopTest::SetUp()
{
    MachineTest::SetUp();
    WriteData();
    mouse_ = std::make_unique<platform::MouseScript>(testsupport::Headless());
}

void DesktopTest::TearDown()
{
    // The engine stops first, then the window singletons and the mouse script go, all before
    // MachineTest's own teardown.
    StopEngine();
    DestroyWindowSingletons();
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
    // RunMain calls this on every run, so a second start must do nothing.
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
    testsupport::ResetMachine();
    // The display layer's own records of the machine, as a power-on clears them.
    VesaBios::Reset();
    ResetDosPrimitives();
    ResetVirtualLfb();
    ResetSvga();
    // The machine's budget message becomes a thrown WaitBudgetExceeded, which unwinds out of the
    // running program.
    platform::Machine::Instance().SetBudgetHandler(
        [](const std::string& message) { throw testsupport::WaitBudgetExceeded(message); });
    // The old script belonged to the machine before the reset, so a new one is made.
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
    // A captured exit's code wins over Main's return value.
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

void DesktopTest::RunFor(double seconds)
{
    // Truncates to whole microseconds, so 1.5 s is 1500000 µs, while RunUntil rounds and does
    // nothing once the target has passed.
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

std::string SampleHash(const char* dosPath)
{
    const fixturegen::DataSet set = fixturegen::DesktopDataSet();
    const fixturegen::DataFile* file = set.Find(dosPath);
    if (file == nullptr)
        return "missing";
    // The record's header is 31 bytes; the unsigned samples play signed.
    std::vector<std::int8_t> data;
    // Flipping the top bit makes the bytes signed: 0x80 becomes 0, 0xFF becomes 127 and 0x00
    // becomes -128.
    for (std::size_t i = 31; i < file->bytes.size(); ++i)
        data.push_back(static_cast<std::int8_t>(file->bytes[i] ^ 0x80));
    char hex[9];
    // Eight hex digits and the terminating NUL fill hex[9] exactly.
    std::snprintf(hex, sizeof hex, "%08x", platform::SoundLog::DataHash(data.data(), data.size()));
    return hex;
}

std::uint32_t Rgb565(std::uint16_t pixel)
{
    // The card widens each channel to 8 bits, rounded: v x 255 / max.
    const auto widen = [](std::uint32_t v, std::uint32_t max) { return (v * 255 + max / 2) / max; };
    const std::uint32_t r = (pixel >> 11) & 31, g = (pixel >> 5) & 63, b = pixel & 31;
    // For example, r=16 widens to (4080+15)/31 = 132, g=32 to 8191/63 = 130, and 0xFFFF gives
    // 0x00FFFFFF.
    return widen(r, 31) << 16 | widen(g, 63) << 8 | widen(b, 31);
}

} // namespace desktoptest
