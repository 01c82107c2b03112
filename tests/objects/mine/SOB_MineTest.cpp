// Mines: the column and its sub-kinds, the fixed mine that never moves,
// the hunting mine's chase and return with their two distances from home,
// the floor clearance, hits and the explosion, and the entries that name
// no mine.
#include "objects/mine/SOB_Mine.h"
#include "objects/mine/SquadronMine.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "tests/mission/effects/EffectTestSupport.h"
#include "tests/objects/frame/KindTestSupport.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/MineFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

namespace fg = fixturegen;

class MineTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        fg::DataSet mines;
        fg::AddMines(mines);
        ASSERT_TRUE(mines.WriteTo("."));
        SquadronRegistry::Clear();
        SquadronRegistry::Register(SquadronMine::Type, &SquadronMine::Create);
    }
    void TearDown() override
    {
        SquadronRegistry::Clear();
        EffectTest::TearDown();
    }
    // The entries read into a new scenario with its effect servers and a
    // player's ship far away (it moves where a test puts it).
    Scenario& Read(const std::string& entries, bool demoFloor = false)
    {
        objects.clear();
        MakeScenario(demoFloor, 0.05f);
        AddEffectServers();
        ship = &Make(Vector(0.0f, 0.0f, 5000.0f), ScenarioObject::KindCraft, ScenarioObject::PlayerParty);
        ship->subKind = ScenarioObject::SubKindPlayer;
        scenario->SetPlayer(ship);
        kindtest::ReadEntries(*scenario, entries);
        return *scenario;
    }
    // Birth conditions checked over three frames.
    void Births()
    {
        kindtest::CheckBirths(*scenario, 3, 0.05f);
    }
    SOB_Mine& Mine(std::int32_t i, std::int32_t section = 2048)
    {
        return *static_cast<SOB_Mine*>(scenario->SquadronOfSection(section)->Member(i));
    }
    // The ship `distance` from the mine's home along +x (at home's height).
    void ShipFromHome(const SOB_Mine& mine, float distance, float dz = 0.0f)
    {
        const Vector at(mine.home.x + distance, mine.home.y, mine.home.z + dz);
        ship->SetMotion(&at, nullptr, 0.0f);
        ship->Node().UpdateTransform(0);
    }
    // n frames of the mine (1 as soon as it finished).
    std::int32_t Frames(SOB_Mine& mine, int n)
    {
        for (int f = 0; f < n; ++f) {
            scenario->SetTime(scenario->Time() + scenario->TimeStep());
            if (mine.Update(scenario->Time()) != 0)
                return 1;
        }
        return 0;
    }
    float Ground(float x, float y) { return scenario->GetSurface()->Query().GroundHeight(x, y); }
    float FromHome(const SOB_Mine& mine)
    {
        const Vector d = mine.Node().position - mine.home;
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }

    objecttest::TestObject* ship = nullptr;
};

// num 3, hei 2, dis 1.5: 64, 112 and 160 above the floor under the cell's
// centre; dtyp chooses the sub-kind and the file; the entry's inte scales
// the shields; state 256 at birth.
TEST_F(MineTest, TheColumn)
{
    const struct {
        const char* dtyp;
        std::int32_t subKind;
    } cases[] = {{"27", SquadronMine::FixedSubKind}, {"28", SquadronMine::HuntingSubKind}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dtyp);
        Read(fg::MineEntryText(2048, 10, 12, c.dtyp, "3", "2", "1.5", {{"inte", "50"}}), true);
        Squadron& squadron = *scenario->SquadronOfSection(2048);
        ASSERT_EQ(squadron.MemberCount(), 3);
        Births();
        const float cx = 10.5f * 640.0f, cy = 12.5f * 640.0f;
        const float heights[3] = {64.0f, 112.0f, 160.0f};
        for (std::int32_t i = 0; i < 3; ++i) {
            SOB_Mine& mine = Mine(i);
            EXPECT_EQ(mine.kind, ScenarioObject::KindMine);
            EXPECT_EQ(mine.subKind, c.subKind);
            EXPECT_EQ(mine.defense.Kinetic(0).strength, fg::mine::Shield / 2);
            EXPECT_FLOAT_EQ(mine.noise, 500.0f);
            EXPECT_FLOAT_EQ(mine.maxVelocity, fg::mine::MaxVelocity);
            EXPECT_FLOAT_EQ(mine.Node().position.x, cx);
            EXPECT_FLOAT_EQ(mine.Node().position.y, cy);
            EXPECT_NEAR(mine.Node().position.z - Ground(cx, cy), heights[i], 0.01f);
            EXPECT_EQ(mine.mineState.code, SOB_Mine::Starting);
            EXPECT_EQ(mine.state, ScenarioObject::Alive);
            EXPECT_EQ(mine.inGrid, 1);
        }
    }
}

