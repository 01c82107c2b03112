/*
 * Builds a cubic Hermite segment between two points from their tangents, and evaluates its
 * position, velocity and acceleration. The Build entries set the end points and choose each
 * tangent either from the neighbouring points or from a given direction. ComputeCoefficients then
 * turns the points and tangents into polynomial coefficients, and BuildTimed derives the rate and
 * the duration from the start-to-end chord and a travel speed. Evaluation maps time to the curve
 * parameter through startTime and rate.
 */
#include "engine3d/math/CubicCurve.h"

#include <cmath>

namespace {

float Length(const Vector& v)
{
    return std::sqrt(v.SquaredLength());
}

} // namespace

CubicCurve::CubicCurve()
    : startPoint(0.0f, 0.0f, 0.0f), endPoint(1.0f, 1.0f, 1.0f), startTangent(1.0f, 1.0f, 1.0f),
      endTangent(1.0f, 1.0f, 1.0f), chordBefore(0.0f), chordAfter(0.0f), rate(0.0f),
      duration(0.0f), startTime(0.0f)
{
    // Because rate is 0, the default curve evaluates to its start point at any time.
    ComputeCoefficients();
}

void CubicCurve::ComputeCoefficients()
{
    const Vector& p0 = startPoint;
    const Vector& p1 = endPoint;
    const Vector& t0 = startTangent;
    const Vector& t1 = endTangent;
    // These are the Hermite coefficients: at t = 0 the position is p0 with velocity t0, and at t =
    // 1 they sum to p1 (for example, the constant, linear, square and cubic terms give p1
    // exactly).
    cubic = p0 * 2.0f - p1 * 2.0f + t0 + t1;
    square = p0 * -3.0f + p1 * 3.0f - t0 * 2.0f - t1;
    linear = t0;
    constant = p0;
    // The derivative coefficients are computed here once, so each evaluation costs only Horner
    // steps.
    velocitySquare = cubic * 3.0f;
    velocityLinear = square * 2.0f;
    accelerationLinear = cubic * 6.0f;
}

void CubicCurve::EvaluateParameter(float t, Vector* position, Vector* velocity,
                                   Vector* acceleration) const
{
    // Each output is evaluated in Horner form, and any output passed as null is skipped.
    if (position)
        *position = ((cubic * t + square) * t + linear) * t + constant;
    if (velocity)
        *velocity = (velocitySquare * t + velocityLinear) * t + linear;
    if (acceleration)
        *acceleration = accelerationLinear * t + velocityLinear;
}

void CubicCurve::EvaluateAt(float time, Vector* position, Vector* velocity,
                            Vector* acceleration) const
{
    // The parameter is 0 at startTime and 1 after duration, since rate = 1 / duration. Example:
    // with duration 2 and rate 0.5, startTime + 1 gives t = 0.5.
    EvaluateParameter((time - startTime) * rate, position, velocity, acceleration);
}

void CubicCurve::EvaluateElapsed(float elapsed, Vector* position, Vector* velocity,
                                 Vector* acceleration) const
{
    EvaluateParameter(elapsed * rate, position, velocity, acceleration);
}

void CubicCurve::SmoothTangent(const Vector& q0, const Vector& q1, const Vector& q2, float length,
                               Vector& tangent)
{
    Vector before = q1 - q0;
    Vector after = q2 - q1;
    chordBefore = Length(before);
    chordAfter = Length(after);
    // The tangent points along the sum of the two unit chord directions. The chord lengths are
    // left in members for BuildTimed. Example: for (0,0,0), (1,0,0), (1,1,0) and length 2, u is
    // (1,1,0) and the tangent is about (1.414, 1.414, 0).
    Vector u = before * (1.0f / chordBefore) + after * (1.0f / chordAfter);
    tangent = u * (length / Length(u));
}

float CubicCurve::Build(float time, int kind, const Vector& previous, const Vector& start,
                        const Vector& end, const Vector& next, float startSpeed, float endSpeed)
{
    // The travel speed is the mean of the absolute end speeds; for example, speeds 2 and -4 give
    // 3.
    float travel = (std::fabs(startSpeed) + std::fabs(endSpeed)) * 0.5f;
    return BuildTimed(time, kind, previous, start, end, next, startSpeed, endSpeed, travel);
}

float CubicCurve::BuildWithSpeed(float time, int kind, const Vector& previous, const Vector& start,
                                 const Vector& end, const Vector& next, float startSpeed,
                                 float endSpeed, float travelSpeed)
{
    return BuildTimed(time, kind, previous, start, end, next, startSpeed, endSpeed,
                      std::fabs(travelSpeed));
}

float CubicCurve::BuildTimed(float time, int kind, const Vector& previous, const Vector& start,
                             const Vector& end, const Vector& next, float startSpeed,
                             float endSpeed, float travel)
{
    startPoint = start;
    endPoint = end;
    float chord;
    bool knownKind = true;
    // Each known kind leaves in chord the distance from start to end: chordBefore from a call on
    // (start, end, next), chordAfter from a call on (previous, start, end), or a direct length. In
    // kinds 1 and 3 previous is the start direction, and in kinds 2 and 3 next is the end
    // direction.
    switch (kind) {
    case 0:
        SmoothTangent(previous, start, end, startSpeed, startTangent);
        SmoothTangent(start, end, next, endSpeed, endTangent);
        chord = chordBefore;
        break;
    case 1:
        startTangent = previous * (startSpeed / Length(previous));
        SmoothTangent(start, end, next, endSpeed, endTangent);
        chord = chordBefore;
        break;
    case 2:
        SmoothTangent(previous, start, end, startSpeed, startTangent);
        endTangent = next * (endSpeed / Length(next));
        chord = chordAfter;
        break;
    case 3:
        startTangent = previous * (startSpeed / Length(previous));
        endTangent = next * (endSpeed / Length(next));
        chord = Length(startPoint - endPoint);
        break;
    default:
        // Tangents unchanged and no chord.
        chord = 0.0f;
        knownKind = false;
        break;
    }
    ComputeCoefficients();
    if (knownKind) {
        // Example: a chord of 10 at travel 5 gives duration 2 and rate 0.5.
        duration = chord / travel;
        rate = travel / chord;
    } else {
        // An unknown kind has no chord to time the curve by: the rate would be
        // a division by zero. The curve gets no duration and a rate of 0, so
        // that it stays at its start point whatever the time.
        duration = 0.0f;
        rate = 0.0f;
    }
    // The time is stored as the start of the curve and returned unchanged.
    startTime = time;
    return time;
}
