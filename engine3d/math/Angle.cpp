/*
 * Keeps an angle wrapped into [-pi, pi), recomputes its sine and cosine from the wrapped value on
 * each Set, and transfers the five fields as one record.
 */
#include "engine3d/math/Angle.h"

#include <cmath>

#include "base/files/File.h"

Angle::Angle() : value(0.0f), sine(0.0f), negSine(0.0f), cosine(1.0f), cosine2(1.0f) {}

Angle::Angle(float r)
{
    Set(r);
}

float Angle::Wrap(float r)
{
    // The remainder divides by the single 2 pi widened to double
    // (6.2831854820251465), as the original did.
    if (r >= 0.0f) {
        // Values already in range skip fmod entirely. fmod keeps the sign of r, so one subtraction
        // brings the result below pi; for example, 7.0 becomes about 0.717.
        if (r >= kPi) {
            if (r >= kTwoPi)
                r = static_cast<float>(std::fmod(static_cast<double>(r), static_cast<double>(kTwoPi)));
            if (r >= kPi)
                r -= kTwoPi;
        }
    } else if (r < -kPi) {
        // This mirrors the positive case: -4.0 lies below -pi but above -2 pi, and it becomes
        // about 2.283.
        if (r < -kTwoPi)
            r = static_cast<float>(std::fmod(static_cast<double>(r), static_cast<double>(kTwoPi)));
        if (r < -kPi)
            r += kTwoPi;
    }
    return r;
}

void Angle::Set(float r)
{
    value = Wrap(r);
    ComputeTrig();
}

void Angle::ComputeTrig()
{
    double v = value;
    sine = static_cast<float>(std::sin(v));
    negSine = -sine;
    cosine = static_cast<float>(std::cos(v));
    cosine2 = cosine;
}

void Angle::Clear()
{
    value = 0.0f;
    sine = 0.0f;
    negSine = 0.0f;
    cosine = 1.0f;
    cosine2 = 1.0f;
}

float Angle::DeltaTo(float target) const
{
    float v = value;
    float d = target - v;
    // The turn is corrected only when the value and the target have opposite signs. Example: value
    // 3.0, target -3.0 gives d = -6.0, which becomes about 0.283.
    if (v < 0.0f && target >= 0.0f) {
        if (d >= kPi)
            d -= kTwoPi;
    } else if (v >= 0.0f && target < 0.0f) {
        if (d < -kPi)
            d += kTwoPi;
    }
    return d;
}

void Angle::Assign(const Angle& a)
{
    value = a.value;
    sine = a.sine;
    negSine = a.negSine;
    cosine = a.cosine;
    cosine2 = a.cosine2;
}

int Angle::Write(File& file)
{
    return (file.WriteFloat(value) && file.WriteFloat(sine) && file.WriteFloat(negSine) &&
            file.WriteFloat(cosine) && file.WriteFloat(cosine2))
               ? 1
               : 0;
}

int Angle::Read(File& file)
{
    // The floats are read into a local array first, so a short read leaves every field unchanged.
    float f[5];
    for (float& v : f) {
        if (!file.ReadFloat(v))
            return 0;
    }
    value = f[0];
    sine = f[1];
    negSine = f[2];
    cosine = f[3];
    cosine2 = f[4];
    return 1;
}
