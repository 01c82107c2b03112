// What the tests of the player's ship share: the demo ship's description
// and model, the weapon data and the effect servers in the scratch
// directory; a scenario over the flat floor (720 on cells of 640) with its
// sound daemon and effect servers; the ship read from a hand-over file of
// the generator's options and born 1000 units above the floor; and frames
// that run the shields' bookkeeping and the world grid as the scenario's
// frame does.
#pragma once

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "ship/player/SOB_Player.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/ModelFixtures.h"

#include <memory>
#include <string>
#include <vector>

namespace playertest {

// Where the tests' ship is born: 1000 units above the flat floor.
inline const Vector ShipAt{64.0f * 640.0f, 64.0f * 640.0f, effecttest::FloorHeight + 1000.0f};

class PlayerTest : public shiptest::GunTestBase {
protected:
    void SetUp() override
    {
        GunTestBase::SetUp();
        WriteShipDescription(fixturegen::PlayerShipText());
        fixturegen::DataSet model;
        model.Add(fixturegen::kShipModel, fixturegen::ModelFile(fixturegen::PlayerShipModel()));
        ASSERT_TRUE(model.WriteTo("."));
    }

    static void WriteShipDescription(const std::string& text)
    {
        testsupport::ScratchDirectory::WriteText("vfx/sobjects/vedo.des", text);
    }
    static void WriteHandOver(const fixturegen::FightInOptions& options)
    {
        testsupport::ScratchDirectory::WriteText("dat/save/fightin.des", fixturegen::FightInText(options));
    }

    // The scenario (difficulty of the options) and its ship read from the
    // hand-over of the options, not yet born.
    SOB_Player& ReadShip(const fixturegen::FightInOptions& options = {}, float dt = 0.05f)
    {
        WriteHandOver(options);
        Scenario& s = MakeEffects(dt);
        s.SetDifficulty(options.difficulty);
        // The water surface where a scenario without [Surface] depth has it.
        s.SetDepth(80000.0f);
        s.UseShip(std::make_unique<SOB_Player>());
        ship = s.Ship();
        DescriptionReader handOver;
        handOver.Load("dat\\save\\fightin.des");
        ship->ParseDescription(handOver);
        return *ship;
    }
    // The same, born at ShipAt at rest and heading north.
    SOB_Player& MakeShip(const fixturegen::FightInOptions& options = {}, float dt = 0.05f)
    {
        ReadShip(options, dt);
        ship->Birth(*scenario);
        ship->parkable = 0;
        ship->SetMotion(&ShipAt, nullptr, 0.0f);
        ship->Node().velocity.Set(0.0f, 0.0f, 0.0f);
        ship->Node().speed = 0.0f;
        ship->Node().UpdateTransform(0);
        return *ship;
    }

    // One frame as the scenario runs it: the shields' bookkeeping, the
    // grid's pass (the ship's update) at the scenario time, the time step.
    void ShipFrame()
    {
        ship->defense.Update();
        scenario->Grid()->Update(scenario->Time());
        scenario->SetTime(scenario->Time() + scenario->TimeStep());
    }
    void ShipFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            ShipFrame();
    }

    // The hand-over of the demo ship with the [Defect] values (Gun, ToMa,
    // FArm, LArm, RArm, BArm, Tur1, Tur2) and the mountings.
    static fixturegen::FightInOptions WithDefects(std::vector<std::string> defects,
                                                  std::vector<fixturegen::MountingKeys> mountings =
                                                      fixturegen::DemoShipMountings())
    {
        fixturegen::FightInOptions o;
        o.defects = std::move(defects);
        o.mountings = std::move(mountings);
        return o;
    }

    SOB_Player* ship = nullptr;
};

} // namespace playertest
