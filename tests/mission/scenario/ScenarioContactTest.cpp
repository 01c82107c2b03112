// The frame's collision bookkeeping in a running mission: every object of
// the snapshot starts the pass without a contact, the moving ones are
// re-linked into the cells they now cover, and after the pass the change
// of every shield is booked once, so the objects' own updates see it.
#include "mission/scenario/Scenario.h"

#include "engine3d/model/ModelNode.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/world/ObjectGrid.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"

#include <limits>
#include <memory>
#include <vector>

namespace {

class ScenarioContactTest : public testsupport::MachineTest {};

// An object that records the change of its shield 0 in each update and
// leaves the grid when told to.
class Probe : public ScenarioObject {
public:
    Probe()
    {
        SetKind(KindCraft, 0, 1);
        InitCollisionMask();
        parkable = 0;
        defense.Allocate(1, 0);
        defense.Kinetic(0).SetStrength(300);
    }
    std::int32_t Update(float) override
    {
        seen.push_back(defense.Kinetic(0).change);
        return finish ? 1 : 0;
    }
    void ParseDescription(DescriptionReader&) override {}
    std::vector<std::int32_t> seen;
    bool finish = false;
};

TEST_F(ScenarioContactTest, ContactsAreResetMoversRelinkedAndShieldsBookedEveryFrame)
{
    std::vector<std::unique_ptr<Probe>> probes;
    runner::ProgramRun run = runner::FightRun();
    run.timeLimit = 1.0;
    bool checked = false;
    const runner::RunResult result = runner::RunCheckingScenario(
        run, 5,
        [&](Scenario& s) {
            ObjectGrid& grid = *s.Grid();
            const float cell = grid.CellSize().x;
            for (int i = 0; i < 2; ++i) {
                probes.push_back(std::make_unique<Probe>());
                Probe& p = *probes.back();
                p.Birth(s);
                const Vector at(10.5f * cell, (10.5f + 5.0f * static_cast<float>(i)) * cell, 3000.0f);
                p.SetMotion(&at, nullptr, 0.0f);
                // Far from the ship that carries the viewer: never parked.
                p.parkable = 0;
                ASSERT_EQ(p.EnterWorld(grid), 1);
            }
            Probe& mover = *probes[0];
            Probe& still = *probes[1];
            s.Update(); // the grid's pass makes them active
            ASSERT_EQ(mover.inGrid, 1);
            ASSERT_EQ(still.inGrid, 1);

            // A contact of the previous pass, two hits, and both objects
            // carried two cells east; only the mover has a velocity.
            mover.contactDistance = 5.0f;
            mover.defense.Kinetic(0).Lose(30);
            mover.defense.Kinetic(0).Lose(20);
            const Vector east(1.0f, 0.0f, 0.0f);
            mover.SetMotion(nullptr, &east, 1.0f);
            for (Probe* p : {&mover, &still})
                p->Translate(ModelNode::kAxisX, {2.0f * cell, 0.0f, 0.0f});
            s.Update();
            EXPECT_EQ(mover.contactDistance, std::numeric_limits<float>::max());
            EXPECT_EQ(mover.cell.refx, 12);
            EXPECT_EQ(still.cell.refx, 10); // not moving: its cells stay
            EXPECT_EQ(mover.defense.Kinetic(0).change, -50);
            EXPECT_EQ(mover.defense.Kinetic(0).strength, 250);
            s.Update();
            EXPECT_EQ(mover.defense.Kinetic(0).change, 0);
            // Their first update came in the frame of the hits and saw the
            // booked change; the next one none.
            EXPECT_EQ(mover.seen, (std::vector<std::int32_t>{-50, 0}));
            for (auto& p : probes)
                p->finish = true;
        },
        checked);
    EXPECT_TRUE(checked) << result.console;
}

} // namespace
