/*
 * Checks the geometry types against small hand-worked cases, stressing edge values: zero and NaN
 * vectors, touching boxes, planes through box faces, nearly parallel lines, degenerate triangles
 * and out-of-range vertex indices.
 */
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "MeshTestUtil.h"
#include "zqmesh.h"

using namespace zqmesh;
using testutil::expectNear;

TEST(Vector3, NormaliseKeepsZeroAndReturnsLength)
{
    Vector3 z = Vector3::zero;
    EXPECT_EQ(z.normalise(), 0.0f);
    EXPECT_EQ(z, Vector3::zero);
    Vector3 v(3, 0, 4);
    EXPECT_FLOAT_EQ(v.normalise(), 5.0f);
    expectNear(v, Vector3(0.6f, 0, 0.8f));
    expectNear(Vector3::unitX.crossProduct(Vector3::unitY), Vector3::unitZ);
    Vector3 nan(NAN, 0, 0);
    // NaN is unequal to itself, so operator== is not reflexive for such vectors.
    EXPECT_FALSE(nan == nan);
}

TEST(AABB, MergeStartsFromInvalid)
{
    AABB box = AABB::invalid;
    EXPECT_EQ(box.min.x, FLT_MAX);
    EXPECT_EQ(box.max.z, -FLT_MAX);
    box.merge(Vector3(1, 2, 3));
    EXPECT_EQ(box.min, Vector3(1, 2, 3));
    EXPECT_EQ(box.max, Vector3(1, 2, 3));
    box.merge(AABB(Vector3(-1, 0, 0), Vector3(0, 5, 1)));
    EXPECT_EQ(box.min, Vector3(-1, 0, 0));
    EXPECT_EQ(box.max, Vector3(1, 5, 3));
    EXPECT_EQ(AABB().min, Vector3::zero);
}

TEST(AABB, OverlapIsContainmentAndIntersectIgnoresZ)
{
    AABB big(Vector3(0, 0, 0), Vector3(10, 10, 10));
    AABB small(Vector3(1, 1, 1), Vector3(2, 2, 2));
    EXPECT_TRUE(big.overlap(big));
    // overlap is true when the calling box lies inside the argument, so it is not symmetric.
    EXPECT_FALSE(big.overlap(small));
    EXPECT_TRUE(small.overlap(big));
    AABB above(Vector3(0, 0, 20), Vector3(10, 10, 30));
    // intersect ignores z: above shares no z range yet counts, and boxes sharing the face x = 10
    // count too.
    EXPECT_TRUE(big.intersect(above));
    AABB touching(Vector3(10, 0, 0), Vector3(12, 10, 1));
    EXPECT_TRUE(big.intersect(touching));
    AABB apart(Vector3(10.5f, 0, 0), Vector3(12, 10, 1));
    EXPECT_FALSE(big.intersect(apart));
}

TEST(AABB, SpaceAndExtend)
{
    AABB a(Vector3(0, 0, 0), Vector3(1, 1, 1));
    AABB b(Vector3(4, 5, 0), Vector3(5, 6, 1));
    // The expected 4 is the larger per-axis gap, y (5 - 1) over x (4 - 1), not the diagonal 5.
    EXPECT_FLOAT_EQ(a.space(b), 4.0f);
    EXPECT_FLOAT_EQ(b.space(a), 4.0f);
    AABB touching(Vector3(1, 0, 0), Vector3(2, 1, 1));
    EXPECT_FLOAT_EQ(a.space(touching), 0.0f);
    // Apart along one axis only: that gap alone, whatever the overlap along the other.
    AABB besideInX(Vector3(-3.5f, 0.5f, 7), Vector3(-2, 3, 9));
    // besideInX is also 6 apart in z, yet the expectation is the x gap 2, so z plays no part.
    EXPECT_FLOAT_EQ(a.space(besideInX), 2.0f);
    EXPECT_FLOAT_EQ(besideInX.space(a), 2.0f);
    AABB besideInY(Vector3(0.2f, -6, 0), Vector3(0.4f, -1.5f, 1));
    EXPECT_FLOAT_EQ(a.space(besideInY), 1.5f);
    AABB overlapping(Vector3(0.5f, -1, 5), Vector3(3, 0.5f, 6));
    EXPECT_FLOAT_EQ(a.space(overlapping), 0.0f);

    AABB c(Vector3(2, 2, 2), Vector3(4, 6, 8));
    // The expected size is the old size (2,4,6) scaled per axis by (2,0.5,1) about the unchanged
    // centre (3,4,5).
    c.extend(Vector3(2, 0.5f, 1));
    expectNear(c.getCenter(), Vector3(3, 4, 5));
    expectNear(c.getSize(), Vector3(4, 2, 6));
}

