/*
 * Tests the volley's rhythm: a gun's [VolleyGun] section is parsed into numbered fire, hold and
 * pause steps, each with a duration and tolerance, and Start and GetCurrentStep then walk those
 * steps against the scenario clock. Each test parses a description through the fixture's helper
 * and then queries the step, its start and its end at chosen times. The tests cover re-reading a
 * section, wrapping step indices, drawing tolerance from the global random generator, and a volley
 * without steps that never fires and draws nothing.
 */
#include "mission/objects/Volley.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/Random.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"

#include <algorithm>
#include <string>

using testsupport::ScratchDirectory;

namespace {

class VolleyTest : public testsupport::MachineTest {
protected:
    // Reads the volley from [VolleyGun] of the text.
    void Parse(Volley& volley, const std::string& text)
    {
        // The text goes through a scratch file because the reader only loads from disk; a failed
        // ASSERT here leaves only this helper, and the calling test goes on.
        ScratchDirectory::WriteText("gun.des", text);
        DescriptionReader reader;
        ASSERT_EQ(reader.Load("gun.des"), 1);
        ASSERT_EQ(reader.SelectSection("VolleyGun"), 1);
        volley.ParseDescription(reader);
    }
};

// Two exact steps, fire for 1 second and then hold for 2, with CRLF line ends, so a cycle lasts 3
// seconds.
const char* const kFireTwoHoldTwo = "[VolleyGun]\r\n"
                                    "State0 = a\r\nDuration0 = 1\r\nTolerance0 = 0\r\n"
                                    "State1 = p\r\nDuration1 = 2\r\nTolerance1 = 0\r\n";

TEST_F(VolleyTest, ReadsTheStepsUpToTheFirstGap)
{
    Volley volley;
    // State4 is missing, so reading stops there and the step at State5 is never read: four steps.
    Parse(volley, "[VolleyGun]\n"
                  "State0 = A\nDuration0 = 0.5\nTolerance0 = 0.25\n"
                  "State1 = p\nDuration1 = 2\nTolerance1 = 0\n"
                  "State2 = U\nDuration2 = 1.5\n"
                  "State3 = x\nDuration3 = 3\nTolerance3 = 0.1\n"
                  "State5 = a\nDuration5 = 9\nTolerance5 = 0\n");
    ASSERT_EQ(volley.StepCount(), 4);
    EXPECT_EQ(volley.Step(0).state, VolleyStep::Fire) << "upper case is accepted";
    EXPECT_EQ(volley.Step(0).duration, 0.5f);
    EXPECT_EQ(volley.Step(0).tolerance, 0.25f);
    EXPECT_EQ(volley.Step(1).state, VolleyStep::Hold);
    EXPECT_EQ(volley.Step(2).state, VolleyStep::Pause);
    EXPECT_EQ(volley.Step(2).duration, 1.5f);
    // A missing key repeats the reader's previous string: Duration2's.
    EXPECT_EQ(volley.Step(2).tolerance, 1.5f);
    // An unknown letter holds fire.
    EXPECT_EQ(volley.Step(3).state, VolleyStep::Hold);
    EXPECT_EQ(volley.Step(3).duration, 3.0f);
}

TEST_F(VolleyTest, AReReadReplacesTheSteps)
{
    Volley volley;
    Parse(volley, kFireTwoHoldTwo);
    ASSERT_EQ(volley.StepCount(), 2);
    volley.Start(0.0f);
    // After Start(0), step 0 covers 0 to 1, so 1.5 falls in step 1; the re-read below must pull
    // that index back into range.
    volley.GetCurrentStep(1.5f);
    ASSERT_EQ(volley.CurrentStep(), 1);
    Parse(volley, "[VolleyGun]\nState0 = u\nDuration0 = 4\nTolerance0 = 0\n");
    ASSERT_EQ(volley.StepCount(), 1);
    EXPECT_EQ(volley.Step(0).state, VolleyStep::Pause);
    EXPECT_EQ(volley.CurrentStep(), 0) << "no index past the new steps";
}

TEST_F(VolleyTest, FiresAndHoldsInItsRhythm)
{
    Volley volley;
    Parse(volley, kFireTwoHoldTwo);
    volley.Start(10.0f);
    const struct {
        float t;
        std::int32_t state;
    } rows[] = {
        {10.0f, VolleyStep::Fire}, {10.5f, VolleyStep::Fire}, {11.0f, VolleyStep::Fire}, // the end is still in
        {11.001f, VolleyStep::Hold}, {12.0f, VolleyStep::Hold}, {13.0f, VolleyStep::Hold},
        {13.001f, VolleyStep::Fire}, {14.0f, VolleyStep::Fire}, {14.001f, VolleyStep::Hold},
    };
    for (const auto& r : rows)
        EXPECT_EQ(volley.GetCurrentStep(r.t).state, r.state) << r.t;
    // Each step began where the one before ended.
    EXPECT_EQ(volley.StepStart(), 14.0f);
    // 16 is the hold's start at 14 plus its 2 seconds.
    EXPECT_EQ(volley.StepEnd(), 16.0f);
}

TEST_F(VolleyTest, AskedAfterAWholeCycleItRestartsAtStepZero)
{
    Volley volley;
    Parse(volley, kFireTwoHoldTwo);
    volley.Start(10.0f);
    // Steps 1 (11..13) and 0 (13..14) pass without reaching 20: a restart
    // from 20, not a replay up to it.
    EXPECT_EQ(volley.GetCurrentStep(20.0f).state, VolleyStep::Fire);
    EXPECT_EQ(volley.CurrentStep(), 0);
    EXPECT_EQ(volley.StepStart(), 20.0f);
    EXPECT_EQ(volley.StepEnd(), 21.0f);
    EXPECT_EQ(volley.GetCurrentStep(21.5f).state, VolleyStep::Hold);
}

TEST_F(VolleyTest, TheStepIndexWrapsModuloTheCount)
{
    Volley volley;
    Parse(volley, kFireTwoHoldTwo);
    // With 2 steps, 3 wraps to 1 and 2 wraps to 0.
    EXPECT_EQ(volley.SetStep(3, 0.0f), 1) << "count + 1 is 1, not 0";
    EXPECT_EQ(volley.SetStep(2, 0.0f), 0);
    EXPECT_EQ(volley.SetStep(1, 0.0f), 1);
}

TEST_F(VolleyTest, AToleranceSpreadsTheStepUniformly)
{
    Volley volley;
    Parse(volley, "[VolleyGun]\nState0 = a\nDuration0 = 2\nTolerance0 = 0.5\n");
    // The generator's first value after seed 1 is 16838: 1 + 16838/32768 x 2.
    SeedRand(1);
    // Duration 2 with tolerance 0.5 gives a step between 1 and 3 seconds, the bounds the loop
    // checks.
    volley.Start(0.0f);
    EXPECT_EQ(volley.StepEnd(), 2.0277099609375f);

    float shortest = 10.0f, longest = 0.0f;
    // Seeds step by 7919 over 2000 tries; every length must stay within 1 to 3, and the shortest
    // and longest must come near both ends, so the draw covers the whole spread.
    for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
        SeedRand(seed * 7919u);
        volley.Start(100.0f);
        const float length = volley.StepEnd() - 100.0f;
        ASSERT_GE(length, 1.0f) << seed;
        ASSERT_LE(length, 3.0f) << seed;
        shortest = std::min(shortest, length);
        longest = std::max(longest, length);
    }
    EXPECT_LT(shortest, 1.05f);
    EXPECT_GT(longest, 2.95f);
}

TEST_F(VolleyTest, WithoutState0ItNeverFiresAndNothingRuns)
{
    Volley volley;
    Parse(volley, "[VolleyGun]\nState1 = a\nDuration1 = 1\nTolerance1 = 0\n");
    ASSERT_EQ(volley.StepCount(), 0);
    // The generator's state is saved so the test can show that the empty volley draws no number.
    const std::uint32_t state = GetRandState();
    volley.Start(5.0f);
    // With no steps, any index gives 0 and no modulo by a zero count takes place.
    EXPECT_EQ(volley.SetStep(3, 6.0f), 0);
    EXPECT_EQ(volley.GetCurrentStep(100.0f).state, VolleyStep::Hold);
    EXPECT_EQ(volley.StepStart(), 0.0f);
    EXPECT_EQ(volley.StepEnd(), 0.0f);
    EXPECT_EQ(GetRandState(), state) << "no number drawn";

    // A default-built volley is just as empty, with its index at 0.
    const Volley fresh;
    EXPECT_EQ(fresh.StepCount(), 0);
    EXPECT_EQ(fresh.CurrentStep(), 0);
}

} // namespace
