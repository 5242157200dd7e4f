// Support point placement: corner points, spacing along outlines and centre
// lines, pruning of close points, and the covering of the layers above.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SupportFixtures.h"
#include "SupportParam.h"
#include "geometry/Polygon.h"
#include "layout/MedialAxis.h"
#include "layout/SupportLayout.h"

using fixture::square;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using support::SupportLayout;
using support::SupportParam;
using support::SupportPath;

namespace {

// Compares only the X and Y of each path's first point, so Z is ignored. Every path must hold at
// least one point, because points[0] is read without a check.
bool hasPointAt(const std::vector<SupportPath>& paths, IntPoint p)
{
    for (const SupportPath& path : paths)
        if (path.points[0].X == p.X && path.points[0].Y == p.Y)
            return true;
    return false;
}

// Each test gets a fresh layout set up from default parameters and an empty second argument.
// Placement calls append to paths, so tests clear it before any call whose output they count.
class Placement : public ::testing::Test {
protected:
    void SetUp() override { layout.initParam(SupportParam(), {}); }
    SupportLayout layout;
    std::vector<SupportPath> paths;
};

// Worked cases: side 5400 gives trunc(7200 / 3600 - 1) = 1 point per side, plus 4 corners = 8.
// Side 5399 gives trunc(0.9997) = 0, so 4. Side 9000 gives 2 per side, so 12. Side 2000 gives
// trunc(0.055) = 0, so 4.
TEST_F(Placement, SquareSidesGetCornerPointsAndEvenlySpacedOnes)
{
    // Between corners L apart come trunc((1800 + L) / 3600 - 1) points.
    struct Case {
        ClipperLib::cInt side;
        int count;
    };
    // The sides sit on both sides of the thresholds where the per-side count steps from 0 to 1
    // (5399/5400) and from 1 to 2 (8999/9000).
    const Case cases[] = {{5399, 4}, {5400, 8}, {8999, 8}, {9000, 12}, {2000, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        paths.clear();
        // The return value must equal both the expected count and the number of paths appended.
        EXPECT_EQ(layout.makeOuterPolygonsSupportPoint(Paths{square(0, 0, c.side)}, paths), c.count);
        ASSERT_EQ(paths.size(), static_cast<size_t>(c.count));
        for (const IntPoint& corner : square(0, 0, c.side))
            EXPECT_TRUE(hasPointAt(paths, corner)) << "a right angle (computed as 135 degrees) is a corner";
        // Every placed point is its own one-point path, marked as a top contact with no bottom
        // contact and with modelIndex -1.
        for (const SupportPath& p : paths) {
            EXPECT_EQ(p.points.size(), 1u);
            EXPECT_TRUE(p.topContact);
            EXPECT_FALSE(p.bottomContact);
            EXPECT_EQ(p.modelIndex, -1);
        }
    }
    paths.clear();
    layout.makeOuterPolygonsSupportPoint(Paths{square(0, 0, 5400)}, paths);
    EXPECT_TRUE(hasPointAt(paths, IntPoint(2700, 0))) << "the one point between two corners halves the side";
}

// tan(10 degrees) of the 10000 incoming edge is about 1763, so a rise of 1700 falls below it and
// 1800 exceeds it.
TEST_F(Placement, ShallowTurnsAndShortIncomingEdgesAreNoCorners)
{
    // At (10000, 0) the outgoing edge turns up; it is a corner only when longer
    // than tan(10 degrees) of the incoming edge.
    struct Case {
        ClipperLib::cInt rise;
        bool corner;
    };
    for (const Case& c : {Case{1700, false}, Case{1800, true}}) {
        SCOPED_TRACE(c.rise);
        paths.clear();
        layout.makeOuterPolygonsSupportPoint(Paths{Path{{0, 0}, {10000, 0}, {10000, c.rise}}}, paths);
        EXPECT_EQ(hasPointAt(paths, IntPoint(10000, 0)), c.corner);
        // The far vertex's incoming edge is the rise itself, at most 1800, so that vertex is never
        // a corner, whatever its angle.
        EXPECT_FALSE(hasPointAt(paths, IntPoint(10000, c.rise))) << "its incoming edge is shorter than 2000";
    }
}

// The 9 degree turns are all below the corner test, so spacing starts at vertex 0 and runs round
// the whole perimeter.
TEST_F(Placement, PolygonWithoutCornersGetsPointsFromItsFirstVertex)
{
    // A 40-gon of radius 10 mm: every turn is 9 degrees.
    Path circle;
    for (int k = 0; k < 40; ++k) {
        const double a = k * 2 * 3.14159265358979 / 40;
        circle.emplace_back(static_cast<ClipperLib::cInt>(10000 * std::cos(a)),
                            static_cast<ClipperLib::cInt>(10000 * std::sin(a)));
    }
    const double perimeter = support::Polygon::length(circle, true);
    // The perimeter is about 62770, so (1800 + 62770) / 3600 is about 17.9 and truncates to 17.
    const int expected = static_cast<int>((1800 + perimeter) / 3600);
    EXPECT_EQ(layout.makeOuterPolygonsSupportPoint(Paths{circle}, paths), expected);
    EXPECT_EQ(expected, 17);
    EXPECT_TRUE(hasPointAt(paths, circle[0]));

    paths.clear();
    // Perimeter 4000 gives trunc(5800 / 3600) = 1. Its 1000-long edges are also too short for
    // corners.
    EXPECT_EQ(layout.makePolygonSupportPoint(square(0, 0, 1000), paths), 1) << "under two points: one at vertex 0";
    EXPECT_TRUE(hasPointAt(paths, IntPoint(0, 0)));
}

TEST_F(Placement, ShortPolylineBetweenMarginsGetsOnePointInTheMiddle)
{
    // Length 2000 minus two margins of 600 leaves 800, room for only one point, which goes to the
    // midpoint (1000, 0).
    EXPECT_EQ(layout.makePathSupportPoint(Path{{0, 0}, {2000, 0}}, 0, 1, 600, 600, paths), 1);
    EXPECT_TRUE(hasPointAt(paths, IntPoint(1000, 0)));
    paths.clear();
    // 20 mm between margins of 300: n = trunc((1800 + 20000 - 600) / 3600 + 1) = 6, ends at the margins.
    EXPECT_EQ(layout.makePathSupportPoint(Path{{0, 0}, {20000, 0}}, 0, 1, 300, 300, paths), 6);
    EXPECT_TRUE(hasPointAt(paths, IntPoint(300, 0)));
    EXPECT_TRUE(hasPointAt(paths, IntPoint(19700, 0)));
    paths.clear();
    // Negative margins keep a step away from that end.
    EXPECT_EQ(layout.makePathSupportPoint(Path{{0, 0}, {20000, 0}}, 0, 1, -1, -1, paths), 5);
    EXPECT_FALSE(hasPointAt(paths, IntPoint(0, 0)));
    EXPECT_FALSE(hasPointAt(paths, IntPoint(20000, 0)));
}

TEST_F(Placement, ZeroLengthSegmentsAreSteppedOver)
{
    // Points every 1000 from vertex 0; the repeated vertex adds no length.
    const Path line{{0, 0}, {2500, 0}, {2500, 0}, {5000, 0}};
    // Spacing starts one step past vertex 0, so there is no point at x = 0 and the last one lands
    // on the end at 5000. The duplicate vertex at 2500 must not shift them.
    EXPECT_EQ(layout.dumpSupportPoint(line, 0, 0.0f, 1000.0f, 5, paths), 5);
    for (ClipperLib::cInt x : {1000, 2000, 3000, 4000, 5000})
        EXPECT_TRUE(hasPointAt(paths, IntPoint(x, 0))) << x;

    struct Case {
        const char* name;
        Path line;
    };
    const Case cases[] = {{"one point", {{7, 8}}}, {"one point twice", {{7, 8}, {7, 8}}},
                          {"three times", {{7, 8}, {7, 8}, {7, 8}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paths.clear();
        // For the one-point line this is 0, so the start and end indices coincide.
        const unsigned last = static_cast<unsigned>(c.line.size() - 1);
        EXPECT_EQ(layout.makePathSupportPoint(c.line, 0, last, 300, 300, paths), 1);
        EXPECT_EQ(layout.makeOuterPathSupportPoint(c.line, 0, last, 300, paths), 1);
        EXPECT_EQ(layout.dumpSupportPoint(c.line, 0, 0.0f, 1000.0f, 4, paths), 1);
        // Each of the three calls adds one path, and all of them sit on the single distinct vertex
        // with Z 0.
        ASSERT_EQ(paths.size(), 3u) << "at most one point, at the first vertex";
        for (const SupportPath& p : paths)
            EXPECT_EQ(p.points[0], support::SupportPoint(7, 8, 0));
    }
}

// A cosine that rounds slightly above 1 must still count the 180 degree turn at (10000, 10000) as
// a corner.
TEST_F(Placement, SpikeAlongACentreLineIsACorner)
{
    // u = (1500, 1500), v = (1700, 1700): in double precision u.v / (|u| |v|)
    // comes out just above 1.
    const Path spike{{11500, 11500}, {10000, 10000}, {11700, 11700}};
    EXPECT_GE(layout.makeOuterPathSupportPoint(spike, 0, 2, 300, paths), 1);
    EXPECT_TRUE(hasPointAt(paths, IntPoint(10000, 10000)));
}

// Candidates lie at x = 0, 1000 and 5000. The 1000 one is within the default minimum distance of
// 0, so it is dropped only when edgePoints is off.
TEST_F(Placement, ClosePointsOfALayerArePrunedUnlessEdgePointsAreSet)
{
    for (bool edgePoints : {true, false}) {
        SCOPED_TRACE(edgePoints);
        SupportParam p;
        p.edgePoints = edgePoints;
        SupportLayout l;
        l.initParam(p, {});
        std::vector<SupportPath> list(4);
        const IntPoint at[4] = {{50000, 0}, {0, 0}, {1000, 0}, {5000, 0}};
        for (int k = 0; k < 4; ++k) {
            // modelIndex records each entry's original slot, so the asserts below can tell which
            // one was removed.
            list[static_cast<size_t>(k)].points.emplace_back(at[k], 3);
            list[static_cast<size_t>(k)].modelIndex = k;
        }
        // The first entry is not a candidate: only the last three are.
        const int kept = l.removeOvercloseTailPoints(list, 3, l.m_minDistance);
        EXPECT_EQ(kept, edgePoints ? 3 : 2);
        // The list shrinks in place to the untouched first entry plus the survivors.
        ASSERT_EQ(list.size(), static_cast<size_t>(1 + kept));
        EXPECT_EQ(list[1].modelIndex, 1) << "the first candidate always survives";
        EXPECT_EQ(list.back().modelIndex, 3);
    }
}

// Layer 0 has no areas; only the point placed on it supplies coverage. Each upper layer holds two
// entries, each with one 20 mm square part centred on the origin.
TEST_F(Placement, PointsCoverSquaresOfTheLayersAbove)
{
    // Eleven layers of one 20 mm part above a point on layer 0; a second
    // model's part in each layer is isolated.
    SupportLayout::SupportArea area(12);
    for (size_t i = 1; i < area.size(); ++i) {
        area[i].resize(2);
        area[i][0].parts.resize(1);
        area[i][0].parts[0].area = Paths{square(-10000, -10000, 20000)};
        area[i][1].parts.resize(1);
        area[i][1].parts[0].area = Paths{square(-10000, -10000, 20000)};
        area[i][1].parts[0].info.isolated = true;
    }
    paths.resize(1);
    paths[0].points.emplace_back(0, 0, 0);
    // The call takes the layer index 0 and the count 1 of points to apply from paths.
    layout.updateSupportedArea(area, 0, paths, 1);
    for (size_t i = 1; i < area.size(); ++i) {
        SCOPED_TRACE(i);
        const Paths& plain = area[i][0].parts[0].area;
        const Paths& isolated = area[i][1].parts[0].area;
        // A square of half side 1.5 x 1800 = 2700 on the next 9 layers.
        EXPECT_EQ(support::Polygon::isPointInPolygons(plain, IntPoint(2600, 0)), i > 9);
        EXPECT_TRUE(support::Polygon::isPointInPolygons(plain, IntPoint(2800, 0)));
        // Isolated parts: half side 1000 on the next 5 layers.
        EXPECT_EQ(support::Polygon::isPointInPolygons(isolated, IntPoint(900, 0)), i > 5);
        EXPECT_TRUE(support::Polygon::isPointInPolygons(isolated, IntPoint(1100, 0)));
    }
}

TEST_F(Placement, ThinStripGetsPointsAlongItsCentreLine)
{
    // 20 x 1 mm: too thin for rows, so the points follow the centre line.
    const Paths strip{Path{{0, 0}, {20000, 0}, {20000, 1000}, {0, 1000}}};
    // The return value must match the number of paths appended. Every point lies on y = 500,
    // midway across the 1000-wide strip.
    const int count = layout.makeInnerThinAreaSupportPoint(strip, paths);
    EXPECT_GE(count, 5);
    EXPECT_EQ(static_cast<size_t>(count), paths.size());
    for (const SupportPath& p : paths)
        EXPECT_EQ(p.points[0].Y, 500);
}

TEST(MedialAxis, ThinRectangleBecomesOneStraightLine)
{
    support::MedialAxis axis;
    Paths lines;
    // The 1800 passed here is the same value as the 3600 spacing's half used in the placement
    // formulas.
    axis.construct(Paths{Path{{0, 0}, {20000, 0}, {20000, 1000}, {0, 1000}}}, 1800, lines);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 2u) << "the forks at both ends merge into the line";
    for (const IntPoint& p : lines[0])
        EXPECT_EQ(p.Y, 500);
    // The line spans the full length, from x = 0 to 20000, so the end forks are not simply cut
    // off.
    EXPECT_EQ(std::min(lines[0][0].X, lines[0][1].X), 0);
    EXPECT_EQ(std::max(lines[0][0].X, lines[0][1].X), 20000);
}

TEST(MedialAxis, TriangleBecomesOneStraightLineThroughItsCentre)
{
    support::MedialAxis axis;
    Paths lines;
    // The apex height of 5196 is about 3000 times the square root of 3, so the triangle is almost
    // equilateral.
    axis.construct(Paths{Path{{0, 0}, {6000, 0}, {3000, 5196}}}, 1800, lines);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 3u);
    // Collinear: the middle point lies on the line through the ends.
    const double cross = support::Polygon::signedArea2(lines[0][0], lines[0][1], lines[0][2]);
    // signedArea2 is twice the triangle's area. Bounding it by twice the line's length allows the
    // middle point to drift by about one unit from exact collinearity, from integer rounding.
    EXPECT_LT(std::fabs(cross), 2.0 * support::Polygon::length(lines[0], false));
}

TEST(MedialAxis, RingKeepsItsWholeCycle)
{
    support::MedialAxis axis;
    Path hole{{2000, 2000}, {2000, 8000}, {8000, 8000}, {8000, 2000}};
    Paths lines;
    // The 100000 argument is far larger than the ring's width, so any pruning it drives cannot
    // remove the cycle.
    axis.construct(Paths{square(0, 0, 10000), hole}, 100000, lines);
    // Round the hole midway, the corners cut by the hole's corner arcs.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].front(), lines[0].back()) << "the cycle round the hole is not pruned";
    EXPECT_GT(support::Polygon::length(lines[0], false), 30000);
    const support::AABB2i box = support::Polygon::aabb(lines[0]);
    // The hole's edges at 2000 and 8000 sit 2000 from the outer square, so the midway line runs at
    // x = 1000 and x = 9000.
    EXPECT_EQ(box.minX, 1000);
    EXPECT_EQ(box.maxX, 9000);
}

TEST(MedialAxis, RepeatedPointsAndDegenerateParts)
{
    support::MedialAxis axis;
    Paths clean, repeated;
    axis.construct(Paths{Path{{0, 0}, {20000, 0}, {20000, 1000}, {0, 1000}}}, 1800, clean);
    // Each vertex of the rectangle's first and third edges is repeated once, giving two
    // zero-length edges.
    axis.construct(Paths{Path{{0, 0}, {0, 0}, {20000, 0}, {20000, 1000}, {20000, 1000}, {0, 1000}}}, 1800, repeated);
    EXPECT_EQ(repeated, clean) << "zero-length edges are left out of the diagram";

    struct Case {
        const char* name;
        Paths part;
    };
    const Case cases[] = {{"empty", {}},
                          {"one point", {Path{{5, 5}}}},
                          {"two distinct points", {Path{{0, 0}, {1000, 0}, {0, 0}, {1000, 0}}}},
                          {"collinear", {Path{{0, 0}, {1000, 0}, {2000, 0}}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // lines starts non-empty, so the check proves construct clears its output instead of
        // appending to it.
        Paths lines{Path{{1, 1}}};
        axis.construct(c.part, 1800, lines);
        EXPECT_TRUE(lines.empty());
    }
}

} // namespace
