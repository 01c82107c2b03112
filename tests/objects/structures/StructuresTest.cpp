// Buildings, tubes and ground-plan sites: their cell edits and lifts, the
// tubes' cards, the sites' turns and heights, the building's orders and
// destruction, and the entries that name no structure.
#include "objects/building/SOB_Building.h"
#include "objects/building/SquadronBuilding.h"
#include "objects/groundplan/SOB_GroundPlan.h"
#include "objects/groundplan/SquadronGroundPlan.h"
#include "objects/tube/SOB_Tube.h"
#include "objects/tube/SquadronTube.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"
#include "tests/mission/effects/EffectTestSupport.h"
#include "tests/objects/frame/KindTestSupport.h"
#include "tests/support/ExitCapture.h"
#include "tests/terrain/support/SurfaceFixture.h"
#include "tools/fixturegen/StructureFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace fg = fixturegen;

// The test floor: height 20 everywhere but a hill (60) on cells x 40..41
// and a hollow (5) on x 50..51, both over all y.
int FloorHeight(int x, int)
{
    if (x >= 40 && x <= 41)
        return 60;
    if (x >= 50 && x <= 51)
        return 5;
    return 20;
}

class StructuresTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        fg::DataSet set;
        fg::AddStructures(set);
        ASSERT_TRUE(set.WriteTo("."));
        SquadronRegistry::Clear();
        SquadronRegistry::Register(SquadronTube::Type, &SquadronTube::Create);
        SquadronRegistry::Register(SquadronGroundPlan::Type, &SquadronGroundPlan::Create);
        SquadronRegistry::Register(SquadronBuilding::Type, &SquadronBuilding::Create);
    }
    void TearDown() override
    {
        SquadronRegistry::Clear();
        EffectTest::TearDown();
    }
    Scenario& Read(const std::string& entries)
    {
        objects.clear();
        MakeScenarioOver(terraintest::Heights(&FloorHeight), 0.02f);
        scenario->GetSurface()->ComputeAllVertexNormals();
        AddEffectServers();
        kindtest::ReadEntries(*scenario, entries);
        return *scenario;
    }
    // Birth conditions checked over frames of 0.1 s.
    void Births(int frames = 3)
    {
        kindtest::CheckBirths(*scenario, frames, 0.1f);
    }
    template <class T>
    T& Member(std::int32_t section, std::int32_t i = 0)
    {
        return *static_cast<T*>(scenario->SquadronOfSection(section)->Member(i));
    }
    std::uint8_t Corner(int x, int y)
    {
        return SurfaceMaps::At(scenario->GetSurface()->Maps()->Height(), x, y);
    }
    std::uint8_t Shade(int x, int y)
    {
        return SurfaceMaps::At(scenario->GetSurface()->Maps()->Shade(), x, y);
    }
    float NormalLength(int x, int y)
    {
        const Vector& n = scenario->GetSurface()->VertexNormal(x, y);
        return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    }
    void Step(int frames = 1)
    {
        for (int f = 0; f < frames; ++f) {
            scenario->SetTime(scenario->Time() + 0.02f);
            for (std::int32_t i = 0; i < scenario->SquadronCount(); ++i) {
                Squadron* s = scenario->SquadronAt(i);
                for (std::int32_t m = 0; s != nullptr && m < s->MemberCount(); ++m) {
                    ScenarioObject* o = s->Member(m);
                    if (o->state == ScenarioObject::Alive) {
                        o->defense.Update();
                        o->Update(scenario->Time());
                    }
                }
            }
        }
    }
};

constexpr float Hs = 36.0f; // height step of the test floor
constexpr float HalfPi = 1.5707964f;
constexpr float Pi = 3.1415927f;

// --- tubes --------------------------------------------------------------------

