// A field of one object kind's squadrons over the demo sea floor, for the
// benchmarks of the kinds' behaviour in combat: the kind's data with the
// effects, the weapons and the demo collision table written into a scratch
// directory, the entries read from it with the kind registered, parties 0
// and 8 hostile to each other, 30 frames a second, the viewer everywhere
// (the grid's viewer over the middle of the plain unless the field lies
// elsewhere).
// The members are born in the second frame; then their hulls (and, when
// asked, their shock shields) are made indestructible, so that the field
// stays whole however long the benchmark runs, and the frames that bring
// them together pass before the timing. A kind whose members carry parts
// of their own (a bomber's turrets) makes those whole in its `prepare`.
#pragma once

#include "base/description/DescriptionReader.h"
#include "base/devices/BaseSingletons.h"
#include "bench/DemoFloor.h"
#include "bench/ScratchData.h"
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
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/WeaponFixtures.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace bench {

// The entry of craft i of n (its squadron type and dtyp given): side i % 2
// (party 0 or 8), on a grid of `perRow` cells a row, `spacing` cells apart,
// from the plain's corner, hunting about its own cell (at vel `velocity`)
// the craft beside it of the other side.
inline std::string HuntingEntry(int i, int n, const char* type, const char* dtyp, int perRow, int spacing,
                                const char* velocity)
{
    namespace d = fixturegen::demosurface;
    const int section = Squadron::FirstSection + i;
    const int x = d::PlainX0 + 8 + (i % perRow) * spacing;
    const int y = d::PlainY0 + 8 + (i / perRow) * spacing;
    const int partner = Squadron::FirstSection + ((i % 2 == 0) ? (i + 1) % n : i - 1);
    return fixturegen::SectionText("Movable" + std::to_string(section),
                                   {{"typ", type},
                                    {"id", std::to_string(i + 2)},
                                    {"px", std::to_string(x)},
                                    {"py", std::to_string(y)},
                                    {"iff", i % 2 == 0 ? "0" : "8"},
                                    {"gun", "1"},
                                    {"tor", "0"},
                                    {"ntor", "4"},
                                    {"eng", "2"},
                                    {"dtyp", dtyp},
                                    {"o0typ", "4"},
                                    {"o0refx", std::to_string(x)},
                                    {"o0refy", std::to_string(y)},
                                    {"o0vel", velocity},
                                    {"o0mih", "2"},
                                    {"o0mah", "40"},
                                    {"o0rad", "20"},
                                    {"o0dur", "100000"},
                                    {"o0ene", std::to_string(partner)},
                                    {"sen", "2"},
                                    {"senr", "100"}});
}

class KindField {
public:
    struct Kind {
        // The scratch directory's name below the temporary directory (with
        // a unique ending, bench/ScratchData.h).
        const char* directory;
        // Adds the kind's files to the data set.
        void (*addData)(fixturegen::DataSet&);
        std::int32_t type;
        SquadronRegistry::Factory factory;
        // Whether the shock shields are made indestructible as well.
        bool shockToo;
        // Sees the scenario after the hulls are made whole, before the
        // settling frames (nothing when null).
        void (*prepare)(Scenario&) = nullptr;
    };

    // Where the grid's viewer stands by default: over the middle of the demo
    // floor's flat plain.
    static Vector PlainViewer()
    {
        namespace d = fixturegen::demosurface;
        return Vector(64.0f * d::CellSize, 192.0f * d::CellSize, 0.0f);
    }

    KindField(const Kind& kind, const std::string& entries, int settleFrames, const Vector& viewer = PlainViewer())
        : scenario(std::make_unique<Scenario>(nullptr)), scratch_(kind.directory, {})
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        fixturegen::DataSet data = fixturegen::EffectDataSet();
        kind.addData(data);
        fixturegen::AddWeapons(data);
        data.Add("vfx\\sobjects\\collide.des",
                 fixturegen::TextBytes(fixturegen::CollideText(fixturegen::DemoCollisionTable())));
        data.Add("field.des", fixturegen::TextBytes(entries));
        scratch_.Add(data);
        std::filesystem::current_path(scratch_.Root());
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
        s.Grid()->SetViewer(viewer, 1.0e9f);
        s.Update();
        s.Update();
        for (std::int32_t i = 0; i < s.SquadronCount(); ++i) {
            ScenarioObject* member = s.SquadronAt(i)->Member(0);
            member->defense.Kinetic(0).SetStrength(Shield::Indestructible);
            if (kind.shockToo)
                member->defense.Shock(0).SetStrength(Shield::Indestructible);
        }
        if (kind.prepare != nullptr)
            kind.prepare(s);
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
        SquadronRegistry::Clear();
        // The engine's singletons the scenario made on its own (its clock)
        // go too: a later start would find them left from this one.
        DestroyBaseSingletons();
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
    ScratchData scratch_;
};

} // namespace bench
