// What the ship's tests share: the scenario and small owners of the object
// tests, the demo weapon description and pictures and the cockpit fonts in
// the scratch directory, the display classes registered, and the weapon
// tables in their program-start state for every test.
#pragma once

#include "base/persistence/ClassFactory.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "ship/weapons/WeaponPrototypeTables.h"
#include "tests/mission/sensors/SensorTestSupport.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/WeaponFixtures.h"

#include <string>

namespace shiptest {

class ShipTest : public sensortest::SensorTest {
protected:
    void SetUp() override
    {
        SensorTest::SetUp();
        RegisterDisplayClasses();
        WeaponPrototypeTables::Destroy();
        WeaponPrototypeTables::Create();
        fixturegen::DataSet set;
        fixturegen::AddWeapons(set);
        set.Add("gfx\\fnt\\cpit1ahc.fnt", fixturegen::CockpitFontFile(fixturegen::FontColourA));
        set.Add("gfx\\fnt\\cpit1bhc.fnt", fixturegen::CockpitFontFile(fixturegen::FontColourB));
        ASSERT_TRUE(set.WriteTo(Scratch().Path().string()));
    }
    void TearDown() override
    {
        WeaponPrototypeTables::Destroy();
        DestroyResourceLibraries();
        ClearClassRegistry();
        SensorTest::TearDown();
    }

    // Replaces the weapon description with the text (CR LF line ends).
    static void WriteWeapons(const std::string& text)
    {
        testsupport::ScratchDirectory::WriteText("vfx/sobjects/globweap.des", text);
    }
};

} // namespace shiptest
