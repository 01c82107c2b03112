// The binary records of the math types: Angle, Vector, VertexArray_3D and
// SOB_TerrainReference, compared with records built by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/files/SafeFileWriter.h"
#include "engine3d/math/Angle.h"
#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/math/Vector.h"
#include "engine3d/math/VertexArray_3D.h"
#include "platform/files/FileSystem.h"
#include "tests/engine3d/support/RecordFixture.h"
#include "tools/fixturegen/LeWriter.h"

using fixturegen::LeWriter;

using AngleRecord = RecordFixture;
using VectorRecord = RecordFixture;
using VertexArrayRecord = RecordFixture;
using TerrainReferenceRecord = RecordFixture;

// The expected record is five little-endian floats, 20 bytes: value, sine, negated sine, cosine
// and cosine again. They are built from the angle's own cached numbers, so the check holds however
// Angle(4.0f) wraps or rounds them.
TEST_F(AngleRecord, WritesTheFiveFieldsAndReadsThemAsTheyStand)
{
    Angle a(4.0f);
    std::vector<uint8_t> bytes = Written([&](File& f) { return a.Write(f); });
    LeWriter expected;
    expected.F32(a.value).F32(a.sine).F32(-a.sine).F32(a.cosine).F32(a.cosine);
    EXPECT_EQ(bytes, expected.Data());
    ASSERT_EQ(bytes.size(), 20u);

    // A record whose value is out of range and whose cached numbers do not
    // belong to it is taken as it stands: no wrapping, no recomputation.
    LeWriter odd;
    // None of these fields agrees with the value 7.0 or with each other. Any recomputation on read
    // would change at least one of the five checks, and writing b back must reproduce these bytes
    // exactly.
    odd.F32(7.0f).F32(0.5f).F32(0.25f).F32(-1.0f).F32(2.0f);
    Angle b;
    ASSERT_EQ(ReadBack(odd.Data(), [&](File& f) { return b.Read(f); }), 1);
    EXPECT_EQ(b.value, 7.0f);
    EXPECT_EQ(b.sine, 0.5f);
    EXPECT_EQ(b.negSine, 0.25f);
    EXPECT_EQ(b.cosine, -1.0f);
    EXPECT_EQ(b.cosine2, 2.0f);
    EXPECT_EQ(Written([&](File& f) { return b.Write(f); }), odd.Data());

    // A record cut short changes nothing.
    std::vector<uint8_t> cut(odd.Data().begin(), odd.Data().end() - 1);
    // Only 19 of the 20 bytes are present. Checking both the first field and the last against a
    // fresh Angle(1.0f) shows that even the four complete fields are not stored.
    Angle c(1.0f);
    EXPECT_EQ(ReadBack(cut, [&](File& f) { return c.Read(f); }), 0);
    EXPECT_EQ(c.value, 1.0f);
    EXPECT_EQ(c.cosine2, Angle(1.0f).cosine2);
}

TEST_F(VectorRecord, TwelveBytesThroughFilesAndByName)
{
    Vector v(1.5f, -0.0f, 3e-39f);  // a negative zero and a denormal survive
    // Each component keeps its exact bit pattern, so the record is three little-endian floats, 12
    // bytes.
    EXPECT_EQ(Written([&](File& f) { return v.Write(f); }),
              LeWriter().F32(1.5f).F32(-0.0f).F32(3e-39f).Data());
    ASSERT_EQ(v.SaveFile("scale.bin"), 1);
    Vector w(9, 9, 9);
    ASSERT_EQ(w.LoadFile("SCALE.BIN"), 1);  // names match without regard to case
    EXPECT_EQ(w.x, 1.5f);
    // signbit is needed here because -0.0f == 0.0f, so EXPECT_EQ could not tell the two zeros
    // apart.
    EXPECT_TRUE(std::signbit(w.y));
    EXPECT_EQ(w.z, 3e-39f);
    Vector u(7, 7, 7);
    // Eight of the twelve bytes are given: the read returns 0 and u keeps its old components.
    EXPECT_EQ(ReadBack(LeWriter().F32(1).F32(2).Data(), [&](File& f) { return u.Read(f); }), 0);
    EXPECT_EQ(u.x, 7.0f);
}

