/*
 * Tests Matrix3 and Matrix4: product order and point transforms including the divide by w, inverse
 * and determinant, transform decomposition with mirrored scale, lookAt, a tolerance-checked
 * inverse, angle-axis and XYZ Euler conversion, makeupMatrix, orthonormalize, and the asserts on
 * bad input. Rotations come from the local rotation helper and 3x3 results are compared
 * element-wise by expectMat.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "MeshTestUtil.h"
#include "zqmesh.h"

using namespace zqmesh;
using testutil::expectNear;

namespace {
const float kPi = 3.14159265f;

void expectMat(const Matrix3& a, const Matrix3& b, float tol = 1e-5f)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], b[i][j], tol) << i << "," << j;
}

// The axis is normalised first, so callers may pass axes such as (1,1,0).
Matrix3 rotation(const Vector3& axis, float angle)
{
    Matrix3 r;
    r.fromAngleAxis(axis.normalisedCopy(), angle);
    return r;
}
} // namespace

TEST(Matrix4, ProductOrderAndPointTransform)
{
    Matrix4 a = Matrix4::translation(Vector3(1, 2, 3));
    Matrix4 b(rotation(Vector3::unitZ, kPi / 2));
    Vector3 p(1, 0, 0);
    // a * b applies b first: (1,0,0) turns to (0,1,0) about z, then moves by (1,2,3) to (1,3,3).
    expectNear((a * b) * p, a * (b * p));
    expectNear((a * b) * p, Vector3(1, 3, 3));
    EXPECT_EQ(Matrix4::identity * a, a);

    Matrix4 half = Matrix4::identity;
    // With w = 2 the result is divided through: (2,4,6) becomes (1,2,3).
    half[3][3] = 2.0f;
    expectNear(half * Vector3(2, 4, 6), Vector3(1, 2, 3));
}

TEST(Matrix4, InverseAndDeterminant)
{
    Matrix4 m;
    m.makeTransform(Vector3(5, -2, 7), Vector3(2, 3, 0.5f), rotation(Vector3(1, 1, 0), 0.7f));
    // A rotation contributes 1, so the determinant is the scale product 2 * 3 * 0.5 = 3.
    EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);
    Matrix4 id = m * m.inverse();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(id[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    EXPECT_LT(Matrix4::scaling(Vector3(1, 1, -1)).determinant(), 0.0f);
}

TEST(Matrix4, TransformDecompositionRoundTrip)
{
    struct Case { const char* name; Vector3 scale; } cases[] = {
        {"positive", {2, 3, 4}}, {"mirrored", {2, -3, 4}}};
    const Matrix3 rot = rotation(Vector3(0.3f, -0.5f, 1), 1.1f);
    const Vector3 pos(10, 20, -5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4 m;
        m.makeTransform(pos, c.scale, rot);
        Vector3 p, s;
        Matrix3 q;
        // A mirror cannot be split uniquely; q keeps determinant 1, so the sign goes into s, and
        // only q * diag(s) rebuilding the linear part is checked in that case.
        m.decomposition(p, s, q);
        expectNear(p, pos);
        EXPECT_NEAR(q.determinant(), 1.0f, 1e-5f);
        Matrix3 back = q * Matrix3(s.x, 0, 0, 0, s.y, 0, 0, 0, s.z);
        expectMat(back, m.linear(), 1e-4f);
        if (c.scale.y > 0) {
            expectNear(s, c.scale, 1e-4f);
            expectMat(q, rot);
        }
    }
}

TEST(Matrix4DeathTest, DecompositionNeedsAffine)
{
    Matrix4 m;
    // A nonzero bottom-row entry makes the matrix non-affine, which decomposition asserts against.
    m[3][0] = 1.0f;
    Vector3 p, s;
    Matrix3 q;
    EXPECT_DEATH(m.decomposition(p, s, q), "isAffine");
}

TEST(Matrix4, LookAt)
{
    const Vector3 eye(0, -100, 50);
    Matrix4 view;
    view.lookAt(eye, Vector3::zero, Vector3::unitZ);
    // The view looks down -z: the eye maps to the origin and the target to z = -|eye|, about
    // -111.8.
    expectNear(view * Vector3::zero, Vector3(0, 0, -eye.length()), 1e-3f);
    expectNear(view * eye, Vector3::zero, 1e-3f);

    // With eye equal to target there is no direction, and every entry is zero except [3][3].
    view.lookAt(eye, eye, Vector3::unitZ);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(view[i][j], (i == 3 && j == 3) ? 1.0f : 0.0f);
}

TEST(Matrix3, InverseBelowToleranceReturnsAdjugate)
{
    // The determinant 0.0005 is below tolerance 0.001: the bool form fails, and the value form
    // returns the undivided adjugate diag(1, 0.0005, 0.0005).
    Matrix3 m(0.0005f, 0, 0, 0, 1, 0, 0, 0, 1);
    Matrix3 out;
    EXPECT_FALSE(m.inverse(out, 0.001f));
    expectMat(m.inverse(0.001f), Matrix3(1, 0, 0, 0, 0.0005f, 0, 0, 0, 0.0005f));
    Matrix3 r = rotation(Vector3(1, 2, 3), 0.4f);
    EXPECT_TRUE(r.inverse(out, 0.001f));
    // A rotation's inverse is its transpose.
    expectMat(out, r.transpose());
}

TEST(Matrix3, AngleAxis)
{
    Vector3 axis;
    float angle;
    Matrix3::identity.toAngleAxis(axis, angle);
    EXPECT_EQ(angle, 0.0f);
    // With angle 0, unitX is returned as the axis.
    EXPECT_EQ(axis, Vector3::unitX);

    rotation(Vector3::unitY, kPi).toAngleAxis(axis, angle);
    EXPECT_NEAR(angle, kPi, 1e-3f);
    // At pi the axis sign is ambiguous, so only |y| is checked.
    EXPECT_NEAR(std::fabs(axis.y), 1.0f, 1e-3f);

    rotation(Vector3(1, 1, 0), 0.5f).toAngleAxis(axis, angle);
    EXPECT_NEAR(angle, 0.5f, 1e-5f);
    expectNear(axis, Vector3(1, 1, 0).normalisedCopy());
}

TEST(Matrix3, EulerAngles)
{
    Matrix3 m;
    m.fromEulerAnglesXYZ(0.1f, 0.2f, 0.3f);
    float ax, ay, az;
    EXPECT_TRUE(m.toEulerAnglesXYZ(ax, ay, az));
    EXPECT_NEAR(ax, 0.1f, 1e-5f);
    EXPECT_NEAR(ay, 0.2f, 1e-5f);
    EXPECT_NEAR(az, 0.3f, 1e-5f);
    // Rx * Ry * Rz: rotating about z first.
    Matrix3 rx = rotation(Vector3::unitX, 0.1f), ry = rotation(Vector3::unitY, 0.2f),
            rz = rotation(Vector3::unitZ, 0.3f);
    expectMat(m, rx * (ry * rz));

    // A quarter turn about y, gimbal lock for XYZ: the call reports false and sets az to 0.
    Matrix3 lock(0, 0, 1, 0, 1, 0, -1, 0, 0);
    EXPECT_FALSE(lock.toEulerAnglesXYZ(ax, ay, az));
    EXPECT_EQ(az, 0.0f);
}

TEST(Matrix3, MakeupMatrix)
{
    Matrix3 m;
    m.makeupMatrix(Vector3::unitZ, Vector3::negativeUnitZ);
    expectNear(m * Vector3::unitZ, Vector3::negativeUnitZ);
    // Opposite vectors give a half turn about y for z to -z.
    expectMat(m, rotation(Vector3::unitY, kPi));

    const Vector3 dirs[] = {{0.3f, 0.4f, 0.5f}, {1, 0, 0}, {0.1f, 0.2f, 0.3f}};
    for (const Vector3& v : dirs) {
        m.makeupMatrix(v, v);
        // acos near 1 is coarse in float; what matters is no NaN from a cosine past 1.
        expectMat(m, Matrix3::identity, 1e-3f);
    }
    // Non-unit directions are accepted; unitX must map onto the normalised (0,1,1).
    m.makeupMatrix(Vector3::unitX, Vector3(0, 1, 1));
    expectNear(m * Vector3::unitX, Vector3(0, 1, 1).normalisedCopy());
}

TEST(Matrix3, OrthonormalizeAndScale)
{
    Matrix3 m(2, 1, 0, 0, 3, 0, 0, 0, 4);
    EXPECT_TRUE(m.hasScale());
    m.orthonormalize();
    EXPECT_FALSE(m.hasScale());
    expectMat(m * m.transpose(), Matrix3::identity);
    EXPECT_FALSE(rotation(Vector3(1, 0, 1), 2.0f).hasScale());
    Vector3 v(1, 2, 3);
    Matrix3 a(1, 2, 3, 4, 5, 6, 7, 8, 10);
    // A row vector times a equals a's transpose times the column vector.
    expectNear(v * a, a.transpose() * v);
}

TEST(Matrix3DeathTest, ColumnIndexOutOfRange)
{
    Matrix3 m;
    // Column index 3 is out of range for both getColumn and setColumn.
    EXPECT_DEATH(m.getColumn(3), "col < 3");
    EXPECT_DEATH(m.setColumn(3, Vector3::zero), "col < 3");
}
