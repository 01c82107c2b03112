// The ship's sonar: the contact list and its filters, passive hearing,
// active detection after the ping delay, identification, the colours and
// the lock slots.
#include "ship/sonar/SonarSensor.h"

#include "mission/sound/SoundDaemon.h"
#include "tests/ship/ShipTestSupport.h"
#include "tools/fixturegen/SoundFixtures.h"

#include <cmath>
#include <limits>

namespace {

using SO = ScenarioObject;
using C = SonarContact;
using objecttest::TestObject;
using shiptest::TestShip;

constexpr std::int32_t Enemy = 2, Friend = 3;
// The r of the worked numbers below, so that range2 is 32,400, the passive limit (2 r)² is 129,600
// and the identify limit (r/5)² is 1296; one unit of r spans 32 world units (5760 units for 180).
constexpr float ShipRange = 180.0f;

// Each test builds a scenario with one test ship at Origin, the fight sounds loaded and the time
// at 100, then makes a sonar on that ship and places objects along the x axis.
class SonarTest : public shiptest::ShipTest {
protected:
    void SetUp() override
    {
        ShipTest::SetUp();
        // The sound data set is written into the scratch directory before the daemon parses its
        // description, so the ping, stop and identify samples exist when the tests look for them.
        fixturegen::DataSet set;
        fixturegen::AddFightSounds(set);
        ASSERT_TRUE(set.WriteTo(Scratch().Path().string()));
        MakeScenario(false);
        // Party Enemy gets attitude 2 towards the player and Friend gets 0; the colour and
        // hideFriends tests rely on this split.
        scenario->SetAttitude(Enemy, SO::PlayerParty, 2);
        scenario->SetAttitude(Friend, SO::PlayerParty, 0);
        scenario->SetTime(100.0f);
        auto daemon = std::make_unique<SoundDaemon>(scenario.get());
        daemon->ParseDescription("sfx\\snd\\smpmap", nullptr);
        sound = daemon.get();
        // The scenario takes ownership of the daemon; the raw pointer kept in sound stays usable
        // for the checks on started samples.
        scenario->UseSoundDaemon(std::move(daemon));
        ship = &shiptest::AddShip(objects, *scenario, Origin);
    }
    void TearDown() override
    {
        // The sonar was made with the ship and scenario pointers, so it is destroyed before the
        // base fixture tears them down.
        sonar.reset();
        ShipTest::TearDown();
    }
    SonarSensor& MakeSonar(std::int32_t type, std::int32_t capacity = SonarSensor::ShipContactCapacity)
    {
        // Each call replaces the previous sonar, so its contact list, locks and active state start
        // again from nothing.
        sonar = std::make_unique<SonarSensor>(ship, scenario.get(), capacity, SonarSensor::ShipLockCapacity);
        sonar->SetType(type, ShipRange, Angle(SonarSensor::ShipCone));
        return *sonar;
    }
    // An object at the distance (world units) from the ship, as its view
    // record sees it.
    TestObject& At(float distance, std::int32_t party = Enemy, float noise = 0.0f,
                   std::uint32_t kindBit = SO::KindCraft)
    {
        TestObject& object = Make(Origin + Vector(distance, 0.0f, 0.0f), kindBit, party);
        object.noise = noise;
        // The sonar reads the distance from the view record, so the squared distance is set here
        // to match the position; At(0) sits on the ship itself.
        object.view.viewDistance2 = distance * distance;
        return object;
    }
    // The scan of a frame at the time.
    void ScanAt(float time)
    {
        // The time is set first so the ping delay and the torpedo flicker see the new frame time.
        scenario->SetTime(time);
        Activate();
        sonar->Scan();
    }
    const C* ContactOf(const ScenarioObject& object) const
    {
        for (std::int32_t i = 0; i < sonar->contactCount; ++i)
            if (sonar->Contact(i).object == &object)
                return &sonar->Contact(i);
        return nullptr;
    }
    std::uint32_t Flags(const ScenarioObject& object) const
    {
        const C* c = ContactOf(object);
        // An unlisted object gives all bits set, so it never matches an expected flag set, not
        // even 0.
        return c != nullptr ? c->flags : 0xFFFFFFFFu;
    }
    bool Started(std::int32_t sample) const { return shiptest::OwnVoiceStarted(*sound, sample); }
    void QuietDaemon() { shiptest::QuietDaemon(*sound); }