TEST_F(VectorRecord, AFailedSaveKeepsTheOldFile)
{
    ASSERT_EQ(Vector(1, 2, 3).SaveFile("scale.bin"), 1);
    // Every write fails when it reaches the disk, whichever file is written.
    platform::FileSystem& files = platform::FileSystem::Instance();
    // Faults go on both the target name and the temporary name SafeFileWriter uses for it, so the
    // save fails on either path.
    files.SetFault("scale.bin", platform::FileSystem::Fault::Write);
    files.SetFault(SafeFileWriter::TemporaryNameFor("scale.bin"), platform::FileSystem::Fault::Write);
    EXPECT_EQ(Vector(4, 5, 6).SaveFile("scale.bin"), 0);
    files.ClearFaults();
    Vector back(0, 0, 0);
    // Once the faults are cleared, the first save's 1, 2, 3 must still be on disk.
    ASSERT_EQ(back.LoadFile("scale.bin"), 1);
    EXPECT_EQ(back.x, 1.0f);
    EXPECT_EQ(back.z, 3.0f);
}

TEST_F(VertexArrayRecord, WritesCountCapacityAndEntries)
{
    VertexArray_3D a;
    a.Add(7, 1.0f, 2.0f, 3.0f);
    a.Add(-1, -0.0f, 0.0f, 0.5f);
    a.Add(100, 0.0f, 0.0f, 0.5f);
    LeWriter expected;
    // The header is the count 3, then the capacity 5, because three Adds into an empty array grew
    // it by one step of five. Each entry is an int key and three floats, 16 bytes.
    expected.I32(3).I32(5);
    expected.I32(7).F32(1.0f).F32(2.0f).F32(3.0f);
    expected.I32(-1).F32(-0.0f).F32(0.0f).F32(0.5f);
    expected.I32(100).F32(0.0f).F32(0.0f).F32(0.5f);
    EXPECT_EQ(Written([&](File& f) { return a.Write(f); }), expected.Data());

    // Read back: the capacity becomes the count; the entries keep their
    // bytes (the two zeros stay distinct).
    VertexArray_3D b;
    // b holds an older entry, so a passing read must replace the contents rather than append to
    // them.
    b.Add(1, 9, 9, 9);
    ASSERT_EQ(ReadBack(expected.Data(), [&](File& f) { return b.Read(f); }), 1);
    EXPECT_EQ(b.Count(), 3);
    EXPECT_EQ(b.Capacity(), 3);
    // FindVector compares bits, so index 1 (-0.0) and index 2 (+0.0) stay separate entries after
    // the read.
    EXPECT_EQ(b.FindVector(Vector(-0.0f, 0.0f, 0.5f)), 1);
    EXPECT_EQ(b.FindVector(Vector(0.0f, 0.0f, 0.5f)), 2);
    EXPECT_EQ(b.FindKey(100), 2);
    // Written again it differs from the original only in the capacity field.
    expected.PatchU32(4, 3);
    EXPECT_EQ(Written([&](File& f) { return b.Write(f); }), expected.Data());
}

TEST_F(VertexArrayRecord, RecordsRoundTripByteForByte)
{
    // Each record has capacity equal to count, so nothing is normalised on read. They include an
    // empty array and extreme floats (1e30 and a negative denormal), and each must write back
    // unchanged.
    const std::vector<uint8_t> records[] = {
        LeWriter().I32(0).I32(0).Data(),
        LeWriter().I32(1).I32(1).I32(42).F32(-1.0f).F32(1e30f).F32(-3e-39f).Data(),
        LeWriter().I32(2).I32(2).I32(5).F32(1).F32(2).F32(3).I32(5).F32(4).F32(5).F32(6).Data(),
    };
    for (const auto& record : records) {
        VertexArray_3D a;
        ASSERT_EQ(ReadBack(record, [&](File& f) { return a.Read(f); }), 1);
        EXPECT_EQ(Written([&](File& f) { return a.Write(f); }), record);
    }
}

