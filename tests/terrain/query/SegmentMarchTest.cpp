// The first contact of a segment with the floor: worked cases from below
// the floor, of zero length, along the axes and the diagonals, past the end;
// the world form; and the march against a plain reference at double
// precision on rough and smooth floors.
#include "terrain/query/SurfaceQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "tests/terrain/support/SurfaceFixture.h"
#include "tools/fixturegen/SurfaceFixtures.h"

using namespace terraintest;

namespace {

int32_t Fixed(double v)
{
    return static_cast<int32_t>(std::llround(v * kOne));
}

// Marches from a to b (map cells and height steps).
int March(SurfaceQuery& q, double x0, double y0, double z0, double x1, double y1, double z1)
{
    q.SetSegment(Fixed(x0), Fixed(y0), Fixed(z0), Fixed(x1), Fixed(y1), Fixed(z1));
    return q.MarchSegment();
}

void ExpectHit(const SurfaceQuery& q, double x, double y, double z, int32_t tolerance = 32)
{
    EXPECT_NEAR(q.HitX(), x * kOne, tolerance);
    EXPECT_NEAR(q.HitY(), y * kOne, tolerance);
    EXPECT_NEAR(q.HitZ(), z * kOne, tolerance);
}

TEST(SegmentMarch, FlatFloorAlongEachAxisAndDiagonal)
{
    // Floor at 10; each segment falls from 20 to 0 over 20 cells, so it
    // meets the floor half way.
    auto surface = SurfaceOf(Heights([](int, int) { return 10; }));
    SurfaceQuery& q = surface->Query();
    struct Case {
        double x0, y0, x1, y1, hx, hy;
    } cases[] = {
        {5.5, 5.5, 5.5, 25.5, 5.5, 15.5},      // north
        {5.5, 25.5, 5.5, 5.5, 5.5, 15.5},      // south
        {5.25, 7.5, 25.25, 7.5, 15.25, 7.5},   // east
        {25.25, 7.5, 5.25, 7.5, 15.25, 7.5},   // west
        {5.5, 5.25, 25.5, 25.25, 15.5, 15.25}, // north-east, across the diagonals
        {25.5, 25.25, 5.5, 5.25, 15.5, 15.25}, // south-west
        {5.5, 30.25, 25.5, 10.25, 15.5, 20.25}, // south-east, along the diagonals
        {25.5, 10.25, 5.5, 30.25, 15.5, 20.25}, // north-west
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        ASSERT_EQ(March(q, c.x0, c.y0, 20, c.x1, c.y1, 0), 1);
        ExpectHit(q, c.hx, c.hy, 10);
        // The same segment 2 steps higher ends above the floor.
        EXPECT_EQ(March(q, c.x0, c.y0, 22, c.x1, c.y1, 12.5), 0);
    }
}

TEST(SegmentMarch, StartBelowTheFloorHitsBetweenTheCrossingBehindAndTheFirst)
{
    // The floor rises 2 steps a cell toward the east. The start (10.8, 10.5)
    // lies 0.3 below it (floor 21.6); the segment runs east, level. The
    // first crossing, x = 11 (floor 22), reports the contact; the crossing
    // behind the start is the diagonal x + y = 21 at (10.5, 10.5), floor
    // 21, where the level line is above. Between them the line meets the
    // floor at x = 10.65.
    auto surface = SurfaceOf(Heights([](int x, int) { return x < 100 ? 2 * x : 0; }));
    SurfaceQuery& q = surface->Query();
    ASSERT_EQ(March(q, 10.8, 10.5, 21.3, 20.8, 10.5, 21.3), 1);
    ExpectHit(q, 10.65, 10.5, 21.3);
}

TEST(SegmentMarch, ZeroLengthTestsOneCrossingTowardNorthNorthEast)
{
    // A zero-length segment is marched with the deltas (2, 4, 2): toward
    // north-north-east, rising half a step a cell. From (5.5, 10.5) the
    // first crossing is the line y = 11 (the diagonal x + y = 17 comes at
    // y = 11.17, the line x = 6 at y = 11.5), half a cell north, where the
    // extended segment is a quarter step higher than the point.
    auto surface = SurfaceOf(Heights([](int, int) { return 3; }));
    SurfaceQuery& q = surface->Query();
    EXPECT_EQ(March(q, 5.5, 10.5, 2.7, 5.5, 10.5, 2.7), 1);
    EXPECT_EQ(March(q, 5.5, 10.5, 2.8, 5.5, 10.5, 2.8), 0);
    // Only that crossing is tested: a wall of 100 north of row 12 is never
    // reached, and the floor of 0 at y = 11 is below the point.
    auto wall = SurfaceOf(Heights([](int, int y) { return y >= 12 && y < 100 ? 100 : 0; }));
    EXPECT_EQ(March(wall->Query(), 5.5, 10.5, 5, 5.5, 10.5, 5), 0);
}

TEST(SegmentMarch, ContactAtTheFirstCrossingPastTheEnd)
{
    // The segment (5.2, 5.2, 10.5) -> (5.3, 5.2, 10.3) over a floor at 10
    // ends above it inside its starting triangle; extended, it meets the
    // floor at x = 5.45, which the march finds at the diagonal x + y = 11
    // (x = 5.8) and reports although it lies past the end.
    auto surface = SurfaceOf(Heights([](int, int) { return 10; }));
    SurfaceQuery& q = surface->Query();
    ASSERT_EQ(March(q, 5.2, 5.2, 10.5, 5.3, 5.2, 10.3), 1);
    ExpectHit(q, 5.45, 5.2, 10, 32);
    // Falling less steeply, the extension stays above the floor up to that
    // diagonal, beyond which the march stops.
    EXPECT_EQ(March(q, 5.2, 5.2, 10.5, 5.3, 5.2, 10.45), 0);
}

TEST(SegmentMarch, RidgeBlocksTheLineOfSight)
{
    // A ridge of 100 along x = 50 on a floor of 0.
    auto surface = SurfaceOf(Heights([](int x, int) { return x == 50 ? 100 : 0; }));
    SurfaceQuery& q = surface->Query();
    ASSERT_EQ(March(q, 40.5, 20.3, 50, 60.5, 27.3, 50), 1);
    // The west face rises from x = 49 to 50: 100 steps a cell, 50 at 49.5.
    EXPECT_NEAR(q.HitX(), Fixed(49.5), 64);
    EXPECT_NEAR(q.HitZ(), Fixed(50), 64);
    EXPECT_EQ(March(q, 40.5, 20.3, 100.5, 60.5, 27.3, 100.5), 0);
    // Seen from the other side the east face is hit.
    ASSERT_EQ(March(q, 60.5, 27.3, 50, 40.5, 20.3, 50), 1);
    EXPECT_NEAR(q.HitX(), Fixed(50.5), 64);
}

TEST(SegmentMarch, WrapsAcrossTheMapEdge)
{
    auto surface = SurfaceOf(Heights([](int x, int) { return x == 2 ? 80 : 0; }));
    SurfaceQuery& q = surface->Query();
    // From x = 250 east across 256: the wall at x = 2 (that is 258).
    ASSERT_EQ(March(q, 250.5, 3.5, 40, 270.5, 3.5, 40), 1);
    EXPECT_NEAR(q.HitX(), Fixed(257.5), 64);
    // The same from negative coordinates: x = -6 is column 250.
    ASSERT_EQ(March(q, -5.5, 3.5, 40, 14.5, 3.5, 40), 1);
    EXPECT_NEAR(q.HitX(), Fixed(1.5), 64);
}

TEST(SegmentMarch, PositionsOutsideTheFixedRangeAreMarchedWithoutFault)
{
    // Beyond +-32768 cells the conversion gives 0x80000000; the march runs
    // on what it gets, without undefined arithmetic (the sanitizers watch).
    auto surface = SurfaceOf(Heights([](int x, int y) { return (x * 5 + y * 3) & 255; }), {1, 1, 1});
    SurfaceQuery& q = surface->Query();
    Vector hit(0, 0, 0);
    const float big = 1e12f;
    const int results[] = {
        q.IntersectSegment({-big, -big, big}, {big, big, -big}, hit),
        q.IntersectSegment({0, 0, 300}, {big, 3, 300}, hit),
        q.IntersectSegment({32000, 32000, 100}, {-32000, -32000, 100}, hit),
        q.IntersectSegment({std::numeric_limits<float>::quiet_NaN(), 0, 0}, {5, 5, 5}, hit),
    };
    for (int r : results)
        EXPECT_TRUE(r == 0 || r == 1);
    // A level segment west from 0 to x = -1e12, which converts to
    // 0x80000000: no crossing ever lies beyond that end, and the march
    // stops after the lines a segment can cross (the original marched for
    // ever).
    EXPECT_EQ(q.IntersectSegment({0, 3, 300}, {-big, 3, 300}, hit), 0);
}

TEST(IntersectSegment, WorldSegmentsThroughTheScale)
{
    auto surface = SurfaceOf(fixturegen::DemoSurfaceHeights(), {640, 640, 36});
    SurfaceQuery& q = surface->Query();
    namespace d = fixturegen::demosurface;
    // A level line of sight at 100 steps through the hill, from the west.
    const float y = d::HillY * 640.0f + 100.0f;
    const float z = 100 * 36.0f;
    Vector hit(-1, -1, -1);
    ASSERT_EQ(q.IntersectSegment({(d::HillX - 60) * 640.0f, y, z}, {(d::HillX + 60) * 640.0f, y, z}, hit), 1);
    EXPECT_NEAR(hit.z, z, 1.0f);
    EXPECT_NEAR(q.GroundHeight(hit.x, hit.y), z, 1.0f);
    EXPECT_LT(hit.x, d::HillX * 640.0f);
    // Above the peak (200 steps) the line is clear.
    const Vector untouched(7, 8, 9);
    hit = untouched;
    EXPECT_EQ(q.IntersectSegment({(d::HillX - 60) * 640.0f, y, 201 * 36.0f}, {(d::HillX + 60) * 640.0f, y, 201 * 36.0f},
                                 hit),
              0);
    EXPECT_EQ(hit.x, untouched.x);
    EXPECT_EQ(hit.z, untouched.z);
}

// --- against a plain reference ------------------------------------------------

// The floor of the height bytes at double precision, and the first contact
// of a segment with it.
class Reference {
public:
    explicit Reference(const std::vector<uint8_t>& heights) : heights_(heights) {}

