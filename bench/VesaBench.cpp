// The display card's and the VESA layer's costs on the paths a frame takes:
// the row converter and line doubler of the driver's copies, the scanout
// both backends run once per shown frame, and a bank switch through the
// simulated real-mode BIOS call (remapping the window).
#include "bench/FrameCopy.h"
#include "display/vesa/RowConverters.h"
#include "display/vesa/VesaBios.h"
#include "platform/machine/Machine.h"
#include "platform/video/VideoCard.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Converts a 640 x 480 frame of 8-bit pixels through a 256-entry table into 16-bit pixels, one
// whole frame per iteration.
void BM_ConvertRows8To16Frame(benchmark::State& state)
{
    std::vector<std::uint8_t> source(640 * 480);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint16_t> table(256);
    // Entry i is i * 257, so both of its bytes equal i: index 3 gives 0x0303.
    for (int i = 0; i < 256; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i * 257);
    std::vector<std::uint8_t> destination(640 * 480 * 2);
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        ConvertRows8To16(source.data(), destination.data(), 0, 0, 640, 480, table.data());
        benchmark::ClobberMemory();
    }
    // Counts only the source bytes: 307,200 per frame, not the 614,400 bytes written.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 640 * 480);
    copies.Report(state);
}
BENCHMARK(BM_ConvertRows8To16Frame);

void BM_DoubleLineEvenFilm(benchmark::State& state)
{
    std::vector<std::uint8_t> source(320 * 200);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint8_t>(i * 13);
    std::vector<std::uint8_t> blend(65536);
    // Each entry is half its low byte plus half its high byte, halved separately: index 0x0A14
    // gives 20/2 + 10/2 = 15.
    for (std::size_t i = 0; i < blend.size(); ++i)
        blend[i] = static_cast<std::uint8_t>((i & 0xFF) / 2 + (i >> 8) / 2);
    // The destination is twice the source's width, 640 bytes for each of the 200 rows.
    std::vector<std::uint8_t> destination(640 * 200);
    for (auto _ : state) {
        DoubleLineEven(source.data(), destination.data(), 0, 0, 320, 200, blend.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DoubleLineEvenFilm);

void BM_Scanout(benchmark::State& state)
{
    platform::Machine& machine = platform::Machine::Instance();
    machine.Reset();
    platform::DpmiRegisters regs;
    // VBE function 0x4F02 sets the mode given in BX. It runs once, before the loop, so only the
    // scanout is timed.
    regs.SetAX(0x4F02);
    regs.SetBX(static_cast<std::uint16_t>(state.range(0)));
    machine.RealModeInterrupt(0x10, regs);
    const bench::FrameCopyCounter copies;
    for (auto _ : state)
        benchmark::DoNotOptimize(machine.Card().Scanout());
    copies.Report(state);
}
// Bit 14 of each mode number asks VBE for the linear frame buffer.
BENCHMARK(BM_Scanout)->Arg(0x4101)->Arg(0x4111)->Arg(0x4117);

void BM_BankSwitchThroughTheBios(benchmark::State& state)
{
    platform::Machine& machine = platform::Machine::Instance();
    machine.Reset();
    VbeControllerInfo controller;
    VesaBios::GetControllerInfo(controller);
    VesaBios::SetMode(0x111);
    int bank = 0;
    for (auto _ : state) {
        VesaBios::SetWindow(0, bank);
        // Cycles through banks 0 to 7, so each call maps a window position different from the
        // last.
        bank = (bank + 1) & 7;
    }
}
BENCHMARK(BM_BankSwitchThroughTheBios);

} // namespace
