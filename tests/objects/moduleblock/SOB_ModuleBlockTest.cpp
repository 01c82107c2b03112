// The module block: its description (shading, model, turrets mounted on
// their patches, at most eight, a gap ending the list, the plane kept from
// the turret before), the flush offsets from the models' boxes, the order
// states it records and hands to its turrets, the impact bursts, the
// disabled state the ship puts it back to every frame, the destruction that
// holds the block in place until its turrets have finished, park and wake,
// and the first turret's plane that stops the mission.
#include "tests/objects/cargoship/CargoShipTestSupport.h"

#include "engine3d/model/ModelNode.h"
#include "mission/squadrons/SOB_Order.h"
#include "objects/frame/WreckSequence.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/TurretFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using cargotest::CargoTest;
namespace fg = fixturegen;

constexpr const char* BlockFile = "vfx\\sobjects\\cblock2.des";

class ModuleBlockTest : public CargoTest {
protected:
    // A block of cblock2's file as given, built alone (no ship, no
    // squadron).
    std::unique_ptr<SOB_ModuleBlock> Alone(const fg::EffectFile& file)
    {
        WriteFile(BlockFile, file);
        return std::make_unique<SOB_ModuleBlock>(TextString(BlockFile), nullptr, nullptr, 0,
                                                 SOB_ModuleBlock::SubKindBlock);
    }
};

// cblock0 (block 0 of the convoy): a flat-shaded ("F") hull section with a
// one-armed turret 30 left and a two-armed one 30 right on its top (z 30);
// cblock1 (block 3): gouraud ("g"), one turret on its +x face (x 30), 10
// up; cblock2 (block 1): none.
TEST_F(ModuleBlockTest, ReadsItsDescriptionAndMountsItsTurrets)
{
    SOB_CargoShip& s = Ship({{"o0typ", "1"}, {"o0dur", "100"}});
    const SOB_ModuleBlock& hull = *s.Block(0);
    EXPECT_EQ(hull.kind, ScenarioObject::KindModuleBlock);
    EXPECT_EQ(hull.subKind, 172);
    EXPECT_EQ(hull.party, 0);
    EXPECT_EQ(hull.ship, &s);
    EXPECT_EQ(hull.shipSquadron, squadron);
    EXPECT_EQ(hull.Node().shadingMode, 1);
    EXPECT_EQ(hull.defense.Kinetic(0).strength, fg::cargo::BlockHull);
    EXPECT_FLOAT_EQ(hull.kineticFraction, 1.0f);
    EXPECT_EQ(hull.nodeUpdate, 0);
    ASSERT_EQ(hull.TurretCount(), 2);
    const SOB_Turret& left = *hull.Turret(0);
    const SOB_Turret& right = *hull.Turret(1);
    EXPECT_EQ(left.subKind, SOB_Turret::SubKindTurret);
    EXPECT_EQ(left.party, 0);
    EXPECT_EQ(left.index, 0);
    EXPECT_EQ(right.index, 1);
    EXPECT_EQ(left.armL, nullptr);
    EXPECT_NE(right.armL, nullptr);
    EXPECT_EQ(left.parkable, 0);
    EXPECT_EQ(left.state, ScenarioObject::Alive);
    EXPECT_EQ(left.Node().Parent(), &hull.Node());
    EXPECT_FLOAT_EQ(left.Node().offset.x, -30.0f);
    EXPECT_FLOAT_EQ(left.Node().offset.z, fg::cargo::BlockHalfZ);
    EXPECT_FLOAT_EQ(right.Node().offset.x, 30.0f);
    const SOB_ModuleBlock& node = *s.Block(3);
    EXPECT_EQ(node.Node().shadingMode, 2);
    ASSERT_EQ(node.TurretCount(), 1);
    EXPECT_FLOAT_EQ(node.Turret(0)->Node().offset.x, fg::cargo::NodeHalf);
    EXPECT_FLOAT_EQ(node.Turret(0)->Node().offset.z, 10.0f);
    EXPECT_EQ(s.Block(1)->TurretCount(), 0);
    EXPECT_EQ(s.Block(1)->Turret(0), nullptr);
}

