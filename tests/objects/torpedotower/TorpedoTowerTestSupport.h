// What the torpedo turret's and torpedo tower's tests share: the effect
// scenario (with the torpedo pool) and the towers' data written, parties 0
// (the towers) and 1 (their enemies) at war, entries read into a scenario,
// births, and enemies placed about a tower.
#pragma once

#include "base/description/DescriptionReader.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/world/ObjectGrid.h"
#include "objects/torpedotower/SOB_TorpedoTower.h"
#include "objects/torpedotower/SquadronTorpedoTower.h"
#include "terrain/surface/Surface.h"
#include "tests/mission/effects/EffectTestSupport.h"
#include "tests/terrain/support/SurfaceFixture.h"
#include "tools/fixturegen/TorpedoTowerFixtures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torpedotest {

namespace fg = fixturegen;
using objecttest::TestObject;

class TorpedoTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        fg::DataSet towers;
        fg::AddTorpedoTowers(towers);
        ASSERT_TRUE(towers.WriteTo("."));
        SquadronRegistry::Clear();
        SquadronRegistry::Register(SquadronTorpedoTower::Type, &SquadronTorpedoTower::Create);
    }
    void TearDown() override
    {
        SquadronRegistry::Clear();
        EffectTest::TearDown();
    }
    // The flat floor (byte 20) or the heights, frames of 0.02 s, with the
    // effect servers; parties 0 and 1 enemies.
    Scenario& World(const std::vector<std::uint8_t>* heights = nullptr)
    {
        objects.clear();
        if (heights != nullptr)
            MakeScenarioOver(*heights, 0.02f);
        else
            MakeScenario(false, 0.02f);
        AddEffectServers();
        scenario->SetAttitude(0, 1, 2);
        scenario->SetAttitude(1, 0, 2);
        scenario->GetSurface()->ComputeAllVertexNormals();
        return *scenario;
    }
    // One frame as the scenario runs it for the grid: the snapshot the
    // sensors scan, the grid's pass, then the time step.
    void Frame()
    {
        scenario->Grid()->TakeSnapshot();
        EffectTest::Frame();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // The entries read into a new scenario.
    Scenario& Read(const std::string& entries, const std::vector<std::uint8_t>* heights = nullptr)
    {
        World(heights);
        testsupport::ScratchDirectory::WriteText("scenario.des", entries);
        DescriptionReader reader;
        reader.Load("scenario.des");
        scenario->ReadSquadrons(reader);
        return *scenario;
    }
    // Birth conditions checked over two frames; the towers never parked by
    // the grid, and active from the next frame on.
    void Births()
    {
        for (std::int32_t i = 0; i < scenario->SquadronCount(); ++i)
            if (Squadron* s = scenario->SquadronAt(i))
                for (std::int32_t m = 0; m < s->MemberCount(); ++m)
                    s->Member(m)->parkable = 0;
        for (int f = 0; f < 2; ++f) {
            scenario->SetTime(scenario->Time() + 0.1f);
            for (std::int32_t i = 0; i < scenario->SquadronCount(); ++i)
                if (Squadron* s = scenario->SquadronAt(i))
                    s->CheckBirth();
        }
        Frame();
    }
    SOB_TorpedoTower& Tower(std::int32_t section = 2048)
    {
        return *static_cast<SOB_TorpedoTower*>(scenario->SquadronOfSection(section)->Member(0));
    }
    // One tower of dtyp 36 at cell (10, 10) with order 0 as given, born.
    SOB_TorpedoTower& Born(int type, int car, const std::string& dur = "1000",
                           const std::vector<std::pair<std::string, std::string>>& more = {})
    {
        Read(fg::TorpedoTowerEntryText(2048, 10, 10, "36", type, car, dur, more));
        Births();
        return Tower();
    }
    // An enemy (party 1) at the offset from the tower's foot, in the grid
    // and never parked, with room for torpedo lockers.
    TestObject& Enemy(const SOB_TorpedoTower& tower, float dx, float dy, float dz = 200.0f)
    {
        const Vector& p = tower.Node().position;
        TestObject& enemy = Make(Vector(p.x + dx, p.y + dy, p.z + dz), ScenarioObject::KindCraft, 1);
        enemy.parkable = 0;
        enemy.torpedoLockers.SetCapacity(8);
        enemy.otherLockers.SetCapacity(8);
        enemy.EnterWorld(*scenario->Grid());
        return enemy;
    }
};

} // namespace torpedotest
