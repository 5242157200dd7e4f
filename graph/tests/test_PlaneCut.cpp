/*
 * Checks how triangle meshes are split and cut by a plane given as a point and a normal. split()
 * runs PlaneSplit, which returns two halves and the segments where the plane crosses, each segment
 * naming its ends in both halves. cut() runs PlaneCut, whose halves are expected to come back
 * closed, capped and oriented. Later tests pass a split's segments to Seg2Poly, which links them
 * into loops, and then to PartPolys, which groups the loops into parts. Each welded mesh is also
 * tried as an unwelded copy, so the results are checked not to depend on shared vertex indices.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CutTestMeshes.h"
#include "PartPolys.h"
#include "PlaneCut.h"
#include "PlaneSplit.h"
#include "Seg2Poly.h"
#include "base/Mesh.h"

using cuttest::V3;

namespace {

// Result of one PlaneSplit run. Each segment in info names its ends in half1 through start1 and
// end1, and in half2 through start2 and end2, which the weld test compares.
struct Split {
    zqmesh::Mesh half1;
    zqmesh::Mesh half2;
    graph::cut_info_t info;
};

// Makes a fresh PlaneSplit for every call and returns both halves and the segment info by value.
Split split(const zqmesh::Mesh& mesh, const V3& point, const V3& normal)
{
    Split s;
    graph::PlaneSplit().splitMesh(mesh, point, normal, s.half1, s.half2, s.info);
    return s;
}

struct Cut {
    zqmesh::Mesh half1;
    zqmesh::Mesh half2;
};

// Works like split() but goes through PlaneCut, which also closes the halves; it returns no
// segment info.
Cut cut(const zqmesh::Mesh& mesh, const V3& point, const V3& normal)
{
    Cut c;
    graph::PlaneCut().cutMesh(mesh, point, normal, c.half1, c.half2);
    return c;
}

// Compares exact coordinates through an ordered set of three-float vectors and stops at the first
// repeat. The set orders with <, so +0 and -0 are equivalent here and count as one position.
bool hasDuplicatePositions(const zqmesh::Mesh& m)
{
    std::set<std::vector<float>> seen;
    for (const V3& v : m.m_vertices) {
        if (!seen.insert({v.x, v.y, v.z}).second)
            return true;
    }
    return false;
}

}  // namespace

// ------------------------------------------------------------------ split

TEST(PlaneSplit, PlaneMissingTheMeshLeavesOneHalfWithoutFaces)
{
    // The cube spans z 0 to 10, so a plane at z 20 with an upward normal has the whole cube behind
    // it. half1, the side the normal points to, gets no faces and no vertices, and half2 keeps
    // every index.
    const zqmesh::Mesh cube = cuttest::box(V3(0, 0, 0), V3(10, 10, 10));
    const Split above = split(cube, V3(0, 0, 20), V3(0, 0, 1));
    EXPECT_TRUE(above.half1.m_indices.empty());
    EXPECT_TRUE(above.half1.m_vertices.empty());
    EXPECT_EQ(above.half2.m_indices.size(), cube.m_indices.size());
    EXPECT_TRUE(above.info.segs.empty());

    // At z -5 the cube lies entirely on the normal side, so the two halves swap roles.
    const Split below = split(cube, V3(0, 0, -5), V3(0, 0, 1));
    EXPECT_EQ(below.half1.m_indices.size(), cube.m_indices.size());
    EXPECT_TRUE(below.half2.m_indices.empty());
}

TEST(PlaneSplit, TriangleInThePlaneGoesWholeToTheFirstHalfWithoutSegment)
{
    zqmesh::Mesh tri;
    tri.m_vertices = {V3(0, 0, 5), V3(1, 0, 5), V3(0, 1, 5)};
    tri.m_indices = {0, 1, 2};
    // All three vertices sit on the plane at z 5. Nothing crosses it, so the triangle is expected
    // whole in half1 with no segment.
    const Split s = split(tri, V3(0, 0, 5), V3(0, 0, 1));
    EXPECT_EQ(s.half1.m_indices.size(), 3u);
    EXPECT_TRUE(s.half2.m_indices.empty());
    EXPECT_TRUE(s.info.segs.empty());

    // Touching with one vertex from the first side: whole, no segment.
    tri.m_vertices = {V3(0, 0, 5), V3(1, 0, 6), V3(0, 1, 7)};
    // The z values are 5, 6 and 7: one vertex on the plane and two on the normal side.
    const Split touch = split(tri, V3(0, 0, 5), V3(0, 0, 1));
    EXPECT_EQ(touch.half1.m_indices.size(), 3u);
    EXPECT_TRUE(touch.info.segs.empty());
}

TEST(PlaneSplit, VertexOnThePlaneWithTwoBelowMakesSegmentAndDropsDegenerateTriangle)
{
    zqmesh::Mesh tri;
    tri.m_vertices = {V3(0, 0, 5), V3(1, 0, 0), V3(0, 1, 0)};
    tri.m_indices = {0, 1, 2};
    // One vertex lies on the plane at z 5 and two lie below it at z 0. The plane touches only at a
    // point, yet a segment is still reported.
    const Split s = split(tri, V3(0, 0, 5), V3(0, 0, 1));
    // The first half's triangle collapses onto the vertex and is not added.
    EXPECT_TRUE(s.half1.m_indices.empty());
    // half1 keeps the plane vertex that the segment refers to, even though no triangle uses it.
    EXPECT_EQ(s.half1.m_vertices.size(), 1u);
    EXPECT_EQ(s.half2.m_indices.size(), 3u);
    ASSERT_EQ(s.info.segs.size(), 1u);
    // The segment starts and ends at that single vertex.
    EXPECT_EQ(s.info.segs[0].start1, s.info.segs[0].end1);
}

TEST(PlaneSplit, HalvesAreWeldedAndSegmentsChainHeadToTail)
{
    struct Case {
        const char* name;
        zqmesh::Mesh mesh;
    };
    const zqmesh::Mesh cube = cuttest::box(V3(-10, -10, 0), V3(10, 10, 20));
    const Case cases[] = {{"welded", cube}, {"unwelded", cuttest::unweld(cube)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With normal (0.1, 0.2, 1), the plane's height at the cube's sides differs from z 7 by at
        // most 0.1·10 + 0.2·10 = 3. It therefore crosses the four sides between z 4 and 10 and
        // never touches the top or bottom.
        const Split s = split(c.mesh, V3(0, 0, 7), V3(0.1f, 0.2f, 1.0f).normalisedCopy());
        EXPECT_FALSE(hasDuplicatePositions(s.half1));
        EXPECT_FALSE(hasDuplicatePositions(s.half2));
        ASSERT_FALSE(s.info.segs.empty());
        // Each segment's end is exactly one other segment's start.
        std::map<int, int> starts;
        // Counting starts catches two segments that begin at the same vertex. Each end must then
        // match exactly one start, which rules out branches and dangling ends.
        for (const graph::cut_seg_t& seg : s.info.segs)
            ++starts[seg.start1];
        for (const graph::cut_seg_t& seg : s.info.segs)
            EXPECT_EQ(starts[seg.end1], 1);
        // Following the chain from the first segment visits every segment once.
        std::map<int, size_t> byStart;
        for (size_t i = 0; i < s.info.segs.size(); ++i)
            byStart[s.info.segs[i].start1] = i;
        // Walks from segment 0 along end-to-start links. operator[] maps an unknown end to index
        // 0, which ends the walk early. The steps bound stops a walk caught in a cycle that never
        // reaches segment 0.
        size_t at = 0, steps = 0;
        do {
            at = byStart[s.info.segs[at].end1];
            ++steps;
        } while (at != 0 && steps <= s.info.segs.size());
        // Getting back to segment 0 after exactly as many steps as there are segments means all
        // segments form one closed loop.
        EXPECT_EQ(steps, s.info.segs.size());
        // Both halves name the same points.
        for (const graph::cut_seg_t& seg : s.info.segs) {
            // start2 and end2 index half2, and they must give the same exact positions as start1
            // and end1 give in half1.
            EXPECT_EQ(s.half1.m_vertices[seg.start1], s.half2.m_vertices[seg.start2]);
            EXPECT_EQ(s.half1.m_vertices[seg.end1], s.half2.m_vertices[seg.end2]);
        }
    }
}

TEST(PlaneSplit, PositiveAndNegativeZeroAreDifferentVertices)
{
    zqmesh::Mesh m;
    // Vertices 0 and 1 differ only in the sign of the zero in x. All four lie at z 1, above the
    // plane at z 0, so both triangles go to half1.
    m.m_vertices = {V3(0.0f, 0, 1), V3(-0.0f, 0, 1), V3(1, 0, 1), V3(0, 1, 1)};
    m.m_indices = {0, 2, 3, 1, 3, 2};
    const Split s = split(m, V3(0, 0, 0), V3(0, 0, 1));
    // Four vertices means the split keeps +0 and -0 as two separate vertices instead of welding
    // them, unlike the way hasDuplicatePositions counts them.
    EXPECT_EQ(s.half1.m_vertices.size(), 4u);
}

// -------------------------------------------------------------------- cut

namespace {

// One cut to check: the plane goes through point with the given normal, and capArea is the area
// each half should have lying in that plane.
struct CutCase {
    std::string name;
    zqmesh::Mesh mesh;
    V3 point;
    V3 normal;
    double capArea;  // < 0: not checked
};

std::vector<CutCase> cutCases()
{
    // The box measures 20 by 20 across and 20 high, so any cross-section parallel to a face has an
    // area of 400.
    const zqmesh::Mesh cube = cuttest::box(V3(-10, -10, 0), V3(10, 10, 20));
    const zqmesh::Mesh tube = cuttest::tube(10, 6, 20, 24);
    const zqmesh::Mesh rodInTube = cuttest::merge(cuttest::tube(10, 6, 20, 24), cuttest::tube(4, 0, 20, 16));
    // Two 10 by 10 boxes stand far apart on x. A horizontal cut gives two separate caps of 100
    // each, 200 in all.
    const zqmesh::Mesh twoBodies =
        cuttest::merge(cuttest::box(V3(-30, -5, 0), V3(-20, 5, 10)), cuttest::box(V3(20, -5, 0), V3(30, 5, 10)));
    const V3 up(0, 0, 1);
    const V3 oblique = V3(1, 1, 1).normalisedCopy();
    // The tube's cap is the area of the 24-gon at 10 minus that of the 24-gon at 6. The
    // rod-in-tube case adds the area of the 16-gon at 4 for the solid rod.
    const double ring = cuttest::polygonArea(10, 24) - cuttest::polygonArea(6, 24);
    // In "cube x" the normal is -x, so half1 is the side with x below 3. The oblique cases skip
    // the area check.
    std::vector<CutCase> cases = {
        {"cube axis", cube, V3(0, 0, 7), up, 400.0},
        {"cube x", cube, V3(3, 0, 0), V3(-1, 0, 0), 400.0},
        {"cube oblique", cube, V3(1, 2, 9), oblique, -1.0},
        {"tube", tube, V3(0, 0, 5), up, ring},
        {"tube oblique", tube, V3(0, 0, 10), V3(0.3f, 0, 1).normalisedCopy(), -1.0},
        {"rod in tube", rodInTube, V3(0, 0, 12), up, ring + cuttest::polygonArea(4, 16)},
        {"two bodies", twoBodies, V3(0, 0, 4), up, 200.0},
        {"two bodies oblique", twoBodies, V3(0, 0, 5), V3(0.2f, 0.1f, 1).normalisedCopy(), -1.0},
    };
    // The count is taken before appending, so the loop copies only the eight welded cases, giving
    // sixteen in all.
    const size_t welded = cases.size();
    for (size_t i = 0; i < welded; ++i) {
        CutCase c = cases[i];
        c.name += " unwelded";
        c.mesh = cuttest::unweld(c.mesh);
        cases.push_back(c);
    }
    return cases;
}

}  // namespace

TEST(PlaneCut, HalvesAreClosedOrientedAndKeepTheVolume)
{
    for (const CutCase& c : cutCases()) {
        SCOPED_TRACE(c.name);
        const Cut r = cut(c.mesh, c.point, c.normal);
        EXPECT_TRUE(cuttest::isClosedOriented(r.half1));
        EXPECT_TRUE(cuttest::isClosedOriented(r.half2));
        const double whole = cuttest::volume(c.mesh);
        const double v1 = cuttest::volume(r.half1);
        const double v2 = cuttest::volume(r.half2);
        EXPECT_GT(v1, 0.0);
        EXPECT_GT(v2, 0.0);
        // The two halves must add up to the whole volume within a relative 1e-5, so no slab may be
        // lost at the cap or counted twice.
        EXPECT_NEAR(v1 + v2, whole, whole * 1e-5);
        // The first half lies on the side the normal points to.
        for (const V3& p : r.half1.m_vertices)
            EXPECT_GE((p - c.point).dotProduct(c.normal), -1e-4f);
        // The 1e-4 tolerance on both sides allows for vertices created on the plane itself.
        for (const V3& p : r.half2.m_vertices)
            EXPECT_LE((p - c.point).dotProduct(c.normal), 1e-4f);
        // Normals are stored per triangle, one for every three indices.
        ASSERT_EQ(r.half1.m_normals.size(), r.half1.m_indices.size() / 3);
        ASSERT_EQ(r.half2.m_normals.size(), r.half2.m_indices.size() / 3);
        // Unit normals on every triangle with an area; the tessellator may
        // add slivers along straight rim stretches, which keep a zero normal.
        for (const zqmesh::Mesh* half : {&r.half1, &r.half2}) {
            for (size_t f = 0; f < half->m_normals.size(); ++f) {
                const V3& a = half->m_vertices[half->m_indices[3 * f]];
                const V3 cross = (half->m_vertices[half->m_indices[3 * f + 1]] - a)
                                     .crossProduct(half->m_vertices[half->m_indices[3 * f + 2]] - a);
                // A triangle whose cross product is at most 1e-6 long counts as a sliver and is
                // expected to have an exactly zero normal.
                if (cross.length() > 1e-6f)
                    EXPECT_NEAR(half->m_normals[f].length(), 1.0f, 1e-5f);
                else
                    EXPECT_EQ(half->m_normals[f].length(), 0.0f);
            }
        }
        // A filled-in bounding box has min.z no greater than max.z.
        EXPECT_LE(r.half1.m_aabb.min.z, r.half1.m_aabb.max.z);
        if (c.capArea >= 0.0) {
            // dist is the plane's offset from the origin along the normal, the form areaInPlane
            // takes.
            const float dist = c.point.dotProduct(c.normal);
            // The second half's cap faces along the normal, the first half's against it.
            EXPECT_NEAR(cuttest::areaInPlane(r.half2, c.normal, dist), c.capArea, 1e-3 * c.capArea);
            EXPECT_NEAR(cuttest::areaInPlane(r.half1, c.normal, dist), -c.capArea, 1e-3 * c.capArea);
        }
    }
}

TEST(PlaneCut, PlaneThroughAFaceClosesTheHalfBelowAndLeavesAFlatSheetAbove)
{
    const zqmesh::Mesh cube = cuttest::box(V3(0, 0, 0), V3(10, 10, 10));
    // The plane lies on the cube's top face at z 10, so nothing is above it. half1 ends up as flat
    // faces on the plane with no volume, while half2 holds all 1000 of the 10-unit cube.
    const Cut r = cut(cube, V3(0, 0, 10), V3(0, 0, 1));
    EXPECT_TRUE(cuttest::isClosedOriented(r.half2));
    EXPECT_NEAR(cuttest::volume(r.half2), 1000.0, 1e-3);
    EXPECT_NEAR(cuttest::volume(r.half1), 0.0, 1e-3);
    for (const V3& p : r.half1.m_vertices)
        EXPECT_EQ(p.z, 10.0f);
}

TEST(PlaneCut, RimGapsAreClosedOnlyWithinTheLinkingThresholds)
{
    struct Case {
        float gap;
        bool capped;
    };
    // The expected cap grows by 20 per unit of gap, so a gap of 0.05 gives 400 + 20·0.05 = 401.
    // The 0.2 gap lies beyond the linking thresholds, so half2 has no area in the plane at z 10.
    const Case cases[] = {{0.0f, true}, {0.0005f, true}, {0.05f, true}, {0.2f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        const Cut r = cut(cuttest::crackedBox(c.gap), V3(0, 0, 10), V3(0, 0, 1));
        const double cap = cuttest::areaInPlane(r.half2, V3(0, 0, 1), 10.0f);
        if (c.capped)
            EXPECT_NEAR(cap, 400.0 + 20.0 * c.gap, 0.01);
        else
            EXPECT_EQ(cap, 0.0);
    }
}

TEST(PlaneCut, PartsNestHolesUnderTheirOuterLoopAndInnerBodiesFirst)
{
    const zqmesh::Mesh rodInTube = cuttest::merge(cuttest::tube(10, 6, 20, 24), cuttest::tube(4, 0, 20, 16));
    const V3 n(0, 0, 1);
    // The plane at z 12 crosses the tube's outer wall, its inner wall and the rod, which gives
    // three loops.
    Split s = split(rodInTube, V3(0, 0, 12), n);
    graph::cut_poly_data_t polys;
    graph::Seg2Poly().genPolys(rodInTube, s.half1, n, s.info, polys);
    ASSERT_EQ(polys.polys.size(), 3u);
    std::vector<std::vector<int>> parts;
    // genParts groups loop indices into parts: each part lists an outer loop followed by the holes
    // inside it.
    graph::PartPolys().genParts(polys.polys, parts);
    ASSERT_EQ(parts.size(), 2u);
    // Measures a loop by how far its first half1 vertex lies from the z axis, which is about 10, 6
    // or 4 here.
    auto radius = [&](int poly) {
        const V3& p = s.half1.m_vertices[polys.polys[poly].indices1[0]];
        return std::sqrt(p.x * p.x + p.y * p.y);
    };
    // The rod, a body inside the tube's hole, comes first as a part of its own. The tube follows,
    // with its outer loop at radius 10 and its hole at 6.
    ASSERT_EQ(parts[0].size(), 1u);
    EXPECT_NEAR(radius(parts[0][0]), 4.0f, 0.2f);
    ASSERT_EQ(parts[1].size(), 2u);
    EXPECT_NEAR(radius(parts[1][0]), 10.0f, 0.2f);
    EXPECT_NEAR(radius(parts[1][1]), 6.0f, 0.2f);

    // Two bodies side by side: two parts of one loop each.
    const zqmesh::Mesh two =
        cuttest::merge(cuttest::box(V3(-30, -5, 0), V3(-20, 5, 10)), cuttest::box(V3(20, -5, 0), V3(30, 5, 10)));
    Split t = split(two, V3(0, 0, 4), n);
    graph::cut_poly_data_t twoPolys;
    graph::Seg2Poly().genPolys(two, t.half1, n, t.info, twoPolys);
    std::vector<std::vector<int>> twoParts;
    graph::PartPolys().genParts(twoPolys.polys, twoParts);
    ASSERT_EQ(twoParts.size(), 2u);
    EXPECT_EQ(twoParts[0].size(), 1u);
    EXPECT_EQ(twoParts[1].size(), 1u);
}

TEST(PlaneCut, UnweldedInputLinksIntoTheSameLoops)
{
    const zqmesh::Mesh tube = cuttest::tube(10, 6, 20, 24);
    const V3 n(0, 0, 1);
    // Turns each loop into a set of exact positions and sorts the sets, so loop order, start point
    // and direction don't matter when comparing.
    auto loops = [&](const zqmesh::Mesh& mesh) {
        Split s = split(mesh, V3(0, 0, 5), n);
        graph::cut_poly_data_t polys;
        graph::Seg2Poly().genPolys(mesh, s.half1, n, s.info, polys);
        std::vector<std::set<std::vector<float>>> out;
        for (const graph::cut_poly_t& p : polys.polys) {
            std::set<std::vector<float>> points;
            for (int i : p.indices1) {
                const V3& v = s.half1.m_vertices[i];
                points.insert({v.x, v.y, v.z});
            }
            out.push_back(points);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto welded = loops(tube);
    ASSERT_EQ(welded.size(), 2u);
    // The unwelded triangles share no vertex indices, yet they must link into the same two rings.
    EXPECT_EQ(loops(cuttest::unweld(tube)), welded);
}

TEST(PlaneCut, ReportsProgressAfterEachStage)
{
    std::vector<int> seen;
    graph::PlaneCut planeCut;
    // Progress is mapped into the range 20 to 40. The lambda appends each reported percent to seen
    // through the user pointer.
    planeCut.setCallBack([](int percent, void* user) { static_cast<std::vector<int>*>(user)->push_back(percent); },
                         &seen, 20, 40);
    zqmesh::Mesh h1, h2;
    planeCut.cutMesh(cuttest::box(V3(0, 0, 0), V3(1, 1, 1)), V3(0, 0, 0.5f), V3(0, 0, 1), h1, h2);
    // Five reports, rising to 40, the top of the range.
    EXPECT_EQ(seen, (std::vector<int>{26, 32, 36, 39, 40}));

    // Without a callback the cut is the same.
    const Cut plain = cut(cuttest::box(V3(0, 0, 0), V3(1, 1, 1)), V3(0, 0, 0.5f), V3(0, 0, 1));
    // Installing the callback must not change the resulting halves.
    EXPECT_EQ(plain.half1.m_indices, h1.m_indices);
    EXPECT_EQ(plain.half2.m_vertices.size(), h2.m_vertices.size());
}

TEST(PlaneCut, MissingPlaneKeepsAllFacesWithNormalsInOneHalf)
{
    const zqmesh::Mesh cube = cuttest::box(V3(0, 0, 0), V3(10, 10, 10));
    // The plane sits below the cube at z -1, so everything is on the normal side. half1 takes all
    // 12 triangles with one normal each, and half2 is empty and reports itself not valid.
    const Cut r = cut(cube, V3(0, 0, -1), V3(0, 0, 1));
    EXPECT_EQ(r.half1.m_indices.size(), cube.m_indices.size());
    EXPECT_EQ(r.half1.m_normals.size(), 12u);
    EXPECT_TRUE(r.half2.m_indices.empty());
    EXPECT_FALSE(r.half2.isValid());
}

TEST(PlaneCut, OpenChainsJoinTheLowestNumberedMatchingPathFirst)
{
    // Rim points 0..5 in the first half; paths of one segment each.
    zqmesh::Mesh half1;
    // Six rim points on a circle of radius 10, at angles 0 to 5 radians.
    for (int i = 0; i < 6; ++i)
        half1.m_vertices.push_back(V3(std::cos(i * 1.0f) * 10, std::sin(i * 1.0f) * 10, 0));
    // Builds a segment from rim point s to e in half1 and from s+10 to e+10 in half2, so the
    // result's indices2 are its indices1 shifted by 10.
    auto seg = [](int s, int e) { return graph::cut_seg_t{0, s, e, s + 10, e + 10}; };
    struct Case {
        const char* name;
        graph::cut_seg_t closing;  // path 3: joins 0 and 3, either way round
    };
    const Case cases[] = {{"forward", seg(3, 0)}, {"reversed", seg(0, 3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Path 4 also ends at 0 but comes after path 3.
        const std::vector<graph::cut_seg_t> segs = {seg(0, 1), seg(2, 3), seg(1, 2), c.closing, seg(5, 0)};
        std::vector<std::vector<int>> paths = {{0}, {1}, {2}, {3}, {4}};
        std::vector<graph::cut_poly_t> polys;
        // Each path holds the index of its one segment.
        graph::Seg2Poly::linkUnclosedPaths(half1, segs, paths, polys);
        ASSERT_EQ(polys.size(), 1u);
        // Path 3 closes the chain into the loop 3, 0, 1, 2, 3 whichever way its segment runs, and
        // indices2 follow shifted by 10.
        EXPECT_EQ(polys[0].indices1, (std::vector<int>{3, 0, 1, 2, 3}));
        EXPECT_EQ(polys[0].indices2, (std::vector<int>{13, 10, 11, 12, 13}));
        EXPECT_EQ(paths[4], std::vector<int>{4});  // left open, no cap
    }
}
