// What the module block's and cargo ship's tests share: the effect
// scenario with the cargo ships' data written (their blocks, turrets and
// models), the registry holding the cargo ship's squadron, a ship built
// from an entry of the tests and born over the flat floor, and the frame
// loop as the scenario runs it for the ship (the shields' bookkeeping of
// the collision pass, the ship's update, which moves and runs its blocks
// and turrets, then the blocks' and turrets' own updates), with the record
// of the ship's and a block's state codes.
#pragma once

#include "base/description/DescriptionReader.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/world/ObjectGrid.h"
#include "objects/cargoship/SOB_CargoShip.h"
#include "objects/cargoship/SquadronCargoShip.h"
#include "objects/moduleblock/SOB_ModuleBlock.h"
#include "objects/turret/SOB_Turret.h"
#include "tests/mission/effects/EffectTestSupport.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/CargoShipFixtures.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cargotest {

namespace fg = fixturegen;
using Keys = std::vector<std::pair<std::string, std::string>>;

class CargoTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        shiptest::StartWeapons();
        fg::DataSet data;
        fg::AddCargoShips(data);
        ASSERT_TRUE(data.WriteTo("."));
        SquadronRegistry::Clear();
        SquadronRegistry::Register(SquadronCargoShip::Type, &SquadronCargoShip::Create);
    }
    void TearDown() override
    {
        SquadronRegistry::Clear();
        objects.clear();
        scenario.reset();
        shiptest::StopWeapons();
        EffectTest::TearDown();
    }
    // The scenario over the flat floor (720) with the effect servers; the
    // ship's party 0 hostile to the player's.
    void World(float dt = 0.05f)
    {
        MakeScenario(false, dt);
        AddEffectServers();
        scenario->SetAttitude(0, ScenarioObject::PlayerParty, 2);
        scenario->SetAttitude(ScenarioObject::PlayerParty, 0, 2);
    }
    // The entry [Movable2048] read (dtyp 68 and card 0 unless the keys say
    // otherwise) and born: its ship.
    SOB_CargoShip& Ship(const Keys& keys, int x = 10, int y = 10, const std::string& dtyp = "68", int card = 0)
    {
        World();
        testsupport::ScratchDirectory::WriteText("scenario.des", fg::CargoShipEntryText(2048, x, y, dtyp, card, keys));
        DescriptionReader reader;
        reader.Load("scenario.des");
        scenario->ReadSquadrons(reader);
        squadron = static_cast<SquadronCargoShip*>(scenario->SquadronOfSection(2048));
        // The birth condition is checked over three frames.
        for (int f = 0; f < 3; ++f) {
            scenario->SetTime(scenario->Time() + scenario->TimeStep());
            squadron->CheckBirth();
        }
        ship = static_cast<SOB_CargoShip*>(squadron->Member(0));
        shipCodes.assign(1, ship->Code());
        return *ship;
    }
    // The shield bookkeeping every object of the ship gets from the
    // collision pass.
    void Bookkeeping()
    {
        ship->defense.Update();
        for (std::int32_t i = 0; i < ship->BlockCount(); ++i) {
            SOB_ModuleBlock& block = *ship->Block(i);
            block.defense.Update();
            for (std::int32_t t = 0; t < block.TurretCount(); ++t)
                block.Turret(t)->defense.Update();
        }
    }
    // One frame; 1 when the ship's update finished it.
    std::int32_t Frame()
    {
        scenario->Grid()->TakeSnapshot();
        scenario->SetTime(scenario->Time() + scenario->TimeStep());
        Bookkeeping();
        std::int32_t finished = 0;
        if (ship->state == ScenarioObject::Alive)
            finished = ship->Update(scenario->Time());
        for (std::int32_t i = 0; i < ship->BlockCount(); ++i) {
            SOB_ModuleBlock& block = *ship->Block(i);
            for (std::int32_t t = 0; t < block.TurretCount(); ++t)
                if (block.Turret(t)->state == ScenarioObject::Alive)
                    block.Turret(t)->Update(scenario->Time());
            if (block.state == ScenarioObject::Alive)
                block.Update(scenario->Time());
        }
        Record(shipCodes, ship->shipState);
        return finished;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    template <class P>
    bool RunUntil(int n, P done)
    {
        for (int i = 0; i < n; ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }
    bool RunToCode(std::int32_t code, int n)
    {
        return RunUntil(n, [&] { return ship->Code() == code; });
    }
    static void Record(std::vector<std::int32_t>& codes, const SOB_State& s)
    {
        if (codes.empty() || s.code != codes.back()) {
            if (!codes.empty() && s.previousCode != codes.back() && s.previousCode != s.code)
                codes.push_back(s.previousCode);
            codes.push_back(s.code);
        }
    }
    static bool Seen(const std::vector<std::int32_t>& codes, std::int32_t code)
    {
        for (std::int32_t c : codes)
            if (c == code)
                return true;
        return false;
    }

    SquadronCargoShip* squadron = nullptr;
    SOB_CargoShip* ship = nullptr;
    std::vector<std::int32_t> shipCodes;
};

} // namespace cargotest
