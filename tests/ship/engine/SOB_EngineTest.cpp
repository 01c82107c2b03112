// The engine's power: refilled over the ramp time of its type.
#include "ship/engine/SOB_Engine.h"

#include "base/description/DescriptionReader.h"
#include "tests/mission/objects/ObjectTestSupport.h"

namespace {

class EngineTest : public objecttest::ObjectTest {
protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        MakeScenario(false, 0.1f);
    }
    // Runs frames of the scenario's time step.
    static void Run(SOB_Engine& engine, int frames)
    {
        for (int i = 0; i < frames; ++i)
            engine.Update();
    }
};

TEST_F(EngineTest, ANewEngineIsFullWithTypeZero)
{
    SOB_Engine engine(&Make({0, 0, 0}));
    EXPECT_EQ(engine.power, 1.0f);
    EXPECT_EQ(engine.rampTime, 5.0f);
}

TEST_F(EngineTest, TheRampTimeOfEachType)
{
    const struct {
        std::int32_t type;
        float ramp;
    } cases[] = {{0, 5.0f}, {1, 3.0f}, {2, 1.0f}, {3, 1.0f}, {4, 1.0f}, {5, 0.01f}, {99, 0.01f},
                 // Compared without sign: -1 is a very large type.
                 {-1, 0.01f}, {-5, 0.01f}};
    SOB_Engine engine(&Make({0, 0, 0}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        engine.power = 0.25f;
        engine.SetType(c.type);
        EXPECT_EQ(engine.rampTime, c.ramp);
        // SetType refills at once.
        EXPECT_EQ(engine.power, 1.0f);
    }
}

TEST_F(EngineTest, TypeZeroFromEmptyIsFullAfterFiveSecondsExactly)
{
    SOB_Engine engine(&Make({0, 0, 0}));
    // Frames of 0.3125 s add 1/16 each, exactly: 16 frames are 5 s.
    scenario->SetTimeStep(1.0f / 0.3125f);
    engine.power = 0.0f;
    Run(engine, 8);
    EXPECT_EQ(engine.power, 0.5f);
    Run(engine, 7);
    EXPECT_EQ(engine.power, 0.9375f);
    Run(engine, 1);
    EXPECT_EQ(engine.power, 1.0f);
    // Frames of 0.1 s: 0.02 per frame in single precision; after 5 s the
    // power is 1 within a rounding step, and a step past 1 stops on 1.0.
    scenario->SetTimeStep(10.0f);
    engine.power = 0.0f;
    Run(engine, 25);
    EXPECT_NEAR(engine.power, 0.5f, 1e-5f);
    Run(engine, 25);
    EXPECT_NEAR(engine.power, 1.0f, 1e-6f);
    EXPECT_LE(engine.power, 1.0f);
    Run(engine, 1);
    EXPECT_EQ(engine.power, 1.0f);
    Run(engine, 3);
    EXPECT_EQ(engine.power, 1.0f);
}

TEST_F(EngineTest, FastTypesRefillInOneHundredthOfASecond)
{
    SOB_Engine engine(&Make({0, 0, 0}));
    for (std::int32_t type : {5, -1}) {
        engine.SetType(type);
        engine.power = 0.0f;
        scenario->SetTimeStep(1.0f / 0.005f);
        engine.Update();
        EXPECT_NEAR(engine.power, 0.5f, 1e-5f);
        engine.Update();
        EXPECT_EQ(engine.power, 1.0f);
    }
    // Type 1 in 3 s: one frame of 0.1 s adds 1/30.
    engine.SetType(1);
    engine.power = 0.0f;
    scenario->SetTimeStep(10.0f);
    engine.Update();
    EXPECT_NEAR(engine.power, 1.0f / 30.0f, 1e-6f);
}

TEST_F(EngineTest, APowerAboveOneIsLeftAlone)
{
    SOB_Engine engine(&Make({0, 0, 0}));
    engine.power = 1.5f;
    Run(engine, 10);
    EXPECT_EQ(engine.power, 1.5f);
}

TEST_F(EngineTest, TheDescriptionGivesTheTypeOrThePreviousInteger)
{
    testsupport::ScratchDirectory::WriteText("eng.des", "[Engine]\r\ntype = 1\r\nother = 3\r\n[Bare]\r\nx = 1\r\n");
    DescriptionReader reader;
    ASSERT_EQ(reader.Load("eng.des"), 1);
    SOB_Engine engine(&Make({0, 0, 0}));
    reader.SelectSection("Engine");
    engine.power = 0.5f;
    engine.ParsePlayerDescription(reader);
    EXPECT_EQ(engine.rampTime, 3.0f);
    EXPECT_EQ(engine.power, 1.0f);
    // Without the key the reader's previous integer (3) decides.
    reader.Get("other", DescriptionReader::Integer);
    reader.SelectSection("Bare");
    engine.ParsePlayerDescription(reader);
    EXPECT_EQ(engine.rampTime, 1.0f);
}

} // namespace
