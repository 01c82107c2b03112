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
#include <functional>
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