// The turret sections: the first eight of ten; a missing "Turret1" ends the
// list even when "Turret2" exists; a Plane outside the three keeps the
// turret before's ("yz" on the +x face, where an "xy" mounting would find
// no meeting point and leave the turret at the origin).
TEST_F(ModuleBlockTest, TurretSectionsUpToEightAndUpToAGap)
{
    fg::EffectFile ten = fg::ModuleBlockFile(2);
    for (int i = 0; i < 10; ++i)
        ten.push_back(fg::BlockTurretSection(i, fg::turret::OneArm, fg::cargo::TopPatch,
                                             -45.0f + 10.0f * static_cast<float>(i), 0.0f, 0.0f, "xy"));
    EXPECT_EQ(Alone(ten)->TurretCount(), 8);

    fg::EffectFile gap = fg::ModuleBlockFile(2);
    gap.push_back(fg::BlockTurretSection(0, fg::turret::OneArm, fg::cargo::TopPatch, 0.0f, 0.0f, 0.0f, "xy"));
    gap.push_back(fg::BlockTurretSection(2, fg::turret::OneArm, fg::cargo::TopPatch, 20.0f, 0.0f, 0.0f, "xy"));
    EXPECT_EQ(Alone(gap)->TurretCount(), 1);

    fg::EffectFile kept = fg::ModuleBlockFile(2);
    kept.push_back(fg::BlockTurretSection(0, fg::turret::OneArm, fg::cargo::SidePatch, 0.0f, 10.0f, 0.0f, "YZ"));
    kept.push_back(fg::BlockTurretSection(1, fg::turret::OneArm, fg::cargo::SidePatch, 0.0f, -10.0f, 5.0f, "up"));
    auto block = Alone(kept);
    ASSERT_EQ(block->TurretCount(), 2);
    EXPECT_FLOAT_EQ(block->Turret(0)->Node().offset.x, fg::cargo::BlockHalfX);
    EXPECT_FLOAT_EQ(block->Turret(1)->Node().offset.x, fg::cargo::BlockHalfX);
    EXPECT_FLOAT_EQ(block->Turret(1)->Node().offset.z, 5.0f);
}

// Flush offsets of a cnode block (x, y -30..30, z -20..40) against a cblock
// (x -60..60, y -40..40, z -30..30), worked out by hand from the boxes.
TEST_F(ModuleBlockTest, ConnectOffsetPutsTheBlocksFlush)
{
    SOB_CargoShip& s = Ship({{"o0typ", "1"}, {"o0dur", "100"}});
    const SOB_ModuleBlock& reference = *s.Block(0);
    const SOB_ModuleBlock& own = *s.Block(3);
    const struct {
        std::int32_t sides;
        Vector offset;
    } cases[] = {
        {0, {0, 0, 0}},       {2, {90, 0, 0}},    {1, {-90, 0, 0}},   {3, {90, 0, 0}},
        {4, {0, 70, 0}},      {8, {0, -70, 0}},   {0xc, {0, 70, 0}},  {0x10, {0, 0, 50}},
        {0x20, {0, 0, -70}},  {0x16, {90, 70, 50}}, {0x29, {-90, -70, -70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sides);
        Vector out(1.0f, 2.0f, 3.0f);
        own.ConnectOffset(reference.Node(), c.sides, out);
        EXPECT_FLOAT_EQ(out.x, c.offset.x);
        EXPECT_FLOAT_EQ(out.y, c.offset.y);
        EXPECT_FLOAT_EQ(out.z, c.offset.z);
    }
}

// The order states: a new order's start state, run on to its second state
// in the same frame; the turrets get the order (and take it); no order is
// state 1 in every frame.
TEST_F(ModuleBlockTest, OrdersAreRecordedAndHandedToTheTurrets)
{
    SOB_CargoShip& s = Ship({{"o0typ", "1"}, {"o0dur", "100"}});
    Frame();
    SOB_ModuleBlock& block = *s.Block(0);
    const struct {
        std::int32_t type;
        std::int32_t start;
        std::int32_t running;
    } cases[] = {{1, 0, 1},       {2, 256, 257}, {9, 512, 513}, {3, 768, 769},
                 {4, 1024, 1025}, {5, -1, 1},    {11, -1, 1}};
    std::vector<std::unique_ptr<SOB_Order>> orders;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        orders.push_back(std::make_unique<SOB_Order>());
        SOB_Order& order = *orders.back();
        order.SetType(c.type);
        order.duration = 100.0f;
        block.SetOrder(&order);
        block.Operate();
        EXPECT_EQ(block.Code(), c.running);
        if (c.start >= 0) {
            EXPECT_EQ(block.blockState.previousCode, c.start);
        }
        EXPECT_EQ(block.lastOrder, &order);
        for (std::int32_t t = 0; t < block.TurretCount(); ++t) {
            EXPECT_EQ(block.Turret(t)->order, &order);
            EXPECT_EQ(block.Turret(t)->lastOrder, &order);
        }
        // The same order again changes nothing.
        const float since = block.blockState.time;
        scenario->SetTime(scenario->Time() + 0.05f);
        block.Operate();
        EXPECT_EQ(block.Code(), c.running);
        EXPECT_FLOAT_EQ(block.blockState.time, since);
    }
    block.SetOrder(nullptr);
    for (int f = 0; f < 2; ++f) {
        scenario->SetTime(scenario->Time() + 0.05f);
        block.Operate();
        EXPECT_EQ(block.Code(), SOB_ModuleBlock::Waiting);
        EXPECT_FLOAT_EQ(block.blockState.time, scenario->Time());
    }
}

