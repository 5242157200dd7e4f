// The triangle intersection predicates.
#include <cmath>

#include <gtest/gtest.h>

#include "core/Intersect.h"
#include "core/ModelRepairData.h"

using namespace zqrepair;

namespace {

// Faces over a shared position list, with their normals from the corners.
struct Soup {
    Positions positions;
    std::vector<std::unique_ptr<Face>> faces;

    int32_t point(float x, float y, float z)
    {
        positions.push_back(Vector3(x, y, z));
        return static_cast<int32_t>(positions.size() - 1);
    }
    Face* face(int32_t a, int32_t b, int32_t c)
    {
        faces.emplace_back(new Face(&positions, a, b, c));
        faces.back()->id = static_cast<int32_t>(faces.size() - 1);
        faces.back()->calNormal();
        return faces.back().get();
    }
    Face* triangle(Vector3 a, Vector3 b, Vector3 c)
    {
        return face(point(a.x, a.y, a.z), point(b.x, b.y, b.z), point(c.x, c.y, c.z));
    }
};

} // namespace

TEST(RepairIntersect, SharedVerticesDecideFirst)
{
    Soup s;
    const int32_t a = s.point(0, 0, 0), b = s.point(1, 0, 0), c = s.point(0, 1, 0);
    const int32_t up = s.point(0.3f, 0.3f, 1), same = s.point(0.3f, 0.3f, 0), other = s.point(0.3f, -0.3f, 0);
    Face* base = s.face(a, b, c);
    struct Case {
        const char* name;
        Face* other;
        bool hit;
    } cases[] = {
        {"same three vertices, other winding", s.face(a, c, b), true},
        {"shared edge with a visible bend", s.face(b, a, up), false},
        {"shared edge, coplanar, third corners on one side", s.face(b, a, same), true},
        {"shared edge, coplanar, third corners on opposite sides", s.face(b, a, other), false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        EXPECT_EQ(Intersect::testFaceFaceIntersection(base, cs.other), cs.hit);
    }
    int shared[3];
    EXPECT_EQ(Intersect::getSharedVertexCount(base, cases[1].other, shared), 2);
    EXPECT_EQ(shared[0], a);
    EXPECT_EQ(shared[1], b);
}

TEST(RepairIntersect, FacesSharingOneVertex)
{
    Soup s;
    const int32_t o = s.point(0, 0, 0);
    Face* flat = s.face(o, s.point(2, 0, 0), s.point(0, 2, 0));
    // Through the flat face: the opposite edge (0.5,0.5,-1)-(0.5,0.5,1) pierces it.
    Face* piercing = s.face(o, s.point(0.5f, 0.5f, -1), s.point(0.5f, 0.5f, 1));
    // Standing on the shared corner only.
    Face* standing = s.face(o, s.point(-1, -1, 1), s.point(-1, 0, 1));
    // A flat fan: parallel, sharing the corner, not overlapping.
    Face* fan = s.face(o, s.point(-0.5f, 2, 0), s.point(-2, 0.5f, 0));
    Face* overlapping = s.face(o, s.point(1, 1, 0), s.point(2, 0.5f, 0));
    EXPECT_TRUE(Intersect::testFaceFaceIntersection(flat, piercing));
    EXPECT_FALSE(Intersect::testFaceFaceIntersection(flat, standing));
    EXPECT_FALSE(Intersect::testFaceFaceIntersection(flat, fan));
    EXPECT_TRUE(Intersect::testFaceFaceIntersection(flat, overlapping));
}

TEST(RepairIntersect, FacesWithoutSharedVertices)
{
    Soup s;
    Face* base = s.triangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    struct Case {
        const char* name;
        Face* other;
        bool hit;
    } cases[] = {
        {"crossing", s.triangle({1, 1, -1}, {1, 1, 1}, {2, 1, 1}), true},
        {"right angles, one corner on the plane", s.triangle({1, 1, 0}, {1, 1, 1}, {2, 1, 1}), false},
        {"coplanar, one inside the other", s.triangle({0.5f, 0.5f, 0}, {1, 0.5f, 0}, {0.5f, 1, 0}), true},
        {"coplanar, edge end touching an edge", s.triangle({2, 0, 0}, {3, -1, 0}, {1, -1, 0}), true},
        {"coplanar, apart", s.triangle({5, 5, 0}, {6, 5, 0}, {5, 6, 0}), false},
        {"parallel above", s.triangle({0, 0, 1}, {4, 0, 1}, {0, 4, 1}), false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        EXPECT_EQ(Intersect::testFaceFaceIntersection(base, cs.other), cs.hit);
    }
    EXPECT_EQ(Intersect::checkTri2TriDisWhenVertical(base, cases[1].other), 0);
    EXPECT_EQ(Intersect::checkTri2TriDisWhenVertical(base, cases[0].other), 1);
}

TEST(RepairIntersect, SegmentMeetsTheFaceOnlyBetweenItsEnds)
{
    Soup s;
    // The plane z = x + 2 over the square's corner region.
    Face* slanted = s.triangle({-1, -1, 1}, {3, -1, 5}, {-1, 3, 1});
    // Crosses that plane at z = 2.1, past Q (the segment is 2 long).
    EXPECT_FALSE(Intersect::intersectionOfSegment2Triangle({0.1f, 0.1f, 0}, {0.1f, 0.1f, 2}, slanted));
    EXPECT_TRUE(Intersect::intersectionOfSegment2Triangle({0.1f, 0.1f, 0}, {0.1f, 0.1f, 2.2f}, slanted));
    // The line test keeps its own bound, the length of the direction.
    EXPECT_TRUE(Intersect::intersectionOfLine2Triangle(slanted, {0.1f, 0.1f, 0}, {0, 0, 2}));

    // A short segment (0.5 long) crossing a plane at four fifths of its length.
    Face* level = s.triangle({-1, -1, 0.4f}, {3, -1, 0.4f}, {-1, 3, 0.4f});
    EXPECT_TRUE(Intersect::intersectionOfSegment2Triangle({0.1f, 0.1f, 0}, {0.1f, 0.1f, 0.5f}, level));
    EXPECT_FALSE(Intersect::intersectionOfSegment2Triangle({0.1f, 0.1f, 0}, {0.1f, 0.1f, 0.3f}, level));
}

TEST(RepairIntersect, LineTriangleEdgesAndParallelRays)
{
    Soup s;
    Face* f = s.triangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    EXPECT_FALSE(Intersect::intersectionOfLine2Triangle(f, {0.5f, 0.5f, 1}, {1, 0, 0}));    // parallel
    EXPECT_FALSE(Intersect::intersectionOfLine2Triangle(f, {1, 1, 1}, {0, 0, -2}));         // on edge V1V2
    EXPECT_TRUE(Intersect::intersectionOfLine2Triangle(f, {1, 0, 1}, {0, 0, -2}));          // on edge V0V1
    // The parameter runs to the length of D (2 here), not to 1.
    EXPECT_TRUE(Intersect::intersectionOfLine2Triangle(f, {0.5f, 0.5f, 3}, {0, 0, -2}));
    EXPECT_FALSE(Intersect::intersectionOfLine2Triangle(f, {0.5f, 0.5f, 5}, {0, 0, -2}));
    EXPECT_TRUE(Intersect::intersectionOfLine2Triangle(f, {0.5f, 0.5f, -1}, {0, 0, 2}));
}

TEST(RepairIntersect, RayAgainstBox)
{
    Box3 box;
    box.add({0, 0, 0});
    box.add({1, 1, 1});
    Vector3 hit;
    EXPECT_TRUE(Intersect::intersectionOfLine2Box(box, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, hit));
    EXPECT_EQ(hit, Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(Intersect::intersectionOfLine2Box(box, {-2, 0.5f, 0.5f}, {1, 0, 0}, hit));
    EXPECT_EQ(hit, Vector3(0, 0.5f, 0.5f));
    EXPECT_FALSE(Intersect::intersectionOfLine2Box(box, {-2, 0.5f, 0.5f}, {-1, 0, 0}, hit));
    EXPECT_FALSE(Intersect::intersectionOfLine2Box(box, {-2, 3, 0.5f}, {1, 0, 0}, hit));
}

TEST(RepairIntersect, NearlyCoplanarFacesFarFromTheOriginStayApart)
{
    // Two faces of a fine sphere of radius 50 next to its pole, four segments apart: they
    // lie on a convex surface, so neither reaches the other's plane.
    const double pi = 3.14159265358979323846;
    auto onSphere = [&](int ring, int segment) {
        const double t = pi * ring / 500, p = 2 * pi * segment / 1000;
        return Vector3(static_cast<float>(50 * std::sin(t) * std::cos(p)),
                       static_cast<float>(50 * std::sin(t) * std::sin(p)), static_cast<float>(50 * std::cos(t)));
    };
    Soup s;
    Face* a = s.triangle(onSphere(1, 2), onSphere(2, 2), onSphere(2, 3));
    Face* b = s.triangle(onSphere(1, 6), onSphere(2, 6), onSphere(2, 7));
    EXPECT_FALSE(Intersect::testFaceFaceIntersection(a, b));
    EXPECT_FALSE(Intersect::intersectionOfTriangle2Triangle(a, b));
}