    const Vector Origin{100.0f * 640.0f, 100.0f * 640.0f, 2000.0f};
    TestShip* ship = nullptr;
    SoundDaemon* sound = nullptr;
    std::unique_ptr<SonarSensor> sonar;
};

TEST_F(SonarTest, ANewSonarIsTypeZeroForRange110)
{
    SonarSensor fresh(ship, scenario.get(), 16, 4);
    EXPECT_EQ(fresh.type, 0);
    // The defaults follow from r = 110: range2 and activeLimit2 are r², passiveLimit2 is (2 r)²,
    // identifyLimit2 is (r/5)² and the threshold is 1500 over (1.4 r)².
    EXPECT_EQ(fresh.range2, 12100.0f);
    EXPECT_EQ(fresh.activeLimit2, 12100.0f);
    EXPECT_EQ(fresh.passiveLimit2, 48400.0f);
    EXPECT_FLOAT_EQ(fresh.identifyLimit2, 484.0f);
    EXPECT_FLOAT_EQ(fresh.threshold, 1500.0f / (154.0f * 154.0f));
    EXPECT_EQ(fresh.pingDelay, 12.0f);
    EXPECT_EQ(fresh.pingNoise, 500.0f);
    EXPECT_FLOAT_EQ(fresh.cone.value, 0.698132f);
    EXPECT_EQ(fresh.passiveOn, 1);
    EXPECT_EQ(fresh.activeOn, 0);
    EXPECT_EQ(fresh.hideFriends, 0);
    EXPECT_EQ(fresh.hideFriendlyTorpedoes, 0);
    EXPECT_EQ(fresh.blinkTime, 0.0f);
    EXPECT_EQ(fresh.blinkColour, 0xA060);
    EXPECT_EQ(fresh.lockCount, 0);
    for (std::int32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(fresh.LockSlot(s).object, nullptr);
        EXPECT_EQ(fresh.LockSlot(s).contact, -1);
        EXPECT_EQ(fresh.LockSlot(s).state, 0);
    }
}

TEST_F(SonarTest, TheTypeConstants)
{
    const struct {
        std::int32_t type;
        float factor, ping;
        std::int32_t detail, iff, extra1, extra2;
    } cases[] = {{0, 1.4f, 12.0f, 0, 0, 0, 0},
                 {1, 1.6f, 10.0f, 1, 1, 0, 0},
                 {2, 1.8f, 8.0f, 1, 1, 1, 1},
                 {3, 2.0f, 6.0f, 1, 1, 1, 1},
                 {4, 2.0f, 6.0f, 1, 1, 1, 1}};
    SonarSensor& s = MakeSonar(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Any excluded kinds set beforehand are cleared by each accepted SetType.
        s.excludedKinds = 0x2A230F;
        s.SetType(c.type, ShipRange, Angle(0.5f));
        EXPECT_EQ(s.type, c.type);
        // The threshold is 1500 over (factor × r)², so a higher type with a larger factor hears
        // quieter objects.
        EXPECT_FLOAT_EQ(s.threshold, 1500.0f / (c.factor * 180.0f * c.factor * 180.0f));
        EXPECT_EQ(s.pingDelay, c.ping);
        EXPECT_EQ(s.reportDetail, c.detail);
        EXPECT_EQ(s.reportIff, c.iff);
        EXPECT_EQ(s.reportExtra1, c.extra1);
        EXPECT_EQ(s.reportExtra2, c.extra2);
        EXPECT_EQ(s.range2, 32400.0f);
        EXPECT_EQ(s.passiveLimit2, 129600.0f);
        EXPECT_FLOAT_EQ(s.identifyLimit2, 1296.0f);
        EXPECT_EQ(s.excludedKinds, 0u);
        EXPECT_FLOAT_EQ(s.cone.value, 0.5f);
    }
    // The worked thresholds: type 0 0.02362, type 3 0.01157.
    s.SetType(0, ShipRange, Angle(0.5f));
    // Type 0: 1500 / (1.4 × 180)² = 1500 / 63,504 ≈ 0.02362.
    EXPECT_NEAR(s.threshold, 0.02362f, 1e-5f);
    s.SetType(3, ShipRange, Angle(0.5f));
    // Type 3: 1500 / (2.0 × 180)² = 1500 / 129,600 ≈ 0.01157.
    EXPECT_NEAR(s.threshold, 0.01157f, 1e-5f);
}

TEST_F(SonarTest, ATypeOutsideZeroToFourKeepsThePreviousType)
{
    SonarSensor& s = MakeSonar(2);
    s.excludedKinds = 0x2A230F;
    for (std::int32_t bad : {5, 9, -1}) {
        // A rejected type changes nothing at all: not the range, the ping delay, the excluded
        // kinds or the cone, even though other values are passed.
        s.SetType(bad, 50.0f, Angle(0.1f));
        EXPECT_EQ(s.type, 2);
        EXPECT_EQ(s.range2, 32400.0f);
        EXPECT_EQ(s.pingDelay, 8.0f);
        EXPECT_EQ(s.excludedKinds, 0x2A230Fu);
        EXPECT_FLOAT_EQ(s.cone.value, SonarSensor::ShipCone);
    }
}

TEST_F(SonarTest, TypeZeroColoursEveryoneAsFriendsTypeOneShowsTheEnemies)
{
    TestObject& enemy = At(1000.0f, Enemy);
    TestObject& friendly = At(1200.0f, Friend);
    TestObject& target = At(1300.0f, Enemy);
    TestObject& navpoint = At(1400.0f, Friend, 0.0f, SO::KindNavpoint);
    ship->target = &target;
    MakeSonar(0);
    ScanAt(100.0f);
    // Under type 0 enemies and friends share one colour, so the party stays unknown.
    EXPECT_EQ(ContactOf(enemy)->colour, 0x4407);
    EXPECT_EQ(ContactOf(friendly)->colour, 0x4407);
    // The ship's current target has its own colour under either type.
    EXPECT_EQ(ContactOf(target)->colour, 0x8C71);
    // A navigation point keeps the listing colour and is always heard.
    EXPECT_EQ(ContactOf(navpoint)->colour, 0x22F3);
    EXPECT_EQ(Flags(navpoint), C::Heard);
    MakeSonar(1);
    ScanAt(100.1f);
    // From type 1 on, an enemy takes the colour that blinkColour starts with.
    EXPECT_EQ(ContactOf(enemy)->colour, 0xA060);
    EXPECT_EQ(ContactOf(friendly)->colour, 0x4407);
    EXPECT_EQ(ContactOf(target)->colour, 0x8C71);
    // The ship itself is never listed.
    EXPECT_EQ(ContactOf(*ship), nullptr);
    // Four objects were placed and all four are listed; the owning ship is left out.
    EXPECT_EQ(sonar->contactCount, 4);
}

TEST_F(SonarTest, ATorpedoFlickersEveryFifteenHundredthsWhateverItsParty)
{
    TestObject& own = At(1000.0f, Friend, 0.0f, SO::KindTorpedo);
    TestObject& theirs = At(1000.0f, Enemy, 0.0f, SO::KindTorpedo);
    ship->target = &theirs;
    MakeSonar(1);
    const struct {
        float time;
        std::int32_t colour;
    } frames[] = {{100.0f, 0xF860}, {100.1f, 0xF860}, {100.16f, 0xA000}, {100.3f, 0xA000},
                  {100.32f, 0xF860}, {100.5f, 0xA000}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.time);
        ScanAt(f.time);
        EXPECT_EQ(ContactOf(own)->colour, f.colour);
        // Even the current target.
        EXPECT_EQ(ContactOf(theirs)->colour, f.colour);
    }
}

