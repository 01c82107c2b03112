// The explosion and wreckage steps the destroyed structures share (the
// building, the blocks of a cargo ship), and the levels of their impact
// bursts: six steps, each with blasts
// scattered over the object's extent and pieces of debris thrown from it,
// and the delay before the next step; the last step is crowned by a blast
// on the object's face toward the viewer, after whatever the kind adds.
//
//   step  blasts (variant x factor)      debris (variants, elevation)   delay
//   0     10 x 0.6, 13 x 0.6, 13 x 0.6                                 0.4
//   1     14 x 0.5                                                     0.5
//   2     11 x 0.4, 14 x 0.4, 14 x 0.7   40, 40, 39 at pi/5 to 2 pi/5  0.4
//   3     15 x 0.3                                                     0.3
//   4     15 x 0.6, 12 x 0.6                                           0.4
//   5     12 x 0.1, 12 x 0.4             40, 39, 40, 39 at 0 to pi/5   0.7
#pragma once

#include <cstdint>

class ScenarioObject;

class WreckSequence {
public:
    static constexpr std::int32_t Steps = 6;

    // Step k's blasts, then its debris, on the object; the delay (s) before
    // the next step.
    static float Step(ScenarioObject& object, std::int32_t k);
    // Variant 12 after 0.6 s, 0.35 of the object's bounding radius across,
    // of its party: at the object's centre raised by half its model's
    // height, moved one bounding radius toward the cockpit's camera (none
    // without a cockpit camera).
    static void FaceBlast(ScenarioObject& object);
    // Whether a fall of a structure's kinetic fraction from `before` to
    // `after` shows an impact burst: it crosses 0.4 or 0.2 (one burst when
    // a single hit crosses both).
    static bool CrossesBurstLevel(float before, float after)
    {
        return (before > 0.4f && after < 0.4f) || (before > 0.2f && after < 0.2f);
    }
};
