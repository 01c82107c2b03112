// The binary records of the bounding box and the cameras, compared with
// records built by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine3d/view/BoundingBox.h"
#include "engine3d/view/ParallelCamera.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "tests/engine3d/support/RecordFixture.h"
#include "tools/fixturegen/LeWriter.h"

using fixturegen::LeWriter;

using BoundingBoxRecord = RecordFixture;
using CameraRecord = RecordFixture;

namespace {

// Writes an angle as the five floats the camera record stores for it, in this order, 20 bytes in
// all.
void PutAngle(LeWriter& w, const Angle& a)
{
    w.F32(a.value).F32(a.sine).F32(a.negSine).F32(a.cosine).F32(a.cosine2);
}

// Writes a vector as three floats in x, y, z order, 12 bytes.
void PutVector(LeWriter& w, const Vector& v)
{
    w.F32(v.x).F32(v.y).F32(v.z);
}

} // namespace

TEST_F(BoundingBoxRecord, TwentyEightBytesMaskFirst)
{
    BoundingBox box;
    box.PlaneLeft = -3.5f;
    box.PlaneRight = 4.0f;
    // Negative zero checks that the sign of zero survives, since the record is compared byte by
    // byte.
    box.PlaneBottom = -0.0f;
    box.PlaneTop = 10.0f;
    box.PlaneFront = 0.25f;
    box.PlaneBack = 1e6f;
    box.PlaneMask = 0x2D;
    // The mask comes first as a 32-bit integer, then six floats in the order left, right, bottom,
    // top, front, back, which is neither the bit order nor Print's order: 4 + 6 * 4 = 28 bytes.
    const std::vector<uint8_t> expected =
        LeWriter().I32(0x2D).F32(-3.5f).F32(4.0f).F32(-0.0f).F32(10.0f).F32(0.25f).F32(1e6f).Data();
    const std::vector<uint8_t> bytes = Written([&](File& f) { return box.Write(f); });
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(BoundingBox::kRecordSize));

    BoundingBox back;
    // Read returns 1 for a full record, and the box it filled writes the same bytes back.
    ASSERT_EQ(ReadBack(expected, [&](File& f) { return back.Read(f); }), 1);
    EXPECT_EQ(back.PlaneMask, 0x2D);
    EXPECT_EQ(back.PlaneLeft, -3.5f);
    EXPECT_EQ(back.PlaneBack, 1e6f);
    EXPECT_EQ(Written([&](File& f) { return back.Write(f); }), expected);

    BoundingBox keep;
    // Two bytes short, Read returns 0; the mask and the left plane, the first two fields, keep
    // their defaults 63 and -1.
    std::vector<uint8_t> cut(expected.begin(), expected.end() - 2);
    EXPECT_EQ(ReadBack(cut, [&](File& f) { return keep.Read(f); }), 0);
    EXPECT_EQ(keep.PlaneMask, 63);
    EXPECT_EQ(keep.PlaneLeft, -1.0f);
}

