// Texture mappings: new blocks, the record against records built by hand,
// binding by name through the render context's collections, the texture
// transformations of assign0.txt and what binding does to the pairs.
#include "engine3d/texture/TextureMapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/files/File.h"
#include "base/persistence/ClassFactory.h"
#include "base/persistence/NamedCollection.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"
#include "engine3d/texture/VECT.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/PatchFixtures.h"
#include "tools/fixturegen/TextureFixtures.h"

using namespace fixturegen;
using testsupport::ScratchDirectory;

namespace {

constexpr int32_t kOne = 1 << 16;

uint8_t Diagonal(uint32_t x, uint32_t y) { return static_cast<uint8_t>(x + y); }

class TextureMappingTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        RegisterEngine3dClasses();
        CreateRenderContext();
        VECT& vect = RenderContext();
        vect.textures->directory = "texture\\";
        vect.shadeTables->directory = "texture\\";
        vect.SetColourMode(2);
    }
    void TearDown() override
    {
        DestroyRenderContext();
        ClearClassRegistry();
        MachineTest::TearDown();
    }

    static void WriteTexture(const std::string& name)
    {
        ScratchDirectory::WriteBytes("texture/" + name, TextureBlockFile(8, TexelPattern(256, Diagonal)));
    }
    static void WriteTable(const std::string& name)
    {
        ScratchDirectory::WriteBytes("texture/" + name, ShadeTableFile(512, 2, RampPalette(), LevelTexelTable16()));
    }
    static void WriteAssign(const std::vector<TransformationFields>& sections)
    {
        ScratchDirectory::WriteText("texture/assign0.txt", TransformationText(sections));
    }

    // A mapping read from a record built by hand.
    static std::unique_ptr<TextureMapping> ReadMapping(const MappingFields& fields)
    {
        ScratchDirectory::WriteBytes("mapping.bin", MappingRecord(fields));
        auto mapping = std::make_unique<TextureMapping>();
        File file;
        file.Open("mapping.bin");
        EXPECT_EQ(mapping->Read(file), 1);
        return mapping;
    }
};

std::vector<std::pair<int32_t, int32_t>> Pairs(const TextureMapping& m)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const TexturePair& p : m.Block()->pairs)
        out.push_back({p.u, p.v});
    return out;
}

} // namespace

TEST_F(TextureMappingTest, NewBlockHoldsHalfTexelPairs)
{
    TextureMapping m;
    EXPECT_EQ(m.Block(), nullptr);
    EXPECT_EQ(m.SetCount(3), 1);
    ASSERT_NE(m.Block(), nullptr);
    EXPECT_EQ(Pairs(m), (std::vector<std::pair<int32_t, int32_t>>(3, {0x8000, 0x8000})));
    EXPECT_EQ(m.Block()->kind, 0);
    EXPECT_EQ(m.Block()->texture, nullptr);
    EXPECT_EQ(m.Block()->shadeTable, nullptr);
}

TEST_F(TextureMappingTest, RecordRoundTripAndNames)
{
    MappingFields f;
    f.name = "Rock";
    f.kind = 4;
    f.pairs = {{0, 0}, {5 * kOne, -3}, {kOne / 2, 7 * kOne}};
    f.textureWord = 0x11223344;
    f.shadeWord = 0x55667788;
    auto m = ReadMapping(f);
    EXPECT_STREQ(m->TextureName(), "ROCK");
    EXPECT_EQ(m->Block()->kind, 4);
    EXPECT_EQ(Pairs(*m), f.pairs);
    // Written back: the same bytes, the name in lower case.
    {
        File out;
        out.Create("again.bin");
        ASSERT_EQ(m->Write(out), 1);
        out.Close();
    }
    MappingFields lower = f;
    lower.name = "rock";
    EXPECT_EQ(ScratchDirectory::ReadBytes("again.bin"), MappingRecord(lower));

    // Names are cut to 8 characters.
    f.name = "SeaweedForest";
    EXPECT_STREQ(ReadMapping(f)->TextureName(), "SEAWEEDF");
}