TEST_F(SonarTest, PassiveHearingByNoiseDistanceAndType)
{
    // With r = 180: noise 1500 at 8000 units (range 62,500, loudness 0.024)
    // is heard by type 0 (threshold 0.02362); noise 500 there (0.008) by
    // no type; type 3 (0.01157) hears it within about 6650 units.
    TestObject& loud = At(8000.0f, Enemy, 1500.0f);
    TestObject& quiet = At(8000.0f, Enemy, 500.0f);
    // 500 / 43,200 reaches type 3's threshold, and 43,200 is the range at about 6651 units (6651²
    // / 1024), so 6640 is heard and 6660 is not.
    TestObject& nearQuiet = At(6640.0f, Enemy, 500.0f);
    TestObject& farQuiet = At(6660.0f, Enemy, 500.0f);
    // Beyond 2 r (11,520 units) nothing is heard, however loud.
    TestObject& roaring = At(11500.0f, Enemy, 1.0e9f);
    TestObject& tooFar = At(11540.0f, Enemy, 1.0e9f);
    // An object on the ship's own position has range 0 and so loudness 0, however loud.
    TestObject& silent = At(0.0f, Enemy, 1.0e9f);
    const struct {
        std::int32_t type;
        bool loud, quiet, nearQuiet, farQuiet;
    } cases[] = {{0, true, false, false, false},
                 {1, true, false, false, false},
                 {2, true, false, false, false},
                 {3, true, false, true, false},
                 {4, true, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        MakeSonar(c.type);
        ScanAt(100.0f);
        // From type 1 on, reportIff adds PartyKnown to what is heard.
        const std::uint32_t heard = c.type >= 1 ? (C::Heard | C::PartyKnown) : C::Heard;
        EXPECT_EQ(Flags(loud), c.loud ? heard : 0u);
        EXPECT_EQ(Flags(quiet), c.quiet ? heard : 0u);
        EXPECT_EQ(Flags(nearQuiet), c.nearQuiet ? heard : 0u);
        EXPECT_EQ(Flags(farQuiet), c.farQuiet ? heard : 0u);
        EXPECT_EQ(Flags(roaring), heard);
        EXPECT_EQ(Flags(tooFar), 0u);
        // Range 0: loudness 0, not heard.
        EXPECT_EQ(ContactOf(silent)->loudness, 0.0f);
        EXPECT_EQ(Flags(silent), 0u);
    }
    EXPECT_NEAR(ContactOf(loud)->loudness, 0.024f, 1e-6f);
    // The range is the squared distance over 1024 (8000² / 1024 = 62,500) and the loudness is
    // noise over range (1500 / 62,500 = 0.024).
    EXPECT_NEAR(ContactOf(loud)->range, 62500.0f, 0.01f);
}

TEST_F(SonarTest, TheActiveSonarAnswersAfterThePingDelayWithOnePing)
{
    // The active limit is r² = 32,400 on range, which is 5760 units, so 5700 is inside and 5800 is
    // outside.
    TestObject& inside = At(5700.0f, Enemy);
    TestObject& outside = At(5800.0f, Enemy);
    ship->noise = 1000.0f;
    MakeSonar(0);
    // Never switched on: no ping sound, however late.
    ScanAt(1.0e6f);
    EXPECT_FALSE(Started(SonarSensor::PingSample));
    scenario->SetTime(200.0f);
    sonar->StartActive();
    EXPECT_EQ(sonar->activeOn, 1);
    // Switching on adds pingNoise (500) to the ship's noise and sets the answer time to now plus
    // pingDelay (200 + 12).
    EXPECT_EQ(ship->noise, 1500.0f);
    EXPECT_EQ(sonar->pingTime, 212.0f);
    ScanAt(211.9f);
    // Before pingTime nothing is detected and no ping sound is played.
    EXPECT_EQ(Flags(inside), 0u);
    EXPECT_FALSE(Started(SonarSensor::PingSample));
    ScanAt(212.1f);
    EXPECT_TRUE(Started(SonarSensor::PingSample));
    EXPECT_EQ(Flags(inside), C::Detected);
    EXPECT_EQ(Flags(outside), 0u);
    // Once per activation.
    QuietDaemon();
    ASSERT_FALSE(Started(SonarSensor::PingSample));
    ScanAt(213.0f);
    EXPECT_FALSE(Started(SonarSensor::PingSample));
    // The detection lasts after the single ping for as long as the active sonar stays on.
    EXPECT_EQ(Flags(inside), C::Detected);
    // Off: quieter again, sample 65, nothing detected actively.
    sonar->StopActive();
    // Switching off takes the 500 back off the noise and plays the stop sample.
    EXPECT_EQ(ship->noise, 1000.0f);
    EXPECT_TRUE(Started(SonarSensor::StopSample));
    ScanAt(214.0f);
    EXPECT_EQ(Flags(inside), 0u);
}

TEST_F(SonarTest, ActiveDetectionReportsTheDetailsOfTheType)
{
    TestObject& enemy = At(3000.0f, Enemy);
    const struct {
        std::int32_t type;
        std::uint32_t flags;
    } cases[] = {{0, C::Detected},
                 {1, C::Detected | C::PartyKnown | C::Detail},
                 {2, C::Detected | C::PartyKnown | C::Detail | C::Extra1 | C::Extra2},
                 {3, C::Detected | C::PartyKnown | C::Detail | C::Extra1 | C::Extra2}};
    float now = 100.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        MakeSonar(c.type);
        scenario->SetTime(now);
        sonar->StartActive();
        // A scan 0.05 before the delay ends finds nothing, and the scan at exactly now + pingDelay
        // already detects.
        ScanAt(now + sonar->pingDelay - 0.05f);
        EXPECT_EQ(Flags(enemy), 0u);
        ScanAt(now + sonar->pingDelay);
        // The extra flags follow reportIff, reportDetail, reportExtra1 and reportExtra2 from the
        // type table, so types 2 and 3 report the same.
        EXPECT_EQ(Flags(enemy), c.flags);
        // Each case starts 100 later so that the previous case's ping time lies in the past.
        now += 100.0f;
    }
}

