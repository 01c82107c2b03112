// The Surface: its state after construction, the vertex normals, and the
// surface description with the files it names (the generated demo surface
// and faulty variants of it).
#include "terrain/surface/Surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine3d/texture/Texture_3D.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/ObjectCellBuckets.h"
#include "terrain/tiles/SurfaceTileSet.h"
#include "tests/support/ExitCapture.h"
#include "tests/terrain/support/SurfaceFixture.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/TextureFixtures.h"

#include <filesystem>

using namespace terraintest;
namespace d = fixturegen::demosurface;

namespace {

// A tolerance of 0 demands the exact value; the default allows 1e-6 per component.
void ExpectVector(const Vector& v, float x, float y, float z, float tolerance = 1e-6f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST(SurfaceConstruction, StartsEmptyWithUnitScale)
{
    Surface surface;
    EXPECT_EQ(surface.TileSet(), nullptr);
    EXPECT_EQ(surface.Maps(), nullptr);
    EXPECT_EQ(surface.VertexNormals(), nullptr);
    ExpectVector(surface.Scale(), 1, 1, 1, 0);
    ExpectVector(surface.InverseScale(), 1, 1, 1, 0);
    // The fixed factors are 65536 divided by the scale on each axis, so unit scale gives 65536.
    ExpectVector(surface.FixedFactors(), 65536, 65536, 65536, 0);
    // 2048 footprint vertices and the room clipping one polygon needs after them.
    EXPECT_EQ(surface.Vertices().VertexCapacity(), 2048 + 84);
    // The query starts with no lifts and points back at this surface. It has its own map of side
    // 128, apart from the 256-side height maps.
    EXPECT_EQ(surface.Query().LiftCount(), 0);
    EXPECT_EQ(surface.Query().GetSurface(), &surface);
    EXPECT_EQ(surface.Query().CurrentMap().Side(), 128u);
    EXPECT_EQ(surface.Buckets().Count(), 0);
}

TEST(SurfaceConstruction, ScaleFactors)
{
    Surface surface;
    surface.SetScale({640, 512, 36});
    ExpectVector(surface.InverseScale(), 1.0f / 640, 1.0f / 512, 1.0f / 36, 0);
    // 65536 / 640 = 102.4 and 65536 / 512 = 128, while the inverse scale is 1 / scale on each
    // axis.
    ExpectVector(surface.FixedFactors(), 102.4f, 128.0f, 65536.0f / 36, 0);
}

TEST(SurfaceNormals, AbsentArrayChangesNothing)
{
    auto surface = SurfaceOf(Heights([](int x, int) { return x; }));
    // Without a normal array the call neither allocates one nor writes anything.
    surface->ComputeVertexNormal(10, 10);
    EXPECT_EQ(surface->VertexNormals(), nullptr);
}

TEST(SurfaceNormals, FlatFloorPointsUp)
{
    auto surface = SurfaceOf(Heights([](int, int) { return 40; }), {640, 640, 36});
    surface->ComputeAllVertexNormals();
    ASSERT_NE(surface->VertexNormals(), nullptr);
    // The corner vertices (0, 0) and (255, 255) read wrapped neighbours, all equal here, and still
    // point exactly up.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{17, 200}, std::pair{255, 255}})
        ExpectVector(surface->VertexNormal(x, y), 0, 0, 1, 0);
}

TEST(SurfaceNormals, SlopeTowardNorthIsThePlaneNormal)
{
    // Heights 3y over y = 10..40 (rows 9..41 so every neighbour lies on the
    // plane), scale (4, 8, 2): the plane rises 6 units per 8 north, whose
    // normal is (0, -6, 8) / 10.
    auto surface = SurfaceOf(Heights([](int, int y) { return y >= 9 && y <= 41 ? 3 * y : 0; }), {4, 8, 2});
    // Because the height depends on y alone, columns 0 and 255 wrap onto columns of the same
    // heights. So the edge vertices also get the plane's normal.
    surface->ComputeAllVertexNormals();
    for (auto [x, y] : {std::pair{0, 10}, std::pair{100, 25}, std::pair{255, 40}})
        ExpectVector(surface->VertexNormal(x, y), 0, -0.6f, 0.8f);
}

TEST(SurfaceNormals, PeakPointsUpAndItsFlanksLeanAway)
{
    auto surface = SurfaceOf(Heights([](int x, int y) { return x == 50 && y == 60 ? 30 : 10; }), {10, 10, 1});
    surface->ComputeAllVertexNormals();
    // Around the peak all four neighbours are equal, so their differences cancel and the normal
    // points straight up.
    ExpectVector(surface->VertexNormal(50, 60), 0, 0, 1);
    // The floor falls away from the peak: east of it the normal leans east.
    EXPECT_GT(surface->VertexNormal(51, 60).x, 0.0f);
    EXPECT_LT(surface->VertexNormal(49, 60).x, 0.0f);
    EXPECT_GT(surface->VertexNormal(50, 61).y, 0.0f);
    EXPECT_LT(surface->VertexNormal(50, 59).y, 0.0f);
}

TEST(SurfaceNormals, VertexOutsideTheMapWritesTheWrappedVertex)
{
    auto surface = SurfaceOf(Heights([](int x, int y) { return (x * 7 + y * 3) % 50; }), {3, 5, 2});
    surface->ComputeAllVertexNormals();
    const Vector expected = surface->VertexNormal(255, 10);
    surface->VertexNormal(255, 10).Set(0, 0, 0);
    // -1 wraps to column 255, so the recomputed normal lands on the zeroed (255, 10) and must
    // equal the whole-map value exactly.
    surface->ComputeVertexNormal(-1, 10);
    ExpectVector(surface->VertexNormal(255, 10), expected.x, expected.y, expected.z, 0);
    surface->VertexNormal(0, 0).Set(0, 0, 0);
    // (256, 256) wraps to (0, 0), and recomputing (0, 0) directly must give the same values.
    surface->ComputeVertexNormal(256, 256);
    const Vector again = surface->VertexNormal(0, 0);
    surface->ComputeVertexNormal(0, 0);
    ExpectVector(surface->VertexNormal(0, 0), again.x, again.y, again.z, 0);
}

// The pass over the whole map gives every vertex exactly the normal its
// own computation gives, the edges' wrapped neighbours included, on a rough
// floor of pseudo-random heights.
TEST(SurfaceNormals, TheWholeMapPassIsEveryVertexComputedAlone)
{
    // Heights calls the lambda in row order, so the fixed seed always yields the same floor.
    uint32_t seed = 12345;
    auto surface = SurfaceOf(Heights([&seed](int, int) {
                                 seed = seed * 1103515245u + 12345u;
                                 return static_cast<int>(seed >> 24);
                             }),
                             {640, 512, 36});
    surface->ComputeAllVertexNormals();
    std::vector<Vector> whole(surface->VertexNormals(), surface->VertexNormals() + 256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Zeroing first stops a stale value from passing for the recomputed one.
            surface->VertexNormal(x, y).Set(0, 0, 0);
            surface->ComputeVertexNormal(x, y);
            const Vector& alone = surface->VertexNormal(x, y);
            const Vector& passed = whole[static_cast<size_t>(y) * 256 + static_cast<size_t>(x)];
            // This uses exact equality, not a tolerance, so the two paths must give identical
            // values.
            ASSERT_TRUE(alone.x == passed.x && alone.y == passed.y && alone.z == passed.z) << x << ", " << y;
        }
}

class SurfaceDescription : public SurfaceTest {
protected:
    // Parses the demo description with height step maxHeightScale and patch combination patchComb,
    // and expects the result 1. It hands back the surface even if that check fails.
    std::unique_ptr<Surface> Parse(float maxHeightScale = 36.0f, int32_t patchComb = 0)
    {
        auto surface = std::make_unique<Surface>();
        EXPECT_EQ(surface->ParseDescription(TextString(fixturegen::kSurfaceDescription), maxHeightScale, patchComb), 1);
        return surface;
    }
    // The text's bytes, used to replace a file in a data set.
    static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
};

TEST_F(SurfaceDescription, DemoSurfaceLoadsItsFiles)
{
    Write(fixturegen::SurfaceDataSet());
    auto surface = Parse();
    // The scale file says (640, 640, 10); the height step is the scenario's.
    ExpectVector(surface->Scale(), 640, 640, 36, 0);
    // The x and y factors are 65536 / 640 = 102.4; the z factor is 65536 / 36.
    ExpectVector(surface->FixedFactors(), 102.4f, 102.4f, 65536.0f / 36, 0);
    ASSERT_NE(surface->Maps(), nullptr);
    ASSERT_NE(surface->TileSet(), nullptr);
    const std::vector<uint8_t> heights = fixturegen::DemoSurfaceHeights();
    const std::vector<uint8_t> slots = fixturegen::DemoSurfaceMapping();
    const std::vector<uint8_t> turns = fixturegen::DemoSurfaceDirection();
    // A sample of every 5th row and every 3rd column checks that heights, slots and orientations
    // come out where the generated files put them.
    for (int y = 0; y < 256; y += 5) {
        for (int x = 0; x < 256; x += 3) {
            const size_t i = static_cast<size_t>(y) * 256 + static_cast<size_t>(x);
            ASSERT_EQ(SurfaceMaps::At(surface->Maps()->Height(), x, y), heights[i]);
            ASSERT_EQ(surface->TileSet()->SlotAt(x, y), slots[i]);
            ASSERT_EQ(surface->TileSet()->OrientationAt(x, y), turns[i]);
        }
    }
    EXPECT_NE(surface->TileSet()->SlotTexture(0), nullptr);
    EXPECT_NE(surface->TileSet()->SlotShadeTable(51), nullptr);
    // The render context's shading mode is 0 at start: no normals.
    EXPECT_EQ(surface->VertexNormals(), nullptr);
    // The hill's top: 200 steps of 36.
    EXPECT_FLOAT_EQ(surface->Query().GroundHeight(d::HillX * 640.0f, d::HillY * 640.0f), 200.0f * 36.0f);
}

TEST_F(SurfaceDescription, HeightByte255LiesAt9180WithTheDefaultStep)
{
    fixturegen::DataSet set = fixturegen::SurfaceDataSet();
    std::vector<uint8_t> heights = fixturegen::DemoSurfaceHeights();
    // Vertex (3, 4) is element 4 x 256 + 3 of the row-major heights.
    heights[4 * 256 + 3] = 255;
    set.Add(fixturegen::kSurfaceHeights, fixturegen::HeightPicture(heights, 256, 256));
    Write(set);
    auto surface = Parse();
    EXPECT_FLOAT_EQ(surface->Query().GroundHeight(3 * 640.0f, 4 * 640.0f), 9180.0f);
    // Parse(10) rereads the same files with a height step of 10, so 255 x 10 = 2550.
    EXPECT_FLOAT_EQ(Parse(10.0f)->Query().GroundHeight(3 * 640.0f, 4 * 640.0f), 2550.0f);
}

TEST_F(SurfaceDescription, GouraudModeReadsTheNormalFile)
{
    Write(fixturegen::SurfaceDataSet());
    // Mode 2 is the one in which parsing keeps normals, read here from the normal file.
    RenderContext().shadingMode = 2;
    auto surface = Parse();
    ASSERT_NE(surface->VertexNormals(), nullptr);
    const std::vector<float> file = fixturegen::DifferenceNormals(fixturegen::DemoSurfaceHeights(), 640, 640, 36);
    // Every record, so that none is lost between the slices the file is
    // read in.
    for (size_t i = 0; i < 256 * 256; ++i) {
        const Vector& n = surface->VertexNormals()[i];
        // Compared with ==, so the loaded floats must be the file's exact values.
        ASSERT_EQ(n.x, file[3 * i]) << i;
        ASSERT_EQ(n.y, file[3 * i + 1]) << i;
        ASSERT_EQ(n.z, file[3 * i + 2]) << i;
    }
}

TEST_F(SurfaceDescription, FlatAndUnshadedModesKeepNoNormals)
{
    Write(fixturegen::SurfaceDataSet());
    for (int mode : {0, 1}) {
        // Each Parse builds a new surface, so the two modes share no state.
        RenderContext().shadingMode = mode;
        EXPECT_EQ(Parse()->VertexNormals(), nullptr) << mode;
    }
}

TEST_F(SurfaceDescription, NormalFileOfAnotherSizeOrMissingIsComputed)
{
    // The normals a surface computes from the demo heights.
    auto reference = SurfaceOf(fixturegen::DemoSurfaceHeights(), {640, 640, 36});
    // The reference computes its normals from the same heights and scale the description gives,
    // with 36 as the default step.
    reference->ComputeAllVertexNormals();
    const Vector slope = reference->VertexNormal(d::HillX + 20, d::HillY);
    RenderContext().shadingMode = 2;

    Write(fixturegen::SurfaceDataSetWith(fixturegen::SurfaceFault::ShortNormals));
    auto surface = Parse();
    ASSERT_NE(surface->VertexNormals(), nullptr);
    // The short file is not used: the parsed normal equals the computed one exactly.
    ExpectVector(surface->VertexNormal(d::HillX + 20, d::HillY), slope.x, slope.y, slope.z, 0);
    // The file's own normal there is another one.
    const std::vector<float> file = fixturegen::DifferenceNormals(fixturegen::DemoSurfaceHeights(), 640, 640, 36);
    // The file's value at that vertex differs from the computed one, so the matches show
    // computation rather than a read of the file.
    EXPECT_NE(file[3 * (d::HillY * 256 + d::HillX + 20)], slope.x);

    std::vector<uint8_t> longer = fixturegen::NormalFile(file);
    // One byte too many also counts as the wrong size.
    longer.push_back(0);
    testsupport::ScratchDirectory::WriteBytes("vfx/surface/demo.nrm", longer);
    surface = Parse();
    ExpectVector(surface->VertexNormal(d::HillX + 20, d::HillY), slope.x, slope.y, slope.z, 0);

    // With no normal file at all, the normals are computed as well.
    std::filesystem::remove(Scratch().Path() / "vfx/surface/demo.nrm");
    surface = Parse();
    ExpectVector(surface->VertexNormal(d::HillX + 20, d::HillY), slope.x, slope.y, slope.z, 0);
}

TEST_F(SurfaceDescription, MissingKeyRepeatsThePreviousString)
{
    fixturegen::DataSet set = fixturegen::SurfaceDataSet();
    // No Direction key: it reads as the Mapping name read just before. TName
    // and SName name nothing that exists, and are not used.
    set.Add(fixturegen::kSurfaceDescription, Bytes("[Map]\r\nScale = demo.scl\r\n[Texture]\r\nTName = none\r\n"
                                                   "SName = none\r\nMapping = demo.map\r\n[Height]\r\n"
                                                   "Name = demo.pcx\r\n[Gouraud]\r\nGouraudVectorName = x\r\n"));
    Write(set);
    auto surface = Parse();
    // The direction map is filled from the mapping file, so its texel equals the mapping byte.
    EXPECT_EQ(surface->TileSet()->DirectionMap().Texel(100, 200), fixturegen::DemoSurfaceMapping()[200 * 256 + 100] & 255);
    EXPECT_EQ(surface->TileSet()->SlotAt(100, 200), fixturegen::DemoSurfaceMapping()[200 * 256 + 100]);
}

TEST_F(SurfaceDescription, ParsingAgainReplacesSetAndMaps)
{
    Write(fixturegen::SurfaceDataSet());
    auto surface = Parse();
    // The slot-40 texture of combination 0, kept to compare against after the second parse.
    const Texture_3D* comb0 = surface->TileSet()->SlotTexture(40);
    ASSERT_NE(comb0, nullptr);
    // Patch combination 1 shows s000_016 in slots 40-43.
    EXPECT_EQ(surface->ParseDescription(TextString(fixturegen::kSurfaceDescription), 20.0f, 1), 1);
    // The second parse takes the new height step 20 in place of the first one's 36.
    EXPECT_FLOAT_EQ(surface->Scale().z, 20.0f);
    EXPECT_NE(surface->TileSet()->SlotTexture(40), nullptr);
    EXPECT_NE(surface->TileSet()->SlotTexture(40), comb0);
    // The heights are read again and still match the demo peak.
    EXPECT_EQ(SurfaceMaps::At(surface->Maps()->Height(), d::HillX, d::HillY), d::HillPeak);
}

// A faulty variant of the data set, and the part of the console message it must produce.
struct FaultCase {
    const char* name;
    fixturegen::SurfaceFault fault;
    const char* message;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class SurfaceDescriptionFault : public SurfaceDescription, public ::testing::WithParamInterface<FaultCase> {};

// Each faulty file ends the program with exit code 0 and a size error that names the file with
// errno 22.
TEST_P(SurfaceDescriptionFault, EndsWithTheSizeErrorNamingTheFile)
{
    Write(fixturegen::SurfaceDataSetWith(GetParam().fault));
    const auto outcome = testsupport::RunCapturingExit([this] { Parse(); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_NE(outcome.console.find(GetParam().message), std::string::npos) << outcome.console;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SurfaceDescriptionFault,
    ::testing::Values(FaultCase{"ShortScale", fixturegen::SurfaceFault::ShortScale,
                                "FILE SIZE ERROR: vfx\\surface\\demo.scl ERRNO: 22"},
                      FaultCase{"ShortMapping", fixturegen::SurfaceFault::ShortMapping,
                                "FILE SIZE ERROR: vfx\\surface\\demo.map ERRNO: 22"},
                      FaultCase{"SmallHeights", fixturegen::SurfaceFault::SmallHeights,
                                "FILE SIZE ERROR: vfx\\surface\\demo.pcx ERRNO: 22"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurfaceDescription, MissingFilesEndTheProgram)
{
    // Without a description every name is missing: the message names the
    // description and the scale's key (the original opened the directory
    // "vfx\surface\" as the scale file).
    auto outcome = testsupport::RunCapturingExit([this] { Parse(); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    // The comparison is exact, so this key error must be the only output.
    EXPECT_EQ(outcome.console, "FILE KEY ERROR: vfx\\surface\\demo.des [Map] Scale\n");

    fixturegen::DataSet set = fixturegen::SurfaceDataSet();
    // This description names a direction file that does not exist, so opening it fails.
    set.Add(fixturegen::kSurfaceDescription,
            Bytes(fixturegen::SurfaceDescriptionText("demo.scl", "demo.map", "gone.dir", "demo.pcx", "demo.nrm")));
    Write(set);
    outcome = testsupport::RunCapturingExit([this] { Parse(); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_NE(outcome.console.find("FILE OPEN ERROR: vfx\\surface\\gone.dir ERRNO"), std::string::npos)
        << outcome.console;

    // A missing height picture is reported as a size error, not an open error, like the missing
    // picture in the maps tests.
    set.Add(fixturegen::kSurfaceDescription,
            Bytes(fixturegen::SurfaceDescriptionText("demo.scl", "demo.map", "demo.dir", "gone.pcx", "demo.nrm")));
    Write(set);
    outcome = testsupport::RunCapturingExit([this] { Parse(); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_NE(outcome.console.find("FILE SIZE ERROR: vfx\\surface\\gone.pcx ERRNO"), std::string::npos)
        << outcome.console;
}

// A description cut short before a section of names: each name is its own
// key's (read on, the last name read, the scale's for the mapping or the
// direction's for the heights, was opened as the wrong kind of file).
TEST_F(SurfaceDescription, ADescriptionCutBeforeASectionOfNamesNamesTheKey)
{
    // The full text of the demo description; each case keeps only what comes before one section.
    const std::string whole =
        fixturegen::SurfaceDescriptionText("demo.scl", "demo.map", "demo.dir", "demo.pcx", "demo.nrm");
    const struct {
        const char* section;
        const char* console;
    } cases[] = {
        {"[Map]", "FILE KEY ERROR: vfx\\surface\\demo.des [Map] Scale\n"},
        {"[Texture]", "FILE KEY ERROR: vfx\\surface\\demo.des [Texture] Mapping\n"},
        {"[Height]", "FILE KEY ERROR: vfx\\surface\\demo.des [Height] Name\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        const std::size_t at = whole.find(c.section);
        ASSERT_NE(at, std::string::npos);
        fixturegen::DataSet set = fixturegen::SurfaceDataSet();
        // Cutting at the section header drops that section and everything after it. The error
        // names the first key read from the dropped part.
        set.Add(fixturegen::kSurfaceDescription, Bytes(whole.substr(0, at)));
        Write(set);
        const auto outcome = testsupport::RunCapturingExit([this] { Parse(); });
        EXPECT_TRUE(outcome.exited);
        // Exact equality, so this must be the only line printed before the exit.
        EXPECT_EQ(outcome.console, c.console);
    }
}

TEST_F(SurfaceDescription, MapThatIsNoTextureRecordIsTheSizeError)
{
    fixturegen::DataSet set = fixturegen::SurfaceDataSet();
    // A record whose side does not fit its texels, and an empty one.
    set.Add(fixturegen::kSurfaceDirection, fixturegen::TextureRecord(8, 255, 256, std::vector<uint8_t>(100, 1)));
    Write(set);
    auto outcome = testsupport::RunCapturingExit([this] { Parse(); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_NE(outcome.console.find("FILE SIZE ERROR: vfx\\surface\\demo.dir ERRNO: 22"), std::string::npos)
        << outcome.console;
    // A record with no side and no texels gives the same size error.
    set.Add(fixturegen::kSurfaceDirection, fixturegen::TextureRecord(0, 0, 0, {}));
    Write(set);
    outcome = testsupport::RunCapturingExit([this] { Parse(); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_NE(outcome.console.find("FILE SIZE ERROR: vfx\\surface\\demo.dir ERRNO: 22"), std::string::npos)
        << outcome.console;
}

} // namespace
