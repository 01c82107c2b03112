/*
 * Fill sets every slot, the sum and the mean; Add overwrites the oldest slot at index_, then
 * advances index_ modulo Window.
 */
#include "base/containers/MovingAverage.h"

void MovingAverage::Fill(float x)
{
    samples_.fill(x);
    index_ = 0;
    mean_ = x;
    sum_ = static_cast<float>(Window) * x;
}

void MovingAverage::Add(float x)
{
    samples_[index_] = x;
    float sum = 0.0f;
    for (const float sample : samples_)
        sum += sample;
    sum_ = sum;
    index_ = (index_ + 1) % Window;
    mean_ = sum_ / static_cast<float>(Window);
}