TEST_F(SonarTest, OnlyTheTargetWithinOneFifthOfTheRangeIsIdentified)
{
    TestObject& target = At(1100.0f, Enemy);
    TestObject& other = At(1100.0f, Enemy);
    ship->target = &target;
    MakeSonar(0);
    // Passive hearing alone identifies nothing.
    target.noise = other.noise = 1.0e6f;
    ScanAt(100.0f);
    EXPECT_EQ(Flags(target), C::Heard);
    EXPECT_EQ(target.identified, 0);
    scenario->SetTime(100.0f);
    sonar->StartActive();
    ScanAt(112.5f);
    // At 1100 units the range is about 1182, under the identify limit of 1296 (36², or 1152
    // units). Only the ship's target gets Identified, and its identified counter goes to 1
    // together with sample 68.
    EXPECT_EQ(Flags(target), C::Heard | C::Detected | C::Identified);
    EXPECT_EQ(Flags(other), C::Heard | C::Detected);
    EXPECT_EQ(target.identified, 1);
    EXPECT_EQ(other.identified, 0);
    EXPECT_TRUE(Started(68));
    // Counted once: no second sound.
    QuietDaemon();
    ScanAt(113.0f);
    // The contact stays identified, but the counter and the sound are not repeated.
    EXPECT_EQ(Flags(target) & C::Identified, C::Identified);
    EXPECT_FALSE(Started(68));
    // Beyond 1152 units the target is detected, not identified.
    TestObject& farTarget = At(1160.0f, Enemy);
    ship->target = &farTarget;
    ScanAt(113.5f);
    // At 1160 units the range is about 1314, over 1296. With noise 0 this target is only detected.
    EXPECT_EQ(Flags(farTarget), C::Detected);
    EXPECT_EQ(farTarget.identified, 0);
}

