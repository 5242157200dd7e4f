// The integer polygon toolkit: Boolean operations and offsets with their fixed
// fill rules, parts, point tests, simplification, measures, orientation fixes
// and the debug dump.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <polyclipping/clipper.hpp>

#include "SupportFixtures.h"
#include "geometry/BoostGeo.h"
#include "geometry/IntPointOps.h"
#include "geometry/PolyOrderFix.h"
#include "geometry/Polygon.h"

using fixture::square;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using support::Polygon;

namespace {

// Sums ClipperLib's signed areas, so a path wound opposite to the outer ones (a hole) subtracts
// from the total instead of adding to it.
double totalArea(const Paths& paths)
{
    double a = 0;
    for (const Path& p : paths)
        a += ClipperLib::Area(p);
    return a;
}

// The squares span x 0..2000 and 1000..3000, each 2000 high, so their overlap is 1000 by 2000
// (2e6). Even-odd fill gives 8e6 minus twice the overlap, which is 4e6. Non-zero fill gives the
// merged 3000 by 2000 outline, which is 6e6.
TEST(PolygonBoolean, DifferenceAndIntersectionFillEvenOddUnionFillsNonZero)
{
    // Two overlapping squares as one subject: their overlap counts twice.
    const Paths twoSquares{square(0, 0, 2000), square(1000, 0, 2000)};
    // The clip square covers both subject squares, so the result shows only how the subject itself
    // is filled.
    const Paths everything{square(-5000, -5000, 20000)};
    Paths out;
    Polygon::intersect(twoSquares, everything, out);
    EXPECT_DOUBLE_EQ(totalArea(out), 4e6) << "even-odd leaves the overlap out";
    // A clip 10 wide far away removes nothing, so the area again shows only the subject's even-odd
    // fill.
    Polygon::difference(twoSquares, Paths{square(50000, 0, 10)}, out);
    EXPECT_DOUBLE_EQ(totalArea(out), 4e6);
    Polygon::union_(twoSquares, out);
    EXPECT_DOUBLE_EQ(totalArea(out), 6e6) << "non-zero keeps it";
    // With subject and clip given separately there is no self-overlap inside one input, and the
    // union is still the 6e6 outline.
    Polygon::union_(Paths{square(0, 0, 2000)}, Paths{square(1000, 0, 2000)}, out);
    EXPECT_DOUBLE_EQ(totalArea(out), 6e6);
}

TEST(PolygonOffset, OpeningRemovesNarrowPartsAndKeepsMitredCorners)
{
    // A 10 mm square with a 60 um wide tongue: an opening by 50 removes the
    // tongue (narrower than 100) and keeps the square's corners square.
    const Paths shape{{{0, 0}, {10000, 0}, {10000, 5000}, {13000, 5000}, {13000, 5060}, {10000, 5060},
                       {10000, 10000}, {0, 10000}}};
    Paths out;
    // The tongue is 60 wide, so shrinking by 50 from both sides (100 in all) erases it, and
    // growing back by 50 cannot restore it.
    Polygon::offset(shape, -50, 50, out);
    // A single path means no scrap of the tongue survives as a separate piece.
    ASSERT_EQ(out.size(), 1u);
    const support::AABB2i box = Polygon::aabb(out);
    EXPECT_EQ(box.minX, 0);
    EXPECT_EQ(box.minY, 0);
    EXPECT_EQ(box.maxX, 10000);
    EXPECT_EQ(box.maxY, 10000);
    // An area of exactly 1e8 means the regrown corners are sharp. Rounded joins would leave the
    // four corners short of the full square.
    EXPECT_DOUBLE_EQ(std::fabs(ClipperLib::Area(out[0])), 1e8);

    // The single-path form is a band on both sides of the line.
    Polygon::offset(Path{{0, 0}, {10000, 0}}, 10, out);
    ASSERT_EQ(out.size(), 1u);
    const support::AABB2i band = Polygon::aabb(out);
    EXPECT_EQ(band.minY, -10);
    EXPECT_EQ(band.maxY, 10);
}

TEST(PolygonSplit, IslandsInHolesComeFirstAndOrientationDecidesNesting)
{
    const Path outer = square(0, 0, 10000), hole = square(2000, 2000, 6000, false),
               island = square(4000, 4000, 2000);
    support::Parts parts;
    // The island lies inside the hole, which lies inside the outer square; the hole is wound
    // clockwise, the other two counter-clockwise.
    Polygon::split(Paths{outer, hole, island}, parts);
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(parts[0].size(), 1u);
    EXPECT_EQ(Polygon::aabb(parts[0][0]).minX, 4000) << "the island first";
    ASSERT_EQ(parts[1].size(), 2u) << "then the outer square with its hole";
    // In the part with the hole, the outer contour comes first with positive area, and its hole
    // follows with negative area.
    EXPECT_GT(ClipperLib::Area(parts[1][0]), 0);
    EXPECT_LT(ClipperLib::Area(parts[1][1]), 0);

    parts.clear();
    // With the middle square also counter-clockwise, the winding numbers are 1, 2 and 3 from
    // outside in, so non-zero fill makes one solid region whose only boundary is the outer square.
    Polygon::split(Paths{outer, square(2000, 2000, 6000), island}, parts);
    ASSERT_EQ(parts.size(), 1u) << "all counter-clockwise: non-zero fills everything";
    EXPECT_EQ(parts[0].size(), 1u);
}

TEST(PolygonPointTests, OuterBoundaryIsInsideHoleBoundaryOutside)
{
    const support::Part part{square(0, 0, 10000), square(2000, 2000, 6000, false)};
    struct Case {
        IntPoint p;
        bool inside;
    };
    // Points on the outer edge or corner (0,5000) and (10000,10000) count as inside. Points on the
    // hole's edge or corner (2000,5000) and (8000,8000) count as outside, like the hole's centre.
    const Case cases[] = {{{1000, 1000}, true}, {{0, 5000}, true}, {{10000, 10000}, true}, {{5000, 5000}, false},
                          {{2000, 5000}, false}, {{8000, 8000}, false}, {{-1, 5000}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.X << "," << c.p.Y);
        // Both point tests must agree on every case, boundaries included.
        EXPECT_EQ(Polygon::isPointInPart(part, c.p), c.inside);
        EXPECT_EQ(Polygon::isPointInPolygons(part, c.p), c.inside);
    }
    // A point on the right edge of a lone square counts as inside it.
    EXPECT_TRUE(Polygon::isPointInPolygon(square(0, 0, 10), IntPoint(10, 5)));
}

TEST(PolygonSimplify, ToleranceAndMinimumDistanceDecideWhichPointsGo)
{
    struct Case {
        const char* name;
        Path in;
        Path expected;
    };
    const Path plain = square(0, 0, 10000);
    // A collinear point and a point only 5 from its neighbour are dropped. A point 1 off the
    // straight edge survives, so a small deviation alone does not remove it. The 20-wide square
    // loses every point.
    const Case cases[] = {
        {"plain square unchanged", plain, plain},
        {"point on a straight edge removed", {{0, 0}, {5000, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, plain},
        {"point 5 um from a corner removed", {{0, 0}, {9995, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, plain},
        {"point 1 um off an edge kept",
         {{0, 0}, {5000, 1}, {10000, 0}, {10000, 10000}, {0, 10000}},
         {{0, 0}, {5000, 1}, {10000, 0}, {10000, 10000}, {0, 10000}}},
        {"20 um square emptied", square(0, 0, 20), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy is needed because optimizePolygon rewrites its argument in place.
        Path p = c.in;
        Polygon::optimizePolygon(p, 50, 10);
        EXPECT_EQ(p, c.expected);
    }
    Paths paths{square(0, 0, 20), plain};
    // In the list form the emptied 20 square is removed entirely, leaving one path.
    Polygon::optimizePolygons(paths, 50, 10);
    ASSERT_EQ(paths.size(), 1u) << "paths under three points are dropped";
    EXPECT_EQ(paths[0], plain);
}

TEST(PolygonMeasures, AreasLengthsBoxesAndPointArithmetic)
{
    Paths paths{square(0, 0, 100), square(0, 0, 99)};
    // The squares' areas are 100*100 = 10000 and 99*99 = 9801. Only the one below 10000 is
    // removed.
    Polygon::removeTinyPolygon(paths, 10000.0);
    ASSERT_EQ(paths.size(), 1u) << "an area of exactly the minimum stays";
    EXPECT_EQ(paths[0], square(0, 0, 100));

    const Path unit = square(0, 0, 1000);
    // A closed length counts all four 1000 edges; an open one leaves out the closing edge, giving
    // 3000.
    EXPECT_DOUBLE_EQ(Polygon::length(unit, true), 4000.0);
    EXPECT_DOUBLE_EQ(Polygon::length(unit, false), 3000.0);
    // The two indices walk forward and wrap. From 2 back to 2 is the full loop (4000); from 3 to 1
    // goes 3→0→1, two edges, 2000.
    EXPECT_DOUBLE_EQ(Polygon::length(unit, 2u, 2u), 4000.0);
    EXPECT_DOUBLE_EQ(Polygon::length(unit, 3u, 1u), 2000.0);
    // Twice the triangle's area: 10*10 for a triangle of area 50, positive for this
    // counter-clockwise order.
    EXPECT_DOUBLE_EQ(Polygon::signedArea2({0, 0}, {10, 0}, {0, 10}), 100.0);
    EXPECT_TRUE(Polygon::aabb(Path{}).isEmpty());

    using namespace support;
    // Multiplying by 1/49 lands just below 1 and 2 in floating point, and the conversion to
    // integers truncates these to 0 and 1.
    EXPECT_EQ(IntPoint(49, 98) / 49.0, IntPoint(0, 1)) << "division multiplies by the reciprocal";
    // 2.5 and -2.5 truncate toward zero, giving 2 and -2.
    EXPECT_EQ(IntPoint(10, -10) * 0.25, IntPoint(2, -2));
    EXPECT_EQ(IntPoint(1, 2) + IntPoint(3, 4), IntPoint(4, 6));
    EXPECT_EQ(-IntPoint(1, -2), IntPoint(-1, 2));
    // Ordering compares X first and uses Y only to break a tie.
    EXPECT_TRUE(IntPoint(1, 5) < IntPoint(2, 0));
    EXPECT_TRUE(IntPoint(1, 5) < IntPoint(1, 6));
}

TEST(PolyOrderFix, NestingDepthDecidesOrientation)
{
    // The input winding is the reverse of the nesting rule at each of the three depths, so every
    // path must be flipped.
    Paths paths{square(0, 0, 10000, false), square(2000, 2000, 6000, true), square(4000, 4000, 2000, false)};
    support::PolyOrderFix().fixPointOrder(paths);
    EXPECT_GT(ClipperLib::Area(paths[0]), 0) << "the outer contour turns counter-clockwise";
    EXPECT_LT(ClipperLib::Area(paths[1]), 0) << "the hole clockwise";
    EXPECT_GT(ClipperLib::Area(paths[2]), 0) << "the island inside the hole counter-clockwise";
    EXPECT_EQ(Polygon::aabb(paths[1]).minX, 2000) << "the list keeps its order";
}

TEST(BoostGeo, PolylineClippedToPartsAndRingContainmentEitherOrientation)
{
    const support::Parts parts{{square(0, 0, 10000), square(4000, 0, 2000, false)}};
    Paths out;
    // The hole spans x 4000..6000, y 0..2000 and crosses y = 1000. The line keeps x 0..4000 and
    // 6000..10000, 8000 in all, in two pieces.
    support::BoostGeo::intersectLinestrPolys(Path{{-5000, 1000}, {15000, 1000}}, parts, out);
    ASSERT_EQ(out.size(), 2u) << "the hole cuts the line in two";
    double length = 0;
    for (const Path& p : out)
        length += Polygon::length(p, false);
    EXPECT_NEAR(length, 8000.0, 1.0);

    // Containment must hold for all four pairings of inner and outer winding.
    for (bool innerCcw : {true, false})
        for (bool outerCcw : {true, false}) {
            SCOPED_TRACE(testing::Message() << innerCcw << outerCcw);
            // Equal rings count as covered, so a shared boundary does not break containment.
            EXPECT_TRUE(support::BoostGeo::isCoveredByRing(square(0, 0, 100, innerCcw), square(0, 0, 100, outerCcw)));
            EXPECT_TRUE(support::BoostGeo::isCoveredByRing(square(10, 10, 50, innerCcw), square(0, 0, 100, outerCcw)));
            // A 100 square at (50,50) sticks out past the outer ring's 0..100, so it is not
            // covered.
            EXPECT_FALSE(support::BoostGeo::isCoveredByRing(square(50, 50, 100, innerCcw), square(0, 0, 100, outerCcw)));
        }
}

std::string tempName(const char* stem)
{
    // Adding the run's random seed gives each seed its own file name in the temp folder.
    return testing::TempDir() + stem + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".svg";
}

TEST(PolygonSaveSvg, WritesOneLinePerSegment)
{
    const std::string name = tempName("polygon_dump_");
    // Closed is true and the scale is 0.01; the file name comes from the "%s" format with the name
    // as its argument.
    Polygon::saveSvg(Paths{square(0, 0, 1000)}, true, 0.01f, "%s", name.c_str());
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    // The file is removed before any check, so a failing assertion leaves nothing behind.
    std::remove(name.c_str());
    const std::string svg = text.str();
    EXPECT_NE(svg.find("width=\"1000px\" height=\"1000px\""), std::string::npos);
    size_t lines = 0;
    // Counts each "<line " element; a closed four-point path gives one per edge.
    for (size_t at = svg.find("<line "); at != std::string::npos; at = svg.find("<line ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 4u);
    EXPECT_NE(svg.find("<line x1=\"500.00\" y1=\"510.00\" x2=\"500.00\" y2=\"500.00\""), std::string::npos)
        << "closed: the segment from the last point to the first comes first";
    // The file must end with the closing tag and a newline, so the document is complete.
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(PolygonSaveSvg, NameLongerThanTheBufferThrowsAndWritesNothing)
{
    // A real, writable path of over 1024 characters: folders of 200 characters.
    std::string dir = testing::TempDir() + "svg_long";
    ::mkdir(dir.c_str(), 0700);
    // Nested 200-character folders push the path past 1100 characters, beyond the 1024 the test
    // comment gives as the buffer length.
    while (dir.size() < 1100) {
        dir += "/" + std::string(200, 'd');
        // EEXIST is accepted because the folders may remain from an earlier run in the same temp
        // folder.
        ASSERT_TRUE(::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST);
    }
    const std::string name = dir + "/dump.svg";
    // A file left by an earlier run would make the final existence check meaningless.
    std::remove(name.c_str());
    try {
        Polygon::saveSvg(Paths{square(0, 0, 10)}, true, 1.0f, "%s", name.c_str());
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        // The failure is reported as this exact runtime_error message.
        EXPECT_STREQ(e.what(), "save svg failed!");
    }
    EXPECT_FALSE(std::ifstream(name).good()) << "nothing is written under a cut-off name";
    // A folder that cannot be opened also throws, even for an empty path list.
    EXPECT_THROW(Polygon::saveSvg(Paths{}, true, 1.0f, "%s", "/no/such/folder/x.svg"), std::runtime_error);
}

} // namespace
