// The running mean of the last 16 values (the mission loop predicts the time
// of the next frame from recent frames with it).
//
// Mended: the sum was kept running, each Add taking the oldest sample out
// and the new one in. In single precision that leaves the rounding of every
// sample that ever passed through it: sixteen zeros after a Fill of 0.1
// left -1.9e-7, not 0, and a long frame's time left more. The mean of
// non-negative times drifted below zero, and the frame rate shown from it
// read -82595528. Here each Add sums the sixteen samples anew, so that the
// sum and the mean depend only on the samples in the window.
#pragma once

#include <array>
#include <cstdint>

class MovingAverage {
public:
    static constexpr std::uint32_t Window = 16;

    MovingAverage() = default;

    // Every sample becomes x.
    void Fill(float x);
    // Replaces the oldest sample with x.
    void Add(float x);

    float Mean() const { return mean_; }
    float Sum() const { return sum_; }
    std::uint32_t Index() const { return index_; }

private:
    std::array<float, Window> samples_{};
    float mean_ = 0.0f;
    float sum_ = 0.0f;
    std::uint32_t index_ = 0;
};
