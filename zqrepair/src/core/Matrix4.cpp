/*
 * Row-major 4x4 matrix for affine and projective transforms of column vectors, with translation in
 * column 3. The general inverse and determinant both come from the adjugate built by adjoint. The
 * affine paths instead invert the 3x3 linear part through Matrix3 and assert the bottom row
 * (0,0,0,1) that isAffine checks. decomposition hands the linear part to
 * Matrix3::QDUDecomposition, and makeTransform builds the matching matrix from position, scale and
 * orientation.
 */
#include "Matrix4.h"

#include <cassert>

namespace zqrepair {

const Matrix4 Matrix4::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
// ZERO except m[3][3] = 1, so it passes isAffine.
const Matrix4 Matrix4::ZEROAFFINE(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
const Matrix4 Matrix4::identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

Matrix4::Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                 float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                 float m32, float m33)
{
    const float v[16] = {m00, m01, m02, m03, m10, m11, m12, m13,
                         m20, m21, m22, m23, m30, m31, m32, m33};
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = v[i];
}

Matrix4 Matrix4::operator*(const Matrix4& o) const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] +
                        m[i][3] * o.m[3][j];
    return r;
}

Matrix4 Matrix4::operator*(float s) const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[i][j] * s;
    return r;
}

Vector3 Matrix4::operator*(const Vector3& v) const
{
    // v is taken as a point with w = 1 and the result is divided by the transformed w; for an
    // affine matrix w is exactly 1.
    const float w = m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3];
    const float inv = 1.0f / w;
    return {(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3]) * inv,
            (m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3]) * inv,
            (m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3]) * inv};
}

bool Matrix4::operator==(const Matrix4& o) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!(m[i][j] == o.m[i][j])) return false;
    return true;
}

Matrix4 Matrix4::transpose() const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    return r;
}

Matrix3 Matrix4::linear() const
{
    return Matrix3(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
}

Matrix4 Matrix4::adjoint() const
{
    const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2], m03 = m[0][3];
    const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2], m13 = m[1][3];
    const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2], m23 = m[2][3];
    const float m30 = m[3][0], m31 = m[3][1], m32 = m[3][2], m33 = m[3][3];
    // 2x2 sub-determinants of the lower two rows and of the upper two rows.
    const float s0 = m20 * m31 - m21 * m30, s1 = m20 * m32 - m22 * m30, s2 = m20 * m33 - m23 * m30;
    const float s3 = m21 * m32 - m22 * m31, s4 = m21 * m33 - m23 * m31, s5 = m22 * m33 - m23 * m32;
    const float u0 = m00 * m11 - m01 * m10, u1 = m00 * m12 - m02 * m10, u2 = m00 * m13 - m03 * m10;
    const float u3 = m01 * m12 - m02 * m11, u4 = m01 * m13 - m03 * m11, u5 = m02 * m13 - m03 * m12;
    // Each entry is a cofactor expanded with the 2x2 sub-determinants, placed transposed so the
    // result is the adjugate: this times it equals the determinant times identity.
    return Matrix4(
        m11 * s5 - m12 * s4 + m13 * s3, -(m01 * s5 - m02 * s4 + m03 * s3),
        m31 * u5 - m32 * u4 + m33 * u3, -(m21 * u5 - m22 * u4 + m23 * u3),
        -(m10 * s5 - m12 * s2 + m13 * s1), m00 * s5 - m02 * s2 + m03 * s1,
        -(m30 * u5 - m32 * u2 + m33 * u1), m20 * u5 - m22 * u2 + m23 * u1,
        m10 * s4 - m11 * s2 + m13 * s0, -(m00 * s4 - m01 * s2 + m03 * s0),
        m30 * u4 - m31 * u2 + m33 * u0, -(m20 * u4 - m21 * u2 + m23 * u0),
        -(m10 * s3 - m11 * s1 + m12 * s0), m00 * s3 - m01 * s1 + m02 * s0,
        -(m30 * u3 - m31 * u1 + m32 * u0), m20 * u3 - m21 * u1 + m22 * u0);
}

float Matrix4::determinant() const
{
    const Matrix4 adj = adjoint();
    // Row 0 dotted with the adjugate's column 0 expands the determinant along that row.
    return m[0][0] * adj.m[0][0] + m[0][1] * adj.m[1][0] + m[0][2] * adj.m[2][0] +
           m[0][3] * adj.m[3][0];
}

Matrix4 Matrix4::inverse() const
{
    const Matrix4 adj = adjoint();
    const float det = m[0][0] * adj.m[0][0] + m[0][1] * adj.m[1][0] + m[0][2] * adj.m[2][0] +
                      m[0][3] * adj.m[3][0];
    return adj * (1.0f / det);
}

bool Matrix4::isAffine() const
{
    return m[3][0] == 0.0f && m[3][1] == 0.0f && m[3][2] == 0.0f && m[3][3] == 1.0f;
}

Matrix4 Matrix4::inverseAffine() const
{
    assert(isAffine());
    const Matrix3 r = linear();
    Matrix3 inv;
    r.Inverse(inv, -1.0f); // cofactors over the determinant, no singularity test
    const Vector3 t(m[0][3], m[1][3], m[2][3]);
    // For x' = R x + t the inverse is x = R⁻¹ x' − R⁻¹ t, so the new translation is −R⁻¹ t.
    const Vector3 ti = -(inv * t);
    return Matrix4(inv.m[0][0], inv.m[0][1], inv.m[0][2], ti.x, inv.m[1][0], inv.m[1][1],
                   inv.m[1][2], ti.y, inv.m[2][0], inv.m[2][1], inv.m[2][2], ti.z, 0, 0, 0, 1);
}

void Matrix4::decomposition(Vector3& position, Vector3& scale, Matrix3& orientation) const
{
    assert(isAffine());
    position = Vector3(m[0][3], m[1][3], m[2][3]);
    Vector3 shear;
    // The shear from QDU is discarded, so a sheared matrix does not round-trip through
    // makeTransform.
    linear().QDUDecomposition(orientation, scale, shear);
}

void Matrix4::makeTransform(const Vector3& position, const Vector3& scale, const Matrix3& orientation)
{
    for (int i = 0; i < 3; ++i) {
        // Column j of the orientation is scaled by scale[j], giving orientation * diag(scale), the
        // product decomposition splits apart.
        for (int j = 0; j < 3; ++j) m[i][j] = orientation.m[i][j] * scale[j];
        m[i][3] = position[i];
    }
    m[3][0] = m[3][1] = m[3][2] = 0.0f;
    m[3][3] = 1.0f;
}

Matrix4 Matrix4::lookAt(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    // z points from target to eye and the rows hold the camera axes, so world points map into view
    // space with the eye at the origin. Example: eye (0,0,5), target origin, up (0,1,0) gives x =
    // (1,0,0), y = (0,1,0), z = (0,0,1) and translation (0,0,-5).
    Vector3 z = eye - target;
    z.normalise();
    // up must not be parallel to eye − target, since their cross product would then be zero.
    Vector3 x = up.crossProduct(z);
    x.normalise();
    const Vector3 y = z.crossProduct(x);
    return Matrix4(x.x, x.y, x.z, -x.dotProduct(eye), y.x, y.y, y.z, -y.dotProduct(eye), z.x, z.y,
                   z.z, -z.dotProduct(eye), 0, 0, 0, 1);
}

} // namespace zqrepair
