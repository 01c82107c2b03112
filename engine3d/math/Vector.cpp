#include "engine3d/math/Vector.h"

#include <cmath>
#include <sstream>

#include "base/files/File.h"

#include "engine3d/math/Angle.h"
#include "platform/Console.h"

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

// Rz(h): [c, -s, 0], [s, c, 0], [0, 0, 1]
inline void ApplyZ(float& x, float& y, const Angle& h)
{
    float nx = 0.0f, ny = 0.0f;
    if (x != 0.0f) {
        nx = x * h.cosine;
        ny = x * h.sine;
    }
    if (y != 0.0f) {
        nx += y * h.negSine;
        ny += y * h.cosine;
    }
    x = nx;
    y = ny;
}

// Rx(p): [1, 0, 0], [0, c, -s], [0, s, c]
inline void ApplyX(float& y, float& z, const Angle& p)
{
    float ny = 0.0f, nz = 0.0f;
    if (y != 0.0f) {
        ny = y * p.cosine;
        nz = y * p.sine;
    }
    if (z != 0.0f) {
        ny += z * p.negSine;
        nz += z * p.cosine;
    }
    y = ny;
    z = nz;
}

// Ry(r): [c, 0, -s], [0, 1, 0], [s, 0, c]
inline void ApplyY(float& x, float& z, const Angle& r)
{
    float nx = 0.0f, nz = 0.0f;
    if (x != 0.0f) {
        nx = x * r.cosine;
        nz = x * r.sine;
    }
    if (z != 0.0f) {
        nx += z * r.negSine;
        nz += z * r.cosine;
    }
    x = nx;
    z = nz;
}

} // namespace

void Vector::Rotate(const Angle& h, const Angle& p, const Angle& r)
{
    ApplyY(x, z, r);
    ApplyX(y, z, p);
    ApplyZ(x, y, h);
}

void Vector::RotateReverse(const Angle& h, const Angle& p, const Angle& r)
{
    ApplyZ(x, y, h);
    ApplyX(y, z, p);
    ApplyY(x, z, r);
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
    File file;
    file.Create(name);
    int result = Write(file);
    return file.Close() && result ? 1 : 0;
}
