// The damage of a collision contact: zones by azimuth sector, the
// simultaneous exchange, and the friendly-fire report.
#include "mission/steering/SteeringHelper.h"

#include "engine3d/math/Angle.h"
#include "tests/mission/objects/ObjectTestSupport.h"

#include <cmath>
#include <limits>

namespace {

using objecttest::TestObject;
using SO = ScenarioObject;

// Fixture for the contact-damage tests; every test reaches SteeringHelper through the scenario
// that SetUp builds.
class ContactDamageTest : public objecttest::ObjectTest {
protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        // Steering() dereferences scenario, so the scenario must exist before any test body runs.
        MakeScenario();
    }
    SteeringHelper& Steering() { return scenario->Steering(); }
    // The point at the distance and azimuth (degrees, positive to the left)
    // from an object facing north.
    static Vector At(const TestObject& o, float degrees, float distance = 100.0f)
    {
        // Positive degrees turn left of north, so 90 degrees at distance 100 gives (p.x - 100,
        // p.y, p.z): due west, at the same height.
        const float a = degrees * Angle::kPi / 180.0f;
        const Vector& p = o.Node().position;
        return {p.x - distance * std::sin(a), p.y + distance * std::cos(a), p.z};
    }
    // Gives the object the requested number of kinetic and shock shields, each at the same
    // strength, so the tests can see exactly which shield lost how much.
    static void Shields(TestObject& o, std::int32_t kinetic, std::int32_t shock, std::int32_t strength)
    {
        o.defense.Allocate(kinetic, shock);
        for (int i = 0; i < kinetic; ++i)
            o.defense.Kinetic(i).SetStrength(strength);
        for (int i = 0; i < shock; ++i)
            o.defense.Shock(i).SetStrength(strength);
    }
};

