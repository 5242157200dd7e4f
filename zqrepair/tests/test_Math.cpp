// The repair library's maths kit.
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "core/AABB.h"
#include "core/Box3.h"
#include "core/Math.h"
#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/Triangle.h"

using namespace zqrepair;

// Checks the maths kit the repair code builds on: vector normalisation with snapping, clamped
// inverse trigonometry, a sine lookup table, tolerance comparisons, box merging and containment,
// ray hits against boxes and triangles, 3×3 and 4×4 inverses and decompositions, and vector
// rotation. Each test builds small values by hand. Results are compared exactly where the code is
// expected to snap or clamp, and within a tolerance elsewhere. The tests share no state, but the
// sine table test relies on the first lookup filling the table, with no setup call.
TEST(RepairMath, NormaliseScalesAndSnapsNearZeroComponents)
{
    struct Case {
        Vector3 in;
        // The value normalise is expected to return, which is the length before scaling; the zero
        // vector gives 0 and stays all zero.
        float length;
        Vector3 out;
    } cases[] = {
        {{3, 0, 4}, 5.0f, {0.6f, 0.0f, 0.8f}},
        {{0, 0, 0}, 0.0f, {0, 0, 0}},
        {{1, 0.00005f, 0}, 1.0f, {1, 0, 0}},
        {{0, -2, 0}, 2.0f, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        Vector3 v = c.in;
        // For (3,0,4) the length is 5, so each component is divided by 5 to give (0.6, 0, 0.8).
        EXPECT_FLOAT_EQ(v.normalise(), c.length);
        EXPECT_FLOAT_EQ(v.x, c.out.x);
        EXPECT_FLOAT_EQ(v.y, c.out.y);
        EXPECT_FLOAT_EQ(v.z, c.out.z);
    }
    // 0.00005 / 1 would stay non-zero after plain division, so an exact zero here shows that
    // normalise snaps tiny components.
    Vector3 snapped(1, 0.00005f, 0);
    snapped.normalise();
    EXPECT_EQ(snapped.y, 0.0f); // exactly zero, not merely small
}

TEST(RepairMath, InverseTrigClampsOutOfRangeAndNaN)
{
    // Inputs above 1 clamp to an angle of 0 rather than producing NaN from acos.
    EXPECT_EQ(Math::ACos(1.0000001f), 0.0f);
    EXPECT_EQ(Math::ACos(-1.0f), Math::PI);
    // NaN takes the lower clamp branch, so ACos gives PI and ASin gives -HALF_PI.
    EXPECT_EQ(Math::ACos(NAN), Math::PI);
    EXPECT_EQ(Math::ASin(1.0f), Math::HALF_PI);
    EXPECT_EQ(Math::ASin(NAN), -Math::HALF_PI);
    EXPECT_NEAR(Math::ACos(0.5f), 1.0471976f, 1e-6);
    // An exact comparison pins the stored float bit for bit, so changing how the constant is
    // computed would fail here.
    EXPECT_EQ(Math::dRad2Deg, 57.2957763671875f);
    EXPECT_FLOAT_EQ(Math::dDeg2Rad, 0.017453292f);
}

TEST(RepairMath, SinTableAnswersOnFirstUse)
{
    // Nothing fills the tables beforehand: the lookup itself must give sound values.
    const float xs[] = {0.0f, 0.5f, 1.5707964f, 3.0f, -0.5f, -2.0f, 100.0f};
    // The inputs include negatives and 100, far past one turn, so the lookup must wrap its
    // argument; 2e-3 is the accuracy allowed for the table.
    for (float x : xs) EXPECT_NEAR(Math::SinTable(x), std::sin(x), 2e-3) << x;
    // These checks run after the lookups above, so they show that the first SinTable call built
    // the table.
    EXPECT_GT(Math::mTrigTableSize, 0);
    EXPECT_NE(Math::mSinTable, nullptr);
}

TEST(RepairMath, ToleranceComparisons)
{
    // The FloatEqual tolerance must lie between 0.00005 and 0.0002 for both of these to hold.
    EXPECT_TRUE(Math::FloatEqual(1.0f, 1.00005f));
    EXPECT_FALSE(Math::FloatEqual(1.0f, 1.0002f));
    // For the line from a to b, a point on the left gives -1, a point on the right gives 1, and a
    // point within tolerance of the line gives 0.
    EXPECT_EQ(Math::PointLineCompare({0, 0}, {1, 0}, {0, 1}), -1);
    EXPECT_EQ(Math::PointLineCompare({0, 0}, {1, 0}, {0, -1}), 1);
    EXPECT_EQ(Math::PointLineCompare({0, 0}, {1, 0}, {5, 0.00005f}), 0);
    // The middle point is the corner. Here it coincides with the first point, so that side has
    // zero length, and the result is 0 rather than a division by zero.
    EXPECT_EQ(Math::getCosValOfPnts({1, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0.0f);
    // At corner (0,0,0), the directions (1,0,0) and (1,1,0) meet at 45 degrees, so the cosine is
    // √0.5.
    EXPECT_NEAR(Math::getCosValOfPnts({1, 0, 0}, {0, 0, 0}, {1, 1, 0}), std::sqrt(0.5), 1e-6);
}

TEST(RepairMath, BoxesStartAtTheFloatLimitsAndOverlapMeansContainment)
{
    const AABB def;
    EXPECT_EQ(def.getMin().x, FLT_MAX);
    EXPECT_EQ(def.getMax().z, FLT_MAX);
    // Merging into invalidAABB yields the other box exactly, so invalidAABB works as an empty
    // accumulator.
    AABB acc = AABB::invalidAABB;
    const AABB unit(Vector3(0, 0, 0), Vector3(1, 1, 1));
    acc.merge(unit);
    EXPECT_EQ(acc.getMin(), unit.getMin());
    EXPECT_EQ(acc.getMax(), unit.getMax());
    const AABB big(Vector3(-1, -1, -1), Vector3(2, 2, 2));
    const AABB shifted(Vector3(0.5f, 0.5f, 0.5f), Vector3(1.5f, 1.5f, 1.5f));
    // overlap is one-sided: it holds only when this box lies inside the argument, which is why
    // big.overlap(unit) and the partly overlapping shifted box both fail.
    EXPECT_TRUE(unit.overlap(big));
    EXPECT_TRUE(unit.overlap(unit));
    EXPECT_FALSE(unit.overlap(shifted));
    EXPECT_FALSE(big.overlap(unit));
}

TEST(RepairMath, RayAgainstBox)
{
    const AABB unit(Vector3(0, 0, 0), Vector3(1, 1, 1));
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float t;
    } cases[] = {
        {"inside", Ray({0.5f, 0.5f, 0.5f}, {1, 0, 0}), true, 0.0f},
        {"along +x", Ray({-5, 0.5f, 0.5f}, {1, 0, 0}), true, 5.0f},
        {"touching an edge", Ray({-1, 0, 0}, {1, 0, 0}), true, 1.0f},
        {"pointing away", Ray({-5, 0.5f, 0.5f}, {-1, 0, 0}), false, 0.0f},
        {"passing beside", Ray({-5, 2, 0.5f}, {1, 0, 0}), false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Math::intersects(c.ray, unit);
        EXPECT_EQ(r.first, c.hit);
        // The second value is the entry distance along the ray; it is 0 both for an origin inside
        // the box and for a miss.
        EXPECT_FLOAT_EQ(r.second, c.t);
    }
}

TEST(RepairMath, RayAgainstTriangleAcceptsBothWindingsAndNegativeT)
{
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    // The ray starts one unit above the triangle's plane and points down, so it hits at t = 1;
    // reversing the winding on the next call still hits.
    auto r = Math::intersects(Ray({0.2f, 0.2f, 1}, {0, 0, -1}), a, b, c);
    EXPECT_TRUE(r.first);
    EXPECT_FLOAT_EQ(r.second, 1.0f);
    r = Math::intersects(Ray({0.2f, 0.2f, 1}, {0, 0, -1}), a, c, b);
    EXPECT_TRUE(r.first);
    // Hits behind the origin are still reported, with a negative t, so callers must check the sign
    // themselves.
    r = Math::intersects(Ray({0.2f, 0.2f, 1}, {0, 0, 1}), a, b, c); // behind the origin
    EXPECT_TRUE(r.first);
    EXPECT_FLOAT_EQ(r.second, -1.0f);
    EXPECT_FALSE(Math::intersects(Ray({0.2f, 0.2f, 1}, {1, 0, 0}), a, b, c).first); // parallel
}

TEST(RepairMath, Matrix3InverseAndDecompositions)
{
    const Matrix3 singular(1, 2, 3, 2, 4, 6, 0, 1, 1);
    Matrix3 out;
    // Rows (1,2,3) and (2,4,6) are parallel, so the determinant is 0 and the inverse fails.
    EXPECT_FALSE(singular.Inverse(out, 1e-6f));
    // Even on failure, out already holds the first cofactor, 4·1 − 6·1 = −2, so callers must not
    // rely on out being left untouched.
    EXPECT_EQ(out.m[0][0], singular.m[1][1] * singular.m[2][2] - singular.m[1][2] * singular.m[2][1]);
    const Matrix3 zeroDet(0, 0, 0, 0, 1, 0, 0, 0, 1);
    // With a tolerance of 0, an exact zero determinant is still rejected.
    EXPECT_FALSE(zeroDet.Inverse(out, 0.0f));
    // The determinant is 2·12 − 1·(−1) = 25, well clear of the tolerance, so the inverse succeeds.
    const Matrix3 m(2, 1, 0, 0, 3, 1, 1, 0, 4);
    ASSERT_TRUE(m.Inverse(out, 1e-6f));
    const Matrix3 id = m * out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(id.m[i][j], i == j ? 1.0f : 0.0f, 1e-6);

    Vector3 axis;
    float angle = 1.0f;
    // The trace is 3, giving angle acos((3−1)/2) = 0; with no defined axis, (1,0,0) comes back.
    Matrix3::identity.ToAngleAxis(axis, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3(1, 0, 0));
    // The trace is −1, giving acos(−1) = PI, the half-turn case; the axis must still come out
    // along +y.
    const Matrix3 halfTurnY(-1, 0, 0, 0, 1, 0, 0, 0, -1);
    halfTurnY.ToAngleAxis(axis, angle);
    EXPECT_FLOAT_EQ(angle, Math::PI);
    EXPECT_NEAR(axis.y, 1.0f, 1e-6);

    Matrix3 r;
    r.FromAngleAxis(Vector3(0, 0, 1), 0.5f);
    Vector3 back;
    r.ToAngleAxis(back, angle);
    EXPECT_NEAR(angle, 0.5f, 1e-5);
    EXPECT_NEAR(back.z, 1.0f, 1e-5);

    float yaw, pitch, roll;
    Matrix3 e;
    e.FromEulerAnglesXYZ(0.3f, 0.2f, 0.1f);
    // The angles are well away from the gimbal-lock pitch, so the decomposition reports success
    // and returns the same three angles.
    EXPECT_TRUE(e.ToEulerAnglesXYZ(yaw, pitch, roll));
    EXPECT_NEAR(yaw, 0.3f, 1e-5);
    EXPECT_NEAR(pitch, 0.2f, 1e-5);
    EXPECT_NEAR(roll, 0.1f, 1e-5);
}

TEST(RepairMath, Matrix4InverseAndTransformRoundTrip)
{
    Matrix3 rot;
    rot.FromAngleAxis(Vector3(0, 0.6f, 0.8f), 0.7f);
    Matrix4 m;
    // The arguments are position, then per-axis scale, then rotation.
    m.makeTransform(Vector3(1, 2, 3), Vector3(2, 3, 4), rot);
    const Matrix4 inv = m.inverse();
    const Matrix4 id = m * inv;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(id.m[i][j], i == j ? 1.0f : 0.0f, 1e-5) << i << j;
    // For this affine matrix, the affine-only inverse must agree with the general inverse.
    const Matrix4 affine = m.inverseAffine();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(affine.m[i][j], inv.m[i][j], 1e-5);
    // A rotation has determinant 1, so the determinant is the scale product 2·3·4 = 24.
    EXPECT_NEAR(m.determinant(), 24.0f, 1e-3);
    Vector3 pos, scale;
    Matrix3 orient;
    m.decomposition(pos, scale, orient);
    // The position is read straight from the translation, so an exact comparison holds.
    EXPECT_EQ(pos, Vector3(1, 2, 3));
    EXPECT_NEAR(scale.x, 2.0f, 1e-5);
    EXPECT_NEAR(scale.z, 4.0f, 1e-5);
    const Vector3 p(0.5f, -1, 2);
    const Vector3 q = inv * (m * p);
    EXPECT_NEAR(q.x, p.x, 1e-5);
    EXPECT_NEAR(q.y, p.y, 1e-5);
    EXPECT_NEAR(q.z, p.z, 1e-5);
}

TEST(RepairMath, RotateVectorAndTriangleBox)
{
    Vector3 out;
    // The angle is in degrees: 90 about +z takes +x to +y.
    Math::RotateVector(Vector3(1, 0, 0), 90.0f, Vector3(0, 0, 1), out);
    EXPECT_NEAR(out.x, 0.0f, 1e-6);
    EXPECT_NEAR(out.y, 1.0f, 1e-6);
    // An axis of length 1e-4 is treated as no axis, and the vector comes back unchanged.
    Math::RotateVector(Vector3(1, 0, 0), 90.0f, Vector3(0, 0, 1e-4f), out);
    EXPECT_EQ(out, Vector3(1, 0, 0));
    const Triangle t(Vector3(2e8f, 0, 0), Vector3(3e8f, 1, 0), Vector3(4e8f, 0, 1));
    EXPECT_EQ(t.getAxisAlignedBox().getMin().x, 1e8f);
}
