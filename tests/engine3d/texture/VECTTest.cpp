// The render context: its start-up state, the start-up slot, the colour
// mode, the library reset, the colour conversion table and the texture
// histogram.
#include "engine3d/texture/VECT.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/files/SafeFileWriter.h"
#include "base/persistence/ClassFactory.h"
#include "base/persistence/NamedCollection.h"
#include "engine3d/model/PatchNorm_3D.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/raster/RasterState.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"
#include "engine3d/texture/TextureMapping.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/EngineStartup.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/TextureFixtures.h"

using testsupport::ScratchDirectory;

namespace {

// Each test gets freshly registered engine classes and a new render context; TearDown removes them
// in the opposite order and then lets the machine fixture finish.
class VECTTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        RegisterEngine3dClasses();
        CreateRenderContext();
    }
    void TearDown() override
    {
        DestroyRenderContext();
        ClearClassRegistry();
        MachineTest::TearDown();
    }
};

// Texel (x, y) is x + y cut to 8 bits, so (200, 100) gives 300 - 256 = 44.
uint8_t Diagonal(uint32_t x, uint32_t y) { return static_cast<uint8_t>(x + y); }

} // namespace

TEST_F(VECTTest, StartUpState)
{
    // Settings changed by an earlier user are put back by a new context.
    RenderContext().affineMapping = 0;
    RenderContext().shadingMode = 2;
    // The edge bias is spoiled too, so the 0xFFFF and 0x0000 checks below show that the new
    // context also puts the rasteriser state back.
    SetRasterEdgeBias(1, 2);
    CreateRenderContext();

    VECT& vect = RenderContext();
    EXPECT_EQ(vect.shadingMode, 0);
    EXPECT_EQ(vect.lightingOn, 1);
    EXPECT_EQ(vect.colourMode, 0);
    EXPECT_EQ(vect.frontToBack, 0);
    EXPECT_EQ(vect.affineMapping, 1);
    EXPECT_EQ(vect.transformationsOff, 1);
    EXPECT_TRUE(vect.transformations.empty());
    EXPECT_EQ(vect.lightScale, 2097152.0f);
    EXPECT_EQ(vect.ambientBrightness, 0.0f);
    EXPECT_EQ(vect.currentVertexBuffer, &vect.vertexBuffer);
    EXPECT_EQ(vect.vertexBuffer.VertexCapacity(), 800);
    EXPECT_EQ(vect.vertexBuffer.PatchCapacity(), 400);
    EXPECT_EQ(vect.vertexBuffer.ExtraCapacity(), 50);
    EXPECT_EQ(vect.rasterView.subdivision, 4);
    EXPECT_EQ(vect.rasterView.camera, nullptr);
    for (const auto& cue : vect.depthCues)
        EXPECT_NE(cue, nullptr);
    EXPECT_EQ(vect.colourConversion, nullptr);

    const RasterState& state = GetRasterState();
    EXPECT_EQ(state.leftEdgeBias, 0xFFFF);
    EXPECT_EQ(state.rightEdgeBias, 0x0000);
    EXPECT_EQ(state.shadingMode, 0);
    EXPECT_EQ(state.colourMode, 0);
    EXPECT_EQ(state.drawerHalfHeight, 0);
    EXPECT_EQ(state.spanHalfHeight, 0);
    // Both values fit 2^30 / n: 1073741824 / 3 truncates to 357913941, and n = -1 gives -2^30.
    EXPECT_EQ(GetReciprocalTable()[3], 357913941);
    EXPECT_EQ(SignedReciprocal(-1), -0x40000000);

    // Three empty collections that load on demand, with no directory.
    for (NamedCollection* c : {static_cast<NamedCollection*>(vect.textures.get()),
                               static_cast<NamedCollection*>(vect.models.get()),
                               static_cast<NamedCollection*>(vect.shadeTables.get())}) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Count(), 0u);
        EXPECT_EQ(c->fileBacked, 1);
        EXPECT_EQ(c->directory, "");
    }

    // Scratch patches of 1 .. 23 corners, the textured ones with a mapping
    // of as many pairs.
    for (int k = 1; k <= VECT::kScratchPatches; ++k) {
        // Slot k - 1 holds the k-cornered patches, and the textured patch's block points at its
        // own mapping's block, not at a separate copy.
        const PatchNorm_3D& norm = *vect.scratchNorm[k - 1];
        const PatchPatt_3D& patt = *vect.scratchPatt[k - 1];
        EXPECT_EQ(norm.CornerCount(), k);
        EXPECT_EQ(norm.GetColour(), 0);
        EXPECT_EQ(patt.CornerCount(), k);
        ASSERT_NE(patt.Mapping(), nullptr);
        EXPECT_EQ(patt.Mapping()->Count(), k);
        EXPECT_EQ(patt.Block()->textureBlock, patt.Mapping()->Block());
    }
}

