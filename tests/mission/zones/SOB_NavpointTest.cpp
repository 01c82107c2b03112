// Navigation points: the letters and names read from dtyp, the beacon's
// place and blink, the approach radius and the reached event that counts
// once and leaves the beacon alive.
#include "mission/zones/SOB_Navpoint.h"
#include "mission/zones/SquadronNavpoint.h"

#include "base/persistence/NamedCollection.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/VECT.h"
#include "mission/sound/SoundDaemon.h"
#include "tests/mission/zones/ZoneTestSupport.h"
#include "tests/support/CodePage866.h"
#include "tools/fixturegen/SoundFixtures.h"
#include "tools/fixturegen/ZoneFixtures.h"

#include <string>

namespace {

using testsupport::Cp866;
using zonetest::Entry;
using zonetest::Floor;

// The beacon of the tests stands at cell (10, 20): (6400, 12800, 1040).
const Vector Beacon{6400.0f, 12800.0f, Floor + 320.0f};

class SOB_NavpointTest : public zonetest::ZoneTest {
protected:
    void SetUp() override
    {
        ZoneTest::SetUp();
        fixturegen::DataSet set;
        fixturegen::AddFightSounds(set);
        fixturegen::AddNavDemo(set);
        ASSERT_TRUE(set.WriteTo("."));
        RegisterEngine3dClasses();
        CreateRenderContext();
        RenderContext().models->directory = "vfx\\module\\";
    }
    void TearDown() override
    {
        ZoneTest::TearDown();
        DestroyRenderContext();
    }
    // The world with the ship far away and a sound daemon with the fight's
    // sample map.
    void MakeWorldWithSound(const Vector& shipAt = {0.0f, 0.0f, Floor})
    {
        MakeWorld(shipAt);
        auto daemon = std::make_unique<SoundDaemon>(scenario.get());
        daemon->ParseDescription("sfx\\snd\\smpmap", nullptr);
        scenario->UseSoundDaemon(std::move(daemon));
    }
    SquadronNavpoint& Point(const std::string& keys)
    {
        return Read<SquadronNavpoint>(Entry(2048, 2061, 10, 20, {{"iff", "8"}}) + keys);
    }
    // A point of dtyp 0, born.
    SOB_Navpoint& BornBeacon()
    {
        SquadronNavpoint& point = Point("dtyp = 0\n");
        SOB_Navpoint& beacon = *point.Beacon();
        beacon.Birth(*scenario);
        return beacon;
    }
    int VoicesOf(int sample) const
    {
        const SoundDaemon& daemon = *scenario->GetSoundDaemon();
        int n = 0;
        for (int k = 0; k < SoundDaemon::OwnVoiceCount; ++k)
            n += daemon.OwnVoice(k).sampleNumber == sample ? 1 : 0;
        return n;
    }
};

// dtyp 0-9: the letters A-J and the names "НАВ A" .. "НАВ J" whatever inf
// said; any other number: the letter A and the description's own name. The
// cargo text is "----" for all, and there is one beacon whatever card says.
TEST_F(SOB_NavpointTest, TheLetterAndTheNameComeFromDtyp)
{
    struct Case {
        const char* keys;
        const char* letter;
        std::string info;
        int slot;
    } cases[] = {
        {"dtyp = 0\ninf = Boje\n", "A", Cp866("НАВ A"), 0},
        {"dtyp = 3\ninf = Boje\ncard = 4\n", "D", Cp866("НАВ D"), 3},
        {"dtyp = 9\n", "J", Cp866("НАВ J"), 9},
        {"dtyp = 12\ninf = Boje\ncard = 4\n", "A", "Boje", 0},
        {"dtyp = -1\ninf = Boje\n", "A", "Boje", 0},
    };
    for (const Case& c : cases) {
        MakeWorld({0.0f, 0.0f, Floor});
        SquadronNavpoint& point = Point(c.keys);
        EXPECT_EQ(point.letter, c.letter) << c.keys;
        EXPECT_EQ(point.Name(), c.info.c_str()) << c.keys;
        EXPECT_EQ(point.cargoText, "----") << c.keys;
        EXPECT_EQ(point.LetterIndex(), c.slot) << c.keys;
        ASSERT_EQ(point.MemberCount(), 1) << c.keys;
        const SOB_Navpoint& beacon = *point.Beacon();
        EXPECT_EQ(beacon.kind, 0x400000u);
        EXPECT_EQ(beacon.subKind, 147);
        EXPECT_EQ(beacon.party, 8);
        EXPECT_EQ(beacon.parkable, 0);
        EXPECT_EQ(beacon.state, ScenarioObject::Unborn);
    }
    // The name in English too: the language's key is replaced as well.
    MakeWorld({0.0f, 0.0f, Floor});
    scenario->SetLanguage(1);
    EXPECT_EQ(Point("dtyp = 3\ninfe = Buoy\n").Name(), Cp866("НАВ D").c_str());
    EXPECT_EQ(std::string(Cp866("НАВ D")), std::string("\x8d\x80\x82 D"));
}

// Born: at rest 320 units above the floor under its cell, in the grid, the
// first model shown with flat shading.
TEST_F(SOB_NavpointTest, TheBeaconStandsAboveTheFloorShowingItsFirstModel)
{
    MakeWorld({0.0f, 0.0f, Floor});
    SOB_Navpoint& beacon = BornBeacon();
    EXPECT_EQ(beacon.state, ScenarioObject::Alive);
    EXPECT_EQ(beacon.Node().position.x, Beacon.x);
    EXPECT_EQ(beacon.Node().position.y, Beacon.y);
    EXPECT_EQ(beacon.Node().position.z, Beacon.z);
    EXPECT_EQ(beacon.Node().speed, 0.0f);
    EXPECT_EQ(beacon.inGrid, 1);
    ASSERT_NE(beacon.ModelOn(), nullptr);
    ASSERT_NE(beacon.ModelOff(), nullptr);
    EXPECT_NE(beacon.ModelOn(), beacon.ModelOff());
    EXPECT_EQ(beacon.Node().GetModel(), beacon.ModelOn());
    EXPECT_EQ(beacon.Node().shadingMode, 1);
    EXPECT_EQ(beacon.blinkPhase, 0);
    EXPECT_EQ(beacon.nextBlink, 0.5f);
}

// The first change in the first update past 0.5 s of scenario time, then
// one every half second after the change.
TEST_F(SOB_NavpointTest, TheBlinkChangesFirstPastHalfASecondThenEveryHalfSecond)
{
    MakeWorld({0.0f, 0.0f, Floor});
    SOB_Navpoint& beacon = BornBeacon();
    struct Step {
        float now;
        int phase;
    } steps[] = {{0.1f, 0}, {0.5f, 0}, {0.52f, 1}, {0.9f, 1}, {1.02f, 1}, {1.03f, 0}, {1.5f, 0}, {1.6f, 1}, {2.2f, 0}};
    for (const Step& s : steps) {
        EXPECT_EQ(beacon.Update(s.now), 0) << s.now;
        EXPECT_EQ(beacon.blinkPhase, s.phase) << s.now;
        EXPECT_EQ(beacon.Node().GetModel(), s.phase == 0 ? beacon.ModelOn() : beacon.ModelOff()) << s.now;
    }
    EXPECT_EQ(beacon.nextBlink, 2.7f);
}

// Three-dimensional distance: 639 units reach the beacon, 640 do not.
TEST_F(SOB_NavpointTest, TheShipReachesTheBeaconNearerThan640Units)
{
    struct Case {
        Vector offset;
        bool reached;
    } cases[] = {
        {{0.0f, 639.0f, 0.0f}, true},   {{0.0f, 640.0f, 0.0f}, false},  {{0.0f, 0.0f, -639.0f}, true},
        {{383.0f, 0.0f, 512.0f}, true}, {{384.0f, 0.0f, 512.0f}, false}, {{-640.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        MakeWorldWithSound(Beacon + c.offset);
        SOB_Navpoint& beacon = BornBeacon();
        beacon.Update(1.0f);
        const std::string at = std::to_string(c.offset.x) + "," + std::to_string(c.offset.y) + "," +
                               std::to_string(c.offset.z);
        EXPECT_EQ(beacon.reached, c.reached ? 1 : 0) << at;
        EXPECT_EQ(beacon.near, c.reached ? 1 : 0) << at;
        EXPECT_EQ(beacon.squadron->AllDestroyed(), c.reached) << at;
        EXPECT_EQ(VoicesOf(SOB_Navpoint::ReachedSample), c.reached ? 1 : 0) << at;
    }
}

// Reached: the squadron counts as destroyed, the party once, sample 80
// plays; the beacon stays alive, in the world and blinking. Leaving and
// coming back calls the event again, which does nothing more.
TEST_F(SOB_NavpointTest, AReachedBeaconStaysAliveAndCountsOnce)
{
    MakeWorldWithSound();
    SquadronNavpoint& point = Point("dtyp = 3\nwccond0 = 2\n");
    SOB_Navpoint& beacon = *point.Beacon();
    // Born by the scenario's frame (no birth condition: the second frame).
    scenario->Update();
    scenario->Update();
    ASSERT_EQ(point.born, 1);
    EXPECT_EQ(scenario->Primary(), Scenario::Open);
    MoveShip(Beacon + Vector(0.0f, -300.0f, 0.0f));
    scenario->Update();
    EXPECT_EQ(beacon.reached, 1);
    EXPECT_TRUE(point.AllDestroyed());
    EXPECT_EQ(scenario->PartyStatistic(8, Scenario::PartyDestroyed), 1);
    EXPECT_EQ(VoicesOf(80), 1);
    scenario->Update();
    EXPECT_EQ(scenario->Primary(), Scenario::Completed);
    EXPECT_EQ(beacon.state, ScenarioObject::Alive);
    EXPECT_EQ(beacon.inGrid, 1);
    // The sound ends (the daemon's next pass ends a playing voice), the
    // ship staying near; then away and back again.
    for (int k = 0; k < SoundDaemon::OwnVoiceCount; ++k)
        scenario->GetSoundDaemon()->OwnVoice(k).Stop();
    scenario->Update();
    ASSERT_EQ(VoicesOf(80), 0);
    EXPECT_EQ(beacon.near, 1);
    MoveShip(Beacon + Vector(0.0f, -700.0f, 0.0f));
    scenario->Update();
    EXPECT_EQ(beacon.near, 0);
    MoveShip(Beacon);
    scenario->Update();
    EXPECT_EQ(beacon.near, 1);
    EXPECT_EQ(point.destroyedCount, 1);
    EXPECT_EQ(scenario->PartyStatistic(8, Scenario::PartyDestroyed), 1);
    EXPECT_EQ(VoicesOf(80), 0);
    EXPECT_EQ(beacon.state, ScenarioObject::Alive);
    // Still blinking after it was reached.
    const int phase = beacon.blinkPhase;
    for (int i = 0; i < 6; ++i)
        scenario->Update();
    EXPECT_NE(beacon.blinkPhase, phase) << "six frames of 0.1 s change the model once";
}

// Die without a squadron does nothing (and the beacon stays alive).
TEST_F(SOB_NavpointTest, ABeaconWithoutASquadronIsNeverReached)
{
    // At the origin's cell, 320 above the floor; the ship below it.
    MakeWorldWithSound();
    SOB_Navpoint beacon(nullptr, 8);
    DescriptionReader unused;
    beacon.ParseDescription(unused);
    beacon.Birth(*scenario);
    EXPECT_EQ(beacon.Node().position.z, Floor + 320.0f);
    beacon.Update(1.0f);
    EXPECT_EQ(beacon.near, 1);
    EXPECT_EQ(beacon.reached, 0);
    EXPECT_EQ(beacon.state, ScenarioObject::Alive);
    EXPECT_EQ(VoicesOf(80), 0);
    // The world (and its grid) goes before the beacon that is in it.
    objects.clear();
    scenario.reset();
}

} // namespace
