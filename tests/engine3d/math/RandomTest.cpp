#include "engine3d/math/Random.h"

#include "tests/support/MachineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Draw(uint32_t seed, int n)
{
    SeedRand(seed);
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(Rand());
    return v;
}

} // namespace

TEST(Random, FirstValuesFromKnownSeeds)
{
    struct Case {
        uint32_t seed;
        std::vector<int> values;
    };
    const Case cases[] = {
        // Seed 1 is also the state before any seeding.
        {1, {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419}},
        {12345, {21468, 9988, 22117, 3498, 16927, 16045, 19741, 12122}},
        {0, {0, 21468, 9988, 22117, 3498, 16927, 16045, 19741}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Draw(c.seed, 8), c.values) << "seed " << c.seed;
}

TEST(Random, StateStartsAtOneAndCanBeSavedAndRestored)
{
    // After a draw, a power-on starts the next program where a new process
    // starts: nothing has drawn yet.
    SeedRand(12345);
    Rand();
    testsupport::ResetMachine();
    EXPECT_EQ(GetRandState(), 1u);
    EXPECT_EQ(Rand(), 16838);
    uint32_t saved = GetRandState();
    int a = Rand();
    int b = Rand();
    SetRandState(saved);
    EXPECT_EQ(Rand(), a);
    EXPECT_EQ(Rand(), b);
}

TEST(Random, ResultsStayInFifteenBits)
{
    SeedRand(0xDEADBEEF);
    for (int i = 0; i < 100000; ++i) {
        int r = Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}
