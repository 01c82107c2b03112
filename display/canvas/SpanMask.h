// The per-line chain of open and covered runs of the cockpit mask.
//
// A canvas can own one SpanMask as its attachment (the 3D view's coverage).
// The chain itself, the routine that restores it and the fill of the pixels
// still open come with the mask-span code; until then the class is empty and
// only its ownership by the canvas is settled here.
#pragma once

class SpanMask {
public:
    SpanMask() = default;
    ~SpanMask() = default;
    SpanMask(const SpanMask&) = delete;
    SpanMask& operator=(const SpanMask&) = delete;
};