TEST_F(SonarTest, ASonarOfAnotherOwnerFlagsButDoesNotMarkTheTarget)
{
    TestObject& target = At(500.0f, Enemy);
    ship->target = &target;
    TestObject& other = At(0.0f, Friend);
    // This sonar belongs to the friendly object at the ship's position, not to the ship.
    sonar = std::make_unique<SonarSensor>(&other, scenario.get(), 64, 4);
    sonar->SetType(0, ShipRange, Angle(0.5f));
    scenario->SetTime(100.0f);
    sonar->StartActive();
    ScanAt(113.0f);
    EXPECT_EQ(Flags(target), C::Detected | C::Identified);
    // The contact is flagged Identified, but the object's identified counter stays at 0 when the
    // sonar's owner is not the ship.
    EXPECT_EQ(target.identified, 0);
}

TEST_F(SonarTest, TheFiltersAndTheObjectsNeverListed)
{
    TestObject& enemy = At(1000.0f, Enemy);
    TestObject& friendly = At(1000.0f, Friend);
    TestObject& navpoint = At(1000.0f, Friend, 0.0f, SO::KindNavpoint);
    TestObject& ownTorpedo = At(1000.0f, Friend, 0.0f, SO::KindTorpedo);
    TestObject& enemyTorpedo = At(1000.0f, Enemy, 0.0f, SO::KindTorpedo);
    TestObject& shot = At(1000.0f, Enemy, 0.0f, SO::KindShot);
    TestObject& untyped = At(1000.0f, Enemy);
    untyped.kind = 0;
    TestObject& wreck = At(1000.0f, Enemy);
    MakeSonar(1);
    Activate();
    // The wreck is destroyed after Activate and before the scan, so the scan sees it dead and does
    // not list it.
    wreck.state = SO::Destroyed;
    sonar->excludedKinds = 0x2A230F;
    sonar->Scan();
    EXPECT_NE(ContactOf(enemy), nullptr);
    EXPECT_NE(ContactOf(friendly), nullptr);
    EXPECT_NE(ContactOf(ownTorpedo), nullptr);
    EXPECT_EQ(ContactOf(shot), nullptr);
    EXPECT_EQ(ContactOf(untyped), nullptr);
    EXPECT_EQ(ContactOf(wreck), nullptr);
    // Of the eight objects, the shot (with this exclusion mask), the one with kind 0 and the wreck
    // are left out, which leaves five.
    EXPECT_EQ(sonar->contactCount, 5);
    sonar->hideFriends = 1;
    sonar->Scan();
    EXPECT_EQ(ContactOf(friendly), nullptr);
    // Friendly navigation points stay and are heard.
    ASSERT_NE(ContactOf(navpoint), nullptr);
    EXPECT_EQ(Flags(navpoint), C::Heard);
    // Torpedoes are friends like any other object.
    EXPECT_EQ(ContactOf(ownTorpedo), nullptr);
    EXPECT_NE(ContactOf(enemyTorpedo), nullptr);
    sonar->hideFriends = 0;
    sonar->hideFriendlyTorpedoes = 1;
    sonar->Scan();
    EXPECT_NE(ContactOf(friendly), nullptr);
    // This filter hides only friendly torpedoes; the friendly craft and the enemy torpedo stay
    // listed.
    EXPECT_EQ(ContactOf(ownTorpedo), nullptr);
    EXPECT_NE(ContactOf(enemyTorpedo), nullptr);
    EXPECT_EQ(sonar->IsContact(&enemy), 1);
    EXPECT_EQ(sonar->IsContact(&ownTorpedo), 0);
}