TEST_F(VertexArrayRecord, RejectsNegativeAndOversizedCounts)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
        int count;
    };
    // Only the first case succeeds; its capacity 9 becomes the count 1. Every failing case ends
    // with count and capacity 0: unlike the Angle and Vector reads, a failed read empties the
    // array rather than keeping its old entry.
    const Case cases[] = {
        {"capacity larger than count", LeWriter().I32(1).I32(9).I32(3).F32(1).F32(2).F32(3).Data(), 1, 1},
        {"negative count", LeWriter().I32(-1).I32(5).Data(), 0, 0},
        {"huge count", LeWriter().I32(0x7FFFFFFF).I32(0).I32(1).F32(1).F32(2).F32(3).Data(), 0, 0},
        {"one entry more than the data", LeWriter().I32(2).I32(2).I32(3).F32(1).F32(2).F32(3).Data(), 0, 0},
        {"last entry cut short", LeWriter().I32(1).I32(1).I32(3).F32(1).F32(2).Data(), 0, 0},
        {"no capacity field", LeWriter().I32(0).Data(), 0, 0},
        {"empty file", std::vector<uint8_t>(), 0, 0},
    };
    for (const Case& c : cases) {
        VertexArray_3D a;
        a.Add(1, 4, 4, 4);
        EXPECT_EQ(ReadBack(c.bytes, [&](File& f) { return a.Read(f); }), c.result) << c.what;
        EXPECT_EQ(a.Count(), c.count) << c.what;
        EXPECT_EQ(a.Capacity(), c.count) << c.what;
    }
}

TEST_F(TerrainReferenceRecord, PlainAndTaggedRecords)
{
    SOB_TerrainReference r(-5, 123456);
    const std::vector<uint8_t> plain = LeWriter().I32(-5).I32(123456).Data();
    EXPECT_EQ(Written([&](File& f) { return r.Write(f); }), plain);
    // TaggedWrite puts the two bytes 0x01, 0x08 before the same eight bytes that Write produces.
    const std::vector<uint8_t> tagged = Written([&](File& f) { return r.TaggedWrite(f); });
    ASSERT_EQ(tagged.size(), 10u);
    EXPECT_EQ(tagged[0], 0x01);
    EXPECT_EQ(tagged[1], 0x08);
    EXPECT_EQ(std::vector<uint8_t>(tagged.begin() + 2, tagged.end()), plain);

    SOB_TerrainReference back;
    // A default-constructed reference starts at zero, so the read below must set both fields.
    EXPECT_EQ(back.refx, 0);
    ASSERT_EQ(ReadBack(tagged, [&](File& f) { return back.TaggedRead(f); }), 1);
    EXPECT_EQ(back.refx, -5);
    EXPECT_EQ(back.refy, 123456);
    EXPECT_EQ(Written([&](File& f) { return back.TaggedWrite(f); }), tagged);

    // Any two bytes stand in the tag's place.
    SOB_TerrainReference other;
    int32_t left = -1;
    // The record is followed by one extra byte. The read consumes exactly its 10 bytes, and left
    // reports the one byte still unread.
    ASSERT_EQ(ReadBack(LeWriter().U16(0xFFFF).I32(1).I32(2).U8(0x99).Data(),
                       [&](File& f) { return other.TaggedRead(f); }, &left),
              1);
    EXPECT_EQ(other.refx, 1);
    EXPECT_EQ(other.refy, 2);
    EXPECT_EQ(left, 1);  // the record ends after 10 bytes

    // Cut short: nothing changes.
    SOB_TerrainReference keep(8, 9);
    // Six of the ten bytes are present (the two tag bytes and refx only): the read returns 0 and
    // both fields keep their values.
    EXPECT_EQ(ReadBack(LeWriter().U16(2049).I32(1).Data(), [&](File& f) { return keep.TaggedRead(f); }), 0);
    EXPECT_EQ(keep.refx, 8);
    EXPECT_EQ(keep.refy, 9);
}