    double Floor(double x, double y) const
    {
        const double ix = std::floor(x), iy = std::floor(y);
        const double fx = x - ix, fy = y - iy;
        const int64_t X = static_cast<int64_t>(ix), Y = static_cast<int64_t>(iy);
        const double h00 = H(X, Y), h10 = H(X + 1, Y), h01 = H(X, Y + 1), h11 = H(X + 1, Y + 1);
        if (fx + fy < 1.0)
            return h00 + (h10 - h00) * fx + (h01 - h00) * fy;
        return h10 + (h11 - h10) * fy + (h01 - h11) * (1.0 - fx);
    }

    // The segment from a to b (a, b in cells and steps) over s in
    // [0, sEnd]: the floor is linear between the places where the segment
    // crosses a grid line, so the clearance (segment minus floor) is
    // examined there.
    struct Result {
        double minimum;  // least clearance over [0, sEnd]
        double contact;  // first s with clearance <= 0, or -1
    };
    Result Examine(const double a[3], const double b[3], double sEnd) const
    {
        const std::vector<double> s = Breaks(a, b, sEnd);
        Result r{std::numeric_limits<double>::max(), FirstBelow(a, b, sEnd, 0.0)};
        for (double t : s)
            r.minimum = std::min(r.minimum, Clearance(a, b, t));
        return r;
    }
    // The first s in [0, sEnd] where the clearance is at most the level;
    // -1 when there is none.
    double FirstBelow(const double a[3], const double b[3], double sEnd, double level) const
    {
        const std::vector<double> s = Breaks(a, b, sEnd);
        double previous = Clearance(a, b, s[0]) - level;
        if (previous <= 0.0)
            return s[0];
        for (size_t i = 1; i < s.size(); ++i) {
            const double g = Clearance(a, b, s[i]) - level;
            if (g <= 0.0)
                return s[i - 1] + (s[i] - s[i - 1]) * previous / (previous - g);
            previous = g;
        }
        return -1.0;
    }
    double Clearance(const double a[3], const double b[3], double t) const
    {
        return a[2] + (b[2] - a[2]) * t - Floor(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t);
    }
    // The steepest rise between two neighbouring vertices (edges and
    // diagonals).
    int Steepest() const
    {
        int steepest = 0;
        for (int64_t y = 0; y < 256; ++y)
            for (int64_t x = 0; x < 256; ++x)
                for (double other : {H(x + 1, y), H(x, y + 1), H(x + 1, y - 1)})
                    steepest = std::max(steepest, static_cast<int>(std::fabs(other - H(x, y))));
        return steepest;
    }

private:
    static std::vector<double> Breaks(const double a[3], const double b[3], double sEnd)
    {
        std::vector<double> s = {0.0, sEnd};
        auto cuts = [&](double v0, double dv) {
            if (dv == 0.0)
                return;
            const double lo = std::min(v0, v0 + dv * sEnd), hi = std::max(v0, v0 + dv * sEnd);
            for (double k = std::ceil(lo); k <= hi; k += 1.0)
                s.push_back((k - v0) / dv);
        };
        cuts(a[0], b[0] - a[0]);
        cuts(a[1], b[1] - a[1]);
        cuts(a[0] + a[1], (b[0] - a[0]) + (b[1] - a[1]));
        std::sort(s.begin(), s.end());
        return s;
    }
    double H(int64_t x, int64_t y) const { return heights_[static_cast<size_t>(((y & 255) << 8) + (x & 255))]; }
    const std::vector<uint8_t>& heights_;
};

std::vector<uint8_t> RoughHeights(uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> h(256 * 256);
    for (uint8_t& v : h)
        v = static_cast<uint8_t>(byte(random));
    return h;
}

// True when the march holds one of the segment's step components at 512
// per unit: a delta c over a divisor d (the y delta, the x delta or their
// sum) with |d| <= 2 (|c| >> 16).
bool Clamped(const double a[3], const double b[3])
{
    const int64_t dx = (int64_t{Fixed(b[0]) - Fixed(a[0])} & ~int64_t{1}) | 2;
    const int64_t dy = (int64_t{Fixed(b[1]) - Fixed(a[1])} & ~int64_t{3}) | 4;
    const int64_t dz = (int64_t{Fixed(b[2]) - Fixed(a[2])} & ~int64_t{1}) | 2;
    auto clamps = [](int64_t c, int64_t d) { return std::llabs(d) <= 2 * (std::llabs(c) >> 16); };
    for (int64_t d : {dx, dy, dx + dy})
        for (int64_t c : {dx, dy, dz})
            if (c != d && clamps(c, d))
                return true;
    return false;
}

class SegmentMarchReference : public ::testing::TestWithParam<int> {
protected:
    std::vector<uint8_t> Floor() const
    {
        return GetParam() == 0 ? fixturegen::DemoSurfaceHeights() : RoughHeights(static_cast<uint32_t>(GetParam()));
    }
};

TEST_P(SegmentMarchReference, VerticalSegmentsHitAtTheHeight)
{
    // From 1/16 step above the floor to 1/16 below. The march bends the
    // segment's zero horizontal delta into (2, 4) units and tests only the
    // first grid line past its end (it is ahead of the point toward
    // north-north-east); a point less than a few units short of a line would
    // meet it before the bent segment has fallen to the floor, so such
    // points are left out. The hit lies a few units from the point, at the
    // height there within 1/16 step (the interpolation between the two
    // crossings around the point resolves 1/65536 of the 2048 steps the
    // bent segment falls over a cell).
    const std::vector<uint8_t> heights = Floor();
    auto surface = SurfaceOf(heights);
    SurfaceQuery& q = surface->Query();
    std::mt19937 random(7u + static_cast<uint32_t>(GetParam()));
    std::uniform_int_distribution<int32_t> position(-300 * kOne, 300 * kOne);
    int tested = 0;
    for (int i = 0; i < 4000; ++i) {
        const int32_t x = position(random), y = position(random);
        const int32_t fx = x & 0xFFFF, fy = y & 0xFFFF;
        if (0xFFFF - fx < 8 || 0xFFFF - fy < 8 || ((kOne - fx - fy) & 0xFFFF) < 8)
            continue;
        ++tested;
        const int32_t h = q.HeightAt(x, y);
        q.SetSegment(x, y, h + kOne / 16, x, y, h - kOne / 16);
        ASSERT_EQ(q.MarchSegment(), 1) << x << "," << y;
        ASSERT_NEAR(q.HitX(), x, 8) << x << "," << y;
        ASSERT_NEAR(q.HitY(), y, 8) << x << "," << y;
        ASSERT_NEAR(q.HitZ(), h, kOne / 16) << x << "," << y;
    }
    EXPECT_GT(tested, 3990);
}

TEST_P(SegmentMarchReference, AgreesWithThePlainReference)
{
    const std::vector<uint8_t> heights = Floor();
    auto surface = SurfaceOf(heights);
    SurfaceQuery& q = surface->Query();
    const Reference reference(heights);
    const int steepest = reference.Steepest();

    std::mt19937 random(11u + static_cast<uint32_t>(GetParam()));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int clear = 0, cut = 0, far = 0;
    for (int i = 0; i < 6000; ++i) {
        // A start anywhere (west of 0 too), above the floor; a direction,
        // a length of up to 24 cells and an end height from far below to
        // far above.
        double a[3] = {unit(random) * 600.0 - 300.0, unit(random) * 600.0 - 300.0, 0.0};
        a[2] = reference.Floor(a[0], a[1]) + 1.0 + unit(random) * 60.0;
        const double angle = unit(random) * 6.283185307179586, length = 0.05 + unit(random) * 24.0;
        double b[3] = {a[0] + length * std::cos(angle), a[1] + length * std::sin(angle),
                       a[2] + (unit(random) - 0.7) * 200.0};
        // The values the march sees, exactly.
        for (double* p : {a, b})
            for (int k = 0; k < 3; ++k)
                p[k] = Fixed(p[k]) / static_cast<double>(kOne);
        // The march may test one grid line past the end: the reference
        // looks 1.5 cells further along the dominant axis.
        const double dominant = std::max(std::fabs(b[0] - a[0]), std::fabs(b[1] - a[1]));
        const Reference::Result extended = reference.Examine(a, b, 1.0 + 1.5 / dominant);
        const Reference::Result within = reference.Examine(a, b, 1.0);
        q.SetSegment(Fixed(a[0]), Fixed(a[1]), Fixed(a[2]), Fixed(b[0]), Fixed(b[1]), Fixed(b[2]));
        const int result = q.MarchSegment();
        SCOPED_TRACE(::testing::Message() << "segment " << i << ": (" << a[0] << ", " << a[1] << ", " << a[2]
                                          << ") -> (" << b[0] << ", " << b[1] << ", " << b[2] << ")");
        // A step component that does not fit is held at 512 per unit (and
        // the crossings of that family leave the segment's line): such
        // steep or nearly axis-parallel segments are not compared.
        if (Clamped(a, b))
            continue;
        if (extended.minimum > 1.0) {
            ++clear;
            ASSERT_EQ(result, 0);
            continue;
        }
        if (!(within.minimum < -1.0 && reference.Clearance(a, b, 0.0) > 1.0))
            continue;
        ++cut;
        ASSERT_EQ(result, 1);
        const bool alongX = std::fabs(b[0] - a[0]) > std::fabs(b[1] - a[1]);
        const double hit[3] = {q.HitX() / static_cast<double>(kOne), q.HitY() / static_cast<double>(kOne),
                               q.HitZ() / static_cast<double>(kOne)};
        const double s = alongX ? (hit[0] - a[0]) / (b[0] - a[0]) : (hit[1] - a[1]) / (b[1] - a[1]);
        // On the segment.
        const double slope = std::fabs(b[2] - a[2]) / dominant;
        ASSERT_NEAR(hit[0], a[0] + (b[0] - a[0]) * s, 1.0 / 1024);
        ASSERT_NEAR(hit[1], a[1] + (b[1] - a[1]) * s, 1.0 / 1024);
        ASSERT_NEAR(hit[2], a[2] + (b[2] - a[2]) * s, (1.0 + slope) / 1024);
        // The march sees the floor within its precision: crossings placed
        // within 32 units, on a floor that rises at most `steepest` steps a
        // cell. The hit lies where the segment first comes that close to
        // the floor, and before it has gone that far below it.
        const double band = steepest * 32.0 / kOne + 1.0 / 256;
        const double from = reference.FirstBelow(a, b, 1.0, band);
        const double to = reference.FirstBelow(a, b, 1.0, -band);
        ASSERT_GE(from, 0.0);
        // A contact at the first crossing (within a cell of the start) is
        // interpolated from a crossing behind the start, which can lie a
        // triangle further back: within a cell. Further on, the crossings
        // before and at the contact bracket it exactly.
        const double tolerance = (from * dominant < 1.5 ? 1.0 : 1.0 / 1024) / dominant;
        far += from * dominant < 1.5 ? 0 : 1;
        ASSERT_GE(s, from - tolerance);
        ASSERT_LE(s, to + tolerance);
    }
    // Both kinds were well represented.
    EXPECT_GT(clear, 400);
    EXPECT_GT(cut, 1000);
    EXPECT_GT(far, 500);
}

// Three segments on which the march as first written went wrong, each near
// a grid vertex, where the truncated steps put the crossings of the three
// families out of their true order by a few units.
TEST(SegmentMarchNearVertices, ContactAfterTwoCrossingsOfOneFamily)
{
    // Near the vertex (230, 42) the diagonal x + y = 272 was placed before
    // the line x = 230, so the next line x = 229 followed x = 230 directly:
    // two tests of one family, which the original answered with no contact
    // although the segment goes 100 steps under the floor.
    const std::vector<uint8_t> heights = fixturegen::DemoSurfaceHeights();
    auto surface = SurfaceOf(heights);
    SurfaceQuery& q = surface->Query();
    ASSERT_EQ(March(q, 235.75289916992188, 41.020263671875, 118.17074584960938, 218.405029296875,
                    43.975051879882812, -4.7960357666015625),
              1);
    // The floor's first contact, at double precision: (229.73675, 42.04497, 75.52650).
    ExpectHit(q, 229.73675, 42.04497, 75.52650, 64);
}

TEST(SegmentMarchNearVertices, DiagonalCrossingKeepsItsCell)
{
    // The diagonal x + y = -233 was met at (-139.00006, -94.00005), a few
    // units short of its line, where the integer parts name the cell whose
    // diagonal is x + y = -234: its floor, a cell away, is 40 steps above
    // the segment, and the contact was reported there.
    const std::vector<uint8_t> heights = RoughHeights(2);
    auto surface = SurfaceOf(heights);
    SurfaceQuery& q = surface->Query();
    ASSERT_EQ(March(q, -139.59625244140625, -94.567520141601562, 181.51222229003906, -129.90312194824219,
                    -85.341217041015625, 220.32608032226562),
              1);
    // The first contact: (-138.56284, -93.58388, 185.65027).
    ExpectHit(q, -138.56284, -93.58388, 185.65027, 64);
}

TEST(SegmentMarchNearVertices, HitStaysBetweenItsTwoCrossings)
{
    // A contact at the first crossing (near the vertex (280, 56)) with the
    // crossing behind the start also under the floor: interpolating between
    // the two extrapolated 1.6 cells beyond them. The hit is now the
    // crossing itself, half a cell from the floor's first contact at
    // (280.17506, 56.52528).
    const std::vector<uint8_t> heights = RoughHeights(7);
    auto surface = SurfaceOf(heights);
    SurfaceQuery& q = surface->Query();
    ASSERT_EQ(March(q, 280.20785522460938, 56.623641967773438, 59.584915161132812, 275.97393798828125,
                    43.923431396484375, 72.844955444335938),
              1);
    ExpectHit(q, 280.00003, 56.00023, 60.23581, 64);
}

INSTANTIATE_TEST_SUITE_P(Floors, SegmentMarchReference, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return info.param == 0 ? std::string("Demo") : "Rough" + std::to_string(info.param); });

} // namespace