TEST_F(VECTTest, StartUpSlotMakesAndEndsTheContext)
{
    // The fixture's context is destroyed first so that Start has to build it; the edge bias back
    // at 0xFFFF shows that Start also reset the rasteriser state.
    DestroyRenderContext();
    platform::EngineStartup startup;
    RegisterEngine3dSingletons(startup);
    EXPECT_TRUE(startup.Registered(platform::SingletonSlot::MathTables));
    EXPECT_TRUE(startup.Registered(platform::SingletonSlot::RenderContext));
    SetRasterEdgeBias(0x1234, 0x5678);
    startup.Start();
    EXPECT_EQ(GetRasterState().leftEdgeBias, 0xFFFF);
    RenderContext().lightingOn = 0;
    startup.Stop();
    // After the stop a later use makes a fresh context.
    EXPECT_EQ(RenderContext().lightingOn, 1);
}

TEST_F(VECTTest, ColourModeGoesToTheRasteriserWithoutTables)
{
    auto table = std::make_unique<ShadeTable_3D>();
    // Tables are installed first so the checks below show that SetColourMode drops both the
    // current table and the first slot's table, and clears reservedAfterView.
    SetRasterShadeTables(table.get(), table.get(), table.get());
    VECT& vect = RenderContext();
    vect.reservedAfterView = 9;
    vect.SetColourMode(2);
    EXPECT_EQ(vect.colourMode, 2);
    EXPECT_EQ(vect.reservedAfterView, 0);
    EXPECT_EQ(GetRasterState().colourMode, 2);
    EXPECT_EQ(GetRasterState().currentShadeTable, nullptr);
    EXPECT_EQ(GetRasterState().shadeTables[0], nullptr);
}

TEST_F(VECTTest, ColourConversionDoublesEveryComponent)
{
    VECT& vect = RenderContext();
    // Each 5-6-5 component is doubled and held at its field's maximum: 0x0841 has r 1, g 2, b 1,
    // giving r 2, g 4, b 2, which is 0x1082.
    vect.BuildColourConversion();
    ASSERT_NE(vect.colourConversion, nullptr);
    EXPECT_EQ(vect.colourConversion[0xFFFF], 0xFFFF);
    EXPECT_EQ(vect.colourConversion[0x0841], 0x1082);  // r 1, g 2, b 1
    EXPECT_EQ(vect.colourConversion[0x0000], 0x0000);
    // Red 20 doubles to 40 and stops at 31, green 40 doubles to 80 and stops at 63, and blue 3
    // becomes 6.
    EXPECT_EQ(vect.colourConversion[(20 << 11) | (40 << 5) | 3], (31 << 11) | (63 << 5) | 6);
}

TEST_F(VECTTest, ResetLibrariesKeepsTheDirectories)
{
    ScratchDirectory::WriteBytes("texture/rock.imb",
                                 fixturegen::TextureBlockFile(8, fixturegen::TexelPattern(256, Diagonal)));
    VECT& vect = RenderContext();
    vect.textures->directory = "texture\\";
    vect.models->directory = "module\\";
    vect.shadeTables->directory = "texture\\";
    // Get loads rock.imb from the texture directory on demand, which is what puts the count at 1.
    ASSERT_NE(vect.textures->Get("rock.imb"), nullptr);
    EXPECT_EQ(vect.textures->Count(), 1u);
    // The reset empties the collections but keeps their directories and file backing, so the same
    // name can be loaded again.
    vect.ResetLibraries();
    EXPECT_EQ(vect.textures->Count(), 0u);
    EXPECT_EQ(vect.textures->directory, "texture\\");
    EXPECT_EQ(vect.models->directory, "module\\");
    EXPECT_EQ(vect.shadeTables->directory, "texture\\");
    EXPECT_EQ(vect.textures->fileBacked, 1);
    // Loaded again from the same directory.
    EXPECT_NE(vect.textures->Get("rock.imb"), nullptr);
}

