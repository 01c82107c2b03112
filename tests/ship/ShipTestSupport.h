// What the ship's tests share: the demo weapon description and pictures
// and the cockpit fonts in the scratch directory, the display classes
// registered, and the weapon tables in their program-start state for every
// test; on the scenario and small owners of the sensor tests (ShipTest) or
// of the effect tests, with the effect servers (GunTestBase); and a ship of
// the player's party.
#pragma once

#include "base/persistence/ClassFactory.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "ship/weapons/WeaponPrototypeTables.h"
#include "tests/mission/effects/EffectTestSupport.h"
#include "tests/mission/sensors/SensorTestSupport.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/WeaponFixtures.h"

#include <memory>
#include <string>
#include <vector>

class SonarSensor;

namespace shiptest {

// The player's ship of the tests: a craft of the player's party whose
// current target and sonar the test chooses.
class TestShip : public objecttest::TestObject {
public:
    TestShip() : TestObject(ScenarioObject::KindCraft, ScenarioObject::PlayerParty)
    {
        subKind = ScenarioObject::SubKindPlayer;
    }
    ScenarioObject* CurrentTarget() const override { return target; }
    SonarSensor* GetSonar() const override { return sonar; }
    ScenarioObject* target = nullptr;
    SonarSensor* sonar = nullptr;
};

// A ship with a box model of half side 40, born at the position and made
// the scenario's player; the objects keep it.
inline TestShip& AddShip(std::vector<std::unique_ptr<objecttest::TestObject>>& objects, Scenario& scenario,
                         const Vector& at)
{
    objects.push_back(std::make_unique<TestShip>());
    auto& ship = static_cast<TestShip&>(*objects.back());
    ship.Node().SetModel(objecttest::BoxModel({-40, -40, -40}, {40, 40, 40}));
    ship.Birth(scenario);
    ship.SetMotion(&at, nullptr, 0.0f);
    ship.Node().UpdateTransform(0);
    scenario.SetPlayer(&ship);
    return ship;
}

// The weapon data and the program-start state of the tables.
inline void StartWeapons()
{
    RegisterDisplayClasses();
    WeaponPrototypeTables::Destroy();
    WeaponPrototypeTables::Create();
    fixturegen::DataSet set;
    fixturegen::AddWeapons(set);
    set.Add("gfx\\fnt\\cpit1ahc.fnt", fixturegen::CockpitFontFile(fixturegen::FontColourA));
    set.Add("gfx\\fnt\\cpit1bhc.fnt", fixturegen::CockpitFontFile(fixturegen::FontColourB));
    ASSERT_TRUE(set.WriteTo("."));
}
inline void StopWeapons()
{
    WeaponPrototypeTables::Destroy();
    DestroyResourceLibraries();
    ClearClassRegistry();
}
// Replaces the weapon description with the text (CR LF line ends).
inline void WriteWeapons(const std::string& text)
{
    testsupport::ScratchDirectory::WriteText("vfx/sobjects/globweap.des", text);
}

class ShipTest : public sensortest::SensorTest {
protected:
    void SetUp() override
    {
        SensorTest::SetUp();
        StartWeapons();
    }
    void TearDown() override
    {
        StopWeapons();
        SensorTest::TearDown();
    }
};

class GunTestBase : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        StartWeapons();
    }
    void TearDown() override
    {
        StopWeapons();
        EffectTest::TearDown();
    }
};

} // namespace shiptest
