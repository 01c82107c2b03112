/*
 * Tests points against an axis-aligned box of six planes whose enabled set is PlaneMask,
 * classifies a segment from its two end outcodes, and finds where a segment meets one plane.
 * ClipCode and ClassifySegment decide whether a segment needs clipping; IntersectPlane then gives
 * the cut point for each crossed bit. Print writes the planes and their states to the console, and
 * Read and Write move a 28-byte record whose plane order differs from Print's order.
 */
#include "engine3d/view/BoundingBox.h"

#include <sstream>

#include "base/files/File.h"
#include "platform/files/Console.h"

BoundingBox::BoundingBox()
    : PlaneLeft(-1.0f), PlaneRight(1.0f), PlaneBottom(-1.0f), PlaneTop(1.0f), PlaneFront(-1.0f),
      PlaneBack(1.0f), PlaneMask(63)
{
}

BoundingBox::~BoundingBox() = default;

int BoundingBox::ClipCode(const Vector& p) const
{
    // The y axis sets the front and back bits and the z axis sets bottom and top. With the default
    // box, the point (2, 0, -3) gets kRight from x and kBottom from z: 0x06.
    int code = 0;
    // "not (x >= low)" rather than "x < low": a NaN coordinate is outside low.
    if (!(p.x >= PlaneLeft))
        code |= kLeft;
    else if (p.x > PlaneRight)
        code |= kRight;
    if (!(p.y >= PlaneFront))
        code |= kFront;
    else if (p.y > PlaneBack)
        code |= kBack;
    if (!(p.z >= PlaneBottom))
        code |= kBottom;
    else if (p.z > PlaneTop)
        code |= kTop;
    // Bits of disabled planes are dropped: with mask 0x3C, the code 0x06 becomes 0x04.
    return code & PlaneMask;
}

int BoundingBox::IsOutside(const Vector& p) const
{
    return ClipCode(p) != 0 ? 1 : 0;
}

int BoundingBox::ClipCodeMixed(const Vector& ySource, const Vector& xz) const
{
    return ClipCode(Vector(xz.x, ySource.y, xz.z));
}

int BoundingBox::ClassifySegment(int mask, int codeA, int codeB)
{
    // With codes 0x01 and 0x02 the or is 3 and the and is 0, giving 2; with codes 0x05 and 0x01
    // the and is 1, giving 1.
    if (((codeA | codeB) & mask) == 0)
        return 0;
    if ((codeA & codeB & mask) != 0)
        return 1;
    return 2;
}

void BoundingBox::IntersectPlane(int planeBit, const Vector& a, const Vector& b, Vector& out,
                                 float& t) const
{
    // t is the fraction of the way from a to b: for a.x 0, b.x 2 and PlaneRight 1, t is 0.5 and y
    // and z come out halfway. The plane's own coordinate is stored, not interpolated, so rounding
    // cannot leave the point off the plane.
    switch (planeBit) {
    case kLeft:
    case kRight: {
        float p = planeBit == kLeft ? PlaneLeft : PlaneRight;
        t = (p - a.x) / (b.x - a.x);
        out.Set(p, a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
        break;
    }
    case kBottom:
    case kTop: {
        float p = planeBit == kBottom ? PlaneBottom : PlaneTop;
        t = (p - a.z) / (b.z - a.z);
        out.Set(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), p);
        break;
    }
    case kFront:
    case kBack: {
        float p = planeBit == kFront ? PlaneFront : PlaneBack;
        t = (p - a.y) / (b.y - a.y);
        out.Set(a.x + t * (b.x - a.x), p, a.z + t * (b.z - a.z));
        break;
    }
    // Any other bit leaves out and t as they were.
    default:
        break;
    }
}

void BoundingBox::Print(const char* name, PrintTexts texts) const
{
    std::ostringstream out;
    // The engine's texts are code page 866 bytes.
    static const char* const kRussianLabels[6] = {
        "\x8b\xa5\xa2\xeb\xa9\x8f\xab\xa0\xad   : ",          // left
        "\x8f\xe0\xa0\xa2\xeb\xa9\x8f\xab\xa0\xad   : ",      // right
        "\x8f\xa5\xe0\xa5\xa4\xad\x8f\xab\xa0\xad   : ",      // front
        "\x87\xa0\xa4\xad\xa8\xa9\x8f\xab\xa0\xad  : ",       // back
        "\x8d\xa8\xa6\xad\xa8\xa9\x8f\xab\xa0\xad    : ",     // bottom
        "\x82\xa5\xe0\xe5\xad\x8f\xab\xa0\xad  : ",           // top
    };
    static const char* const kEnglishLabels[6] = {
        "PlaneLeft   : ",  "PlaneRight   : ",  "PlaneFront   : ",
        "PlaneBack   : ",  "PlaneBottom   : ", "PlaneTop   : ",
    };
    bool english = texts == PrintTexts::English;
    const char* header = english ? "BoundingBox : " : "\x8c\xa5\xe1\xe2\xae \x91\xa1\xae\xe0\xa0 : ";
    const char* status = english ? "Status      : " : "\x91\xe2\xa0\xe2\xe3\xe1      : ";
    const char* on = english ? "ON " : "\x82\x8a\x8b";
    const char* off = english ? "OFF" : "\x82\x9b\x8a";
    const char* const* labels = english ? kEnglishLabels : kRussianLabels;

    // Listed left, right, front, back, bottom, top to match both label tables and bits.
    const float values[6] = {PlaneLeft, PlaneRight, PlaneFront, PlaneBack, PlaneBottom, PlaneTop};
    const int bits[6] = {kLeft, kRight, kFront, kBack, kBottom, kTop};

    out << header << name << "\n\n";
    for (int i = 0; i < 6; ++i) {
        out << labels[i] << values[i] << '\n';
        // The state shows whether the plane's bit is set in PlaneMask.
        out << status << ((PlaneMask & bits[i]) ? on : off) << "\n\n";
    }
    out << '\n';
    platform::Console::Write(out.str());
}

int BoundingBox::Write(File& file)
{
    // The && chain stops at the first failed write, and the result is 1 only when all seven writes
    // succeed.
    return (file.WriteInt(PlaneMask) && file.WriteFloat(PlaneLeft) &&
            file.WriteFloat(PlaneRight) && file.WriteFloat(PlaneBottom) &&
            file.WriteFloat(PlaneTop) && file.WriteFloat(PlaneFront) && file.WriteFloat(PlaneBack))
               ? 1
               : 0;
}

int BoundingBox::Read(File& file)
{
    int32_t mask;
    float planes[6];
    // Every value is read into locals first, so the fields change only once the whole record has
    // arrived.
    if (!file.ReadInt(mask))
        return 0;
    for (float& p : planes) {
        if (!file.ReadFloat(p))
            return 0;
    }
    // The planes array follows the order used by Write: left, right, bottom, top, front, back.
    PlaneMask = mask;
    PlaneLeft = planes[0];
    PlaneRight = planes[1];
    PlaneBottom = planes[2];
    PlaneTop = planes[3];
    PlaneFront = planes[4];
    PlaneBack = planes[5];
    return 1;
}
