// Trigger zones: the box read from the entry, the bounds that count as
// inside, the one firing and its timing in the scenario's frame.
#include "mission/zones/SOB_Space.h"
#include "mission/zones/SquadronSpace.h"

#include "mission/squadrons/SquadronRegistry.h"
#include "tests/mission/squadrons/SquadronTestSupport.h"
#include "tests/mission/zones/ZoneTestSupport.h"

#include <string>
#include <vector>

namespace {

using zonetest::Cell;
using zonetest::Entry;
using zonetest::Floor;

class SOB_SpaceTest : public zonetest::ZoneTest {
protected:
    // A zone at cell (10, 20): x from 6400, y down from 12800.
    SquadronSpace& Zone(int dimx, int dimy, int minz, int maxz, const std::string& more = {})
    {
        std::vector<std::pair<std::string, std::string>> keys = {{"iff", "3"},
                                                                 {"dimx", std::to_string(dimx)},
                                                                 {"dimy", std::to_string(dimy)},
                                                                 {"minz", std::to_string(minz)},
                                                                 {"maxz", std::to_string(maxz)}};
        return Read<SquadronSpace>(Entry(2048, 2060, 10, 20, keys) + more);
    }
    static SOB_Space& Member(SquadronSpace& zone) { return static_cast<SOB_Space&>(*zone.Member(0)); }
};

// dimx and dimy in cells of the floor, minz and maxz in units of 32; one
// member whatever "card" says, unborn, never parked.
TEST_F(SOB_SpaceTest, TheBoxComesFromCellsAndUnitsOf32)
{
    struct Case {
        float cell;
        int card;
        float width, depth;
    } cases[] = {{640.0f, 5, 1280.0f, 1920.0f}, {500.0f, 4, 1000.0f, 1500.0f}, {640.0f, 0, 1280.0f, 1920.0f}};
    for (const Case& c : cases) {
        MakeWorld({0.0f, 0.0f, 0.0f}, c.cell);
        SquadronSpace& zone = Zone(2, 3, 1, 4, "card = " + std::to_string(c.card) + "\n");
        EXPECT_EQ(zone.width, c.width) << c.cell;
        EXPECT_EQ(zone.depth, c.depth) << c.cell;
        EXPECT_EQ(zone.minHeight, 32.0f);
        EXPECT_EQ(zone.maxHeight, 128.0f);
        EXPECT_EQ(zone.position.x, 10.0f * c.cell);
        EXPECT_EQ(zone.position.y, 20.0f * c.cell);
        ASSERT_EQ(zone.MemberCount(), 1) << "card " << c.card;
        SOB_Space& member = Member(zone);
        EXPECT_EQ(member.kind, 0x20000u);
        EXPECT_EQ(member.subKind, 146);
        EXPECT_EQ(member.party, 3);
        EXPECT_EQ(member.parkable, 0);
        EXPECT_EQ(member.state, ScenarioObject::Unborn);
        EXPECT_EQ(member.squadron, &zone);
        EXPECT_EQ(member.Node().GetModel(), nullptr);
    }
}

// The box of dimx 2, dimy 1, minz 1, maxz 4 at cell (10, 20): x 6400..7680,
// y 12160..12800, 32..128 above the floor (z 752..848); every bound inside.
TEST_F(SOB_SpaceTest, TheBoundsOfTheBoxCountAsInside)
{
    struct Case {
        float x, y, z;
        bool fires;
    } cases[] = {
        {7000.0f, 12500.0f, 800.0f, true},  {6400.0f, 12500.0f, 800.0f, true},  {7680.0f, 12500.0f, 800.0f, true},
        {6399.5f, 12500.0f, 800.0f, false}, {7680.5f, 12500.0f, 800.0f, false}, {7000.0f, 12160.0f, 800.0f, true},
        {7000.0f, 12800.0f, 800.0f, true},  {7000.0f, 12159.5f, 800.0f, false}, {7000.0f, 12800.5f, 800.0f, false},
        {7000.0f, 12500.0f, 848.0f, true},  {7000.0f, 12500.0f, 849.0f, false}, {7000.0f, 12500.0f, 752.0f, true},
        {7000.0f, 12500.0f, 751.0f, false}, {6400.0f, 12160.0f, 752.0f, true},  {7680.0f, 12800.0f, 848.0f, true},
    };
    for (const Case& c : cases) {
        MakeWorld({c.x, c.y, c.z});
        SquadronSpace& zone = Zone(2, 1, 1, 4);
        SOB_Space& member = Member(zone);
        member.Birth(*scenario);
        const std::string at = std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
        EXPECT_EQ(member.Update(scenario->Time()), c.fires ? 1 : 0) << at;
        EXPECT_EQ(member.state, c.fires ? ScenarioObject::Destroyed : ScenarioObject::Alive) << at;
        EXPECT_EQ(zone.AllDestroyed(), c.fires) << at;
        EXPECT_EQ(scenario->PartyStatistic(3, Scenario::PartyDestroyed), c.fires ? 1 : 0) << at;
    }
}

// minz above maxz: no height lies in the layer.
TEST_F(SOB_SpaceTest, AZoneWhoseMinzExceedsItsMaxzNeverFires)
{
    MakeWorld({7000.0f, 12500.0f, Floor});
    SquadronSpace& zone = Zone(2, 1, 5, 2);
    SOB_Space& member = Member(zone);
    member.Birth(*scenario);
    for (float h = -40.0f; h <= 200.0f; h += 8.0f) {
        MoveShip({7000.0f, 12500.0f, Floor + h});
        EXPECT_EQ(member.Update(scenario->Time()), 0) << h;
    }
    EXPECT_EQ(member.state, ScenarioObject::Alive);
    EXPECT_FALSE(zone.AllDestroyed());
}

// The floor under the ship counts, not the floor under the zone's corner:
// on the demo heights the layer follows the slope.
TEST_F(SOB_SpaceTest, TheLayerIsMeasuredFromTheFloorUnderTheShip)
{
    MakeScenario(true);
    ship = &Make({0.0f, 0.0f, 0.0f}, ScenarioObject::KindCraft, ScenarioObject::PlayerParty);
    scenario->SetPlayer(ship);
    // Across the hill at cell (64, 64): a zone of 20 x 20 cells around it.
    SquadronSpace& zone = Read<SquadronSpace>(
        Entry(2048, 2060, 54, 74, {{"dimx", "20"}, {"dimy", "20"}, {"minz", "0"}, {"maxz", "2"}}));
    SOB_Space& member = Member(zone);
    member.Birth(*scenario);
    const float x = 60.0f * Cell, y = 62.0f * Cell;
    const float floor = scenario->GetSurface()->Query().GroundHeight(x, y);
    ASSERT_GT(floor, Floor + 200.0f) << "on the hill's flank";
    MoveShip({x, y, floor + 65.0f});
    EXPECT_EQ(member.Update(scenario->Time()), 0);
    MoveShip({x, y, floor + 63.0f});
    EXPECT_EQ(member.Update(scenario->Time()), 1);
}

// In the scenario's frame: a zone without a birth condition is born in the
// second frame and, with the ship inside from the start, fires in the third;
// then it has left the grid and the squadron counts as destroyed once, also
// when the ship leaves and comes back.
TEST_F(SOB_SpaceTest, AZoneBornAroundTheShipFiresInItsFirstFrame)
{
    MakeWorld({7000.0f, 12500.0f, 800.0f});
    SquadronSpace& zone = Zone(2, 1, 1, 4, "wccond0 = 2\n");
    SOB_Space& member = Member(zone);
    scenario->Update();
    EXPECT_EQ(zone.born, 0);
    scenario->Update();
    EXPECT_EQ(zone.born, 1);
    EXPECT_EQ(member.state, ScenarioObject::Alive);
    EXPECT_EQ(member.inGrid, 1);
    EXPECT_EQ(scenario->Primary(), Scenario::Open);
    scenario->Update();
    EXPECT_EQ(member.state, ScenarioObject::Destroyed);
    EXPECT_EQ(member.inGrid, 0);
    EXPECT_TRUE(zone.AllDestroyed());
    scenario->Update();
    EXPECT_EQ(scenario->Primary(), Scenario::Completed);
    MoveShip({0.0f, 0.0f, 800.0f});
    scenario->Update();
    MoveShip({7000.0f, 12500.0f, 800.0f});
    for (int i = 0; i < 3; ++i)
        scenario->Update();
    EXPECT_EQ(zone.destroyedCount, 1);
    EXPECT_EQ(scenario->PartyStatistic(3, Scenario::PartyDestroyed), 1);
}

// A zone whose birth condition never holds (test kind 47) never fires.
TEST_F(SOB_SpaceTest, AnUnbornZoneNeverFires)
{
    MakeWorld({7000.0f, 12500.0f, 800.0f});
    SquadronSpace& zone = Zone(2, 1, 1, 4,
                               "bccond1 = 47\nbcdep1 = 0\nbcref1 = -1\nbcop = 0\nbccond2 = 0\nbcdep2 = 0\n"
                               "bcref2 = -1\nbcdel = 0\n");
    for (int i = 0; i < 20; ++i)
        scenario->Update();
    EXPECT_EQ(zone.born, 0);
    EXPECT_EQ(Member(zone).state, ScenarioObject::Unborn);
    EXPECT_FALSE(zone.AllDestroyed());
}

// Read through the registry: the squadron that waits for the zone's
// destruction (test kind 1 on squadron 2048) is born in a later frame than
// the zone fired; one that waits for it with the ship elsewhere never is.
TEST_F(SOB_SpaceTest, AFiredZoneBringsOnTheSquadronsThatWaitForIt)
{
    for (const bool inside : {true, false}) {
        MakeWorld(inside ? Vector(7000.0f, 12500.0f, 800.0f) : Vector(0.0f, 0.0f, 800.0f));
        SquadronRegistry::Clear();
        SquadronRegistry::Register(SquadronSpace::Type, &SquadronSpace::Create);
        SquadronRegistry::Register(2049, &squadrontest::TestSquadron::Create);
        testsupport::ScratchDirectory::WriteText(
            "scenario.des",
            Entry(2048, 2060, 10, 20, {{"dimx", "2"}, {"dimy", "1"}, {"minz", "1"}, {"maxz", "4"}}) +
                Entry(2049, 2049, 3, 3,
                      {{"bccond1", "1"}, {"bcdep1", "1"}, {"bcref1", "2048"}, {"bcop", "0"}, {"bccond2", "0"},
                       {"bcdep2", "0"}, {"bcref2", "-1"}, {"bcdel", "0"}}));
        DescriptionReader reader;
        reader.Load("scenario.des");
        scenario->ReadSquadrons(reader);
        SquadronRegistry::Clear();
        ASSERT_EQ(scenario->SquadronCount(), 2);
        Squadron& zone = *scenario->SquadronAt(0);
        Squadron& waiting = *scenario->SquadronAt(1);
        int firedIn = -1, bornIn = -1;
        for (int frame = 1; frame <= 10; ++frame) {
            scenario->Update();
            if (firedIn < 0 && zone.AllDestroyed())
                firedIn = frame;
            if (bornIn < 0 && waiting.born == 1)
                bornIn = frame;
        }
        if (inside) {
            EXPECT_EQ(firedIn, 3);
            EXPECT_GT(bornIn, firedIn);
        } else {
            EXPECT_EQ(firedIn, -1);
            EXPECT_EQ(bornIn, -1);
        }
    }
}

} // namespace
