// The mission's sea floor: the Scenario builds the surface from the demo
// scenario's [Surface] section, the world grid on its scale with the
// cockpit camera as its viewer, and the water currents; a surface file that
// cannot be used ends fight with its fatal message.
#include "mission/scenario/Scenario.h"

#include "base/persistence/NamedCollection.h"
#include "cockpit/Cockpit.h"
#include "engine3d/texture/Texture_3D.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/app/FightApplication.h"
#include "mission/world/ObjectGrid.h"
#include "ship/player/SOB_Player.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/render/SurfaceRenderState.h"
#include "terrain/render/SurfaceShadow.h"
#include "terrain/surface/ObjectCellBuckets.h"
#include "tests/mission/objects/ObjectTestSupport.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"
#include "terrain/tiles/SurfaceTileSet.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/SurfaceFixtures.h"

#include <functional>
#include <string>
#include <vector>

namespace {

namespace d = fixturegen::demosurface;

class ScenarioSeaFloorTest : public testsupport::MachineTest {};

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Runs the demo mission (its scenario text replaced when one is given) and
// calls the check in the fifth frame; the trace lines come back.
std::vector<std::string> AtFrame5(const std::function<void(Scenario&)>& check, const std::string& scenario = {})
{
    runner::ProgramRun run = runner::FightRun();
    if (!scenario.empty())
        run.data.Add("vfx\\scenario\\demo.des", Bytes(scenario));
    run.timeLimit = 1.0;
    bool called = false;
    const runner::RunResult result = runner::RunCheckingScenario(run, 5, check, called);
    EXPECT_TRUE(called) << result.console;
    return result.trace;
}

// Every frame draws the sea floor through the cockpit camera: the
// renderer's last footprint is the camera's, and its vertex pass ran.
TEST_F(ScenarioSeaFloorTest, EachFrameDrawsTheSeaFloorThroughTheCockpitCamera)
{
    AtFrame5([](Scenario& s) {
        const Surface& surface = *s.GetSurface();
        const SurfaceFootprint expected = surface.ComputeFootprint(*s.GetCockpit()->Camera());
        const SurfaceRenderState& drawn = surface.RenderState();
        EXPECT_EQ(drawn.footprint.firstX, expected.firstX);
        EXPECT_EQ(drawn.footprint.firstY, expected.firstY);
        EXPECT_EQ(drawn.footprint.w, expected.w);
        EXPECT_EQ(drawn.footprint.h, expected.h);
        EXPECT_GT(drawn.vertexCount, 0);
        EXPECT_EQ(drawn.vertexCount, expected.Vertices());
        // The frame ends with the engine's vertex buffer current.
        EXPECT_EQ(RenderContext().currentVertexBuffer, &RenderContext().vertexBuffer);
    });
}

// The objects on the grid's active list reach the renderer with their life
// state and shadow: only the living one is filed, and its shadow is laid on
// the floor for the frame.
TEST_F(ScenarioSeaFloorTest, TheFrameFilesTheLivingObjectsWithTheirShadows)
{
    std::vector<std::unique_ptr<objecttest::TestObject>> objects;
    SurfaceShadow shadow(4, -3.0f, 900.0f);
    runner::ProgramRun run = runner::FightRun();
    run.timeLimit = 1.0;
    // How often each of the three objects was filed, and the shadow filed
    // with the living one (the ship's bubbles are filed beside them).
    int32_t filed[3] = {-1, -1, -1};
    SurfaceShadow* filedShadow = nullptr;
    bool bound = false;
    run.onFrame = [&](std::uint64_t frame) {
        Scenario& s = FightApplication::Current()->GetScenario();
        if (frame == 5) {
            for (std::int32_t state : {ScenarioObject::Alive, ScenarioObject::Unborn, ScenarioObject::Destroyed}) {
                objects.push_back(std::make_unique<objecttest::TestObject>());
                objecttest::TestObject& o = *objects.back();
                o.node->SetModel(objecttest::BoxModel(Vector(-50, -50, 0), Vector(50, 50, 100)));
                // On the plain 3.5 cells ahead of the ship, which carries
                // the camera north.
                const Vector& ship = s.Ship()->Node().position;
                const Vector at(ship.x, ship.y + 3.5f * d::CellSize, 720.0f);
                o.node->SetMotion(&at, nullptr, 0.0f);
                o.state = state;
                o.shadow = &shadow;
                ASSERT_EQ(o.EnterWorld(*s.Grid()), 1);
            }
        }
        if (frame == 9) {
            const ObjectCellBuckets& buckets = s.GetSurface()->Buckets();
            for (int k = 0; k < 3 && k < static_cast<int>(objects.size()); ++k) {
                filed[k] = 0;
                for (int32_t i = 0; i < buckets.Count(); ++i) {
                    if (buckets.ObjectOf(i) != static_cast<WorldObject*>(objects[static_cast<std::size_t>(k)].get()))
                        continue;
                    ++filed[k];
                    if (k == 0)
                        filedShadow = buckets.ShadowOf(i);
                }
            }
            bound = shadow.BoundSurface() == s.GetSurface() && !shadow.Applied();
        }
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_EQ(objects.size(), 3u);
    // Only the living object, once, with its shadow.
    EXPECT_EQ(filed[0], 1) << result.console;
    EXPECT_EQ(filed[1], 0);
    EXPECT_EQ(filed[2], 0);
    EXPECT_EQ(filedShadow, &shadow);
    EXPECT_TRUE(bound) << "applied for the frame and removed after it";
}

TEST_F(ScenarioSeaFloorTest, TheDemoMissionLoadsItsSurfaceGridAndCurrents)
{
    const std::vector<std::string> trace = AtFrame5([](Scenario& s) {
        ASSERT_NE(s.GetSurface(), nullptr);
        ASSERT_NE(s.Grid(), nullptr);
        const Surface& surface = *s.GetSurface();
        // [Surface] name demo, depth 2500, maxheightscale 36.
        EXPECT_EQ(surface.Scale().x, d::CellSize);
        EXPECT_EQ(surface.Scale().y, d::CellSize);
        EXPECT_EQ(surface.Scale().z, 36.0f);
        EXPECT_EQ(s.Depth(), 80000.0f);
        EXPECT_EQ(SurfaceMaps::At(surface.Maps()->Height(), d::HillX, d::HillY), d::HillPeak);
        EXPECT_NE(surface.TileSet()->SlotTexture(0), nullptr);
        // Gouraud shading (Flat = no): the normal file is read.
        ASSERT_NE(surface.VertexNormals(), nullptr);
        EXPECT_FLOAT_EQ(surface.VertexNormal(10, 200).z, 1.0f);
        // The grid on the surface's scale; its viewer the cockpit camera,
        // with the radius of the far plane and four cells.
        const ObjectGrid& grid = *s.Grid();
        EXPECT_EQ(grid.CellSize().x, d::CellSize);
        EXPECT_EQ(grid.CellSize().z, 36.0f);
        const PerspectiveCamera& camera = *s.GetCockpit()->Camera();
        EXPECT_EQ(grid.Radius(), camera.farPlane + 4.0f * d::CellSize);
        // (The viewer was placed in the frame's simulation, before the
        // camera followed the moving ship in its drawing.)
        EXPECT_NEAR(grid.ViewerPosition().x, camera.position.x, 1.0f);
        // The grid's pass ran at the scenario time before each step.
        EXPECT_GT(grid.Time(), 0.1f);
        EXPECT_LT(grid.Time(), s.Time());
        // [Current3072] .. [Current3075]: east slow at (100, 130) and
        // (102, 130), a section of another typ, up fast at (120, 140);
        // [Current3077] after the gap is not read.
        const SurfaceQuery& q = surface.Query();
        EXPECT_EQ(q.CurrentCodeAt(100, 130), 3);
        EXPECT_EQ(q.CurrentCodeAt(103, 131), 3);
        EXPECT_EQ(q.CurrentCodeAt(120, 140), 19);
        EXPECT_EQ(q.CurrentCodeAt(50, 50), 0);
        EXPECT_EQ(q.CurrentCodeAt(10, 10), 0);
        EXPECT_EQ(SurfaceMaps::At(surface.Maps()->Shade(), 101, 131), SurfaceQuery::kSlowCurrentShade);
        EXPECT_EQ(SurfaceMaps::At(surface.Maps()->Shade(), 121, 141), SurfaceQuery::kFastCurrentShade);
        EXPECT_EQ(SurfaceMaps::At(surface.Maps()->Shade(), 10, 200), d::Plain >> 2);
    });
    ASSERT_GE(trace.size(), 5u);
    const std::string& line = trace[4];
    // The viewer's cell is the ship's.
    EXPECT_EQ(runner::TraceField(line, "gridx"), fixturegen::DemoShipX) << line;
    EXPECT_EQ(runner::TraceField(line, "gridy"), fixturegen::DemoShipY) << line;
}

TEST_F(ScenarioSeaFloorTest, SurfaceKeysAndTheirDefaults)
{
    // Only the name: patch combination 0, depth 80000, height step 36.
    AtFrame5(
        [](Scenario& s) {
            EXPECT_EQ(s.Depth(), 80000.0f);
            EXPECT_EQ(s.GetSurface()->Scale().z, 36.0f);
            EXPECT_EQ(s.GetSurface()->TileSet()->SlotTexture(40),
                      dynamic_cast<Texture_3D*>(RenderContext().textures->Get(TextString("s000_010.imb"))));
        },
        "[Surface]\r\nname = demo\r\n");
    AtFrame5(
        [](Scenario& s) {
            EXPECT_EQ(s.Depth(), 320.0f);
            EXPECT_EQ(s.GetSurface()->Scale().z, 20.0f);
            EXPECT_EQ(s.Grid()->CellSize().z, 20.0f);
            EXPECT_EQ(s.GetSurface()->TileSet()->SlotTexture(40),
                      dynamic_cast<Texture_3D*>(RenderContext().textures->Get(TextString("s000_016.imb"))));
            EXPECT_EQ(s.GetSurface()->Query().CurrentCodeAt(100, 130), 0);
        },
        "[Surface]\r\nname = demo\r\npatchcomb = 1\r\ndepth = 10\r\nmaxheightscale = 20\r\n");
}

struct FaultCase {
    const char* name;
    fixturegen::SurfaceFault fault;
    const char* message; // empty: the mission runs
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScenarioSurfaceFault : public ScenarioSeaFloorTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ScenarioSurfaceFault, FilesCutShortEndFightWithTheirMessage)
{
    runner::ProgramRun run = runner::FightRun();
    const fixturegen::DataSet faulty = fixturegen::SurfaceDataSetWith(GetParam().fault);
    for (const fixturegen::DataFile& f : faulty.Files())
        run.data.Add(f.dosPath, f.bytes);
    run.timeLimit = 1.0;
    const runner::RunResult result = runner::Run(run);
    if (*GetParam().message == '\0') {
        EXPECT_TRUE(result.stopped) << result.console;
        EXPECT_GT(result.frames, 5u);
        return;
    }
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.console.find(GetParam().message), std::string::npos) << result.console;
    EXPECT_EQ(result.frames, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, ScenarioSurfaceFault,
    ::testing::Values(FaultCase{"ShortScale", fixturegen::SurfaceFault::ShortScale,
                                "FILE SIZE ERROR: vfx\\surface\\demo.scl ERRNO: 22"},
                      FaultCase{"ShortMapping", fixturegen::SurfaceFault::ShortMapping,
                                "FILE SIZE ERROR: vfx\\surface\\demo.map ERRNO: 22"},
                      FaultCase{"SmallHeights", fixturegen::SurfaceFault::SmallHeights,
                                "FILE SIZE ERROR: vfx\\surface\\demo.pcx ERRNO: 22"},
                      FaultCase{"ShortNormalsAreIgnored", fixturegen::SurfaceFault::ShortNormals, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The demo scenario cut short on a line of its attitude matrix, a current
// or a squadron: a value that the cut left without its digits, or a typ
// that names no current or squadron ("30" of 3072, "20" of 2057), is named
// with the scenario and its key, where the mission went on without the
// rest of the file. A whole value without a line end is read.
TEST_F(ScenarioSeaFloorTest, AScenarioCutInsideAnEntryNamesTheKey)
{
    runner::ProgramRun whole = runner::FightRun();
    const fixturegen::DataFile* scenario = whole.data.Find("vfx\\scenario\\demo.des");
    ASSERT_NE(scenario, nullptr);
    const std::string text(scenario->bytes.begin(), scenario->bytes.end());
    const struct {
        const char* marker; // the cut falls this many bytes after it
        std::size_t past;
        const char* message; // empty: the mission runs
    } cases[] = {
        {"X0Y8 = 2", 6, "FILE KEY ERROR: vfx\\scenario\\demo.des [AttitudeMatrix] X0Y8\n"},
        {"X0Y8 = 2", 8, ""},
        {"[Current3072]\r\ntyp = 3072", 23, "FILE KEY ERROR: vfx\\scenario\\demo.des [Current3072] typ\n"},
        {"[Current3072]\r\ntyp = 3072", 25, ""},
        {"[Movable2048]\r\ntyp = ", 23, "FILE KEY ERROR: vfx\\scenario\\demo.des [Movable2048] typ\n"},
        // Cut inside a key's name: the section lost that key and all after
        // it, which key is not known. Where the game asks for a key it takes
        // as given, or for one with a value of its own when missing that
        // begins with what the cut left (X0Y0 of the matrix, which the file
        // held whole), the cut is named: its section and what it left.
        {"depth", 2, "FILE KEY ERROR: vfx\\scenario\\demo.des [Surface] de\n"},
        {"X0Y8 = 2", 2, "FILE KEY ERROR: vfx\\scenario\\demo.des [AttitudeMatrix] X0\n"},
        {"[Current3072]\r\ntyp = 3072\r\npx", 28, "FILE KEY ERROR: vfx\\scenario\\demo.des [Current3072] p\n"},
        {"[Movable2048]\r\ntyp", 16, "FILE KEY ERROR: vfx\\scenario\\demo.des [Movable2048] t\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marker).substr(0, c.past));
        const std::size_t at = text.find(c.marker);
        ASSERT_NE(at, std::string::npos);
        runner::ProgramRun run = runner::FightRun();
        run.data.Add("vfx\\scenario\\demo.des", Bytes(text.substr(0, at + c.past)));
        run.timeLimit = 1.0;
        const runner::RunResult result = runner::Run(run);
        if (*c.message == '\0') {
            EXPECT_TRUE(result.stopped) << result.console;
            continue;
        }
        EXPECT_TRUE(result.exited);
        EXPECT_NE(result.console.find(c.message), std::string::npos) << result.console;
    }
}

TEST_F(ScenarioSeaFloorTest, MissingSurfaceDescriptionIsTheOpenError)
{
    runner::ProgramRun run = runner::FightRun();
    run.data.Add("vfx\\scenario\\demo.des", Bytes("[Surface]\r\nname = nowhere\r\n"));
    run.timeLimit = 1.0;
    const runner::RunResult result = runner::Run(run);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.console.find("FILE OPEN ERROR: vfx\\surface\\nowhere.des ERRNO"), std::string::npos)
        << result.console;
}

} // namespace