TEST_F(VECTTest, TextureHistogramCountsSixteenBitTablesOnly)
{
    VECT& vect = RenderContext();
    // A 16-bit table whose level 5 holds the colour 0x07E0 (green) in every
    // entry, and an 8-bit table, which is left out.
    auto* table16 = new ShadeTable_3D(2, new Palette());
    // Each level is 512 bytes (256 two-byte entries); writing E0 and then 07 makes each entry
    // 0x07E0 in little-endian order.
    for (int c = 0; c < 256; ++c) {
        table16->LevelData()[5 * 512 + 2 * c] = 0xE0;
        table16->LevelData()[5 * 512 + 2 * c + 1] = 0x07;
    }
    auto* table8 = new ShadeTable_3D(0, new Palette());
    ASSERT_GE(vect.shadeTables->Insert("a.s16", table16), 0);
    ASSERT_GE(vect.shadeTables->Insert("b.s08", table8), 0);

    vect.WriteTextureHistogram(2, 5, 5);
    const std::vector<uint8_t> tga = ScratchDirectory::ReadBytes("trans.tga");
    // 256 counts: height 256 / 640 + 1 = 1.
    ASSERT_EQ(tga.size(), 18u + 640u * 3u);
    const std::vector<uint8_t> header(tga.begin(), tga.begin() + 18);
    // A TGA header: type 2 is uncompressed true colour, width 0x0280 = 640, height 1, 24 bits per
    // pixel, and descriptor 32 puts the first row at the top.
    EXPECT_EQ(header, (std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x02, 1, 0, 24, 32}));
    // 256 green pixels (0, 63 x 4, 0), then black.
    EXPECT_EQ(tga[18 + 0], 0);
    EXPECT_EQ(tga[18 + 1], 252);
    EXPECT_EQ(tga[18 + 2], 0);
    EXPECT_EQ(tga[18 + 3 * 255 + 1], 252);
    EXPECT_EQ(tga[18 + 3 * 256 + 1], 0);

    // Only colour modes 1 and 2 write a picture.
    ScratchDirectory::WriteBytes("trans.tga", {});
    vect.WriteTextureHistogram(0, 0, 31);
    EXPECT_TRUE(ScratchDirectory::ReadBytes("trans.tga").empty());
}

TEST_F(VECTTest, ATextureHistogramThatCannotBeWrittenKeepsTheOldPicture)
{
    VECT& vect = RenderContext();
    auto* table16 = new ShadeTable_3D(2, new Palette());
    ASSERT_GE(vect.shadeTables->Insert("a.s16", table16), 0);
    const std::vector<uint8_t> old = {1, 2, 3};
    ScratchDirectory::WriteBytes("trans.tga", old);
    // Every write fails when it reaches the disk, whichever file is written.
    platform::FileSystem& files = platform::FileSystem::Instance();
    files.SetFault("trans.tga", platform::FileSystem::Fault::Write);
    files.SetFault(SafeFileWriter::TemporaryNameFor("trans.tga"), platform::FileSystem::Fault::Write);
    vect.WriteTextureHistogram(2, 0, 31);
    files.ClearFaults();
    // The old bytes survive the failed write, and no temporary file is left behind.
    EXPECT_EQ(ScratchDirectory::ReadBytes("trans.tga"), old);
    EXPECT_FALSE(files.CanOpen(SafeFileWriter::TemporaryNameFor("trans.tga").c_str()));
    // Without the fault the picture replaces the old one.
    vect.WriteTextureHistogram(2, 0, 31);
    // Levels 0 to 31 give 32 x 256 = 8192 counts, and 8192 / 640 + 1 = 13 rows of 640 three-byte
    // pixels.
    EXPECT_EQ(ScratchDirectory::ReadBytes("trans.tga").size(), 18u + 640u * 3u * 13u);
}