TEST_F(CameraRecord, LayoutOfTheRecord)
{
    // The record holds no canvas, so the camera is built without one and then given a 320 x 200
    // viewport.
    PerspectiveCamera camera(nullptr, 0, 0);
    camera.SetViewport(nullptr, 320, 200);
    camera.SetCentre(320, 200);
    camera.nearPlane = 1.0f;
    camera.farPlane = 5000.0f;
    camera.SetViewAngle(1.2f);
    camera.userWord[0] = 0xDE;
    camera.userWord[3] = 0x7F;
    camera.position.Set(10, -20, 30.5f);
    camera.heading.Set(0.5f);
    camera.pitch.Set(-0.25f);
    camera.roll.Set(3.0f);
    camera.UpdateView();
    camera.TransformVertices(Vector(1, 100, 2), Matrix(), nullptr, 0);  // sets relativePosition

    LeWriter expected;
    PutAngle(expected, camera.viewHeading);
    PutAngle(expected, camera.viewPitch);
    PutAngle(expected, camera.viewRoll);
    expected.U8(0xDE).U8(0).U8(0).U8(0x7F);
    PutVector(expected, camera.position);
    PutVector(expected, camera.relativePosition);
    PutAngle(expected, camera.heading);
    PutAngle(expected, camera.pitch);
    PutAngle(expected, camera.roll);
    PutVector(expected, camera.scale);
    PutVector(expected, camera.centre);
    expected.F32(1.0f).F32(5000.0f);
    // 3 view angles (60) + 4 user bytes + position and relativePosition (24) + 3 angles (60) +
    // scale and centre (24) + near and far (8) = 180 bytes.
    ASSERT_EQ(expected.Size(), 180u);
    const std::vector<uint8_t> bytes = Written([&](File& f) { return camera.Write(f); });
    EXPECT_EQ(bytes, expected.Data());

    // Read into a camera of the other kind, then written again: byte for byte.
    ParallelCamera other;
    // A parallel camera reads a perspective camera's record and writes it back unchanged, so both
    // kinds use one layout, and the record holds no marker of its kind.
    ASSERT_EQ(ReadBack(bytes, [&](File& f) { return other.Read(f); }), 1);
    EXPECT_EQ(Written([&](File& f) { return other.Write(f); }), bytes);
    EXPECT_EQ(other.userWord[0], 0xDE);
    EXPECT_EQ(other.farPlane, 5000.0f);
    // The matrices were rebuilt from the orientation read.
    Matrix expectedRotation;
    expectedRotation.SetRotation(Angle(0.5f), Angle(-0.25f), Angle(3.0f));
    EXPECT_EQ(std::memcmp(&other.rotation, &expectedRotation, sizeof(Matrix)), 0);
}

TEST_F(CameraRecord, ReadAlwaysRebuildsTheMatrices)
{
    // A record whose orientation is all zero and equals its view angles: a
    // plain UpdateView would see nothing to do.
    // The angles are those a camera writes (through Angle::Set: the negated
    // sine of 0 is -0).
    LeWriter record;
    Angle zero(0.0f);
    for (int i = 0; i < 3; ++i)
        PutAngle(record, zero);
    // The four user bytes, all zero.
    record.U32(0);
    PutVector(record, Vector(0, 0, 0));
    PutVector(record, Vector(0, 0, 0));
    for (int i = 0; i < 3; ++i)
        PutAngle(record, zero);
    // Scale and centre are nonzero so that the read shows in scale.x.
    PutVector(record, Vector(300, 1, -300));
    PutVector(record, Vector(160, 1, 100));
    record.F32(1.0f).F32(1000.0f);

    PerspectiveCamera camera;
    // Rotated beforehand, so an identity matrix after Read can only come from rebuilding the
    // matrices.
    camera.heading.Set(1.0f);
    camera.pitch.Set(0.5f);
    camera.UpdateView();
    ASSERT_NE(camera.rotation.m00, 1.0f);
    ASSERT_EQ(ReadBack(record.Data(), [&](File& f) { return camera.Read(f); }), 1);
    EXPECT_EQ(camera.rotation.m00, 1.0f);
    EXPECT_EQ(camera.rotation.m01, 0.0f);
    EXPECT_EQ(camera.rotation.m11, 1.0f);
    EXPECT_EQ(camera.inverseRotation.m22, 1.0f);
    EXPECT_EQ(camera.inverseRotation.m12, 0.0f);
    EXPECT_EQ(camera.scale.x, 300.0f);
    // Writing back reproduces the record's bytes, negative zeros included.
    EXPECT_EQ(Written([&](File& f) { return camera.Write(f); }), record.Data());

    // A record cut short leaves the camera as it was.
    PerspectiveCamera keep;
    keep.nearPlane = 7.0f;
    // One byte short, Read returns 0, and nearPlane and scale.x keep their earlier values, 7 and
    // the default 1.
    std::vector<uint8_t> cut(record.Data().begin(), record.Data().end() - 1);
    EXPECT_EQ(ReadBack(cut, [&](File& f) { return keep.Read(f); }), 0);
    EXPECT_EQ(keep.nearPlane, 7.0f);
    EXPECT_EQ(keep.scale.x, 1.0f);
}
