// A field of an object kind's squadrons for the benchmarks of their
// behaviour: the effect data set, the weapons, the demo collision table,
// the kind's own files and the squadron entries written into a scratch
// directory; the kind registered and the entries read into a scenario over
// the demo sea floor, parties 0 and 8 hostile to each other, 30 frames a
// second, the viewer everywhere (nothing parks). The members are born in
// the second frame; `prepare` then sees the scenario (to make hulls
// indestructible, say) before the frames that bring them into combat.
#pragma once

#include "base/description/DescriptionReader.h"
#include "bench/DemoFloor.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/world/ObjectGrid.h"
#include "ship/weapons/WeaponPrototypeTables.h"
#include "tests/engine3d/support/GameRenderContext.h"
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/WeaponFixtures.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace bench {

class KindField {
public:
    KindField(const std::string& name, void (*add)(fixturegen::DataSet&), const std::string& entries,
              std::int32_t type, SquadronRegistry::Factory create, const std::function<void(Scenario&)>& prepare,
              int combatFrames = 300)
        : scenario(std::make_unique<Scenario>(nullptr))
    {
        namespace d = fixturegen::demosurface;
        const std::filesystem::path previous = std::filesystem::current_path();
        root_ = std::filesystem::temp_directory_path() / (name + "-bench");
        std::filesystem::remove_all(root_);
        fixturegen::DataSet data = fixturegen::EffectDataSet();
        add(data);
        fixturegen::AddWeapons(data);
        data.Add("vfx\\sobjects\\collide.des",
                 fixturegen::TextBytes(fixturegen::CollideText(fixturegen::DemoCollisionTable())));
        data.Add("field.des", fixturegen::TextBytes(entries));
        data.WriteTo(root_.string());
        std::filesystem::current_path(root_);
        RegisterDisplayClasses();
        testsupport::CreateGameRenderContext();
        WeaponPrototypeTables::Create();
        Scenario& s = *scenario;
        s.UseSurface(DemoFloor());
        s.CreateEffectServers();
        s.SetAttitude(0, 8, 2);
        s.SetAttitude(8, 0, 2);
        s.SetTimeStep(30.0f);
        s.SetTime(1.0f);
        DescriptionReader reader;
        reader.Load("field.des");
        // Registered once the machine is on (its power-on clears the kinds).
        SquadronRegistry::Register(type, create);
        s.ReadSquadrons(reader);
        s.Grid()->SetViewer(Vector(64.0f * d::CellSize, 192.0f * d::CellSize, 0.0f), 1.0e9f);
        s.Update();
        s.Update();
        prepare(s);
        for (int i = 0; i < combatFrames; ++i)
            s.Update();
        std::filesystem::current_path(previous);
    }
    ~KindField()
    {
        scenario.reset();
        WeaponPrototypeTables::Destroy();
        DestroyResourceLibraries();
        DestroyRenderContext();
        std::filesystem::remove_all(root_);
    }
    KindField(const KindField&) = delete;
    KindField& operator=(const KindField&) = delete;

    std::unique_ptr<Scenario> scenario;

private:
    std::filesystem::path root_;
};

} // namespace bench