TEST_F(SonarTest, TheListNeverExceedsItsCapacity)
{
    TestObject* made[5];
    for (int i = 0; i < 5; ++i)
        made[i] = &At(100.0f * static_cast<float>(i + 1), Enemy);
    MakeSonar(0, 3);
    ScanAt(100.0f);
    // The three that are kept are both the first made and the nearest, so this case does not show
    // which of the two decides.
    EXPECT_EQ(sonar->contactCount, 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sonar->IsContact(made[i]), i < 3 ? 1 : 0) << i;
}

TEST_F(SonarTest, LockTakesTheFirstFreeSlotOfAListedObject)
{
    TestObject* made[6];
    for (int i = 0; i < 6; ++i)
        made[i] = &At(500.0f, Enemy, 1.0e6f);
    TestObject& unlisted = Make(Origin, SO::KindShot, Enemy);
    MakeSonar(0);
    sonar->excludedKinds = SO::KindShot;
    ScanAt(100.0f);
    std::int32_t slot = -7;
    // Not in the list: refused.
    EXPECT_EQ(sonar->Lock(&unlisted, slot), 0);
    // A refused lock leaves the caller's slot variable untouched, as the -7 shows.
    EXPECT_EQ(slot, -7);
    // Unlock -1 with no slot in use: 0.
    EXPECT_EQ(sonar->Unlock(-1), 0);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(sonar->Lock(made[i], slot), 1);
        // Slots are handed out in order 0 to 3 while none is free again.
        EXPECT_EQ(slot, i);
        EXPECT_EQ(sonar->IsLockHeld(slot), 1);
        EXPECT_EQ(sonar->LockedContact(slot)->object, made[i]);
    }
    EXPECT_EQ(sonar->lockCount, 4);
    // All four in use.
    EXPECT_EQ(sonar->Lock(made[4], slot), 0);
    // With every slot in use, Lock returns 0 and slot keeps its last value.
    EXPECT_EQ(slot, 3);
    // Unlock(-1) returns 1 once slots are in use but frees none; only Unlock(1) brings lockCount
    // from 4 to 3.
    EXPECT_EQ(sonar->Unlock(-1), 1);
    EXPECT_EQ(sonar->Unlock(1), 1);
    EXPECT_EQ(sonar->lockCount, 3);
    EXPECT_EQ(sonar->LockSlot(1).object, nullptr);
    EXPECT_EQ(sonar->LockSlot(1).contact, -1);
    EXPECT_EQ(sonar->IsLockHeld(1), 0);
    // A free slot cannot be unlocked again.
    EXPECT_EQ(sonar->Unlock(1), 0);
    EXPECT_EQ(sonar->lockCount, 3);
    ASSERT_EQ(sonar->Lock(made[5], slot), 1);
    // The lowest free slot is reused, here slot 1 and not a fifth slot.
    EXPECT_EQ(slot, 1);
    // Slot -1 has no contact and is never held.
    EXPECT_EQ(sonar->LockedContact(-1), nullptr);
    EXPECT_EQ(sonar->IsLockHeld(-1), 0);
}

