/*
 * Tests GluPoly2Tri tessellation of multi-contour outlines and the expansion of its fan and strip
 * output into plain triangles. Each test builds an Outline of flat x, y, z coordinates with
 * cumulative contour ends and passes it to getIndex with a winding rule. getIndex returns true on
 * error and false otherwise, and appends triangle indices plus any vertices it creates where
 * contours cross. Created vertices are numbered on from the input points, so the helpers resolve
 * an index against either list and then check the area covered in the x-y plane and its winding.
 * convertIndex is checked separately against hand-expanded fan and strip lists, including short
 * and truncated primitives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "GluPoly2Tri.h"

using zqmesh::GluPoly2Tri;
using zqmesh::p2t_vex_info_t;

namespace {

using Point = std::array<double, 3>;

// Input points plus created vertices, looked up by the tessellator's numbering.
struct Outline {
    // Contours are stored back to back with no separator; only ends tells where one stops.
    std::vector<double> coords; // x, y, z per input point
    // Running point totals, not per-contour lengths: two four-point contours give {4, 8}.
    std::vector<int> ends;

    void addContour(const std::vector<Point>& pts)
    {
        for (const Point& p : pts)
            coords.insert(coords.end(), p.begin(), p.end());
        // coords.size() / 3 is the point count so far, one past this contour's last point index.
        ends.push_back(static_cast<int>(coords.size() / 3));
    }
    // Input points take indices 0 to count() - 1, and the tessellator numbers created vertices
    // from here on.
    unsigned long count() const { return coords.size() / 3; }
};

// createdBase is the index held by created[0]; with 8 input points and createdBase 8, index 9
// reads created[3..5]. The at() calls are bounds-checked, so an index past the created list throws
// instead of reading garbage.
Point vertexAt(const Outline& o, const std::vector<double>& created, size_t createdBase, int index)
{
    const size_t i = static_cast<size_t>(index);
    if (i < o.count())
        return {o.coords[3 * i], o.coords[3 * i + 1], o.coords[3 * i + 2]};
    const size_t k = i - createdBase;
    return {created.at(3 * k), created.at(3 * k + 1), created.at(3 * k + 2)};
}

double signedArea(const Point& a, const Point& b, const Point& c)
{
    // Half the x-y cross product of (b - a) and (c - a), ignoring z: positive for
    // counter-clockwise order, e.g. (0,0), (1,0), (0,1) gives 0.5.
    return 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
}

// Sum of the triangles' areas in the x-y plane; every triangle with an area must be wound the
// same way.
double coveredArea(const Outline& o, const std::vector<double>& created,
                   const std::vector<int>& tris, size_t createdBase)
{
    EXPECT_EQ(tris.size() % 3, 0u);
    double total = 0.0;
    // Stays 0 until the first triangle with area, whose sign every later one must then match.
    int sign = 0;
    // t + 2 < size skips a partial trailing triple, which the size check above already reports.
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const double a = signedArea(vertexAt(o, created, createdBase, tris[t]),
                                    vertexAt(o, created, createdBase, tris[t + 1]),
                                    vertexAt(o, created, createdBase, tris[t + 2]));
        // GLU may emit zero-area triangles across collinear vertices; they have no winding.
        if (std::fabs(a) < 1e-12)
            continue;
        const int s = a > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        EXPECT_EQ(s, sign) << "triangle " << t / 3 << " is wound the other way";
        // The absolute value lets the total be compared with a plain area whichever way the output
        // is wound.
        total += std::fabs(a);
    }
    return total;
}

// Whether triangle t has its centroid strictly inside the box (x0, y0)-(x1, y1).
bool centroidInside(const Outline& o, const std::vector<double>& created,
                    const std::vector<int>& tris, size_t t, double x0, double y0, double x1,
                    double y1)
{
    Point p[3];
    for (int k = 0; k < 3; ++k)
        p[k] = vertexAt(o, created, o.count(), tris[t + k]);
    if (std::fabs(signedArea(p[0], p[1], p[2])) < 1e-12)
        return false; // covers nothing
    const double cx = (p[0][0] + p[1][0] + p[2][0]) / 3;
    const double cy = (p[0][1] + p[1][1] + p[2][1]) / 3;
    // Strict comparisons: a centroid exactly on the box edge counts as outside.
    return cx > x0 && cx < x1 && cy > y0 && cy < y1;
}

Outline square(double x0, double y0, double x1, double y1)
{
    Outline o;
    // Corners in counter-clockwise order in the x-y plane.
    o.addContour({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
    return o;
}

// Squares (0,0)-(2,2) and (1,1)-(3,3) as two contours: they cross at (2,1) and (1,2).
Outline overlappingSquares()
{
    Outline o;
    o.addContour({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    o.addContour({{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}});
    return o;
}

} // namespace

TEST(GluPoly2Tri, SquareGivesTwoTriangles)
{
    Outline o = square(0, 0, 1, 1);
    GluPoly2Tri tess(GLU_TESS_WINDING_ODD);
    std::vector<double> created;
    std::vector<int> tris;
    // false means getIndex reported no error.
    EXPECT_FALSE(tess.getIndex(o.coords.data(), o.count(), o.ends, created, tris));

    // Six indices, two triangles; with no crossings nothing is created and only indices 0 to 3 can
    // appear.
    ASSERT_EQ(tris.size(), 6u);
    EXPECT_TRUE(created.empty());
    for (int idx : tris) {
        EXPECT_GE(idx, 0);
        EXPECT_LE(idx, 3);
    }
    EXPECT_NEAR(coveredArea(o, created, tris, o.count()), 1.0, 1e-12);
}

TEST(GluPoly2Tri, SquareWithHoleCoversOnlyTheRing)
{
    Outline o = square(0, 0, 4, 4);
    // Same winding as the outer contour: the odd rule still cuts it out.
    o.addContour({{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}});
    // The second contour ends at cumulative point 8, not at a length of 4.
    ASSERT_EQ(o.ends, (std::vector<int>{4, 8}));

    GluPoly2Tri tess(GLU_TESS_WINDING_ODD);
    std::vector<double> created;
    std::vector<int> tris;
    EXPECT_FALSE(tess.getIndex(o.coords.data(), o.count(), o.ends, created, tris));

    // A polygon of n vertices with h holes triangulates into n + 2h - 2 triangles without added
    // points: 8 + 2 - 2 = 8.
    EXPECT_EQ(tris.size(), 8u * 3);
    EXPECT_TRUE(created.empty());
    EXPECT_NEAR(coveredArea(o, created, tris, o.count()), 16.0 - 4.0, 1e-9);
    // No triangle with area may sit inside the hole (1,1)-(3,3).
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
        EXPECT_FALSE(centroidInside(o, created, tris, t, 1, 1, 3, 3)) << "triangle " << t / 3;
}

TEST(GluPoly2Tri, CrossingContoursCreateNumberedVertices)
{
    Outline o = overlappingSquares();
    GluPoly2Tri tess(GLU_TESS_WINDING_ODD);
    std::vector<double> created;
    std::vector<int> tris;
    EXPECT_FALSE(tess.getIndex(o.coords.data(), o.count(), o.ends, created, tris));

    // Six doubles, so exactly two created points, one per crossing.
    ASSERT_EQ(created.size(), 6u);
    std::vector<Point> pts = {{created[0], created[1], created[2]},
                              {created[3], created[4], created[5]}};
    // The tests do not fix the order of created vertices; sorting the arrays lexicographically
    // puts (1,2) before (2,1).
    std::sort(pts.begin(), pts.end());
    EXPECT_EQ(pts[0], (Point{1, 2, 0}));
    EXPECT_EQ(pts[1], (Point{2, 1, 0}));

    // Created vertices are numbered on from the input points and are used by the triangles.
    for (int idx : tris) {
        EXPECT_GE(idx, 0);
        // 8 input points plus 2 created ones give indices 0 to 9.
        EXPECT_LT(idx, 10);
    }
    // Both created vertices, 8 and 9, must be used by some triangle.
    EXPECT_NE(std::find(tris.begin(), tris.end(), 8), tris.end());
    EXPECT_NE(std::find(tris.begin(), tris.end(), 9), tris.end());
    // Odd rule: the overlap (1,1)-(2,2) is left out.
    EXPECT_NEAR(coveredArea(o, created, tris, o.count()), 4 + 4 - 2 * 1, 1e-9);
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
        EXPECT_FALSE(centroidInside(o, created, tris, t, 1, 1, 2, 2)) << "triangle " << t / 3;
}

TEST(GluPoly2Tri, WindingRuleIsApplied)
{
    Outline o = overlappingSquares();
    // Non-zero keeps the overlap: 4 + 4 - 1 = 7.
    GluPoly2Tri tess(GLU_TESS_WINDING_NONZERO);
    std::vector<double> created;
    std::vector<int> tris;
    EXPECT_FALSE(tess.getIndex(o.coords.data(), o.count(), o.ends, created, tris));
    // Non-zero rule: the union of both squares.
    EXPECT_NEAR(coveredArea(o, created, tris, o.count()), 7.0, 1e-9);
}

TEST(GluPoly2Tri, CreatedVertexRecordsTheirOrigin)
{
    Outline o = overlappingSquares();
    GluPoly2Tri tess(GLU_TESS_WINDING_ODD);
    // The p2t_vex_info_t overload reports each created vertex's position together with four
    // contributing input indices and their weights.
    std::vector<p2t_vex_info_t> info;
    std::vector<int> tris;
    EXPECT_FALSE(tess.getIndex(o.coords.data(), o.count(), o.ends, info, tris));

    ASSERT_EQ(info.size(), 2u);
    for (const p2t_vex_info_t& v : info) {
        SCOPED_TRACE(testing::Message() << "(" << v.x << ", " << v.y << ", " << v.z << ")");
        double wsum = 0, x = 0, y = 0, z = 0;
        for (int k = 0; k < 4; ++k) {
            // Contributors are input points only, indices 0 to 7.
            ASSERT_GE(v.index[k], 0);
            ASSERT_LT(v.index[k], 8);
            // Passing an empty created list means any index of 8 or more would throw, though the
            // assertions above already exclude it.
            const Point p = vertexAt(o, {}, o.count(), v.index[k]);
            wsum += v.weight[k];
            x += v.weight[k] * p[0];
            y += v.weight[k] * p[1];
            z += v.weight[k] * p[2];
        }
        // The weights blend the contributors into the created point.
        EXPECT_NEAR(wsum, 1.0, 1e-6);
        EXPECT_NEAR(x, v.x, 1e-6);
        EXPECT_NEAR(y, v.y, 1e-6);
        EXPECT_NEAR(z, v.z, 1e-6);
    }
    // Repacks the two positions into the flat x, y, z layout that coveredArea reads.
    const std::vector<double> flat = {info[0].x, info[0].y, info[0].z,
                                      info[1].x, info[1].y, info[1].z};
    EXPECT_NEAR(coveredArea(o, flat, tris, o.count()), 6.0, 1e-9);
}

TEST(GluPoly2Tri, NumberingContinuesAfterExistingCreatedVertices)
{
    Outline o = overlappingSquares();
    GluPoly2Tri tess(GLU_TESS_WINDING_ODD);
    std::vector<double> created = {7, 7, 7};
    std::vector<int> tris = {0, 1, 2};
    // The return value is not checked here; only the appended lists are.
    tess.getIndex(o.coords.data(), o.count(), o.ends, created, tris);

    // Lists are appended to: the earlier triangle and created vertex stay in front, and the
    // new vertices are numbered 9 and 10 after the one already listed (8).
    ASSERT_GE(tris.size(), 3u);
    EXPECT_EQ((std::vector<int>(tris.begin(), tris.begin() + 3)), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(created.size(), 9u);
    EXPECT_EQ((std::vector<double>(created.begin(), created.begin() + 3)),
              (std::vector<double>{7, 7, 7}));
    const std::vector<int> added(tris.begin() + 3, tris.end());
    // Index 8 is the pre-existing {7, 7, 7} vertex, which the new triangles must not reference.
    EXPECT_EQ(std::find(added.begin(), added.end(), 8), added.end());
    EXPECT_NE(std::find(added.begin(), added.end(), 9), added.end());
    EXPECT_NE(std::find(added.begin(), added.end(), 10), added.end());
    // createdBase 8 works because created[0..2] is the vertex numbered 8, so 9 and 10 map to
    // created[3..5] and created[6..8].
    EXPECT_NEAR(coveredArea(o, created, added, o.count()), 6.0, 1e-9);
}

TEST(GluPoly2Tri, RawRunMatchesConvertedRun)
{
    // A concave outline with a hole, so the tessellator has a reason to mix primitives.
    Outline o;
    o.addContour({{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {3, 2, 0}, {0, 6, 0}});
    o.addContour({{1, 0.5, 0}, {2, 0.5, 0}, {2, 1.5, 0}, {1, 1.5, 0}});

    GluPoly2Tri tess(GLU_TESS_WINDING_ODD);
    std::vector<double> created;
    std::vector<int> tris, fans, strips;
    // The seven-list overload keeps triangles, fans and strips apart; convertIndex then appends
    // the fans and strips to tris as triangles.
    EXPECT_FALSE(tess.getIndex(o.coords.data(), o.count(), o.ends, created, tris, fans, strips));
    GluPoly2Tri::convertIndex(tris, fans, strips);

    std::vector<double> created2;
    std::vector<int> tris2;
    EXPECT_FALSE(tess.getIndex(o.coords.data(), o.count(), o.ends, created2, tris2));
    // Equality requires the five-list overload to give exactly the triangle order that
    // convertIndex produces, and a second run on the same object to create identical vertices.
    EXPECT_EQ(tris, tris2);
    EXPECT_EQ(created, created2);
    // The notch (0,6), (3,2), (6,6) has area 12, so the outline covers 24 and, less the 1 x 1
    // hole, 23.
    const double outer = 36 - 0.5 * 6 * 4; // the notch is a triangle of base 6, height 4
    EXPECT_NEAR(coveredArea(o, created2, tris2, o.count()), outer - 1.0, 1e-9);
}

TEST(GluPoly2Tri, TooFewOrCollinearPointsGiveNothing)
{
    GluPoly2Tri tess(GLU_TESS_WINDING_ODD);
    struct Case {
        const char* name;
        std::vector<double> coords;
    } cases[] = {
        {"no points", {}},
        {"one point", {0, 0, 0}},
        {"two points", {0, 0, 0, 1, 0, 0}},
        {"collinear", {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}},
        {"all equal", {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned long count = c.coords.size() / 3;
        std::vector<int> ends;
        // With no points there is no contour, so ends stays empty rather than holding 0.
        if (count > 0)
            ends.push_back(static_cast<int>(count));
        std::vector<double> created;
        std::vector<int> tris;
        // Only the absence of triangles is required; whether these inputs count as an error is
        // left open.
        tess.getIndex(c.coords.data(), count, ends, created, tris);
        EXPECT_TRUE(tris.empty());
    }
}

TEST(GluPoly2Tri, ErrorIsReportedAndNotCarriedOver)
{
    GluPoly2Tri tess(GLU_TESS_WINDING_ODD);
    // Coordinates beyond the tessellator's range are reported as an error.
    Outline bad = square(0, 0, 1e200, 1);
    std::vector<double> created;
    std::vector<int> tris;
    EXPECT_TRUE(tess.getIndex(bad.coords.data(), bad.count(), bad.ends, created, tris));

    Outline good = square(0, 0, 1, 1);
    // Clearing makes the size check count only the second run, which must succeed despite the
    // earlier failure on the same object.
    created.clear();
    tris.clear();
    EXPECT_FALSE(tess.getIndex(good.coords.data(), good.count(), good.ends, created, tris));
    EXPECT_EQ(tris.size(), 6u);
}

TEST(GluPoly2Tri, ConvertFansAndStrips)
{
    // Each fan or strip is a count followed by that many indices, with primitives back to back.
    struct Case {
        const char* name;
        std::vector<int> before, fans, strips, expected;
    } cases[] = {
        {"fan of five", {}, {5, 10, 11, 12, 13, 14}, {},
         {10, 11, 12, 10, 12, 13, 10, 13, 14}},
        {"strip of five", {}, {}, {5, 10, 11, 12, 13, 14},
         {10, 11, 12, 12, 11, 13, 12, 13, 14}},
        {"existing triangles, then fans, then strips", {1, 2, 3}, {3, 4, 5, 6}, {3, 7, 8, 9},
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"several primitives in order", {}, {3, 0, 1, 2, 4, 3, 4, 5, 6}, {},
         {0, 1, 2, 3, 4, 5, 3, 5, 6}},
        {"short primitives add nothing", {}, {2, 0, 1, 0, 3, 4, 5, 6}, {1, 9, 2, 7, 8},
         {4, 5, 6}},
        {"count past the end stops", {}, {3, 0, 1, 2, 9, 1, 2}, {}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // convertIndex appends to tris in place, so each case starts from its own copy of before.
        std::vector<int> tris = c.before;
        GluPoly2Tri::convertIndex(tris, c.fans, c.strips);
        EXPECT_EQ(tris, c.expected);
    }
}
