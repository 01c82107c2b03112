// An axis-aligned clip volume of six switchable planes.
//
// A Cohen-Sutherland outcode test for points and the intersection of a
// segment with one plane. Outcode bits (the same bit for the same side as the
// cameras' screen outcodes): 0x01 left (x), 0x02 right, 0x04 bottom (z),
// 0x08 top, 0x10 front (y), 0x20 back.
#pragma once

#include <cstdint>

#include "base/persistence/PersistentObject.h"
#include "engine3d/math/Vector.h"

class BoundingBox : public PersistentObject {
public:
    static constexpr int kLeft = 0x01;
    static constexpr int kRight = 0x02;
    static constexpr int kBottom = 0x04;
    static constexpr int kTop = 0x08;
    static constexpr int kFront = 0x10;
    static constexpr int kBack = 0x20;
    static constexpr int kRecordSize = 28;

    // The planes at -1 and +1 on every axis, all six enabled.
    BoundingBox();
    ~BoundingBox() override;

    // The outcode of the point, and-ed with PlaneMask. A point on a plane is
    // inside; a coordinate that is not a number counts as below the lower
    // plane of its axis.
    int ClipCode(const Vector& p) const;
    // 1 when ClipCode is not 0.
    int IsOutside(const Vector& p) const;
    // The masked outcode of the point (xz.x, ySource.y, xz.z).
    int ClipCodeMixed(const Vector& ySource, const Vector& xz) const;
    // 0: both ends inside (accept); 1: both outside the same plane (reject);
    // 2: the segment crosses a plane and must be clipped.
    static int ClassifySegment(int mask, int codeA, int codeB);
    // The intersection of the segment a-b with the plane of planeBit: t and
    // the point, whose coordinate on the plane's axis is the plane value
    // exactly. Another bit leaves both outputs unchanged.
    void IntersectPlane(int planeBit, const Vector& a, const Vector& b, Vector& out,
                        float& t) const;

    // Which texts the debug print uses: the engine's own (code page 866) or
    // the English ones of the desktop's copy of the class.
    enum class PrintTexts { Russian, English };
    // Debug print of the planes and their states on the console.
    void Print(const char* name, PrintTexts texts = PrintTexts::Russian) const;

    // The 28-byte record: PlaneMask, then the six planes in field order
    // (left, right, bottom, top, front, back); 1 when all was transferred.
    // Read changes nothing when the record is cut short.
    int Read(File& file) override;
    int Write(File& file) override;

    float PlaneLeft;
    float PlaneRight;
    float PlaneBottom;
    float PlaneTop;
    float PlaneFront;
    float PlaneBack;
    int32_t PlaneMask;
};
