#include "engine3d/view/Camera.h"

#include <cassert>
#include <cstring>

#include "base/files/File.h"
#include "engine3d/texture/VECT.h"

namespace {

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// Flips the angle's sign in place: radians negated, sine and negated sine
// exchanged, cosines kept. Applying it twice restores the angle exactly.
void Negate(Angle& a)
{
    a.value = -a.value;
    float s = a.sine;
    a.sine = a.negSine;
    a.negSine = s;
}

} // namespace

Camera::Camera(Canvas* canvas, int width, int height)
    : userWord{0, 0, 0, 0}, position(0.0f, 0.0f, 0.0f), relativePosition(0.0f, 0.0f, 0.0f),
      screen(nullptr), scale(1.0f, 0.0f, -1.0f), centre(0.0f, 0.0f, 0.0f), nearPlane(0.0f),
      farPlane(0.0f), clipLeft(0.0f), clipTop(0.0f), clipRight(0.0f), clipBottom(0.0f),
      halfHeight(0)
{
    if (canvas) {
        SetViewport(canvas, width, height);
        SetCentre(width, height);
    }
    // A view heading that differs from the heading makes the first
    // UpdateView build the matrices (both identity).
    viewHeading.Set(1.0f);
    heading.Clear();
    pitch.Clear();
    roll.Clear();
    UpdateView();
    depthCue.SetBrightness(1.0f);
    depthCue.SetRange(1.0f, 2000.0f, 1.0f);
}

Camera::~Camera() = default;

void Camera::SetViewport(Canvas* canvas, int width, int height)
{
    screen = canvas;
    clipLeft = 0.5f;
    clipTop = 0.5f;
    clipRight = static_cast<float>(width) - 0.5f;
    // 0.99 here, not 0.5 as on the right.
    clipBottom = static_cast<float>(height) - 0.99f;
}

void Camera::SetCentre(int width, int height)
{
    centre.Set(0.5f * static_cast<float>(width), 1.0f, 0.5f * static_cast<float>(height));
}

void Camera::SetHalfHeight(int flag)
{
    if (flag == 1 && halfHeight == 0) {
        clipBottom *= 0.5f;
        scale.z *= 0.5f;
        centre.z *= 0.5f;
        halfHeight = 1;
    } else if (flag == 0 && halfHeight == 1) {
        clipBottom *= 2.0f;
        scale.z *= 2.0f;
        centre.z *= 2.0f;
        halfHeight = 0;
    }
}

void Camera::UpdateView()
{
    if (SameBits(heading.value, viewHeading.value) && SameBits(pitch.value, viewPitch.value) &&
        SameBits(roll.value, viewRoll.value))
        return;
    RebuildView();
}

void Camera::RebuildView()
{
    // The owner rewrites the orientation every frame, so the offsets are
    // added to each fresh value once.
    heading.AddAngle(headingOffset);
    pitch.AddAngle(pitchOffset);
    roll.AddAngle(rollOffset);
    viewHeading.Assign(heading);
    viewPitch.Assign(pitch);
    viewRoll.Assign(roll);
    rotation.SetRotation(heading, pitch, roll);
    // The transpose of the rotation: Ry(-r) Rx(-p) Rz(-h).
    Negate(heading);
    Negate(pitch);
    Negate(roll);
    inverseRotation.SetRotationInverse(heading, pitch, roll);
    Negate(heading);
    Negate(pitch);
    Negate(roll);
}

void Camera::SetViewDirection(int bits)
{
    struct Row {
        int bit;
        float h, p, r;
    };
    static const Row kRows[6] = {
        {0x10, 0.0f, 0.0f, 0.0f},
        {0x20, -Angle::kPi, 0.0f, 0.0f},
        {0x01, -Angle::kPi / 2.0f, 0.0f, 0.0f},
        {0x02, Angle::kPi / 2.0f, 0.0f, 0.0f},
        {0x08, 0.0f, Angle::kPi / 2.0f, 0.0f},
        {0x04, 0.0f, -Angle::kPi / 2.0f, 0.0f},
    };
    // Each set bit overwrites all three offsets: the last one in this order wins.
    for (const Row& row : kRows) {
        if (bits & row.bit) {
            headingOffset.Set(row.h);
            pitchOffset.Set(row.p);
            rollOffset.Set(row.r);
        }
    }
    // The view heading is made to differ so that the matrices are rebuilt.
    viewHeading.value = heading.value + 0.1f;
    RebuildView();
}

int Camera::ClipCode(const ProjectedVertex& p) const
{
    int code = 0;
    if (!(p.x >= clipLeft))
        code |= kClipLeft;
    else if (p.x > clipRight)
        code |= kClipRight;
    if (!(p.y >= clipTop))
        code |= kClipAbove;
    else if (p.y > clipBottom)
        code |= kClipBelow;
    if (!(p.depth >= nearPlane))
        code |= kClipNear;
    else if (p.depth > farPlane)
        code |= kClipFar;
    return code;
}

int Camera::PrepareTransform(const Vector& modelPosition, const Matrix& modelRotation, int count)
{
    relativePosition = inverseRotation.Apply(modelPosition - position);
    // An unrotated model (diagonal all 1.0) skips the product.
    if (modelRotation.IsIdentity())
        combinedRotation = inverseRotation;
    else
        combinedRotation.SetProduct(inverseRotation, modelRotation);

    // The vertex buffer holds a fixed number of vertices; a larger model
    // would write past its end. Such models are not supported: only the
    // vertices that fit are transformed.
    VertexBuffer& vb = *RenderContext().currentVertexBuffer;
    assert(count >= 0 && count <= vb.VertexCapacity());
    if (count < 0)
        return 0;
    return count <= vb.VertexCapacity() ? count : vb.VertexCapacity();
}

int Camera::Write(File& file)
{
    return (viewHeading.Write(file) && viewPitch.Write(file) && viewRoll.Write(file) &&
            file.WriteBlock(userWord, sizeof userWord) && position.Write(file) &&
            relativePosition.Write(file) && heading.Write(file) && pitch.Write(file) &&
            roll.Write(file) && scale.Write(file) && centre.Write(file) &&
            file.WriteFloat(nearPlane) && file.WriteFloat(farPlane))
               ? 1
               : 0;
}

int Camera::Read(File& file)
{
    // Read into a copy of the stored fields first, so that a record cut
    // short leaves the camera as it was.
    Angle vh, vp, vr, h, p, r;
    uint8_t word[4];
    Vector pos, rel, sc, ce;
    float nearP, farP;
    if (!(vh.Read(file) && vp.Read(file) && vr.Read(file) && file.ReadBlock(word, sizeof word) &&
          pos.Read(file) && rel.Read(file) && h.Read(file) && p.Read(file) && r.Read(file) &&
          sc.Read(file) && ce.Read(file) && file.ReadFloat(nearP) && file.ReadFloat(farP)))
        return 0;
    viewHeading.Assign(vh);
    viewPitch.Assign(vp);
    viewRoll.Assign(vr);
    for (int i = 0; i < 4; ++i)
        userWord[i] = word[i];
    position = pos;
    relativePosition = rel;
    heading.Assign(h);
    pitch.Assign(p);
    roll.Assign(r);
    scale = sc;
    centre = ce;
    nearPlane = nearP;
    farPlane = farP;
    // Always rebuilt, even when the stored view angles equal the orientation.
    RebuildView();
    return 1;
}