TEST_F(SonarTest, ALockedObjectThatLeavesIsLostAndHeldAgainOnItsReturn)
{
    TestObject& a = At(500.0f, Enemy, 1.0e6f);
    TestObject& b = At(600.0f, Enemy, 1.0e6f);
    MakeSonar(0);
    ScanAt(100.0f);
    std::int32_t slot = -1;
    ASSERT_EQ(sonar->Lock(&b, slot), 1);
    ASSERT_EQ(sonar->LockSlot(slot).contact, 1);
    // a dies: b moves to index 0 of the list and stays held.
    a.state = SO::Destroyed;
    ScanAt(100.1f);
    EXPECT_EQ(sonar->IsLockHeld(slot), 1);
    // The slot follows its object to its new list index instead of keeping index 1.
    EXPECT_EQ(sonar->LockSlot(slot).contact, 0);
    // b leaves the list: lost, its index kept (that entry may hold another).
    a.state = SO::Alive;
    b.state = SO::Destroyed;
    ScanAt(100.2f);
    EXPECT_EQ(sonar->IsLockHeld(slot), 0);
    EXPECT_EQ(sonar->IsLockLost(slot), 1);
    // The slot still points at list entry 0, which now holds a.
    EXPECT_EQ(sonar->LockedContact(slot)->object, &a);
    // Back and heard: held again.
    b.state = SO::Alive;
    ScanAt(100.3f);
    EXPECT_EQ(sonar->IsLockHeld(slot), 1);
    // When b is listed and heard again, the slot is held again and points at b.
    EXPECT_EQ(sonar->LockedContact(slot)->object, &b);
    // Listed but neither heard nor detected: lost.
    b.noise = 0.0f;
    ScanAt(100.4f);
    // b is still in range, but with no noise it is neither heard nor detected while the active
    // sonar is off, so the lock is lost.
    EXPECT_EQ(sonar->IsLockLost(slot), 1);
    // A lost slot can be unlocked.
    EXPECT_EQ(sonar->Unlock(slot), 1);
    EXPECT_EQ(sonar->lockCount, 0);
}

} // namespace
