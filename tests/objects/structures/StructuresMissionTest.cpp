// Structures as a user meets them: fight run headless on the demo set with
// the structures scenario (vfx\scenario\structures.des: a building ahead of
// the ship, its destruction the primary goal, a tube and a stacked ground
// plan beside it), and the entries that stop the mission before it starts.
#include "mission/app/FightApplication.h"
#include "cockpit/Cockpit.h"
#include "cockpit/radar/VoxelRadar.h"
#include "cockpit/radar/VoxelRenderer.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "display/canvas/Canvas.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "objects/building/SOB_Building.h"
#include "objects/groundplan/SOB_GroundPlan.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"
#include "tests/cockpit/support/MonitorTestSupport.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/StructureFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fg = fixturegen;
namespace st = fixturegen::structures;

runner::ProgramRun StructuresRun(const std::string& keys)
{
    fg::FightInOptions options;
    options.dramaturgy = "structures";
    return runner::FightRun(options, keys);
}

int Notices(const std::vector<std::string>& log, const std::string& name, int event)
{
    const std::string notice = "~" + name + " " + fg::FightTextWord(5 + event);
    int n = 0;
    for (const std::string& line : log)
        n += line.rfind(notice, 0) == 0 ? 1 : 0;
    return n;
}

// The base stands: the building's and the tube's cells flat, the
// building's and the lighting plate's darkened, the site's two lifts
// listed; the ship's guns hit the building, which tumbles through its
// destruction states, dies and reports event 0 once.
TEST(StructuresMissionTest, TheBaseStandsAndTheBuildingFalls)
{
    runner::ProgramRun run = StructuresRun("0.6:space/40");
    run.timeLimit = 40.0;
    std::vector<std::string> log;
    bool standing = false;
    std::set<int> states;
    int seen = 0;
    run.onFrame = [&](std::uint64_t frame) {
        Scenario& s = FightApplication::Current()->GetScenario();
        auto* building = static_cast<SOB_Building*>(s.SquadronOfSection(st::BuildingSection)->Member(0));
        CPIT_Radio* radio = s.GetCockpit()->Radio();
        for (; seen < radio->TotalLogged(); ++seen)
            log.push_back(radio->Entry(seen).text);
        if (building->state == ScenarioObject::Alive)
            states.insert(building->buildingState.code);
        if (frame != 5)
            return;
        Surface& floor = *s.GetSurface();
        auto corner = [&](int x, int y) { return SurfaceMaps::At(floor.Maps()->Height(), x, y); };
        auto flat = [&](int x, int y) {
            return corner(x, y) == corner(x + 1, y) && corner(x, y) == corner(x, y + 1) &&
                   corner(x, y) == corner(x + 1, y + 1);
        };
        auto length = [&](int x, int y) {
            const Vector& n = floor.VertexNormal(x, y);
            return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        };
        const bool normals = floor.VertexNormals() != nullptr;
        standing = building->state == ScenarioObject::Alive && flat(st::BuildingX, st::BuildingY) &&
                   flat(st::TubeX, st::TubeY) && floor.Query().LiftCount() == 2 &&
                   (!normals || std::fabs(length(st::BuildingX, st::BuildingY) - 0.35f) < 1e-3f);
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_TRUE(standing);
    for (int code = 257; code <= 262; ++code)
        EXPECT_EQ(states.count(code), 1u) << code;
    EXPECT_GE(Notices(log, "Haus", 1), 1);
    EXPECT_EQ(Notices(log, "Haus", 0), 1);
    EXPECT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(result.exitCode, 1);
}

// Both maps the voxel radar reads, byte for byte: heights, then shades.
std::vector<std::uint8_t> RadarMaps(const Scenario& s)
{
    const SurfaceMaps& maps = *s.GetSurface()->Maps();
    std::vector<std::uint8_t> bytes;
    for (const Texture_3D* map : {&maps.Height(), &maps.Shade()}) {
        const std::size_t n = std::size_t{1} << (2 * map->SideExponent());
        bytes.insert(bytes.end(), map->Texels(), map->Texels() + n);
    }
    return bytes;
}

// The site's lifts are laid over the maps only while the voxel radar draws:
// from the frame after the births on, both maps are byte for byte the same
// after every frame of the mission (each frame draws the radar), and the
// same after a draw of the test's own as before it; yet the radar's picture
// of the terrain with the lifts differs from the renderer's picture of the
// bare maps, and during the application the lifted cells hold the lifts'
// bytes.
TEST(StructuresMissionTest, TheLiftsShowInTheRadarAndLeaveTheMapsAsTheyWere)
{
    runner::ProgramRun run = StructuresRun("");
    run.timeLimit = 4.0;
    std::vector<std::uint8_t> standing;
    int framesCompared = 0, framesDiffering = 0;
    bool drawn = false;
    run.onFrame = [&](std::uint64_t frame) {
        Scenario& s = FightApplication::Current()->GetScenario();
        if (frame < 5)
            return;
        if (frame == 5) {
            standing = RadarMaps(s);
            return;
        }
        ++framesCompared;
        framesDiffering += RadarMaps(s) != standing ? 1 : 0;
        if (frame != 10)
            return;
        SurfaceQuery& query = s.GetSurface()->Query();
        ASSERT_EQ(query.LiftCount(), 2);
        VoxelRadar& radar = *s.GetCockpit()->Radar();
        const Canvas& canvas = *radar.RadarCanvas();
        monitortest::Fill(canvas, 0);
        radar.Renderer()->Render(s, 0, *radar.ShadingTable(), 0);
        const std::vector<std::uint16_t> bare = monitortest::Pixels(canvas);
        monitortest::Fill(canvas, 0);
        radar.DrawTerrain();
        EXPECT_NE(monitortest::Pixels(canvas), bare) << "the lifts show in the radar";
        EXPECT_EQ(RadarMaps(s), standing) << "the maps as they were after the draw";
        // During the application each lifted cell holds its lift's bytes.
        query.ApplyLifts();
        const SurfaceMaps& maps = *s.GetSurface()->Maps();
        for (std::int32_t i = 0; i < query.LiftCount(); ++i) {
            const SurfaceLift& lift = query.Lift(i);
            EXPECT_EQ(SurfaceMaps::At(maps.Height(), lift.x, lift.y), lift.newHeight) << i;
            EXPECT_EQ(SurfaceMaps::At(maps.Shade(), lift.x, lift.y), lift.newShade) << i;
        }
        EXPECT_NE(RadarMaps(s), standing);
        query.RestoreLifts();
        EXPECT_EQ(RadarMaps(s), standing);
        drawn = true;
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_TRUE(drawn) << result.console << result.failure;
    EXPECT_GT(framesCompared, 60);
    EXPECT_EQ(framesDiffering, 0);
}

// Each entry that names no structure stops with its message, exit code 0,
// and no result written (an old one stays as it was).
TEST(StructuresMissionTest, EntriesThatNameNoStructureStopBeforeTheMission)
{
    fg::EffectFile badSite = fg::SiteFile({{"n", 0, 0, 0, "o"}, {"n", 0, 0, 1003, "o"}});
    const struct {
        std::string entry;
        const char* message;
    } cases[] = {
        {fg::BuildingEntryText(2049, 100, 132, "12", "0"), "SCENARIO ERROR: Movable2049: no member for dtyp 12"},
        {fg::TubeEntryText(2049, 98, 131, 98, 131, "7"), "SCENARIO ERROR: Movable2049: no member for card 7"},
        {fg::SiteEntryText(2049, 102, 134, 102, 134, "5", 3, 12), "SCENARIO ERROR: Movable2049: no member for card 5"},
        {fg::SiteEntryText(2049, 102, 134, 102, 134, "0", 0, 4),
         "SCENARIO ERROR: Movable2049: no member for HeightReference 1003"},
        // A site file that gives no plate: here one without a Cluster0.
        {fg::SiteEntryText(2049, 102, 134, 102, 134, "0", 0, 5),
         "SCENARIO ERROR: Movable2049: no plate in vfx\\sobjects\\gp1x1_5.des"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        runner::ProgramRun run = StructuresRun("");
        run.data.Add(fg::kStructuresScenario, fg::TextBytes(fg::ScenarioText(3) + fg::PlayerEntryText() + c.entry));
        run.data.Add("vfx\\sobjects\\gp1x1_4.des", fg::TextBytes(fg::EffectText(badSite)));
        run.data.Add("vfx\\sobjects\\gp1x1_5.des", fg::TextBytes("[Plate]\r\nModel = x.mod\r\n"));
        EXPECT_EQ(runner::StopsBeforeTheMission(run, c.message), "");
    }
}

} // namespace

namespace {

// The building falling under the ship's guns, 10 s into the run with the
// guns firing: its explosions fill the view ahead. Pinned after it was
// looked at: a change of the structures' data, placing, destruction or
// looks shows here.
TEST(StructuresMissionTest, TheFallingBuildingPictureIsPinned)
{
    runner::ProgramRun run = StructuresRun("0.6:space/40");
    run.timeLimit = 10.0;
    const runner::RunResult result = runner::Run(run);
    EXPECT_EQ(result.screenHash, 0x1f352966db0f0bf4ull);
}

} // namespace
