// The edge step record of the fixed-point drawers: one per stretch of scan
// lines during which neither edge changes.
#pragma once

#include <cstdint>

// One edge's start values and per-line changes, all 16.16.
// (Plain records: the drawers' step lists are not cleared before use.)
struct PolygonEdge {
    int32_t x, xStep;
    int32_t u, uStep;
    int32_t v, vStep;
    int32_t light, lightStep;
};

struct PolygonStep {
    int32_t lineCount;
    PolygonEdge left;
    PolygonEdge right;
    uint8_t flags;
};

// Step flags: which edges are new in a step, and how they lean.
constexpr uint8_t kStepNewRight = 0x04;
constexpr uint8_t kStepNewLeft = 0x08;
constexpr uint8_t kStepRightOutward = 0x10;  // new right edge, x step >= 0
constexpr uint8_t kStepLeftOutward = 0x20;   // new left edge, x step < 0
constexpr uint8_t kStepClosing = 0x00;
constexpr uint8_t kStepEnd = 0x40;
constexpr uint8_t kStepEmpty = 0x44;

// A corner of a polygon on the screen: x and y in pixels, u, v and light
// 16.16 (u and v 0 for untextured polygons).
struct StepCorner {
    int32_t x, y, u, v, light;
};

// Walks the left chain (decreasing corner indices) and the right chain
// (increasing) of the n corners down from the top and writes the step
// records with their closing and end records (of which only the line count
// and the flags are read): steps needs room for maxSteps + 2 records. The
// edges' x carry no bias; without light the edges' light and its step are
// 0. Answers the number of steps (0: an empty list, nothing to draw), or -1
// when the polygon needs more than maxSteps steps.
int BuildPolygonSteps(const StepCorner* corners, int n, PolygonStep* steps, int maxSteps, int32_t& topY, bool light);

// Keeps the first `lines` lines of a step list (the closing line counts as
// one) and ends the list after them: the lines beyond are not drawn.
void LimitPolygonSteps(PolygonStep* steps, int32_t lines);

// How many of a polygon's lines, from line topY on, have a row on a surface
// of rowLimit rows when line y goes to row y x rowStep.
inline int32_t LinesWithRows(int32_t topY, int32_t rowStep, int32_t rowLimit)
{
    const int64_t first = int64_t{topY} * rowStep;
    return first >= rowLimit ? 0 : static_cast<int32_t>((rowLimit - first + rowStep - 1) / rowStep);
}

// Wrapping 32-bit addition of fixed-point values.
inline int32_t AddWrap(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t SubWrap(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t MulWrap(int32_t a, int32_t n)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(n));
}
// d x r >> shift as a 64-bit product, the low 32 bits of the result.
inline int32_t ScaleStep(int32_t d, int32_t r, int shift)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>((int64_t{d} * r) >> shift)));
}
