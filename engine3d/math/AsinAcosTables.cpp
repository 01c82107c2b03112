#include "engine3d/math/AsinAcosTables.h"

#include <cassert>
#include <cmath>
#include <cstring>

#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/Random.h"

AsinAcosTables::AsinAcosTables()
    : asinTable(new float[kEntries]), acosTable(new float[kEntries])
{
    for (int i = 0; i < kEntries; ++i) {
        // x runs from -1.0 (entry 0) through 0.0 (entry 1024) to +1.0 (entry 2048).
        double x = (i - 1024) * 0.0009765625;
        asinTable[i] = static_cast<float>(std::asin(x));
        acosTable[i] = static_cast<float>(std::acos(x));
    }
}

float AsinAcosTables::AsinEntry(int i) const
{
    assert(i >= 0 && i < kEntries);
    return asinTable[i];
}

float AsinAcosTables::AcosEntry(int i) const
{
    assert(i >= 0 && i < kEntries);
    return acosTable[i];
}

int AsinAcosTables::LerpInt(float t, int a, int b)
{
    // The difference and the final sum wrap in 32 bits as the original's
    // integer arithmetic does; the product is formed in double precision.
    int32_t diff = static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a));
    int32_t step = TruncateToInt(static_cast<double>(diff) * static_cast<double>(t));
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(step));
}

float AsinAcosTables::LerpFloat(float t, float a, float b)
{
    return a + (b - a) * t;
}

int AsinAcosTables::RandomInt(int a, int b)
{
    if (a == b)
        return a;
    // Callers guarantee b >= a. The range is formed in 64 bits so that the
    // full 32-bit span cannot overflow; a reversed range draws nothing.
    int64_t range = static_cast<int64_t>(b) - a + 1;
    assert(range > 0);
    if (range <= 0)
        return a;
    return static_cast<int>(a + Rand() % range);
}

float AsinAcosTables::RandomUnit()
{
    return static_cast<float>(Rand()) * (1.0f / 32768.0f);
}

double AsinAcosTables::SignOf(float x)
{
    return x < 0.0f ? -1.0 : 1.0;
}

int AsinAcosTables::CompareBytes(const void* a, const void* b, size_t n)
{
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return pa[i] < pb[i] ? -1 : 1;
    }
    return 0;
}

int AsinAcosTables::GatherGridNeighbourhood(const uint8_t* grid, int x, int y, int sizeCode,
                                            uint8_t* out)
{
    assert(sizeCode >= 0 && sizeCode <= 8);
    if (sizeCode <= 0 || sizeCode > 8)
        return 0;
    // Codes 1-2 give half side 1, 3-4 give 2, 5-6 give 3, 7-8 give 4.
    int r = (sizeCode + 1) / 2;
    int n = 0;
    for (int row = y - r; row <= y + r; ++row) {
        const uint8_t* line = grid + (row & 255) * 256;
        for (int col = x - r; col <= x + r; ++col) {
            uint8_t cell = line[col & 255];
            if (cell != 0)
                out[n++] = cell;
        }
    }
    return n;
}

int AsinAcosTables::CallWithArgument(int argument, int (*routine)(int))
{
    return routine(argument);
}

namespace {

std::unique_ptr<AsinAcosTables>& TablesInstance()
{
    static std::unique_ptr<AsinAcosTables> instance;
    return instance;
}

} // namespace

AsinAcosTables& MathTables()
{
    auto& instance = TablesInstance();
    if (!instance)
        instance = std::make_unique<AsinAcosTables>();
    return *instance;
}

void DestroyMathTables()
{
    TablesInstance().reset();
}
