// The engine's start-up math tables and its scalar helper functions.
//
// AsinAcosTables owns the arcsine and arccosine tables of 2049 entries for
// x = (i - 1024) / 1024, i = 0 .. 2048, and carries the engine's small scalar
// functions. The functions read nothing of the tables; they are static members
// so that callers may use them with or without the global instance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class AsinAcosTables {
public:
    static constexpr int kEntries = 2049;

    // Fills both tables with the run-time arcsine and arccosine (double
    // precision, stored as floats).
    AsinAcosTables();

    float AsinEntry(int i) const;
    float AcosEntry(int i) const;

    // a + trunc((b - a) * t): the difference in integers, the product in
    // floating point, truncated toward zero.
    static int LerpInt(float t, int a, int b);
    // a + (b - a) * t
    static float LerpFloat(float t, float a, float b);
    // a when a == b (no random number drawn), else a + Rand() mod (b - a + 1).
    static int RandomInt(int a, int b);
    // Rand() / 32768: a float in [0, 1) in steps of 1/32768.
    static float RandomUnit();
    // -1.0 for x < 0, else +1.0 (so -0.0 and NaN give +1.0).
    static double SignOf(float x);
    // 0 when the n bytes are equal; else -1 or +1 by the first differing byte
    // compared as unsigned.
    static int CompareBytes(const void* a, const void* b, size_t n);

    // Copies the nonzero cells of the square around (x, y) of a 256 x 256 byte
    // grid, row by row, wrapping at the grid's edges; returns their number.
    // Size codes 1-2, 3-4, 5-6, 7-8 select the 3x3, 5x5, 7x7, 9x9 square, 0
    // selects nothing. The output must hold 81 bytes.
    static int GatherGridNeighbourhood(const uint8_t* grid, int x, int y, int sizeCode,
                                       uint8_t* out);
    // Calls routine with the argument and returns its result.
    static int CallWithArgument(int argument, int (*routine)(int));

private:
    std::unique_ptr<float[]> asinTable;
    std::unique_ptr<float[]> acosTable;
};

// The global instance: built in its slot of the engine start-up (after the
// joystick, before the video driver), or on first use before that.
AsinAcosTables& MathTables();
// Frees both tables (the start-up slot's stop); a later use builds them anew.
void DestroyMathTables();
