// An angle in radians with its cached sine and cosine.
//
// The value is kept in [-pi, pi) by every setter. The sine, its negation and
// two copies of the cosine are computed once per change of the value, so that
// the matrix builders fill rows by plain copies. Read stores a record as it
// stands, without wrapping or recomputing.
//
// Record (20 bytes, little-endian singles): value, sine, negated sine,
// cosine, cosine.
#pragma once

#include "base/persistence/PersistentObject.h"

class Angle : public PersistentObject {
public:
    static constexpr int kRecordSize = 20;

    static constexpr float kPi = 3.14159274101257324f;     // single-precision pi
    static constexpr float kTwoPi = 6.28318548202514648f;  // single-precision 2 pi

    Angle();
    explicit Angle(float r);

    // value := r wrapped into [-pi, pi); the cached numbers follow.
    void Set(float r);
    // value 0, sine 0, negated sine 0, both cosines 1.
    void Clear();
    void Add(float r) { Set(value + r); }
    void Subtract(float r) { Set(value - r); }
    void AddAngle(const Angle& a) { Set(value + a.value); }
    void SubtractAngle(const Angle& a) { Set(value - a.value); }
    // Signed shortest turn from the value to target.
    float DeltaTo(float target) const;
    // Copies the five fields.
    void Assign(const Angle& a);

    // The five fields as 20 bytes; 1 when all were transferred. Read takes
    // the numbers as they stand (no wrapping, no recomputation) and changes
    // nothing when the record is cut short.
    int Read(File& file) override;
    int Write(File& file) override;

    // Wraps r into [-pi, pi) as Set does.
    static float Wrap(float r);

    // The record fields, in their stored order.
    float value;
    float sine;
    float negSine;
    float cosine;
    float cosine2;

private:
    void ComputeTrig();
};
