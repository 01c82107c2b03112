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
    // Diagonals: the number n of the pending one's line x + y = n, and +-1.
    int64_t line = 0;
    int64_t lineStep = 0;
};

// A crossing as tested: its family, the point and the floor there when it
// was formed.
struct Tested {
    int family = -1;
    Crossing at;
    int64_t line = 0;  // a diagonal's n
    int32_t floor = 0;
    bool formed = false;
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
        return Clamp32(int64_t{c} * kOne / magnitude);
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

// A y-line lies between (ix, iy) and (ix+1, iy), an x-line between (ix, iy)
// and (ix, iy+1), the diagonal x + y = n between (ix, iy+1) and (ix+1, iy)
// with iy = n - 1 - ix. The y-line and x-line crossings lie exactly on
// their lines; a diagonal crossing, formed with truncated steps, can be a
// few units off its line, and near a grid vertex the integer part of its y
// can then name the cell below (or above) the one the line runs through,
// whose floor lies a cell away. So the diagonal's cell row comes from its
// line number, as it does for every crossing exactly on the line.
inline LineEnds EndsOf(const uint8_t* heights, const Tested& t)
{
    const Crossing& c = t.at;
    const uint32_t ix = Cell(c.x);
    const uint32_t iy = t.family == Diagonal ? static_cast<uint32_t>(t.line - 1 - (c.x >> 16)) & 255u : Cell(c.y);
    const uint32_t ix1 = (ix + 1) & 255u, iy1 = (iy + 1) & 255u;
    switch (t.family) {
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
        f.line = (int64_t{x0_} >> 16) + (y0_ >> 16) + k;
        f.lineStep = sum > 0 ? 1 : -1;
        const int32_t t = Clamp32(gap * kOne / sum);
        // start + (dx, dy, dz) t / 65536. For a segment (nearly) parallel to
        // the diagonals, or a steep one, this crossing can lie beyond the
        // 32-bit range; wrapped, as the original's registers did, it came
        // out behind the start or above it, and the march tested the floor
        // at places the segment never reaches. It is held at the range's
        // end instead, beyond every segment in the same direction.
        f.pending = {Clamp32(int64_t{x0_} + int64_t{dx} * t / kOne), Clamp32(int64_t{y0_} + int64_t{dy} * t / kOne),
                     Clamp32(int64_t{z0_} + int64_t{dz} * t / kOne)};
    }

    // A segment crosses at most |dx| + |dy| + |dx + dy| (in cells) grid
    // lines, and the march tests one more past the end. A segment whose end
    // cannot be passed (an end at the very edge of the 32-bit range, where
    // the crossings wrap before they get beyond it) marched for ever in the
    // original; past this many tests it has no contact.
    const int64_t lineCount =
        (Magnitude(dx) + Magnitude(dy) + Magnitude(int64_t{dx} + dy)) / kOne + 8;
    // The latest test and the one before it, in turns.
    Tested tested[2];
    int latest = 0;
    for (int64_t tests = 0; tests < lineCount; ++tests) {
        // 4. The pending crossing that comes first along the dominant axis.
        //    Ties: forward y-line, x-line, diagonal; backward the reverse.
        const int32_t a0 = dominant(families[YLine].pending);
        const int32_t a1 = dominant(families[XLine].pending);
        const int32_t a2 = dominant(families[Diagonal].pending);
        const int k = forward ? (a0 <= a1 ? (a0 <= a2 ? YLine : Diagonal) : (a1 <= a2 ? XLine : Diagonal))
                              : (a2 >= a1 ? (a2 >= a0 ? Diagonal : YLine) : (a1 >= a0 ? XLine : YLine));
        LineFamily& family = families[k];

        // 5. The floor along the crossed line. Above both of its vertices
        //    there is no contact and the floor is not formed. Every test
        //    becomes the latest one, the one before it the previous one.
        latest ^= 1;
        Tested& last = tested[latest];
        last.family = k;
        last.at = family.pending;
        last.line = family.line;
        last.formed = false;
        const Crossing& c = last.at;
        const LineEnds ends = EndsOf(heightData_, last);
        bool contact = false;
        if (!(c.z > ends.a * kOne && c.z > ends.b * kOne)) {
            last.floor = ends.Floor();
            last.formed = true;
            contact = c.z <= last.floor;
        }

        // 6. No contact: done once past the end, else on to the next line.
        if (!contact) {
            const int32_t along = dominant(c);
            if (forward ? along > end : along < end)
                return 0;
            family.pending = Advance(c, family.step);
            family.line += family.lineStep;
            continue;
        }

        // 7. The entry crossing: the crossing tested before this one. At the
        //    very first test, the nearer of the other two families' crossings
        //    stepped back behind the start.
        Tested entry = tested[latest ^ 1];
        if (entry.family < 0) {
            int64_t nearest = 0;
            for (int f = 0; f < 3; ++f) {
                if (f == k)
                    continue;
                const Crossing back = StepBack(families[f].pending, families[f].step);
                const int64_t gap = Magnitude(int64_t{dominant(c)} - dominant(back));
                if (entry.family < 0 || gap < nearest) {
                    entry = Tested{f, back, families[f].line - families[f].lineStep, 0, false};
                    nearest = gap;
                }
            }
        }
        // The crossing before can be of the contact's own family: a segment
        // through a grid vertex meets all three lines there at once, and one
        // that passes close by can have them ordered so by the truncated
        // steps. The original then reported no contact, also for a segment
        // that cuts deep into the floor; nothing else was crossed between
        // the two, so the earlier one brackets the contact as well as any.
        if (!entry.formed) {
            entry.floor = EndsOf(heightData_, entry).Floor();
            entry.formed = true;
        }

        // 8. Interpolate between B (the crossing of the family first in the
        //    order y-line, x-line, diagonal; of two of one family the
        //    earlier) and O, where the floor minus the segment goes through 0.
        const bool contactFirst = k < entry.family;
        const Tested& B = contactFirst ? last : entry;
        const Tested& O = contactFirst ? entry : last;
        // (Formed in 64 bits: a crossing held at the range's end lies far
        // below the floor, and its distance must keep its sign.)
        const int64_t u = int64_t{B.floor} - B.at.z;
        const int64_t v = int64_t{O.floor} - O.at.z;
        if (u == v) {
            hitX_ = static_cast<int32_t>((int64_t{B.at.x} + O.at.x) >> 1);
            hitY_ = static_cast<int32_t>((int64_t{B.at.y} + O.at.y) >> 1);
            hitZ_ = static_cast<int32_t>((int64_t{B.at.z} + O.at.z) >> 1);
            return 1;
        }
        // t within [0, 1]: the hit lies between the two crossings. Where
        // both lie at or under the floor (a contact at the first crossing,
        // bracketed by a crossing behind the start that is under the floor
        // too) the original extrapolated beyond them, cells away, or faulted
        // when the quotient left the 32-bit range.
        const int64_t q = u * kOne / (u - v);
        const int32_t t = static_cast<int32_t>(q < 0 ? 0 : (q > kOne ? kOne : q));
        hitX_ = Add(B.at.x, Low32(int64_t{Sub(O.at.x, B.at.x)} * t / kOne));
        hitY_ = Add(B.at.y, Low32(int64_t{Sub(O.at.y, B.at.y)} * t / kOne));
        hitZ_ = Add(B.at.z, Low32(int64_t{Sub(O.at.z, B.at.z)} * t / kOne));
        return 1;
    }
    return 0;
}