TEST_F(TextureMappingTest, ReadRefusesCountsTheDataDoesNotHold)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    MappingFields negative;
    negative.name = "x";
    negative.countOverride = -1;
    negative.pairs = {};
    MappingFields huge;
    huge.name = "x";
    huge.pairs = {{1, 2}};
    huge.countOverride = 0x10000000;
    MappingFields good;
    good.name = "rock";
    good.pairs = {{1, 2}, {3, 4}};
    std::vector<uint8_t> cut = MappingRecord(good);
    cut.resize(cut.size() - 2);
    std::vector<uint8_t> negativeBytes = MappingRecord(negative);
    negativeBytes[16] = 0xFF;  // count word -1... as 0xFFFFFFFF
    negativeBytes[17] = 0xFF;
    negativeBytes[18] = 0xFF;
    negativeBytes[19] = 0xFF;
    const Case cases[] = {{"negative count", negativeBytes}, {"count beyond the data", MappingRecord(huge)},
                          {"name cut short", cut}, {"header cut short", {1, 2, 3}}};
    for (const Case& c : cases) {
        ScratchDirectory::WriteBytes("bad.bin", c.bytes);
        TextureMapping m;
        m.SetCount(1);
        File file;
        file.Open("bad.bin");
        EXPECT_EQ(m.Read(file), 0) << c.what;
        EXPECT_EQ(m.Count(), 1) << c.what;
    }
}

TEST_F(TextureMappingTest, BindLooksUpTextureAndTableByName)
{
    WriteTexture("rock.imb");
    WriteTable("rock.s16");
    MappingFields f;
    f.name = "Rock";
    f.pairs = {{kOne, 2 * kOne}};
    auto m = ReadMapping(f);
    VECT& vect = RenderContext();
    EXPECT_EQ(m->Bind(*vect.textures), 1);
    ASSERT_NE(m->Block()->texture, nullptr);
    EXPECT_EQ(m->Block()->texture, vect.textures->ObjectByName("rock.imb"));
    EXPECT_EQ(m->Block()->shadeTable, vect.shadeTables->ObjectByName("rock.s16"));
    // Without transformations the pairs stay as they are.
    EXPECT_EQ(Pairs(*m), f.pairs);

    // In 15-bit colour the table is rock.s15, which does not exist: null,
    // and binding still answers 1 (the texture was found).
    vect.SetColourMode(1);
    EXPECT_EQ(m->Bind(*vect.textures), 1);
    EXPECT_EQ(m->Block()->shadeTable, nullptr);

    // A texture that does not exist: 0, null texture.
    EXPECT_EQ(m->Rebind("sand"), 0);
    EXPECT_STREQ(m->TextureName(), "SAND");
    EXPECT_EQ(m->Block()->texture, nullptr);

    // BindNamed: a new block of n pairs; the given table is replaced.
    vect.SetColourMode(2);
    auto table = std::make_unique<ShadeTable_3D>();
    TextureMapping named;
    EXPECT_EQ(named.BindNamed("rock", table.get(), 4), 1);
    EXPECT_EQ(named.Count(), 4);
    EXPECT_EQ(named.Block()->shadeTable, vect.shadeTables->ObjectByName("rock.s16"));
}

TEST_F(TextureMappingTest, TransformationsAreReadUpToTheFirstMissingNumber)
{
    WriteAssign({{0, "Rock", "Shared1", "RockFog", "3"}, {1, "sand", "shared1", "sandfog", "1"},
                 {3, "weed", "shared2", "weedfog", "2"}});
    VECT& vect = RenderContext();
    vect.CreateTextureTransformations("texture\\assign0.txt");
    ASSERT_EQ(vect.transformations.size(), 2u);
    EXPECT_EQ(vect.transformations[0].ib0, "rock");
    EXPECT_EQ(vect.transformations[0].ib1, "shared1.imb");
    EXPECT_EQ(vect.transformations[0].st1, "rockfog.s16");
    EXPECT_EQ(vect.transformations[0].mapId, 3);
    EXPECT_EQ(vect.transformations[1].mapId, 1);

    // Read in 8-bit colour: the tables end in .s08.
    vect.SetColourMode(0);
    vect.CreateTextureTransformations("texture\\assign0.txt");
    EXPECT_EQ(vect.transformations[1].st1, "sandfog.s08");

    // A file that cannot be loaded: no transformations.
    vect.CreateTextureTransformations("texture\\missing.txt");
    EXPECT_TRUE(vect.transformations.empty());
}

TEST_F(TextureMappingTest, MissingKeysOfTheFirstSectionHaveDefaults)
{
    // Section 0 has no IB0 and no MAPID; section 1 has no MAPID and keeps
    // the last integer read (there is none: 0), and no ST1, which keeps the
    // last string read (its IB1).
    WriteAssign({{0, "", "shared1", "rockfog", ""}, {1, "sand", "shared2", "", ""}});
    VECT& vect = RenderContext();
    vect.CreateTextureTransformations("texture\\assign0.txt");
    ASSERT_EQ(vect.transformations.size(), 2u);
    EXPECT_EQ(vect.transformations[0].ib0, "");
    EXPECT_EQ(vect.transformations[0].mapId, 0);
    EXPECT_EQ(vect.transformations[1].mapId, 0);
    EXPECT_EQ(vect.transformations[1].st1, "shared2.s16");
}

