// What the gun turret's and gun tower's tests share: the effect scenario
// with the towers' data written, the attitudes of parties 0 (the towers) and
// 1 (their enemies), and a turret on a carrier of the tests.
#pragma once

#include "base/strings/TextString.h"
#include "mission/armament/Armament.h"
#include "mission/sensors/TargetLock.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "objects/gunturret/SOB_GunTurret.h"
#include "objects/guntower/SquadronGunTower.h"
#include "tests/mission/effects/EffectTestSupport.h"
#include "tests/ship/ShipTestSupport.h"
#include "tools/fixturegen/GunTowerFixtures.h"

#include <memory>
#include <string>

namespace guntowertest {

namespace fg = fixturegen;
using objecttest::TestObject;

class GunTowerTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        // The gun prototypes of the weapon data (the energy guns' ammunition
        // 1: ready).
        shiptest::StartWeapons();
        fg::DataSet towers;
        fg::AddGunTowers(towers);
        ASSERT_TRUE(towers.WriteTo("."));
        SquadronRegistry::Clear();
        SquadronRegistry::Register(SquadronGunTower::Type, &SquadronGunTower::Create);
    }
    void TearDown() override
    {
        turret.reset();
        SquadronRegistry::Clear();
        EffectTest::TearDown();
        shiptest::StopWeapons();
    }
    // The flat (or demo) floor with effect servers, parties 0 and 1 enemies.
    Scenario& World(bool demoFloor = false)
    {
        MakeScenario(demoFloor, 0.02f);
        AddEffectServers();
        scenario->SetAttitude(0, 1, 2);
        scenario->SetAttitude(1, 0, 2);
        return *scenario;
    }
    // A turret of the file (GunTur1 or GunTur2) on a carrier of party 0 at
    // the point, born, its node placed and updated.
    SOB_GunTurret& MakeTurret(const char* file, const Vector& at = Vector(6400.0f, 6400.0f, 720.0f))
    {
        carrier = &Make(at, ScenarioObject::KindGunTower, 0);
        armament.gun = fg::guntower::Gun;
        armament.engine = fg::guntower::Engine;
        turret = std::make_unique<SOB_GunTurret>(TextString("vfx\\sobjects\\") + file + ".des", carrier,
                                                 &carrier->Node(), armament, 1.0f);
        carrier->Node().AddChild(&turret->Node());
        carrier->Node().UpdateTransform(0);
        turret->Birth(*scenario);
        return *turret;
    }
    // One turret frame: the update (which turns the parts), the
    // transforms, then the clock.
    void TurretFrame()
    {
        turret->Update(scenario->Time());
        carrier->Node().UpdateTransform(0);
        scenario->SetTime(scenario->Time() + scenario->TimeStep());
    }
    void TurretFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            TurretFrame();
    }
    // A target of party 1 at the point, locked by the test's lock.
    ScenarioObject& LockTarget(const Vector& at)
    {
        TestObject& target = Make(at, ScenarioObject::KindCraft, 1);
        lock.SetOwner(carrier);
        lock.Lock(&target);
        return target;
    }

    TestObject* carrier = nullptr;
    Armament armament;
    TargetLock lock;
    std::unique_ptr<SOB_GunTurret> turret;
};

} // namespace guntowertest
