// SurfaceQuery::MarchSegment: the first contact of a straight segment with
// the sea floor, in 16.16 fixed point.
//
// Inside one triangle of the floor both the floor and the segment are
// linear, so a contact is always bracketed by two consecutive places where
// the segment crosses a grid line. The march therefore walks from crossing to
// crossing of three families of lines, in the order in which the segment
// meets them along its dominant axis, and tests the floor only there:
//
//   family 0, y-lines (y = integer), each between (ix, iy) and (ix+1, iy);
//   family 1, x-lines (x = integer), each between (ix, iy) and (ix, iy+1);
//   family 2, diagonals (x + y = integer), the diagonal of every cell,
//             between (ix, iy+1) and (ix+1, iy).
//
// At a contact the hit is interpolated between the contact crossing and the
// crossing tested just before it, where the segment was still above the
// floor. Sums wrap in 32 bits as the original's did; products and quotients
// are formed in 64 bits.
#include "terrain/query/SurfaceQuery.h"

#include "terrain/query/FixedPoint.h"

using namespace terrainfixed;

namespace {

enum Family { YLine = 0, XLine = 1, Diagonal = 2 };

struct Crossing {
    int32_t x = 0, y = 0, z = 0;
};

struct LineFamily {
    Crossing pending;  // the next crossing of the family
    Crossing step;     // from one crossing to the next
    Crossing latest;   // the crossing tested last
    int32_t latestFloor = 0;
    bool latestFormed = false;
};

int64_t Magnitude(int64_t v)
{
    return v < 0 ? -v : v;
}

// A step component c / |d| in 16.16: c 65536 / |d| only when |d| >
// 2 (|c| >> 16), so that the quotient fits; otherwise just under 512 cells
// (2^25 - 1) with the sign of c. The deltas are even, which keeps the
// quotient below 2^31.
int32_t StepComponent(int32_t c, int64_t d)
{
    const int64_t magnitude = Magnitude(d);
    if (magnitude > 2 * (Magnitude(c) >> 16))
        return Quotient32(int64_t{c} * kOne / magnitude);
    return c < 0 ? -((1 << 25) - 1) : (1 << 25) - 1;
}

// A step component times a distance along the family's own axis.
int32_t Along(int32_t step, int32_t distance)
{
    return Low32(int64_t{step} * distance / kOne);
}

Crossing Advance(const Crossing& c, const Crossing& step)
{
    return {Add(c.x, step.x), Add(c.y, step.y), Add(c.z, step.z)};
}

Crossing StepBack(const Crossing& c, const Crossing& step)
{
    return {Sub(c.x, step.x), Sub(c.y, step.y), Sub(c.z, step.z)};
}

// The two vertex heights of the grid line a crossing lies on and the
// crossing's fraction along it.
struct LineEnds {
    int32_t a = 0, b = 0, fraction = 0;
    // The floor at the crossing, 16.16.
    int32_t Floor() const { return a * kOne + (b - a) * fraction; }
};

LineEnds EndsOf(const uint8_t* heights, int family, const Crossing& c)
{
    const uint32_t ix = Cell(c.x), iy = Cell(c.y);
    const uint32_t ix1 = (ix + 1) & 255u, iy1 = (iy + 1) & 255u;
    switch (family) {
    case YLine:
        return {heights[(iy << 8) + ix], heights[(iy << 8) + ix1], Fraction(c.x)};
    case XLine:
        return {heights[(iy << 8) + ix], heights[(iy1 << 8) + ix], Fraction(c.y)};
    default:
        return {heights[(iy1 << 8) + ix], heights[(iy << 8) + ix1], Fraction(c.x)};
    }
}

} // namespace

