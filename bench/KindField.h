// A field of one object kind's squadrons over the demo sea floor, for the
// benchmarks of the kinds' behaviour in combat: the kind's data with the
// effects, the weapons and the demo collision table written into a scratch
// directory, the entries read from it with the kind registered, parties 0
// and 8 hostile to each other, 30 frames a second, the viewer everywhere.
// The members are born in the second frame; then their hulls (and, when
// asked, their shock shields) are made indestructible, so that the field
// stays whole however long the benchmark runs, and the frames that bring
// them together pass before the timing.
#pragma once

#include "base/description/DescriptionReader.h"
#include "bench/DemoFloor.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/world/ObjectGrid.h"
#include "ship/weapons/WeaponPrototypeTables.h"
#include "tests/engine3d/support/GameRenderContext.h"
#include "tools/fixturegen/CollisionFixtures.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/WeaponFixtures.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bench {

class KindField {
public:
    struct Kind {
        // The scratch directory's name below the temporary directory.
        const char* directory;
        // Adds the kind's files to the data set.
        void (*addData)(fixturegen::DataSet&);
        std::int32_t type;
        SquadronRegistry::Factory factory;
        // Whether the shock shields are made indestructible as well.
        bool shockToo;
    };

    KindField(const Kind& kind, const std::string& entries, int settleFrames)
        : scenario(std::make_unique<Scenario>(nullptr))
    {
        namespace d = fixturegen::demosurface;
        const std::filesystem::path previous = std::filesystem::current_path();
        root_ = std::filesystem::temp_directory_path() / kind.directory;
        std::filesystem::remove_all(root_);
        fixturegen::DataSet data = fixturegen::EffectDataSet();
        kind.addData(data);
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
        SquadronRegistry::Register(kind.type, kind.factory);
        s.ReadSquadrons(reader);
        s.Grid()->SetViewer(Vector(64.0f * d::CellSize, 192.0f * d::CellSize, 0.0f), 1.0e9f);
        s.Update();
        s.Update();
        for (std::int32_t i = 0; i < s.SquadronCount(); ++i) {
            ScenarioObject* member = s.SquadronAt(i)->Member(0);
            member->defense.Kinetic(0).SetStrength(Shield::Indestructible);
            if (kind.shockToo)
                member->defense.Shock(0).SetStrength(Shield::Indestructible);
        }
        for (int i = 0; i < settleFrames; ++i)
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

    // The live first members, as the kind's class, that the test accepts.
    template <class Member, class Test>
    int CountMembers(Test test) const
    {
        int n = 0;
        for (std::int32_t i = 0; i < scenario->SquadronCount(); ++i) {
            const Squadron* squadron = scenario->SquadronAt(i);
            const auto* member = squadron != nullptr ? static_cast<const Member*>(squadron->Member(0)) : nullptr;
            n += member != nullptr && member->state == ScenarioObject::Alive && test(*member) ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<Scenario> scenario;

private:
    std::filesystem::path root_;
};

} // namespace bench
