// A cubic Hermite segment between two points, timed by travel speed.
//
// position(t) = ((a t + b) t + c) t + d with a = 2 P0 - 2 P1 + T0 + T1,
// b = -3 P0 + 3 P1 - 2 T0 - T1, c = T0, d = P0, for the parameter t in [0, 1].
#pragma once

#include "engine3d/math/Vector.h"

class CubicCurve {
public:
    // P0 = (0, 0, 0); P1, T0, T1 = (1, 1, 1); coefficients computed.
    CubicCurve();

    // The coefficients from P0, P1, T0 and T1.
    void ComputeCoefficients();
    // Each output that is given (not null) receives its value at t.
    void EvaluateParameter(float t, Vector* position, Vector* velocity, Vector* acceleration) const;
    // At t = (time - start time) * rate.
    void EvaluateAt(float time, Vector* position, Vector* velocity, Vector* acceleration) const;
    // At t = elapsed * rate.
    void EvaluateElapsed(float elapsed, Vector* position, Vector* velocity,
                         Vector* acceleration) const;
    // Builds the segment from start to end. Kind 0: both tangents smoothed
    // through the neighbouring points previous and next; kind 1: previous is
    // the start direction; kind 2: next is the end direction; kind 3: both
    // are directions. The tangents have the lengths of the end speeds; the
    // curve is timed by the mean of the two speeds. Returns the start time.
    float Build(float startTime, int kind, const Vector& previous, const Vector& start,
                const Vector& end, const Vector& next, float startSpeed, float endSpeed);
    // The same, timed by the given travel speed.
    float BuildWithSpeed(float startTime, int kind, const Vector& previous, const Vector& start,
                         const Vector& end, const Vector& next, float startSpeed, float endSpeed,
                         float travelSpeed);
    // The tangent at Q1 along the bisector of the two chords, of the given
    // length; records the two chord lengths.
    void SmoothTangent(const Vector& q0, const Vector& q1, const Vector& q2, float length,
                       Vector& tangent);

    Vector startPoint;
    Vector endPoint;
    Vector startTangent;
    Vector endTangent;
    Vector cubic;
    Vector square;
    Vector linear;
    Vector constant;
    Vector velocitySquare;
    Vector velocityLinear;
    Vector accelerationLinear;
    float chordBefore;
    float chordAfter;
    float rate;
    float duration;
    float startTime;

private:
    float BuildTimed(float startTime, int kind, const Vector& previous, const Vector& start,
                     const Vector& end, const Vector& next, float startSpeed, float endSpeed,
                     float travel);
};
