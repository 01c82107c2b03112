// The damage of the computer-controlled craft: disabled by shock (768-770),
// wrecked by kinetic damage (2304-2311) with its explosions and debris, the
// sinking wreck, and the end of the craft.
#include "tests/objects/craft/CraftTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace crafttest;
using CodeList = std::vector<std::int32_t>;

class AICraftDamageTest : public CraftTest {
protected:
    // A craft waiting at the place with shields of 100 each.
    TestCraft& MakeTarget(const Vector& at, std::int32_t subKindNumber = 127)
    {
        TestCraft& craft = MakeCraft(at, 6400.0f, subKindNumber);
        craft.defense.Allocate(1, 1);
        craft.defense.Kinetic(0).SetStrength(100);
        craft.defense.Shock(0).SetStrength(100);
        SetOrder(craft, 0, SOB_Order::Wait).duration = 1000.0f;
        Start(craft);
        Step(craft);
        return craft;
    }
    // Frames until the craft is destroyed (n at most), with every
    // explosion and debris piece that appeared counted by variant (an
    // object counts once for each birth it had).
    bool RunToEnd(const AICraft& craft, int n)
    {
        for (int i = 0; i < n; ++i) {
            Step(craft);
            Track(Explosions().Pool(), explosions_);
            Track(Debris().Pool(), debris_);
            if (craft.state == ScenarioObject::Destroyed)
                return true;
        }
        return false;
    }
    template <class T>
    void Track(EffectPool<T>& pool, std::map<std::int32_t, int>& counts)
    {
        for (T* o : Live(pool)) {
            if (seen_.insert({o, o->birthTime}).second)
                ++counts[o->subKind];
        }
    }
    int ExplosionsOf(std::int32_t variant) const { return Count(explosions_, variant); }
    int DebrisPieces(std::int32_t variant) const { return Count(debris_, variant); }
    void ForgetEffects()
    {
        explosions_.clear();
        debris_.clear();
    }

private:
    static int Count(const std::map<std::int32_t, int>& counts, std::int32_t variant)
    {
        auto it = counts.find(variant);
        return it == counts.end() ? 0 : it->second;
    }
    std::set<std::pair<const void*, float>> seen_;
    std::map<std::int32_t, int> explosions_;
    std::map<std::int32_t, int> debris_;
};

TEST_F(AICraftDamageTest, ShockDisablesTheCraftOnceAndForGood)
{
    MakeWorld(0.05f);
    TestCraft& craft = MakeTarget(CellCentre(10, 10, 600.0f));
    const Squadron& own = *scenario->SquadronOfSection(craftSection);
    craft.lock.Lock(&MakeEnemy(CellCentre(12, 10, 600.0f)));
    craft.defense.Shock(0).strength = 0;
    Step(craft);
    EXPECT_EQ(craft.behaviour.previousCode, 768) << "768 ran in the same frame";
    EXPECT_EQ(craft.behaviour.code, 769);
    EXPECT_EQ(own.disabledCount, 1);
    EXPECT_EQ(craft.lock.target, nullptr);
    // Tumbling at up to 13 degrees a second on each axis.
    for (float rate : craft.Node().angularVelocity)
        EXPECT_LE(std::fabs(rate), 0.2268929f);
    const float retard = craft.kinematics.maxRetard;
    ASSERT_TRUE(RunToCode(craft, 770, 110)) << "after 5 s";
    EXPECT_NEAR(craft.kinematics.maxRetard, retard, std::fabs(retard) * 1e-5f) << "the brake given back each frame";
    // It stays, unmoving, ignoring its order and parking.
    const Vector at = craft.Node().position;
    for (int i = 0; i < 400; ++i)
        Step(craft);
    EXPECT_EQ(craft.behaviour.code, 770);
    EXPECT_EQ(own.disabledCount, 1) << "reported once";
    EXPECT_EQ(craft.Park(scenario->Time()), 0);
    EXPECT_EQ(craft.state, ScenarioObject::Alive);
    EXPECT_EQ(craft.Node().position.x, at.x);
    EXPECT_EQ(Codes(), (CodeList{0, 1, 768, 769, 770}));
    // Only kinetic damage ends it.
    craft.defense.Kinetic(0).strength = 0;
    Step(craft);
    EXPECT_EQ(craft.behaviour.code, 2305) << "2304 ran in the same frame";
}