// The impact bursts: one when the kinetic fraction falls below 0.4, one
// below 0.2, one only for a single hit that crosses both; a fall that ends
// on a level or starts on it crosses nothing. A hit stores the new fraction.
TEST_F(ModuleBlockTest, ImpactBurstsAtFortyAndTwentyPercent)
{
    const struct {
        float before, after;
        bool burst;
    } cases[] = {{1.0f, 0.5f, false}, {0.5f, 0.39f, true},  {0.39f, 0.3f, false}, {0.39f, 0.19f, true},
                 {1.0f, 0.1f, true},  {0.5f, 0.4f, false},  {0.4f, 0.3f, false},  {0.2f, 0.1f, false},
                 {0.1f, 0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
        EXPECT_EQ(WreckSequence::CrossesBurstLevel(c.before, c.after), c.burst);
    }
    SOB_CargoShip& s = Ship({{"o0typ", "1"}, {"o0dur", "100"}});
    Frame();
    SOB_ModuleBlock& block = *s.Block(1);
    block.defense.Kinetic(0).Lose(130);
    const std::int32_t hits = squadron->hitCount;
    Frame();
    EXPECT_FLOAT_EQ(block.kineticFraction, 70.0f / 200.0f);
    EXPECT_EQ(squadron->hitCount, hits + 1);
}

// While the ship is disabled each frame puts the block back to 1280, whose
// step leads to 1281: the two alternate, a new 1280 every frame. Its
// turrets keep working; the block parks in these modes.
TEST_F(ModuleBlockTest, ADisabledShipPutsTheBlockBackEveryFrame)
{
    SOB_CargoShip& s = Ship({{"o0typ", "1"}, {"o0dur", "100"}});
    Frame();
    s.defense.Shock(0).strength = 0;
    Frames(2);
    ASSERT_EQ(s.Code(), SOB_CargoShip::Disabled);
    SOB_ModuleBlock& block = *s.Block(0);
    for (int f = 0; f < 5; ++f) {
        Frame();
        EXPECT_EQ(block.blockState.previousCode, SOB_ModuleBlock::DisabledStart);
        EXPECT_EQ(block.Code(), SOB_ModuleBlock::Disabled);
        EXPECT_FLOAT_EQ(block.blockState.time, scenario->Time());
    }
    EXPECT_EQ(block.Turret(0)->state, ScenarioObject::Alive);
    EXPECT_EQ(block.Park(scenario->Time()), 1);
    EXPECT_EQ(block.Code(), SOB_ModuleBlock::Waiting);
    EXPECT_EQ(block.Wake(scenario->Time()), 1);
    EXPECT_EQ(block.Code(), SOB_ModuleBlock::Waiting);
}

// The destruction of a block: the first half of its turrets is destroyed
// at 1537, the second at 1541; it sinks until 1543, then keeps its place
// (only the shake about the sinking start) and dies only once its turrets
// have finished; a block in its destruction does not park.
TEST_F(ModuleBlockTest, ADestroyedBlockHoldsItsPlaceAndDiesAfterItsTurrets)
{
    SOB_CargoShip& s = Ship({{"o0typ", "11"}, {"o0dur", "0"}, {"o0con", "2"}});
    SOB_ModuleBlock& block = *s.Block(0);
    std::vector<std::int32_t> codes;
    ASSERT_TRUE(RunUntil(200, [&] {
        Record(codes, block.blockState);
        return block.Code() >= SOB_ModuleBlock::DestructionStart;
    }));
    EXPECT_EQ(block.Code(), 1538);
    EXPECT_EQ(block.Turret(0)->behaviour.mode, SOB_Turret::ModeDestroyed);
    EXPECT_LT(block.Turret(1)->behaviour.mode, SOB_Turret::ModeDestroyed);
    EXPECT_EQ(block.Park(scenario->Time()), 0);
    const float startZ = block.Node().position.z;
    const Vector start = block.sinkingStart;
    EXPECT_LE(block.sinkFactor, -10.0f);
    EXPECT_GT(block.sinkFactor, -40.0f);
    ASSERT_TRUE(RunUntil(200, [&] {
        Record(codes, block.blockState);
        return block.Code() == 1542;
    }));
    EXPECT_EQ(block.Turret(1)->behaviour.mode, SOB_Turret::ModeDestroyed);
    EXPECT_LT(block.Node().position.z, startZ);
    ASSERT_TRUE(RunUntil(200, [&] {
        Record(codes, block.blockState);
        return block.Code() == SOB_ModuleBlock::DestructionEnd;
    }));
    // Every step in turn, from the wait order's state on.
    const std::vector<std::int32_t> steps = {1537, 1538, 1539, 1540, 1541, 1542, 1543, 1544};
    ASSERT_GE(codes.size(), steps.size());
    EXPECT_EQ(std::vector<std::int32_t>(codes.end() - static_cast<std::ptrdiff_t>(steps.size()), codes.end()), steps);
    EXPECT_FLOAT_EQ(block.sinkFactor, 0.0f);
    const float restZ = block.Node().position.z;
    bool turretsLived = false;
    bool diedWithTurrets = false;
    for (int f = 0; f < 400 && block.state == ScenarioObject::Alive; ++f) {
        const bool live = block.Turret(0)->state == ScenarioObject::Alive ||
                          block.Turret(1)->state == ScenarioObject::Alive;
        turretsLived = turretsLived || live;
        Frame();
        diedWithTurrets = diedWithTurrets || (block.state != ScenarioObject::Alive &&
                                              (block.Turret(0)->state == ScenarioObject::Alive ||
                                               block.Turret(1)->state == ScenarioObject::Alive));
        EXPECT_FLOAT_EQ(block.Node().position.z, restZ);
        EXPECT_LE(std::fabs(block.Node().position.x - start.x), 1.6f + 1e-3f);
        EXPECT_LE(std::fabs(block.Node().position.y - start.y), 1.6f + 1e-3f);
    }
    EXPECT_TRUE(turretsLived) << "the turrets had finished before the block reached 1544";
    EXPECT_FALSE(diedWithTurrets);
    EXPECT_EQ(block.state, ScenarioObject::Destroyed);
    EXPECT_EQ(block.Code(), SOB_ModuleBlock::DestructionEnd);
}

// 1536 only leads on to 1537, in the same frame: the sinking starts from the
// block's own place.
TEST_F(ModuleBlockTest, DestructionLeadGoesOnAtOnce)
{
    SOB_CargoShip& s = Ship({{"o0typ", "1"}, {"o0dur", "100"}});
    Frame();
    SOB_ModuleBlock& block = *s.Block(1);
    const Vector at = block.Node().position;
    block.SetState(SOB_ModuleBlock::DestructionLead);
    Frame();
    EXPECT_EQ(block.Code(), 1538);
    EXPECT_EQ(block.blockState.previousCode, SOB_ModuleBlock::DestructionStart);
    EXPECT_FLOAT_EQ(block.sinkingStart.x, at.x);
    EXPECT_FLOAT_EQ(block.sinkingStart.y, at.y);
    EXPECT_LE(std::fabs(block.Node().position.x - at.x), 1.6f + 1e-3f);
}

// Mended: the first turret's Plane outside the three has no plane before
// it to keep: the mission stops before it starts with the kinds' message.
TEST_F(ModuleBlockTest, TheFirstTurretsUnknownPlaneStops)
{
    fg::EffectFile file = fg::ModuleBlockFile(1);
    fg::SetKey(file, "Turret0", "Plane", "xz");
    WriteFile("vfx\\sobjects\\cblock1.des", file);
    const testsupport::ExitOutcome outcome =
        testsupport::RunCapturingExit([&] { Ship({{"o0typ", "1"}, {"o0dur", "100"}}); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_NE(outcome.console.find("SCENARIO ERROR: Movable2048: no member for Plane xz"), std::string::npos)
        << outcome.console;
}

} // namespace
