// The benchmarks' yardstick: one 640 x 480 frame of 16-bit pixels (614,400
// bytes) copied with memcpy, the least a frame can cost on this host.
// Presents, fills and frame figures report their time per iteration as a
// multiple of it (the counter "frame_copies"), so that figures taken on
// different hosts, or under different loads, compare.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

namespace bench {

constexpr std::size_t FrameBytes = 640 * 480 * 2;

// Processor seconds of one frame's memcpy on this host (the best of a few
// timed runs, measured once, with the clock of the benchmarks' "CPU"
// column: the thread's processor time).
double FrameCopySeconds();

// The counter "frame_copies": the benchmark's processor time per iteration
// divided by FrameCopySeconds(). Made just before the benchmark's loop and
// reported just after it:
//   bench::FrameCopyCounter copies;
//   for (auto _ : state) { ... }
//   copies.Report(state);
class FrameCopyCounter {
public:
    FrameCopyCounter();
    void Report(benchmark::State& state) const;

private:
    double start_;
};

} // namespace bench