TEST_F(AICraftDamageTest, BothShieldsGoneWrecksAtOnce)
{
    MakeWorld(0.05f);
    TestCraft& craft = MakeTarget(CellCentre(10, 10, 600.0f));
    craft.defense.Shock(0).strength = 0;
    craft.defense.Kinetic(0).strength = -5;
    Step(craft);
    EXPECT_EQ(craft.behaviour.previousCode, 2304);
    EXPECT_EQ(scenario->SquadronOfSection(craftSection)->disabledCount, 0);
}

TEST_F(AICraftDamageTest, TheWreckExplodesInTwoSecondsAndEndsTheCraft)
{
    MakeWorld(0.02f);
    TestCraft& craft = MakeTarget(CellCentre(10, 10, 600.0f));
    const Squadron& own = *scenario->SquadronOfSection(craftSection);
    craft.defense.Kinetic(0).strength = 0;
    Step(craft);
    craft.sinking = 0; // the one-in-five dive is the other test's
    const float start = scenario->Time();
    ASSERT_TRUE(RunToEnd(craft, 200));
    EXPECT_EQ(Codes(), (CodeList{0, 1, 2304, 2305, 2306, 2307, 2308, 2309, 2311}));
    // 0.4 + 0.5 + 0.4 + 0.3 + 0.4 s, each step one frame past its interval.
    EXPECT_NEAR(scenario->Time() - start, 2.0f, 0.12f);
    EXPECT_EQ(own.destroyedCount, 1);
    EXPECT_EQ(craft.grid != nullptr && craft.inGrid == 0, true) << "the grid dropped it";
    // The explosions after 2304 (10, 13, 13 came in the first frame, before
    // the counting): 14; 11, 14, 14; 15; 15, 12; 12, 12.
    EXPECT_EQ(ExplosionsOf(11), 1);
    EXPECT_EQ(ExplosionsOf(12), 3);
    EXPECT_EQ(ExplosionsOf(14), 3);
    EXPECT_EQ(ExplosionsOf(15), 2);
    // 2306: 40, 40, 39, 41, 41; 2309: 40, 40, 40, 39, 41, 41 and up to
    // three of 52-54.
    EXPECT_EQ(DebrisPieces(40), 5);
    EXPECT_EQ(DebrisPieces(39), 2);
    EXPECT_EQ(DebrisPieces(41), 4);
    EXPECT_LE(DebrisPieces(52) + DebrisPieces(53) + DebrisPieces(54), 3);
    EXPECT_GE(DebrisPieces(54), DebrisPieces(53));
    EXPECT_GE(DebrisPieces(53), DebrisPieces(52));
}

TEST_F(AICraftDamageTest, TheBioscoutThrowsNoHeavyPiecesIn2309)
{
    MakeWorld(0.02f);
    for (int i = 0; i < 4; ++i) {
        TestCraft& craft = MakeTarget(CellCentre(10 + 6 * i, 10, 600.0f), AICraft::SubKindBioscout);
        craft.defense.Kinetic(0).strength = 0;
        Step(craft);
        craft.sinking = 0;
        ASSERT_TRUE(RunToEnd(craft, 200));
        for (std::int32_t heavy : {52, 53, 54})
            EXPECT_EQ(DebrisPieces(heavy), 0) << heavy;
        EXPECT_GT(DebrisPieces(40), 0) << "the other pieces come";
    }
}

TEST_F(AICraftDamageTest, TheSinkingWreckEndsOnTheFloor)
{
    MakeWorld(0.02f);
    TestCraft& craft = MakeTarget(CellCentre(10, 10, 300.0f), AICraft::SubKindBioscout);
    craft.defense.Kinetic(0).strength = 0;
    Step(craft);
    craft.sinking = 1;
    Step(craft);
    EXPECT_EQ(craft.sinkFactor, -0.5f);
    ASSERT_TRUE(RunToEnd(craft, 600));
    EXPECT_EQ(Codes().back(), 2311);
    EXPECT_LE(craft.Node().position.z, Floor + craft.Node().radius + 5.0f) << "it reached the floor";
    EXPECT_EQ(craft.sinkFactor, 0.0f);
    // Its end threw the second set of pieces (40, 40, 40, 39, 41, 41),
    // and, bioscout or not, the heavy ones by chance.
    EXPECT_GE(DebrisPieces(40), 3);

    // High above the floor it explodes 5 s after entering 2310.
    TestCraft& high = MakeTarget(CellCentre(30, 10, 60000.0f));
    high.defense.Kinetic(0).strength = 0;
    Step(high);
    high.sinking = 1;
    ASSERT_TRUE(RunToCode(high, 2310, 200));
    const float entered = scenario->Time();
    ASSERT_TRUE(RunToEnd(high, 400));
    EXPECT_NEAR(scenario->Time() - entered, 5.0f, 0.05f);
}

} // namespace
