// The frame's view pass and collision sweep in a running mission: every
// object of the snapshot gets its place relative to the cockpit camera, and
// objects flying into each other are damaged once per contact.
#include "mission/scenario/Scenario.h"

#include "cockpit/Cockpit.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/world/ObjectGrid.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

class ScenarioSweepTest : public testsupport::MachineTest {};

// A craft or tower of the given party with hull 300 and offense 7 that
// does nothing in its update and leaves the grid when told to.
class Probe : public ScenarioObject {
public:
    Probe(std::uint32_t kindBit, std::int32_t partyNumber)
    {
        SetKind(kindBit, 0, partyNumber);
        InitCollisionMask();
        parkable = 0;
        defense.Allocate(1, 0);
        defense.Kinetic(0).SetStrength(300);
        offense.kineticStrength = 7;
        radiusScale = 1.0f;
    }
    std::int32_t Update(float) override { return finish ? 1 : 0; }
    void ParseDescription(DescriptionReader&) override {}
    bool finish = false;
};

// The probes born into the running scenario at the places, made active.
std::vector<std::unique_ptr<Probe>> Born(Scenario& s, const std::vector<std::pair<std::uint32_t, Vector>>& places,
                                         std::int32_t firstParty)
{
    std::vector<std::unique_ptr<Probe>> probes;
    std::int32_t party = firstParty;
    for (const auto& [kind, at] : places) {
        probes.push_back(std::make_unique<Probe>(kind, party++));
        Probe& p = *probes.back();
        p.node->radius = 30.0f;
        p.Birth(s);
        p.SetMotion(&at, nullptr, 0.0f);
        EXPECT_EQ(p.EnterWorld(*s.Grid()), 1);
    }
    s.Update(); // the grid's pass makes them active
    return probes;
}

void Finish(std::vector<std::unique_ptr<Probe>>& probes, Scenario& s)
{
    for (auto& p : probes)
        p->finish = true;
    s.Update();
}

// Runs the demo mission and the check in its fifth frame; whether it came.
bool CheckAtFrame(const std::function<void(Scenario&)>& check)
{
    runner::ProgramRun run = runner::FightRun();
    run.timeLimit = 1.0;
    bool checked = false;
    runner::RunCheckingScenario(run, 5, check, checked);
    return checked;
}

TEST_F(ScenarioSweepTest, EveryObjectOfTheSnapshotIsSeenFromTheCockpitCamera)
{
    std::vector<std::unique_ptr<Probe>> probes;
    EXPECT_TRUE(CheckAtFrame([&](Scenario& s) {
            const Camera& camera = *s.GetCockpit()->Camera();
            // 300 right, 1000 ahead and 50 above the camera in its own axes.
            const Vector place = camera.position + camera.rotation.Apply(Vector(300.0f, 1000.0f, 50.0f));
            probes = Born(s, {{ScenarioObject::KindCraft, place}, {ScenarioObject::KindGunTower, place}}, 1);
            s.Update();
            const ViewRecord& craft = probes[0]->view;
            EXPECT_NEAR(craft.viewPosition.x, 300.0f, 0.05f);
            EXPECT_NEAR(craft.viewPosition.y, 1000.0f, 0.05f);
            EXPECT_NEAR(craft.viewPosition.z, 50.0f, 0.05f);
            EXPECT_NEAR(craft.viewDistance2, 300.0f * 300.0f + 1000.0f * 1000.0f + 50.0f * 50.0f, 50.0f);
            EXPECT_NEAR(craft.screenPoint.y, 1000.0f, 0.05f); // the depth
            EXPECT_EQ(craft.viewPosition2.x, craft.viewPosition.x);
            EXPECT_EQ(craft.screenPoint2.x, craft.screenPoint.x);
            EXPECT_EQ(craft.viewDistance2Copy, craft.viewDistance2);
            EXPECT_EQ(craft.headingPosition2.y, craft.headingPosition.y);
            EXPECT_EQ(craft.horizontalDistance2Copy, craft.horizontalDistance2);
            // The tower stands on its foot: seen from half its radius higher.
            EXPECT_NEAR(probes[1]->view.viewDistance2 - craft.viewDistance2,
                        (50.0f + 15.0f) * (50.0f + 15.0f) - 50.0f * 50.0f, 50.0f);
            Finish(probes, s);
    }));
}

TEST_F(ScenarioSweepTest, ObjectsFlyingIntoEachOtherAreDamagedOncePerContact)
{
    std::vector<std::unique_ptr<Probe>> probes;
    EXPECT_TRUE(CheckAtFrame([&](Scenario& s) {
            const float cell = s.Grid()->CellSize().x;
            const Vector a(20.5f * cell, 20.5f * cell, 3000.0f);
            // a and b of parties 1 and 2; c and d of the same party 3; e
            // and f of parties 4 and 5 at the same speed.
            probes = Born(s,
                          {{ScenarioObject::KindCraft, a},
                           {ScenarioObject::KindCraft, a + Vector(200.0f, 0.0f, 0.0f)},
                           {ScenarioObject::KindCraft, a + Vector(0.0f, 3.0f * cell, 0.0f)},
                           {ScenarioObject::KindCraft, a + Vector(200.0f, 3.0f * cell, 0.0f)},
                           {ScenarioObject::KindCraft, a + Vector(0.0f, 6.0f * cell, 0.0f)},
                           {ScenarioObject::KindCraft, a + Vector(200.0f, 6.0f * cell, 0.0f)}},
                          1);
            probes[3]->party = probes[2]->party;
            const float step[6] = {150.0f, -50.0f, 150.0f, -50.0f, 100.0f, -100.0f};
            for (int i = 0; i < 6; ++i) {
                const Vector v(step[i], 0.0f, 0.0f);
                probes[static_cast<std::size_t>(i)]->Node().Translate(ModelNode::kAxisX, v);
                probes[static_cast<std::size_t>(i)]->SetMotion(nullptr, &v, std::fabs(step[i]));
            }
            s.Update();
            // a and b: the gap of 140 closes at 200 per frame, t 0.7.
            EXPECT_NEAR(probes[0]->contactDistance, 0.7f, 1e-5f);
            EXPECT_EQ(probes[0]->contactPartner, probes[1].get());
            EXPECT_EQ(probes[1]->contactPartner, probes[0].get());
            EXPECT_EQ(probes[0]->defense.Hull(), 293);
            EXPECT_EQ(probes[1]->defense.Hull(), 293);
            EXPECT_EQ(probes[0]->defense.Kinetic(0).change, -7);
            for (std::size_t i = 2; i < 6; ++i) {
                EXPECT_EQ(probes[i]->contactDistance, std::numeric_limits<float>::max()) << i;
                EXPECT_EQ(probes[i]->defense.Hull(), 300) << i;
            }
            Finish(probes, s);
    }));
}

} // namespace
