// Shields, defenses and offenses: reading, the bookkeeping, scaling by the
// squadron entry, restoring, copying, and the shield 0 that always exists.
#include "mission/objects/Defense.h"

#include "base/description/DescriptionReader.h"
#include "mission/objects/Offense.h"
#include "mission/objects/Shield.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"

#include <string>

namespace {

constexpr std::int32_t Full = 0x7ffffff;
// 0x7ffffff x 2: no longer the indestructible mark.
constexpr std::int32_t DoubledFull = 2 * Full;

class DefenseTest : public testsupport::MachineTest {
protected:
    // Loads the text as a description and selects the section.
    DescriptionReader& Read(const std::string& text, const char* section)
    {
        testsupport::ScratchDirectory::WriteText("d.des", text);
        EXPECT_TRUE(reader.Load("d.des"));
        EXPECT_TRUE(reader.SelectSection(section));
        return reader;
    }
    DescriptionReader reader;
};

void ExpectShield(const Shield& s, std::int32_t maximum, std::int32_t strength, std::int32_t previous,
                  std::int32_t change)
{
    EXPECT_EQ(s.maximum, maximum);
    EXPECT_EQ(s.strength, strength);
    EXPECT_EQ(s.previousStrength, previous);
    EXPECT_EQ(s.change, change);
}

TEST(Shield, ApplyDamageRecordsTheChangeAndKeepsAnIndestructibleShieldFull)
{
    Shield s;
    s.SetStrength(100);
    EXPECT_EQ(s.ApplyDamage(-30), 0);
    ExpectShield(s, 100, 70, 100, -30);
    EXPECT_EQ(s.ApplyDamage(-70), 1); // exactly 0 is destroyed
    EXPECT_EQ(s.ApplyDamage(-1000), 1);
    EXPECT_EQ(s.strength, -1000);
    s.Reset();
    ExpectShield(s, 100, 100, 100, 0);

    Shield hard;
    hard.SetStrength(Full);
    for (const std::int32_t amount : {-1, -5000, -Full, -0x7fffffff}) {
        EXPECT_EQ(hard.ApplyDamage(amount), 0) << amount;
        EXPECT_EQ(hard.strength, Full);
        EXPECT_EQ(hard.change, amount);
    }
}

// A strength near the 32-bit extremes (a description's number too large
// for its field) stays there: damage never brings a spent zone back whole,
// nor a bonus a strong one down (the original's sums wrapped).
TEST_F(DefenseTest, StrengthsNearThe32BitExtremesStayThere)
{
    constexpr std::int32_t Max = 0x7fffffff;
    constexpr std::int32_t Min = -Max - 1;
    Shield s;
    s.SetStrength(Max);
    EXPECT_EQ(s.ApplyDamage(5), 0);
    EXPECT_EQ(s.strength, Max);
    EXPECT_EQ(s.ApplyDamage(-Max), 1);
    EXPECT_EQ(s.strength, 0);
    s.Lose(Max);
    s.Lose(Max);
    EXPECT_EQ(s.strength, Min);
    EXPECT_EQ(s.ApplyDamage(-1), 1);
    EXPECT_EQ(s.strength, Min) << "a spent zone stays spent";
    Defense d;
    d.ParseDescription(Read("[Defense]\nKineticShield0 = 99999999999999999999\n", "Defense"));
    Offense attacker;
    attacker.kineticStrength = 99;
    d.TakeHit(0, attacker);
    d.Update();
    EXPECT_EQ(d.Kinetic(0).strength, Max - 99);
    EXPECT_EQ(d.Kinetic(0).change, -99);
    attacker.kineticStrength = Min;
    d.TakeHit(0, attacker);
    d.Update();
    EXPECT_EQ(d.Kinetic(0).strength, Max) << "a hit of the lowest strength heals up to the extreme";
    EXPECT_EQ(d.Kinetic(0).change, 99);
}

TEST_F(DefenseTest, OneKineticShieldAndNoShockKeysGiveTheUncountedShockShield)
{
    Defense d;
    d.ParseDescription(Read("[Defense]\nKineticShield0 = 500\n", "Defense"));
    EXPECT_EQ(d.KineticCount(), 1);
    ExpectShield(d.Kinetic(0), 500, 500, 500, 0);
    EXPECT_EQ(d.ShockCount(), 0);
    ExpectShield(d.Shock(0), Full, Full, Full, 0);
    // Contacts lower the uncounted shield; the bookkeeping does not see it,
    // so nothing restores it.
    Offense attacker;
    attacker.kineticStrength = 20;
    attacker.shockStrength = 7;
    d.TakeHit(0, attacker);
    d.TakeHit(0, attacker);
    d.Update();
    EXPECT_EQ(d.Kinetic(0).strength, 460);
    EXPECT_EQ(d.Kinetic(0).change, -40);
    ExpectShield(d.Shock(0), Full, Full - 14, Full, 0);
}

TEST_F(DefenseTest, ShieldValuesAreIntegersInTheReadersNotations)
{
    Defense d;
    d.ParseDescription(Read("[Defense]\nKineticShield0 = 0x7ffffff\nKineticShield1 = 010\nKineticShield2 = 25\n"
                            "KineticShield4 = 99\nShockShield0 = 12\nShockShield1 = 13\n",
                            "Defense"));
    // Counting stops at the first missing number (3).
    ASSERT_EQ(d.KineticCount(), 3);
    EXPECT_EQ(d.Kinetic(0).maximum, Full);
    EXPECT_EQ(d.Kinetic(1).maximum, 8);
    EXPECT_EQ(d.Kinetic(2).maximum, 25);
    ASSERT_EQ(d.ShockCount(), 2);
    EXPECT_EQ(d.Shock(1).strength, 13);
    // Read again without shields: the arrays are made anew.
    d.ParseDescription(Read("[Defense]\nArmour = 5\n", "Defense"));
    EXPECT_EQ(d.KineticCount(), 0);
    EXPECT_EQ(d.Kinetic(0).strength, Full);
}

TEST_F(DefenseTest, OffenseReadsBothStrengthsAndKeepsThePreviousIntegerForAMissingKey)
{
    Offense o;
    o.ParseDescription(Read("[Offense]\nKineticStrength = 60\nShockStrength = 0x20\n", "Offense"));
    EXPECT_EQ(o.kineticStrength, 60);
    EXPECT_EQ(o.shockStrength, 32);
    o.ParseDescription(Read("[Offense]\nKineticStrength = 7\n", "Offense"));
    EXPECT_EQ(o.kineticStrength, 7);
    EXPECT_EQ(o.shockStrength, 7);
}

TEST_F(DefenseTest, TwoContactsInAFrameAreBookedAsOneChange)
{
    Defense d;
    d.ParseDescription(Read("[Defense]\nKineticShield0 = 300\nKineticShield1 = 0x7ffffff\n", "Defense"));
    Offense thirty, twenty;
    thirty.kineticStrength = 30;
    twenty.kineticStrength = 20;
    d.TakeHit(0, thirty);
    d.TakeHit(0, twenty);
    d.Kinetic(1).Lose(500);
    d.Update();
    ExpectShield(d.Kinetic(0), 300, 250, 250, -50);
    // The counted indestructible shield is full again after the bookkeeping.
    ExpectShield(d.Kinetic(1), Full, Full, Full - 500, -500);
    d.Update();
    EXPECT_EQ(d.Kinetic(0).change, 0);
    EXPECT_EQ(d.Kinetic(0).strength, 250);
    EXPECT_EQ(d.Kinetic(1).change, 500);
    d.Update();
    EXPECT_EQ(d.Kinetic(1).change, 0);
}

TEST_F(DefenseTest, SquadronEntriesWeakenOrStrengthenTheCountedShields)
{
    const std::string shields = "[Defense]\nKineticShield0 = 301\nKineticShield1 = 0x7ffffff\nShockShield0 = 80\n";
    struct Case {
        const char* entry;
        std::int32_t maximum0, strength0, hardMaximum, shock;
    } cases[] = {
        // inte 50: strength halved (truncated), maximum kept; the
        // indestructible shield full again.
        {"[Squadron]\ninte = 50\n", 301, 150, Full, 80},
        // inte 200: maxima doubled and filled; the indestructible one
        // becomes an ordinary strong shield.
        {"[Squadron]\ninte = 200\neint = 25\n", 602, 602, DoubledFull, 20},
        // Missing keys: 100 %, everything refilled.
        {"[Squadron]\nname = x\n", 301, 301, Full, 80},
        {"[Squadron]\ninte = 100\n", 301, 301, Full, 80},
    };
    for (const Case& c : cases) {
        Defense d;
        d.ParseDescription(Read(shields, "Defense"));
        d.Kinetic(0).Lose(1);
        d.Kinetic(1).Lose(9);
        d.ReadDescription(Read(c.entry, "Squadron"));
        SCOPED_TRACE(c.entry);
        ExpectShield(d.Kinetic(0), c.maximum0, c.strength0, c.strength0, 0);
        EXPECT_EQ(d.Kinetic(1).maximum, c.hardMaximum);
        EXPECT_EQ(d.Kinetic(1).strength, c.hardMaximum);
        EXPECT_EQ(d.Shock(0).strength, c.shock);
    }
}

TEST_F(DefenseTest, TheDefaultFactorIsExactlyOneInSinglePrecision)
{
    const float hundredth = 0.01f;
    const float hundred = 100.0f;
    EXPECT_EQ(hundred * hundredth, 1.0f);
    Defense d;
    d.ParseDescription(Read("[Defense]\nKineticShield0 = 16777215\n", "Defense"));
    d.ReadDescription(Read("[Squadron]\ninte = 100\n", "Squadron"));
    EXPECT_EQ(d.Kinetic(0).maximum, 16777215);
}

TEST_F(DefenseTest, RestoresRefillTheCountedShieldsOfOneKind)
{
    Defense d;
    d.ParseDescription(Read("[Defense]\nKineticShield0 = 10\nKineticShield1 = 20\nShockShield0 = 30\n", "Defense"));
    Offense hit;
    hit.kineticStrength = 5;
    hit.shockStrength = 6;
    d.TakeHit(0, hit);
    d.Kinetic(1).Lose(3);
    d.Update();
    d.RestoreShock();
    EXPECT_EQ(d.Kinetic(0).strength, 5);
    ExpectShield(d.Shock(0), 30, 30, 30, 0);
    d.RestoreKinetic();
    ExpectShield(d.Kinetic(0), 10, 10, 10, 0);
    ExpectShield(d.Kinetic(1), 20, 20, 20, 0);
}

TEST_F(DefenseTest, AllocateAndAssignWithNoShieldsKeepShieldZero)
{
    Defense d;
    d.Allocate(0, 0);
    EXPECT_EQ(d.KineticCount(), 0);
    ExpectShield(d.Kinetic(0), Full, Full, Full, 0);
    ExpectShield(d.Shock(0), Full, Full, Full, 0);
    EXPECT_TRUE(d.IsAlive());

    Defense variant;
    variant.ParseDescription(Read("[Defense]\nKineticShield0 = 40\nShockShield0 = 4\nShockShield1 = 5\n", "Defense"));
    d.Assign(variant);
    EXPECT_EQ(d.KineticCount(), 1);
    EXPECT_EQ(d.ShockCount(), 2);
    ExpectShield(d.Kinetic(0), 40, 40, 40, 0);
    EXPECT_EQ(d.Shock(1).maximum, 5);
    // Back to a variant without shields: shield 0 is the uncounted one again.
    Defense none;
    d.Assign(none);
    EXPECT_EQ(d.KineticCount(), 0);
    EXPECT_EQ(d.ShockCount(), 0);
    ExpectShield(d.Kinetic(0), Full, Full, Full, 0);
    ExpectShield(d.Shock(0), Full, Full, Full, 0);
    // Equal counts keep the arrays: a spent uncounted shield stays spent.
    Offense hit;
    hit.kineticStrength = 100;
    d.TakeHit(0, hit);
    d.Assign(none);
    EXPECT_EQ(d.Kinetic(0).strength, Full - 100);
}

} // namespace