// A fixed mine stands in 257 wherever the ship goes, turning and wobbling
// (the pitch within 0.25) but never moving.
TEST_F(MineTest, AFixedMineNeverMoves)
{
    Read(fg::MineEntryText(2048, 10, 10, "27", "1", "4", "1"));
    Births();
    SOB_Mine& mine = Mine(0);
    const Vector born = mine.Node().position;
    const float heading = mine.Node().heading.value;
    float maxPitch = 0.0f;
    for (const float distance : {100.0f, 1000.0f, 3000.0f, 50.0f}) {
        ShipFromHome(mine, distance);
        ASSERT_EQ(Frames(mine, 100), 0);
        EXPECT_EQ(mine.mineState.code, SOB_Mine::Returning);
        EXPECT_EQ(mine.Node().position.x, born.x);
        EXPECT_EQ(mine.Node().position.y, born.y);
        EXPECT_EQ(mine.Node().position.z, born.z);
        maxPitch = std::fmax(maxPitch, std::fabs(mine.Node().pitch.value));
    }
    EXPECT_LE(maxPitch, 0.25f + 1e-6f);
    EXPECT_GT(maxPitch, 0.0f);
    EXPECT_NE(mine.Node().heading.value, heading);
}

// The chase starts only within 1600 of home (the ship at 1610 leaves the
// mine at home), goes on while the ship is within 1788.9 of home however
// far the mine has gone, and gives up beyond it (256, then 257 and home).
TEST_F(MineTest, AHuntingMineChasesNearItsHome)
{
    Read(fg::MineEntryText(2048, 10, 10, "28", "1", "10", "1"));
    Births();
    SOB_Mine& mine = Mine(0);
    ShipFromHome(mine, 1610.0f);
    ASSERT_EQ(Frames(mine, 60), 0);
    EXPECT_EQ(mine.mineState.code, SOB_Mine::Returning);
    EXPECT_LT(FromHome(mine), 0.01f);

    ShipFromHome(mine, 1590.0f);
    ASSERT_EQ(Frames(mine, 1), 0);
    EXPECT_EQ(mine.mineState.code, SOB_Mine::ChaseBegins);
    ASSERT_EQ(Frames(mine, 1), 0);
    EXPECT_EQ(mine.mineState.code, SOB_Mine::Chasing);
    ASSERT_EQ(Frames(mine, 100), 0);
    EXPECT_GT(mine.Node().position.x - mine.home.x, 300.0f);

    // The ship on the other side, 1780 from home: the mine crosses home and
    // follows it, 1000 and more from home, still chasing.
    ShipFromHome(mine, -1780.0f);
    ASSERT_EQ(Frames(mine, 400), 0);
    EXPECT_EQ(mine.mineState.code, SOB_Mine::Chasing);
    EXPECT_LT(mine.Node().position.x - mine.home.x, -1000.0f);

    // 1800 from home: the chase ends; the mine drifts home.
    ShipFromHome(mine, -1800.0f);
    ASSERT_EQ(Frames(mine, 1), 0);
    EXPECT_EQ(mine.mineState.code, SOB_Mine::Starting);
    ASSERT_EQ(Frames(mine, 1), 0);
    EXPECT_EQ(mine.mineState.code, SOB_Mine::Returning);
    const float away = FromHome(mine);
    ASSERT_EQ(Frames(mine, 600), 0);
    EXPECT_EQ(mine.mineState.code, SOB_Mine::Returning);
    EXPECT_LT(FromHome(mine), away / 4.0f);
}