// Azimuths are in radians: the cases map front to zone 0, left to 1, astern to 2 and right to 3,
// and NaN or -100 falls outside every sector and gives 0.
TEST_F(ContactDamageTest, AzimuthSectorsGiveTheZones)
{
    const float pi = Angle::kPi;
    struct Case {
        float azimuth;
        std::int32_t zone;
    } cases[] = {
        {0.0f, 0},           {0.7f, 0},          {100.0f * pi / 180.0f, 1}, {pi / 2.0f, 1},
        {2.0f, 1},           {pi, 2},            {-2.5f, 2},                {-pi / 2.0f, 3},
        {-0.9f, 3},          {-10.0f * pi / 180.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0}, // outside the sectors
        {-100.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteeringHelper::ZoneOfAzimuth(c.azimuth), c.zone) << c.azimuth;
}

TEST_F(ContactDamageTest, AFourZoneVictimLosesTheZoneOfTheContact)
{
    struct Case {
        float degrees;
        std::int32_t shockShields;
        std::int32_t zone, shockZone;
    } cases[] = {
        {100.0f, 4, 1, 1}, // left
        {100.0f, 1, 1, 0}, // one shock shield takes every shock
        {180.0f, 4, 2, 2}, // astern: sector 4
        {-10.0f, 4, 0, 0}, // 350 degrees: sector 7
        {-80.0f, 4, 3, 3}, // right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        TestObject& victim = Make({20000.0f, 20000.0f, 1000.0f}, SO::KindCraft, 1);
        // The attacker stands on the same bearing that the contact point is passed at, so the
        // victim's zone follows from c.degrees alone.
        TestObject& attacker = Make(At(victim, c.degrees), SO::KindCraft, 2);
        Shields(victim, 4, c.shockShields, 1000);
        attacker.offense.kineticStrength = 60;
        attacker.offense.shockStrength = 7;
        // With 1000 per shield, the hit zone's kinetic shield drops by the attacker's 60 to 940
        // and the matching shock shield by 7 to 993; every other shield stays at 1000.
        Steering().ApplyContactDamage(victim, attacker, At(victim, c.degrees));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(victim.defense.Kinetic(i).strength, i == c.zone ? 940 : 1000) << i;
        for (int i = 0; i < c.shockShields; ++i)
            EXPECT_EQ(victim.defense.Shock(i).strength, i == c.shockZone ? 993 : 1000) << i;
    }
}

// Both objects deal 60 in each case, so each outcome shows whether the second hit still uses the
// strength the first object had before the exchange.
TEST_F(ContactDamageTest, TheExchangeIsSimultaneous)
{
    struct Case {
        std::int32_t a, b, aAfter, bAfter;
    } cases[] = {
        {100, 100, 40, 40},
        {50, 100, -10, 40}, // the first dies and still deals its damage
        {0, 100, -60, 100}, // a dead object deals nothing but is still hit
        {-5, -5, -5, -5},   // two dead ones: nothing
    };
    for (const Case& c : cases) {
        TestObject& a = Make({1000.0f, 1000.0f, 1000.0f}, SO::KindCraft, 1);
        TestObject& b = Make({1100.0f, 1000.0f, 1000.0f}, SO::KindBomber, 2);
        // Object a gets one kinetic shield and b gets two, so the check on b's shield 1 shows that
        // this contact touches only shield 0.
        Shields(a, 1, 0, c.a);
        Shields(b, 2, 0, c.b);
        a.offense.kineticStrength = 60;
        b.offense.kineticStrength = 60;
        Steering().ApplyContactDamage(a, b, {1050.0f, 1000.0f, 1000.0f});
        EXPECT_EQ(a.defense.Hull(), c.aAfter) << c.a << " " << c.b;
        EXPECT_EQ(b.defense.Hull(), c.bAfter) << c.a << " " << c.b;
        EXPECT_EQ(b.defense.Kinetic(1).strength, c.b) << "unzoned: only shield 0";
        // The intact state follows the hull after the exchange, so the -10 and -60 cases must
        // report a destroyed object.
        EXPECT_EQ(a.IsIntact(), c.aAfter > 0);
    }
}

TEST_F(ContactDamageTest, ThePlayersProjectilesReportFriendlyTargets)
{
    Scenario& s = *scenario;
    // The arguments read as party, party toward the player's party 8, attitude; the cases rely on
    // 0 meaning friendly and 2 meaning hostile.
    s.SetAttitude(2, 8, 0); // party 2 friendly toward the player
    s.SetAttitude(3, 8, 2); // party 3 hostile
    struct Case {
        std::uint32_t projectileKind;
        std::int32_t projectileParty;
        std::uint32_t targetKind;
        std::int32_t targetParty;
        std::int32_t targetStrength;
        int expected; // 0 none, 1 hit, 2 kill
    } cases[] = {
        {SO::KindShot, 8, SO::KindTank, 2, 500, 1},
        {SO::KindTorpedo, 8, SO::KindBuilding, 2, 50, 2},
        {SO::KindShot, 8, SO::KindTank, 3, 500, 0},     // hostile
        {SO::KindShot, 4, SO::KindTank, 2, 500, 0},     // not the player's
        {SO::KindShot, 8, SO::KindTrash, 2, 500, 0},    // not a guarded kind
        {SO::KindMine, 8, SO::KindTank, 2, 500, 0},     // not a projectile
        {SO::KindShot, 8, SO::KindCraft, 10, 500, 1},   // party 10 counts as friendly
    };
    for (const Case& c : cases) {
        // The report is reset before each case, so hit and kill can be checked as exact counts of
        // 0 or 1.
        s.FriendlyFire() = Scenario::FriendlyFireReport();
        TestObject& shot = Make({5000.0f, 5000.0f, 1000.0f}, c.projectileKind, c.projectileParty);
        TestObject& target = Make({5050.0f, 5000.0f, 1000.0f}, c.targetKind, c.targetParty);
        Shields(shot, 1, 0, 1);
        Shields(target, 1, 0, c.targetStrength);
        // A damage of 100 against a target at 500 leaves it alive and counts as a hit; against 50
        // it drops below zero and counts as a kill.
        shot.offense.kineticStrength = 100;
        // Either order of the pair.
        if (c.targetStrength == 50)
            Steering().ApplyContactDamage(target, shot, {5025.0f, 5000.0f, 1000.0f});
        else
            Steering().ApplyContactDamage(shot, target, {5025.0f, 5000.0f, 1000.0f});
        // Expected 1 sets only hit and hitTarget, and expected 2 sets only kill and killTarget;
        // every other combination leaves both counts 0 and both pointers null.
        const Scenario::FriendlyFireReport& r = s.FriendlyFire();
        EXPECT_EQ(r.hit, c.expected == 1 ? 1 : 0) << c.targetKind << " " << c.targetParty;
        EXPECT_EQ(r.kill, c.expected == 2 ? 1 : 0) << c.targetKind << " " << c.targetParty;
        EXPECT_EQ(r.hitTarget, c.expected == 1 ? &target : nullptr);
        EXPECT_EQ(r.killTarget, c.expected == 2 ? &target : nullptr);
    }
}

} // namespace
