#include "engine3d/math/Vector.h"

#include <cmath>
#include <sstream>

#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"

#include "engine3d/math/Angle.h"
#include "platform/files/Console.h"

void Vector::Normalize()
{
    float sq = SquaredLength();
    if (sq == 0.0f)
        return;
    float inv = 1.0f / std::sqrt(sq);
    x *= inv;
    y *= inv;
    z *= inv;
}

void Vector::SetLength(float len)
{
    float sq = SquaredLength();
    if (sq == 0.0f)
        return;
    float f = len / std::sqrt(sq);
    x *= f;
    y *= f;
    z *= f;
}

void Vector::RotateZ(const Angle& h)
{
    float nx = x * h.cosine - y * h.sine;
    float ny = x * h.sine + y * h.cosine;
    x = nx;
    y = ny;
}

void Vector::SetDirection(const Angle& h, const Angle& p)
{
    x = -h.sine * p.cosine;
    y = h.cosine * p.cosine;
    z = p.sine;
}

void Vector::SetDirectionReverse(const Angle& h, const Angle& p, const Angle& r)
{
    x = -r.cosine * h.sine - r.sine * p.sine * h.cosine;
    y = p.cosine * h.cosine;
    z = r.cosine * p.sine * h.cosine - r.sine * h.sine;
}

void Vector::GetDirection(Angle& h, Angle& p) const
{
    float hr, pr;
    GetDirectionRadians(hr, pr);
    h.Set(hr);
    p.Set(pr);
}

void Vector::GetDirectionRadians(float& h, float& p) const
{
    double dx = x, dy = y, dz = z;
    h = static_cast<float>(std::atan2(-dx, dy));
    p = static_cast<float>(std::atan2(dz, std::sqrt(dx * dx + dy * dy)));
}

// The rotations apply one axis at a time; a component that is zero adds no
// term, so those terms are skipped (the objects of a mission are rotated every
// frame, and most of their vectors lie on an axis).

namespace {

// One axis rotation on the pair (a, b) of the two components it mixes:
// a' = a c - b s, b' = a s + b c. Rz(h) turns (x, y), Rx(p) turns (y, z) and
// Ry(r) turns (x, z); all three matrices have this form on their pair.
inline void RotatePair(float& a, float& b, const Angle& t)
{
    float na = 0.0f, nb = 0.0f;
    if (a != 0.0f) {
        na = a * t.cosine;
        nb = a * t.sine;
    }
    if (b != 0.0f) {
        na += b * t.negSine;
        nb += b * t.cosine;
    }
    a = na;
    b = nb;
}

} // namespace

void Vector::Rotate(const Angle& h, const Angle& p, const Angle& r)
{
    RotatePair(x, z, r);
    RotatePair(y, z, p);
    RotatePair(x, y, h);
}

void Vector::RotateReverse(const Angle& h, const Angle& p, const Angle& r)
{
    RotatePair(x, y, h);
    RotatePair(y, z, p);
    RotatePair(x, z, r);
}

void Vector::Dump(const char* label) const
{
    std::ostringstream out;
    out << "Vector : " << label << '\n'
        << "X      : " << x << '\n'
        << "Y      : " << y << '\n'
        << "Z      : " << z << '\n'
        << '\n';
    platform::Console::Write(out.str());
}

int Vector::Write(File& file) const
{
    return (file.WriteFloat(x) && file.WriteFloat(y) && file.WriteFloat(z)) ? 1 : 0;
}

int Vector::Read(File& file)
{
    float nx, ny, nz;
    if (!(file.ReadFloat(nx) && file.ReadFloat(ny) && file.ReadFloat(nz)))
        return 0;
    Set(nx, ny, nz);
    return 1;
}

int Vector::LoadFile(const char* name)
{
    File file;
    file.Open(name);
    int result = Read(file);
    file.Close();
    return result;
}

int Vector::SaveFile(const char* name) const
{
    // Through a temporary file beside it, renamed over the file once the
    // 12 bytes are on the disk: a failed write leaves the old file whole.
    SafeFileWriter out(name);
    out.BeginOrFatal();
    const int result = Write(out.Out());
    return result && out.Commit() ? 1 : 0;
}
