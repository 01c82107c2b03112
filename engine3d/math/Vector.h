// A point or direction of three floats.
//
// A plain record: the default constructor leaves the components as they are,
// so that arrays of vectors are created without initialisation.
#pragma once

class Angle;
class File;

class Vector {
public:
    Vector() = default;
    Vector(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void Set(float x_, float y_, float z_)
    {
        x = x_;
        y = y_;
        z = z_;
    }
    void Assign(const Vector& v) { *this = v; }
    // this = this - v
    void Subtract(const Vector& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
    }
    float SquaredLength() const { return x * x + y * y + z * z; }

    // Scales to unit length; a zero vector stays unchanged.
    void Normalize();
    // Scales to the given length; a zero vector stays unchanged.
    void SetLength(float len);

    // Turns about z by h: x' = x cos h - y sin h, y' = x sin h + y cos h.
    void RotateZ(const Angle& h);
    // The unit forward direction of heading h and pitch p:
    // (-sin h cos p, cos h cos p, sin p).
    void SetDirection(const Angle& h, const Angle& p);
    // Column 1 of Ry(r) Rx(p) Rz(h).
    void SetDirectionReverse(const Angle& h, const Angle& p, const Angle& r);
    // Heading and pitch of this direction, set (wrapped) into the angles.
    void GetDirection(Angle& h, Angle& p) const;
    // The same two values without wrapping.
    void GetDirectionRadians(float& h, float& p) const;
    // this = Rz(h) Rx(p) Ry(r) this
    void Rotate(const Angle& h, const Angle& p, const Angle& r);
    // this = Ry(r) Rx(p) Rz(h) this
    void RotateReverse(const Angle& h, const Angle& p, const Angle& r);

    // The 12 bytes x, y, z (little-endian singles); 1 when all were
    // transferred. Read changes nothing when the record is cut short.
    int Write(File& file) const;
    int Read(File& file);
    // Reads the 12 bytes from the named file found through the search path
    // (a missing file is fatal there).
    int LoadFile(const char* name);
    // Writes the 12 bytes to the named file in the current directory, through
    // a temporary file renamed over it (a failed write keeps the old file).
    int SaveFile(const char* name) const;

    // Debugging aid: the label and the three components, one per line, on
    // the console.
    void Dump(const char* label) const;

    float x, y, z;
};

inline Vector operator+(const Vector& a, const Vector& b)
{
    return Vector(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Vector operator-(const Vector& a, const Vector& b)
{
    return Vector(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline Vector operator*(const Vector& a, float s)
{
    return Vector(a.x * s, a.y * s, a.z * s);
}
inline float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector Cross(const Vector& a, const Vector& b)
{
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