// Each card's sub-kind and heading; one member whatever the entry says.
TEST_F(StructuresTest, TubeCardsGiveSubKindAndHeading)
{
    const struct {
        int card, subKind;
        float heading;
    } cases[] = {{0, 103, HalfPi}, {2, 105, 0.0f}, {4, 104, -HalfPi}, {6, 106, -Pi},
                 {10, 109, 0.0f},  {11, 107, HalfPi}, {12, 108, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        Read(fg::TubeEntryText(2048, 10, 10, 10, 10, std::to_string(c.card), {{"num", "4"}}));
        Births();
        ASSERT_EQ(scenario->SquadronOfSection(2048)->MemberCount(), 1);
        SOB_Tube& tube = Member<SOB_Tube>(2048);
        EXPECT_EQ(tube.kind, ScenarioObject::KindTube);
        EXPECT_EQ(tube.subKind, c.subKind);
        EXPECT_NEAR(tube.Node().heading.value, c.heading, 1e-6f);
    }
}

// Two tubes naming the same reference cell (the hill, 60) end at the same z
// over ground 20 and ground 5; Tube_B sets every corner, Tube_C over the
// hollow keeps its lower corners; the offsets move in world axes.
TEST_F(StructuresTest, TubesLevelToTheReference)
{
    Read(fg::TubeEntryText(2048, 10, 10, 40, 3, "2") + fg::TubeEntryText(2049, 50, 10, 40, 3, "12") +
         fg::TubeEntryText(2050, 60, 10, 50, 3, "11"));
    Births();
    SOB_Tube& b = Member<SOB_Tube>(2048);
    SOB_Tube& c = Member<SOB_Tube>(2049);
    EXPECT_FLOAT_EQ(b.Node().position.z, c.Node().position.z);
    EXPECT_FLOAT_EQ(b.Node().position.z, 60.0f * Hs + fg::structures::TubeOffsetZ);
    // Cell (10, 10) and its far corners at 60; the hollow (50, 10) keeps 5.
    for (const auto& [x, y] : {std::pair{10, 10}, {11, 10}, {10, 11}, {11, 11}})
        EXPECT_EQ(Corner(x, y), 60);
    EXPECT_EQ(Corner(50, 10), 5);
    EXPECT_EQ(Corner(51, 11), 5);
    // A Tube_C with reference 5 over ground 20 (cell 60, 10) flattens it.
    for (const auto& [x, y] : {std::pair{60, 10}, {61, 10}, {60, 11}, {61, 11}})
        EXPECT_EQ(Corner(x, y), 5);
    // Offsets in world axes, whatever the heading (+pi/2 for card 11).
    SOB_Tube& turned = Member<SOB_Tube>(2050);
    EXPECT_FLOAT_EQ(turned.Node().position.x, 60.5f * 640.0f + fg::structures::TubeOffsetX);
    EXPECT_FLOAT_EQ(turned.Node().position.y, 10.5f * 640.0f + fg::structures::TubeOffsetY);
    // Standing: born in 0, 1 after the first frame, finished only by 258.
    Step();
    EXPECT_EQ(b.tubeState.code, 1);
    b.tubeState.Set(scenario->Time(), 258);
    EXPECT_EQ(b.Update(scenario->Time()), 1);
    EXPECT_EQ(b.state, ScenarioObject::Destroyed);
}

// --- ground plans -------------------------------------------------------------

TEST_F(StructuresTest, SiteFileNames)
{
    EXPECT_STREQ(KindSquadron::MemberFileName(SquadronGroundPlan::SiteFile(3, 12)).CStr(),
                 "vfx\\sobjects\\gp4x4_12.des");
    EXPECT_STREQ(SquadronGroundPlan::SiteFile(9, 0).CStr(), "gp1x1_0");
    EXPECT_STREQ(SquadronGroundPlan::SiteFile(2, 5).CStr(), "gp3x3_5");
}

// Cluster0, 1 and 3: two plates.
TEST_F(StructuresTest, PlatesStopAtTheFirstGap)
{
    fg::EffectFile site = fg::SiteFile({{"n", 0, 0, 0, "o"}, {"n", 1, 0, 0, "o"}, {"n", 2, 0, 0, "o"},
                                        {"n", 3, 0, 0, "o"}});
    fg::RemoveSection(site, "Cluster2");
    testsupport::ScratchDirectory::WriteText("vfx/sobjects/gp1x1_7.des", fg::EffectText(site));
    Read(fg::SiteEntryText(2048, 10, 10, 10, 10, "0", 0, 7));
    EXPECT_EQ(scenario->SquadronOfSection(2048)->MemberCount(), 2);
}

// The same offsets (0,0), (1,0), (0,1), (2,2) under each card cover one
// square of cells (squadron cell x..x+2, y-2..y), turned by 0, -90, -180,
// +90 degrees: hand-worked cells below.
TEST_F(StructuresTest, TheSiteTurnsOnItsSquare)
{
    const std::vector<fg::PlateRow> rows = {
        {"n", 0, 0, 3000, "o"}, {"n", 1, 0, 3000, "o"}, {"n", 0, 1, 3000, "o"}, {"n", 2, 2, 3000, "o"}};
    testsupport::ScratchDirectory::WriteText("vfx/sobjects/gp3x3_1.des", fg::EffectText(fg::SiteFile(rows)));
    const struct {
        int card;
        float turn;
        int cells[4][2]; // relative to the squadron's cell (20, 20)
    } cases[] = {
        {0, 0.0f, {{0, -2}, {1, -2}, {0, -1}, {2, 0}}},
        {2, -HalfPi, {{0, 0}, {0, -1}, {1, 0}, {2, -2}}},
        {4, -Pi, {{2, 0}, {1, 0}, {2, -1}, {0, -2}}},
        {6, HalfPi, {{2, -2}, {2, -1}, {1, -2}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        Read(fg::SiteEntryText(2048, 20, 20, 20, 20, std::to_string(c.card), 2, 1));
        Births();
        for (int i = 0; i < 4; ++i) {
            SOB_GroundPlan& plate = Member<SOB_GroundPlan>(2048, i);
            EXPECT_EQ(plate.cell.refx, 20 + c.cells[i][0]) << i;
            EXPECT_EQ(plate.cell.refy, 20 + c.cells[i][1]) << i;
            EXPECT_NEAR(plate.Node().heading.value, c.turn, 1e-6f);
        }
    }
}

// Plate 0 at the reference height (the hill, 60); plate 1 (1000) exactly
// on plate 0's top; plate 2 (-1) on the ground of its own cell, lifting
// mode 1 although the file says "o"; "F" flat shading; the hull never
// falls; each plate lists its lift, which the maps show only between
// ApplyLifts and RestoreLifts.
TEST_F(StructuresTest, PlateHeightsAndLifts)
{
    testsupport::ScratchDirectory::WriteText(
        "vfx/sobjects/gp2x2_3.des",
        fg::EffectText(fg::SiteFile({{"n", 0, 0, 0, "o"}, {"e", 0, 0, 1000, "o"}, {"n", 1, 1, -1, "o"}}, "F")));
    Read(fg::SiteEntryText(2048, 30, 30, 40, 5, "0", 1, 3));
    Births();
    SOB_GroundPlan& p0 = Member<SOB_GroundPlan>(2048, 0);
    SOB_GroundPlan& p1 = Member<SOB_GroundPlan>(2048, 1);
    SOB_GroundPlan& p2 = Member<SOB_GroundPlan>(2048, 2);
    const float top = fg::structures::PlateHeight * 640.0f; // 64
    EXPECT_FLOAT_EQ(p0.Node().position.z, 60.0f * Hs);
    EXPECT_NEAR(p0.ModelTop(), top, 1e-3f);
    EXPECT_FLOAT_EQ(p1.Node().position.z, 60.0f * Hs + p0.ModelTop());
    EXPECT_FLOAT_EQ(p2.Node().position.z, 20.0f * Hs);
    EXPECT_EQ(p2.LiftMode(), 1);
    EXPECT_EQ(p0.LiftMode(), 0);
    EXPECT_EQ(p0.Node().shadingMode, 1);
    // Lifts: cell (30, 29) twice (the stacked one replaces the lower), and
    // plate 2's cell (31, 30).
    SurfaceQuery& query = scenario->GetSurface()->Query();
    ASSERT_EQ(query.LiftCount(), 2);
    EXPECT_TRUE(p0.lifted && p1.lifted && p2.lifted);
    // Plate 1's top: (2160 + 64 + 64) / 36 + 0.5 = 64.06 -> 64.
    EXPECT_EQ(query.Lift(0).newHeight, 64);
    EXPECT_EQ(query.Lift(1).newHeight, 22); // (720 + 64) / 36 + 0.5 = 22.3
    const auto heights = std::vector<std::uint8_t>(scenario->GetSurface()->Maps()->Height().Texels(),
                                                   scenario->GetSurface()->Maps()->Height().Texels() + 65536);
    const auto shades = std::vector<std::uint8_t>(scenario->GetSurface()->Maps()->Shade().Texels(),
                                                  scenario->GetSurface()->Maps()->Shade().Texels() + 65536);
    query.ApplyLifts();
    EXPECT_EQ(Corner(30, 29), 64);
    EXPECT_EQ(Shade(30, 29), SOB_GroundPlan::LiftShade);
    query.RestoreLifts();
    EXPECT_EQ(0, std::memcmp(heights.data(), scenario->GetSurface()->Maps()->Height().Texels(), 65536));
    EXPECT_EQ(0, std::memcmp(shades.data(), scenario->GetSurface()->Maps()->Shade().Texels(), 65536));
    // The hull.
    p0.defense.Kinetic(0).ApplyDamage(-100000);
    EXPECT_GT(p0.defense.Kinetic(0).strength, 0);
    // Mode 1 set plate 2's cell to 20 and darkened it (normals of length 0.35).
    EXPECT_NEAR(NormalLength(31, 30), 0.35f, 1e-4f);
}

// A full list refuses the lift; the plate stands without it.
TEST_F(StructuresTest, AFullLiftListLeavesThePlateWithoutItsLift)
{
    Read(fg::SiteEntryText(2048, 30, 30, 30, 30, "0", 0, 0));
    SurfaceQuery& query = scenario->GetSurface()->Query();
    for (int i = 0; i < SurfaceQuery::kLiftCapacity; ++i) {
        SurfaceLift lift;
        lift.Set(SOB_TerrainReference(i, 200), 99, 1);
        ASSERT_EQ(query.AddLift(lift), 1);
    }
    Births();
    EXPECT_FALSE(Member<SOB_GroundPlan>(2048).lifted);
    EXPECT_EQ(query.LiftCount(), SurfaceQuery::kLiftCapacity);
}

// --- buildings ----------------------------------------------------------------

// Birth: on its cell's corner height, the cell flat and darkened, heading
// by card; death gives the light back, the cell stays flat.
TEST_F(StructuresTest, BuildingFlattensAndDarkensItsCell)
{
    Read(fg::BuildingEntryText(2048, 39, 10, "47", "6", {{"o0typ", "1"}, {"o0dur", "100"}}));
    Births();
    SOB_Building& b = Member<SOB_Building>(2048);
    EXPECT_EQ(b.subKind, 151);
    EXPECT_FLOAT_EQ(b.Node().position.z, 20.0f * Hs);
    EXPECT_NEAR(b.Node().heading.value, HalfPi, 1e-6f);
    for (const auto& [x, y] : {std::pair{39, 10}, {40, 10}, {39, 11}, {40, 11}})
        EXPECT_EQ(Corner(x, y), 20);
    EXPECT_NEAR(NormalLength(40, 11), 0.35f, 1e-4f);
    EXPECT_EQ(b.buildingState.code, SOB_Building::CountingDown - 1);
    b.Die();
    EXPECT_NEAR(NormalLength(40, 11), 1.0f, 1e-4f);
    EXPECT_EQ(Corner(40, 11), 20);
}

// Shot down: every destruction state in turn (256 acts in the frame it is
// set), then Die and event 0 (the squadron destroyed).
TEST_F(StructuresTest, ABuildingShotDownTumblesToItsEnd)
{
    Read(fg::BuildingEntryText(2048, 10, 10, "45", "0", {{"o0typ", "1"}, {"o0dur", "100"}}));
    Births();
    SOB_Building& b = Member<SOB_Building>(2048);
    Step();
    EXPECT_EQ(b.buildingState.code, SOB_Building::CountingDown);
    b.defense.Kinetic(0).Lose(fg::structures::BuildingShield);
    Step();
    EXPECT_EQ(b.buildingState.previousCode, 256);
    std::vector<int> seen = {256, b.buildingState.code};
    for (int f = 0; f < 400 && b.state == ScenarioObject::Alive; ++f) {
        Step();
        if (seen.empty() || seen.back() != b.buildingState.code)
            seen.push_back(b.buildingState.code);
    }
    EXPECT_EQ(seen, (std::vector<int>{256, 257, 258, 259, 260, 261, 262, 263}));
    EXPECT_EQ(b.state, ScenarioObject::Destroyed);
    EXPECT_EQ(scenario->SquadronOfSection(2048)->destroyedCount, 1);
    EXPECT_FALSE(LiveExplosions(12).empty() && LiveExplosions(15).empty());
}

// A hull gone in the frame its order ends: the next order's start state
// replaces the destruction (wait 0 -> 1), and next frame the check sends
// it to 256.
TEST_F(StructuresTest, AnOrderEndingWithTheHullGoneRestartsTheCheck)
{
    // Order 0's condition (bccond1 0: always) runs from the first frame and
    // fires in the second, with the hull gone.
    Read(fg::BuildingEntryText(2048, 10, 10, "45", "0",
                               {{"o0typ", "1"}, {"o0dur", "100"}, {"o0bccond1", "0"}, {"o1typ", "1"},
                                {"o1dur", "100"}, {"o1bccond1", "47"}}));
    Births();
    SOB_Building& b = Member<SOB_Building>(2048);
    Step();
    EXPECT_EQ(b.orderIndex, 0);
    b.defense.Kinetic(0).Lose(fg::structures::BuildingShield);
    Step();
    EXPECT_EQ(b.orderIndex, 1);
    EXPECT_EQ(b.buildingState.code, SOB_Building::CountingDown);
    Step();
    EXPECT_EQ(b.buildingState.code, 257);
}

// Explode orders: con 0 fires after dur unless a member infiltrated; con 1
// waits for an infiltration, then dur.
TEST_F(StructuresTest, ExplodeOrders)
{
    const struct {
        const char* con;
        int infiltrated;
        bool fires;
        int waitState;
    } cases[] = {{"0", 0, true, 513}, {"0", 1, false, 513}, {"1", 0, false, 514}, {"1", 1, true, 514}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.con) + " " + std::to_string(c.infiltrated));
        Read(fg::BuildingEntryText(2048, 10, 10, "45", "0",
                                   {{"o0typ", "11"}, {"o0dur", "1"}, {"o0con", c.con}, {"o0bccond1", "47"}}));
        Births();
        SOB_Building& b = Member<SOB_Building>(2048);
        EXPECT_EQ(b.buildingState.code, SOB_Building::Explode);
        scenario->SquadronOfSection(2048)->infiltratedCount = c.infiltrated;
        Step();
        EXPECT_EQ(b.buildingState.code, c.waitState);
        if (c.waitState == SOB_Building::ExplodeAwaitInfiltration && c.infiltrated > 0) {
            Step();
            EXPECT_EQ(b.buildingState.code, SOB_Building::ExplodeAfterInfiltration);
        }
        Step(60);
        EXPECT_EQ(b.buildingState.mode == 1, c.fires) << b.buildingState.code;
    }
}

// Mended: parked with a wait order, woken when the next order is a go-to
// (no state of its own): back in its wait, and gunfire destroys it.
TEST_F(StructuresTest, AWokenBuildingCanBeDestroyed)
{
    Read(fg::BuildingEntryText(2048, 10, 10, "45", "0", {{"o0typ", "2"}, {"o0bccond1", "47"}}));
    Births();
    SOB_Building& b = Member<SOB_Building>(2048);
    // Only a go-to order: birth sets no state (0, as constructed).
    b.buildingState.Set(scenario->Time(), SOB_Building::CountingDown);
    EXPECT_EQ(b.Park(scenario->Time()), 1);
    EXPECT_EQ(b.buildingState.code, SOB_Building::Parked);
    EXPECT_EQ(b.Wake(scenario->Time()), 1);
    EXPECT_EQ(b.buildingState.code, SOB_Building::CountingDown);
    b.defense.Kinetic(0).Lose(fg::structures::BuildingShield);
    Step(200);
    EXPECT_EQ(b.state, ScenarioObject::Destroyed);
}

// Mended: with every order empty the search makes one pass and the state
// stays; the building waits.
TEST_F(StructuresTest, NoOrdersAtAll)
{
    fg::Keys empty;
    for (int i = 0; i < 8; ++i) {
        // Built piece by piece: gcc 12, optimising, takes a literal joined
        // to a temporary string for an overlapping copy (-Wrestrict).
        std::string key = "o";
        key += std::to_string(i);
        key += "typ";
        empty.push_back({key, "0"});
    }
    Read(fg::BuildingEntryText(2048, 10, 10, "45", "0", empty));
    Births();
    SOB_Building& b = Member<SOB_Building>(2048);
    EXPECT_EQ(b.Order(), nullptr);
    EXPECT_EQ(b.buildingState.code, 0);
    Step(3);
    EXPECT_EQ(b.state, ScenarioObject::Alive);
}

// --- entries that name no structure ----------------------------------------

TEST_F(StructuresTest, EntriesThatNameNoStructureStopTheScenario)
{
    testsupport::ScratchDirectory::WriteText(
        "vfx/sobjects/gp1x1_9.des", fg::EffectText(fg::SiteFile({{"n", 0, 0, 0, "o"}, {"n", 0, 0, 2005, "o"}})));
    const struct {
        std::string entry;
        const char* message;
    } cases[] = {
        {fg::BuildingEntryText(2048, 10, 10, "53", "0"), "SCENARIO ERROR: Movable2048: no member for dtyp 53\n"},
        {fg::BuildingEntryText(2048, 10, 10, "44", "0"), "SCENARIO ERROR: Movable2048: no member for dtyp 44\n"},
        {fg::TubeEntryText(2048, 10, 10, 10, 10, "3"), "SCENARIO ERROR: Movable2048: no member for card 3\n"},
        {fg::SiteEntryText(2048, 10, 10, 10, 10, "1", 0, 0), "SCENARIO ERROR: Movable2048: no member for card 1\n"},
        {fg::SiteEntryText(2048, 10, 10, 10, 10, "0", 0, 9),
         "SCENARIO ERROR: Movable2048: no member for HeightReference 2005\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { Read(c.entry); });
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.code, 0);
        EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
        scenario.reset();
    }
}

} // namespace
