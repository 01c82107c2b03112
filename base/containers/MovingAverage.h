// The running mean of the last 16 values (the mission loop predicts the time
// of the next frame from recent frames with it). The sum is kept running:
// each Add takes the oldest sample out and the new one in, in that order.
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
