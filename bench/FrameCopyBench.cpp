// The yardstick itself (bench/FrameCopy.h): its own "frame_copies" is close
// to 1, which shows that the measured yardstick and the benchmark agree.
#include "bench/FrameCopy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

namespace bench {

namespace {

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

double FrameCopySeconds()
{
    static const double seconds = [] {
        std::vector<unsigned char> source(FrameBytes, 0x5A);
        std::vector<unsigned char> target(FrameBytes);
        // Five runs of at least 20 ms each; the fastest run's time per copy
        // (the others met interruptions).
        double best = 1.0;
        for (int run = 0; run < 5; ++run) {
            long copies = 0;
            const double start = ThreadSeconds();
            double now = start;
            while (now - start < 0.02) {
                for (int i = 0; i < 16; ++i) {
                    std::memcpy(target.data(), source.data(), FrameBytes);
                    benchmark::ClobberMemory();
                }
                copies += 16;
                now = ThreadSeconds();
            }
            best = std::min(best, (now - start) / static_cast<double>(copies));
        }
        return best;
    }();
    return seconds;
}

FrameCopyCounter::FrameCopyCounter()
{
    FrameCopySeconds(); // measured before the benchmark's own time starts
    start_ = ThreadSeconds();
}

void FrameCopyCounter::Report(benchmark::State& state) const
{
    const double seconds = ThreadSeconds() - start_;
    if (state.iterations() > 0)
        state.counters["frame_copies"] = seconds / static_cast<double>(state.iterations()) / FrameCopySeconds();
}

} // namespace bench

namespace {

void BM_FrameCopy(benchmark::State& state)
{
    std::vector<unsigned char> source(bench::FrameBytes, 0x5A);
    std::vector<unsigned char> target(bench::FrameBytes);
    const bench::FrameCopyCounter copies;
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bench::FrameBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bench::FrameBytes));
    copies.Report(state);
}

} // namespace

BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);