TEST_F(TextureMappingTest, TransformationHalvesAndMovesThePairsOnce)
{
    WriteTexture("shared1.imb");
    WriteTable("rockfog.s16");
    WriteAssign({{0, "default", "shared1", "rockfog", "0"}, {1, "rock", "shared1", "rockfog", "3"},
                 {2, "sand", "shared1", "rockfog", "1"}});
    VECT& vect = RenderContext();
    vect.CreateTextureTransformations("texture\\assign0.txt");
    vect.transformationsOff = 0;

    MappingFields f;
    f.name = "Rock";
    f.pairs = {{64 * kOne, 32 * kOne}, {-3, 3}};
    auto m = ReadMapping(f);
    EXPECT_EQ(m->Bind(*vect.textures), 1);
    EXPECT_EQ(m->Block()->texture, vect.textures->ObjectByName("shared1.imb"));
    EXPECT_EQ(m->Block()->shadeTable, vect.shadeTables->ObjectByName("rockfog.s16"));
    // Quarter 3: (64, 32) becomes (32 + 128, 16 + 128); -3 halves toward
    // zero to -1.
    const std::vector<std::pair<int32_t, int32_t>> quarter3 = {{160 * kOne, 144 * kOne},
                                                               {-1 + 128 * kOne, 1 + 128 * kOne}};
    EXPECT_EQ(Pairs(*m), quarter3);
    // Bound again: the same pairs (once only).
    EXPECT_EQ(m->Bind(*vect.textures), 1);
    EXPECT_EQ(Pairs(*m), quarter3);
    // Rebound under another name: from the original pairs, into quarter 1.
    EXPECT_EQ(m->Rebind("sand"), 1);
    EXPECT_EQ(Pairs(*m), (std::vector<std::pair<int32_t, int32_t>>{{160 * kOne, 16 * kOne}, {-1 + 128 * kOne, 1}}));
    // A clone carries the memory of the original pairs.
    auto copy = m->Clone();
    EXPECT_EQ(copy->Rebind("rock"), 1);
    EXPECT_EQ(Pairs(*copy), quarter3);
    // Pairs that the owner rewrote after binding count as new.
    m->Block()->pairs = {{10 * kOne, 20 * kOne}, {0, 0}};
    EXPECT_EQ(m->Rebind("rock"), 1);
    EXPECT_EQ(Pairs(*m), (std::vector<std::pair<int32_t, int32_t>>{{133 * kOne, 138 * kOne}, {128 * kOne, 128 * kOne}}));

    // A name that no transformation lists uses transformation 0 (quarter 0).
    auto other = ReadMapping(MappingFields{"Kelp", 0, {{8 * kOne, 8 * kOne}}});
    EXPECT_EQ(other->Bind(*vect.textures), 1);
    EXPECT_EQ(Pairs(*other), (std::vector<std::pair<int32_t, int32_t>>{{4 * kOne, 4 * kOne}}));
    EXPECT_EQ(other->Block()->texture, vect.textures->ObjectByName("shared1.imb"));

    // With the rewrite switched off the shared texture is used, the pairs
    // are left alone.
    vect.transformationsOff = 1;
    auto off = ReadMapping(f);
    EXPECT_EQ(off->Bind(*vect.textures), 1);
    EXPECT_EQ(Pairs(*off), f.pairs);
}

TEST_F(TextureMappingTest, CloneEqualsBoundsAndContainment)
{
    MappingFields f;
    f.name = "Rock";
    f.kind = 2;
    // A square in texel space (u right, v down), clockwise like the
    // patches' corners on the screen.
    f.pairs = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    auto m = ReadMapping(f);
    auto copy = m->Clone();
    EXPECT_EQ(m->Equals(*copy), 1);
    EXPECT_STREQ(copy->TextureName(), "ROCK");
    copy->Block()->pairs[1].u = 11;
    EXPECT_EQ(m->Equals(*copy), 0);

    TexturePair lo, hi;
    m->CoordinateBounds(lo, hi);
    EXPECT_EQ(lo.u, 0);
    EXPECT_EQ(lo.v, 0);
    EXPECT_EQ(hi.u, 10);
    EXPECT_EQ(hi.v, 10);

    EXPECT_EQ(m->ContainsTexturePoint(5, 5), 1);
    EXPECT_EQ(m->ContainsTexturePoint(0, 5), 1);  // on an edge
    EXPECT_EQ(m->ContainsTexturePoint(11, 5), 0);
    EXPECT_EQ(m->ContainsTexturePoint(5, 10.5), 0);
}
