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
    sum_ = sum_ - samples_[index_] + x;
    samples_[index_] = x;
    index_ = (index_ + 1) % Window;
    mean_ = sum_ / static_cast<float>(Window);
}