int SurfaceQuery::MarchSegment()
{
    // 1. Deltas made non-zero and unequal: dx = 2 mod 4, dy = 4 mod 8, so
    //    |dx| != |dy| and dx + dy != 0 whatever the segment.
    const int32_t dx = static_cast<int32_t>((static_cast<uint32_t>(Sub(x1_, x0_)) & ~1u) | 2u);
    const int32_t dy = static_cast<int32_t>((static_cast<uint32_t>(Sub(y1_, y0_)) & ~3u) | 4u);
    const int32_t dz = static_cast<int32_t>((static_cast<uint32_t>(Sub(z1_, z0_)) & ~1u) | 2u);

    // 2. The dominant axis and the direction along it.
    const bool alongX = Magnitude(dx) > Magnitude(dy);
    const bool forward = alongX ? dx > 0 : dy > 0;
    const int32_t end = alongX ? x1_ : y1_;
    auto dominant = [alongX](const Crossing& c) { return alongX ? c.x : c.y; };

    // 3. The first crossing and the step of each family.
    LineFamily families[3];
    const int32_t fx = Fraction(x0_), fy = Fraction(y0_);
    {
        LineFamily& f = families[YLine];
        f.step = {StepComponent(dx, dy), dy > 0 ? kOne : -kOne, StepComponent(dz, dy)};
        // Toward north the line above at the distance 0xFFFF - frac(y0) (one
        // unit short of the line, as always); toward south the line below.
        const int32_t distance = dy > 0 ? 0xFFFF - fy : fy;
        const int32_t line = static_cast<int32_t>(static_cast<uint32_t>(y0_) & 0xFFFF0000u);
        f.pending = {Add(x0_, Along(f.step.x, distance)), dy > 0 ? Add(line, kOne) : line,
                     Add(z0_, Along(f.step.z, distance))};
    }
    {
        LineFamily& f = families[XLine];
        f.step = {dx > 0 ? kOne : -kOne, StepComponent(dy, dx), StepComponent(dz, dx)};
        const int32_t distance = dx > 0 ? 0xFFFF - fx : fx;
        const int32_t line = static_cast<int32_t>(static_cast<uint32_t>(x0_) & 0xFFFF0000u);
        f.pending = {dx > 0 ? Add(line, kOne) : line, Add(y0_, Along(f.step.y, distance)),
                     Add(z0_, Along(f.step.z, distance))};
    }
    {
        LineFamily& f = families[Diagonal];
        const int64_t sum = int64_t{dx} + dy;
        f.step = {StepComponent(dx, sum), StepComponent(dy, sum), StepComponent(dz, sum)};
        // The first diagonal ahead: x + y = n with n one or two beyond
        // ix0 + iy0, by the triangle of the start and the direction.
        const bool lower = fx + fy <= 0xFFFF;
        const int64_t k = lower ? (sum > 0 ? 1 : 0) : (sum > 0 ? 2 : 1);
        // n 65536 - x0 - y0, the distance in x + y to that diagonal.
        const int64_t gap = k * kOne - fx - fy;
        const int32_t t = Quotient32(gap * kOne / sum);
        f.pending = {Add(x0_, Low32(int64_t{dx} * t / kOne)), Add(y0_, Low32(int64_t{dy} * t / kOne)),
                     Add(z0_, Low32(int64_t{dz} * t / kOne))};
    }

    int latest = -1, previous = -1;
    for (;;) {
        // 4. The pending crossing that comes first along the dominant axis.
        //    Ties: forward y-line, x-line, diagonal; backward the reverse.
        int k = forward ? YLine : Diagonal;
        for (int i = 1; i < 3; ++i) {
            const int f = forward ? i : 2 - i;
            const int32_t candidate = dominant(families[f].pending);
            const int32_t best = dominant(families[k].pending);
            if (forward ? candidate < best : candidate > best)
                k = f;
        }
        LineFamily& family = families[k];
        const Crossing c = family.pending;

        // 5. The floor along the crossed line. Above both of its vertices
        //    there is no contact and the floor is not formed.
        const LineEnds ends = EndsOf(heightData_, k, c);
        bool contact = false;
        family.latest = c;
        family.latestFormed = false;
        if (!(c.z > ends.a * kOne && c.z > ends.b * kOne)) {
            family.latestFloor = ends.Floor();
            family.latestFormed = true;
            contact = c.z <= family.latestFloor;
        }
        previous = latest;
        latest = k;

        // 6. No contact: done once past the end, else on to the next line.
        if (!contact) {
            const int32_t along = dominant(c);
            if (forward ? along > end : along < end)
                return 0;
            family.pending = Advance(c, family.step);
            continue;
        }

        // 7. The entry crossing: the crossing tested before this one. At the
        //    very first test, the nearer of the other two families' crossings
        //    stepped back behind the start.
        int e;
        Crossing entry;
        int32_t entryFloor;
        if (previous < 0) {
            e = -1;
            int64_t nearest = 0;
            for (int f = 0; f < 3; ++f) {
                if (f == k)
                    continue;
                const Crossing back = StepBack(families[f].pending, families[f].step);
                const int64_t gap = Magnitude(int64_t{dominant(c)} - dominant(back));
                if (e < 0 || gap < nearest) {
                    e = f;
                    nearest = gap;
                    entry = back;
                }
            }
            entryFloor = EndsOf(heightData_, e, entry).Floor();
        } else {
            // Two tests of one family in a row: only a segment through grid
            // vertices does that.
            if (previous == k)
                return 0;
            e = previous;
            entry = families[e].latest;
            entryFloor = families[e].latestFormed ? families[e].latestFloor : EndsOf(heightData_, e, entry).Floor();
        }

        // 8. Interpolate between B (the crossing of the family first in the
        //    order y-line, x-line, diagonal) and O, where the floor minus
        //    the segment goes through 0.
        const bool contactFirst = k < e;
        const Crossing& B = contactFirst ? c : entry;
        const Crossing& O = contactFirst ? entry : c;
        const int32_t u = Sub(contactFirst ? family.latestFloor : entryFloor, B.z);
        const int32_t v = Sub(contactFirst ? entryFloor : family.latestFloor, O.z);
        if (u == v) {
            hitX_ = static_cast<int32_t>((int64_t{B.x} + O.x) >> 1);
            hitY_ = static_cast<int32_t>((int64_t{B.y} + O.y) >> 1);
            hitZ_ = static_cast<int32_t>((int64_t{B.z} + O.z) >> 1);
            return 1;
        }
        const int32_t t = Quotient32(int64_t{u} * kOne / (int64_t{u} - v));
        hitX_ = Add(B.x, Low32(int64_t{Sub(O.x, B.x)} * t / kOne));
        hitY_ = Add(B.y, Low32(int64_t{Sub(O.y, B.y)} * t / kOne));
        hitZ_ = Add(B.z, Low32(int64_t{Sub(O.z, B.z)} * t / kOne));
        return 1;
    }
}