TEST(Plane, SidesAndDistances)
{
    Plane p(Vector3(0, 0, 1), Vector3(0, 0, 5));
    EXPECT_FLOAT_EQ(p.d, -5.0f);
    struct Case { Vector3 point; int side; } cases[] = {
        {{0, 0, 6}, 1}, {{0, 0, 4}, 2}, {{3, 3, 5}, 0}, {{NAN, 0, 0}, 0}};
    for (const auto& c : cases) EXPECT_EQ(p.getSide(c.point), c.side);
    // Touching at z = 5 counts as both sides; z 5.5 to 6 has centre distance 0.75 against reach
    // 0.25, so side 1.
    EXPECT_EQ(p.getSide(AABB(Vector3(0, 0, 5), Vector3(1, 1, 6))), 3);
    EXPECT_EQ(p.getSide(AABB(Vector3(0, 0, 5.5f), Vector3(1, 1, 6))), 1);
    EXPECT_EQ(p.getSide(AABB(Vector3(0, 0, 0), Vector3(1, 1, 4))), 2);
    // normal.x and normal.y are near zero, so x and y are fixed at 1 and z solved as 5.
    expectNear(p.getPointOnPlane(), Vector3(1, 1, 5));
    expectNear(Plane(Vector3(0, 0, 1), 0).projectVector(Vector3(1, 2, 3)), Vector3(1, 2, 0));
}

TEST(Plane, NormaliseScalesBoth)
{
    Plane p(0, 0, 2, -10);
    // Returns the old length 2 and divides d by it too, so the plane z = 5 is unchanged.
    EXPECT_FLOAT_EQ(p.normalise(), 2.0f);
    EXPECT_EQ(p.normal, Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(p.d, -5.0f);
    Plane zero;
    EXPECT_EQ(zero.normalise(), 0.0f);
    EXPECT_EQ(zero.d, 0.0f);
}

TEST(Plane, IntersectWithLine)
{
    Plane p(Vector3(0, 0, 1), 0.0f);
    auto hit = p.intersectWithLine(Vector3(1, 1, -1), Vector3(1, 1, 1));
    EXPECT_TRUE(hit.first);
    expectNear(hit.second, Vector3(1, 1, 0));
    // Both points on one side: the extended line's crossing.
    hit = p.intersectWithLine(Vector3(0, 0, 2), Vector3(1, 0, 3));
    EXPECT_TRUE(hit.first);
    // The unit direction (1,0,1)/√2 gives t = -2√2, a point behind the first argument.
    expectNear(hit.second, Vector3(-2, 0, 0));
    // Nearly parallel: |normal·dir| = 0.00005.
    float dz = 0.00005f;
    Vector3 dir(std::sqrt(1.0f - dz * dz), 0, dz);
    hit = p.intersectWithLine(Vector3(0, 0, 1), Vector3(0, 0, 1) + dir);
    EXPECT_FALSE(hit.first);
    EXPECT_EQ(hit.second, Vector3::zero);
    EXPECT_FALSE(p.intersectWithLine(Vector3(1, 2, 3), Vector3(1, 2, 3)).first);
}

TEST(Triangle, NormalAndXYPlaneTests)
{
    Triangle t(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(t.normal, Vector3::unitZ);
    EXPECT_TRUE(t.parallelXYPlane());
    EXPECT_FALSE(t.intersectsXYPlane(0.0f));

    Triangle slope(Vector3(0, 0, 0), Vector3(1, 0, 1), Vector3(0, 1, 2));
    EXPECT_TRUE(slope.intersectsXYPlane(0.0f));
    EXPECT_TRUE(slope.intersectsXYPlane(1.9f));
    EXPECT_FALSE(slope.intersectsXYPlane(2.0f));

    Triangle degenerate(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2));
    EXPECT_EQ(degenerate.normal, Vector3::zero);

    t.setVertex(2, Vector3(0, -1, 0));
    // The new corner reverses the winding, so the normal flips to -z.
    EXPECT_EQ(t.normal, Vector3::negativeUnitZ);
    Matrix4 mirror = Matrix4::scaling(Vector3(1, 1, -1));
    Triangle up(Vector3(0, 0, 1), Vector3(1, 0, 1), Vector3(0, 1, 1));
    up.transform(mirror);
    EXPECT_EQ(up.getVertex(0), Vector3(0, 0, -1));
    EXPECT_EQ(up.normal, Vector3::unitZ);  // the order of the corners is unchanged
}

TEST(TriangleDeathTest, VertexIndexOutOfRange)
{
    Triangle t;
    // EXPECT_DEATH needs the assert active, so this passes only in builds without NDEBUG; -1 fails
    // the same assertion.
    EXPECT_DEATH(t.getVertex(3), "index < 3");
    EXPECT_DEATH(t.setVertex(-1, Vector3::zero), "index < 3");
}