// The pull settles the speed at 1.5 x MaxVelocity: the chase of a ship
// that stays out of reach, with the mine far from it.
TEST_F(MineTest, TheChaseSettlesAtOneAndAHalfMaxVelocity)
{
    Read(fg::MineEntryText(2048, 10, 10, "28", "1", "10", "1"));
    Births();
    SOB_Mine& mine = Mine(0);
    ShipFromHome(mine, 1500.0f);
    ASSERT_EQ(Frames(mine, 2), 0);
    // The mine held 100000 behind home each frame: the ship stays near
    // home, so the chase goes on and the pull never eases.
    for (int f = 0; f < 800; ++f) {
        Vector back = mine.Node().position;
        back.x = mine.home.x - 100000.0f;
        mine.Node().SetPosition(ModelNode::kAxisX, back);
        ASSERT_EQ(Frames(mine, 1), 0);
    }
    EXPECT_EQ(mine.mineState.code, SOB_Mine::Chasing);
    EXPECT_NEAR(mine.Node().velocity.x, 1.5f * fg::mine::MaxVelocity, 3.0f);
}

// Pulled toward a ship under the floor, the mine stays 1.5 bounding radii
// above the floor in every frame of the chase and of the return.
TEST_F(MineTest, AHuntingMineKeepsAboveTheFloor)
{
    Read(fg::MineEntryText(2048, 60, 60, "28", "1", "1", "1"), true);
    Births();
    SOB_Mine& mine = Mine(0);
    ShipFromHome(mine, 1000.0f, -3000.0f);
    bool returned = false;
    for (int f = 0; f < 400; ++f) {
        if (f == 200) {
            ShipFromHome(mine, 5000.0f, -3000.0f);
            mine.home.z -= 3000.0f; // home under the floor: the return drags down too
        }
        ASSERT_EQ(Frames(mine, 1), 0);
        const Vector& p = mine.Node().position;
        EXPECT_GE(p.z, Ground(p.x, p.y) + 1.5f * mine.Node().radius - 0.01f) << f;
        returned = returned || mine.mineState.code == SOB_Mine::Returning;
    }
    EXPECT_TRUE(returned);
}

// Each frame the hull falls is a hit for the squadron; at 0 one explosion
// of the mine's variant (11 hunting, 15 fixed), 1.5 radii, and the end.
TEST_F(MineTest, HitsAndTheExplosion)
{
    const struct {
        const char* dtyp;
        std::int32_t variant;
    } cases[] = {{"28", SOB_Mine::HuntingExplosion}, {"27", SOB_Mine::FixedExplosion}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dtyp);
        Read(fg::MineEntryText(2048, 10, 10, c.dtyp, "2", "4", "2"));
        Births();
        Squadron& squadron = *scenario->SquadronOfSection(2048);
        SOB_Mine& mine = Mine(1);
        for (const int loss : {100, 0, 100}) {
            mine.defense.Kinetic(0).Lose(loss);
            mine.defense.Update();
            EXPECT_EQ(Frames(mine, 1), 0);
        }
        EXPECT_EQ(squadron.hitCount, 2);
        mine.defense.Kinetic(0).Lose(100);
        mine.defense.Update();
        const Vector at = mine.Node().position;
        EXPECT_EQ(mine.Update(scenario->Time()), 1);
        EXPECT_EQ(mine.state, ScenarioObject::Destroyed);
        const std::vector<SOB_Explosion*> blasts = LiveExplosions(c.variant);
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_EQ(Live(Explosions().Pool()).size(), 1u);
        EXPECT_NEAR(blasts[0]->Node().position.z, at.z, 0.01f);
        const float variantRadius = Explosions().VariantAt(c.variant - 10)->animation.radius;
        EXPECT_NEAR(blasts[0]->sizeScale * variantRadius, 1.5f * mine.Node().radius, 0.01f);
        EXPECT_EQ(squadron.destroyedCount, 1);
    }
}

// Mended: a dtyp other than 27 or 28 and a negative num stop the mission
// before it starts with the kinds' message, exit code 0; num 0 is a
// squadron without mines.
TEST_F(MineTest, EntriesThatNameNoMine)
{
    const struct {
        const char* dtyp;
        const char* num;
        const char* message;
    } cases[] = {
        {"29", "3", "SCENARIO ERROR: Movable2048: no member for dtyp 29"},
        {"0", "3", "SCENARIO ERROR: Movable2048: no member for dtyp 0"},
        {"28", "-3", "SCENARIO ERROR: Movable2048: no member for num -3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit(
            [&] { Read(fg::MineEntryText(2048, 10, 10, c.dtyp, c.num, "2", "1")); });
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.code, 0);
        EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
    }
    Read(fg::MineEntryText(2048, 10, 10, "28", "0", "2", "1"));
    EXPECT_EQ(scenario->SquadronOfSection(2048)->MemberCount(), 0);
}

} // namespace
