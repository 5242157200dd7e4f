/*
 * Implements a row-major 3x3 float matrix. It offers element-wise and product operators, a
 * cofactor determinant and inverse, and Gram-Schmidt orthonormalisation with a QDU split built on
 * it. It also converts rotations to and from axis-angle and XYZ Euler angles. makeupMatrix builds
 * the rotation between two directions through fromAngleAxis, and qduDecomposition feeds
 * Matrix4::decomposition.
 */
#include "Matrix3.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace zqmesh {

namespace {
const float kPi = 3.1415927f;
const float kHalfPi = 1.5707964f;
} // namespace

const Matrix3 Matrix3::zero(0, 0, 0, 0, 0, 0, 0, 0, 0);
const Matrix3 Matrix3::identity(1, 0, 0, 0, 1, 0, 0, 0, 1);

Matrix3::Matrix3()
{
    // The default constructor gives the identity, not zero.
    std::memset(m, 0, sizeof(m));
    m[0][0] = m[1][1] = m[2][2] = 1.0f;
}

Matrix3::Matrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                 float m21, float m22)
{
    m[0][0] = m00; m[0][1] = m01; m[0][2] = m02;
    m[1][0] = m10; m[1][1] = m11; m[1][2] = m12;
    m[2][0] = m20; m[2][1] = m21; m[2][2] = m22;
}

Vector3 Matrix3::getColumn(size_t col) const
{
    assert(col < 3);
    return Vector3(m[0][col], m[1][col], m[2][col]);
}

void Matrix3::setColumn(size_t col, const Vector3& v)
{
    assert(col < 3);
    m[0][col] = v.x;
    m[1][col] = v.y;
    m[2][col] = v.z;
}

void Matrix3::fromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis)
{
    setColumn(0, xAxis);
    setColumn(1, yAxis);
    setColumn(2, zAxis);
}

bool Matrix3::operator==(const Matrix3& o) const
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m[r][c] != o.m[r][c]) return false;
    return true;
}

Matrix3 Matrix3::operator+(const Matrix3& o) const
{
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] + o.m[i][j];
    return r;
}

Matrix3 Matrix3::operator-(const Matrix3& o) const
{
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] - o.m[i][j];
    return r;
}

Matrix3 Matrix3::operator-() const
{
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = -m[i][j];
    return r;
}

Matrix3 Matrix3::operator*(const Matrix3& o) const
{
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

Vector3 Matrix3::operator*(const Vector3& v) const
{
    return Vector3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                   m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                   m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

// A row vector on the left: the result equals transpose() * v.
Vector3 operator*(const Vector3& v, const Matrix3& mat)
{
    return Vector3(v.x * mat.m[0][0] + v.y * mat.m[1][0] + v.z * mat.m[2][0],
                   v.x * mat.m[0][1] + v.y * mat.m[1][1] + v.z * mat.m[2][1],
                   v.x * mat.m[0][2] + v.y * mat.m[1][2] + v.z * mat.m[2][2]);
}

Matrix3 Matrix3::operator*(float s) const
{
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] * s;
    return r;
}

Matrix3 operator*(float s, const Matrix3& mat) { return mat * s; }

Matrix3 Matrix3::transpose() const
{
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
    return r;
}

float Matrix3::determinant() const
{
    // Cofactors of the first row, used for expansion along that row.
    float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    float c10 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    float c20 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    return m[0][0] * c00 + m[0][1] * c10 + m[0][2] * c20;
}

bool Matrix3::inverse(Matrix3& out, float tolerance) const
{
    // Fills out with the adjugate (transposed cofactors), so the determinant below is the first
    // row of this matrix dotted with the first column of out.
    out.m[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    out.m[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    out.m[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    out.m[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    out.m[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    out.m[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    out.m[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    out.m[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    out.m[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];

    float det = m[0][0] * out.m[0][0] + m[0][1] * out.m[1][0] + m[0][2] * out.m[2][0];
    // At or below tolerance it returns false before scaling, so out holds the unscaled cofactors.
    if (std::fabs(det) <= tolerance) return false;
    float inv = 1.0f / det;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] *= inv;
    return true;
}

Matrix3 Matrix3::inverse(float tolerance) const
{
    Matrix3 out = zero;
    inverse(out, tolerance);
    return out;
}

namespace {
// Classical Gram-Schmidt on the columns; no zero test (degenerate input gives non-finite values).
void gramSchmidt(const Matrix3& in, Vector3& q0, Vector3& q1, Vector3& q2)
{
    Vector3 c0 = in.getColumn(0), c1 = in.getColumn(1), c2 = in.getColumn(2);
    // Each column loses its projections on the earlier unit columns and is then normalised, so q0
    // keeps the direction of column 0.
    q0 = c0 / c0.length();
    q1 = c1 - q0 * q0.dotProduct(c1);
    q1 = q1 / q1.length();
    q2 = c2 - q0 * q0.dotProduct(c2) - q1 * q1.dotProduct(c2);
    q2 = q2 / q2.length();
}
} // namespace

void Matrix3::orthonormalize()
{
    Vector3 q0, q1, q2;
    gramSchmidt(*this, q0, q1, q2);
    fromAxes(q0, q1, q2);
}

void Matrix3::qduDecomposition(Matrix3& q, Vector3& d, Vector3& u) const
{
    Vector3 q0, q1, q2;
    gramSchmidt(*this, q0, q1, q2);
    Matrix3 qm;
    qm.fromAxes(q0, q1, q2);
    // Negating a 3x3 matrix flips the sign of its determinant, making Q a proper rotation; the
    // sign then moves into d through the dot products below.
    if (qm.determinant() < 0.0f) {
        qm = -qm;
        q0 = qm.getColumn(0);
        q1 = qm.getColumn(1);
        q2 = qm.getColumn(2);
    }
    Vector3 c0 = getColumn(0), c1 = getColumn(1), c2 = getColumn(2);
    // d holds each column projected on its own Q axis, and u holds the three upper shear terms
    // divided by d. For diag(2, 3, 4), Q is the identity, d is (2, 3, 4) and u is zero.
    d = Vector3(q0.dotProduct(c0), q1.dotProduct(c1), q2.dotProduct(c2));
    u = Vector3(q0.dotProduct(c1) / d.x, q0.dotProduct(c2) / d.x, q1.dotProduct(c2) / d.y);
    q = qm;
}

void Matrix3::toAngleAxis(Vector3& axis, float& angle) const
{
    // The trace equals 1 + 2cos(angle), and acos gives 0..pi. The identity has trace 3, so its
    // angle is 0 and the axis defaults to unitX.
    angle = std::acos((m[0][0] + m[1][1] + m[2][2] - 1.0f) * 0.5f);
    if (angle <= 0.0f) {
        axis = Vector3::unitX;
        return;
    }
    if (angle < kPi) {
        // Between 0 and pi the antisymmetric part equals 2sin(angle) times the axis; normalising
        // removes that factor.
        axis = Vector3(m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1]);
        axis.normalise();
        return;
    }
    // At pi the matrix equals 2aa^T - I, so m00 - m11 - m22 + 1 = 4x^2. Starting from the largest
    // diagonal keeps the divisor away from zero.
    if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        axis.x = 0.5f * std::sqrt(m[0][0] - m[1][1] - m[2][2] + 1.0f);
        float half = 0.5f / axis.x;
        axis.y = m[0][1] * half;
        axis.z = m[0][2] * half;
    } else if (m[1][1] > m[0][0] && m[1][1] >= m[2][2]) {
        axis.y = 0.5f * std::sqrt(m[1][1] - m[0][0] - m[2][2] + 1.0f);
        float half = 0.5f / axis.y;
        axis.x = m[0][1] * half;
        axis.z = m[1][2] * half;
    } else {
        axis.z = 0.5f * std::sqrt(m[2][2] - m[0][0] - m[1][1] + 1.0f);
        float half = 0.5f / axis.z;
        axis.x = m[0][2] * half;
        axis.y = m[1][2] * half;
    }
}

void Matrix3::fromAngleAxis(const Vector3& axis, float angle)
{
    // Rodrigues' formula; the result is a rotation only when axis has unit length.
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    m[0][0] = x * x * t + c;
    m[0][1] = x * y * t - z * s;
    m[0][2] = x * z * t + y * s;
    m[1][0] = x * y * t + z * s;
    m[1][1] = y * y * t + c;
    m[1][2] = y * z * t - x * s;
    m[2][0] = x * z * t - y * s;
    m[2][1] = y * z * t + x * s;
    m[2][2] = z * z * t + c;
}

bool Matrix3::toEulerAnglesXYZ(float& xAngle, float& yAngle, float& zAngle) const
{
    // For Rx·Ry·Rz the first row is (cy cz, -cy sz, sy), so m[0][2] gives y, and the ratios below
    // give x and z while cos y is positive.
    yAngle = std::asin(m[0][2]);
    if (yAngle > -kHalfPi && yAngle < kHalfPi) {
        xAngle = std::atan2(-m[1][2], m[2][2]);
        zAngle = std::atan2(-m[0][1], m[0][0]);
        return true;
    }
    // At y = ±pi/2, x and z turn about the same axis and cannot be separated, so z is set to 0, x
    // carries the combined angle, and false reports the lock.
    if (yAngle <= -kHalfPi) {
        xAngle = -std::atan2(m[1][0], m[1][1]);
        zAngle = 0.0f;
        return false;
    }
    xAngle = std::atan2(m[1][0], m[1][1]);
    zAngle = 0.0f;
    return false;
}

void Matrix3::fromEulerAnglesXYZ(float xAngle, float yAngle, float zAngle)
{
    float cx = std::cos(xAngle), sx = std::sin(xAngle);
    float cy = std::cos(yAngle), sy = std::sin(yAngle);
    float cz = std::cos(zAngle), sz = std::sin(zAngle);
    // Composed below as Rx·Ry·Rz, so for a column vector Rz acts first; toEulerAnglesXYZ reads the
    // angles back in this order.
    Matrix3 rx(1, 0, 0, 0, cx, -sx, 0, sx, cx);
    Matrix3 ry(cy, 0, sy, 0, 1, 0, -sy, 0, cy);
    Matrix3 rz(cz, -sz, 0, sz, cz, 0, 0, 0, 1);
    *this = rx * (ry * rz);
}

bool Matrix3::hasScale() const
{
    for (size_t c = 0; c < 3; ++c) {
        Vector3 col = getColumn(c);
        // A column length of 1.01 gives squared length 1.0201, past the 0.001 band, so this
        // returns true.
        if (std::fabs(1.0f - col.dotProduct(col)) > 0.001f) return true;
    }
    return false;
}

void Matrix3::makeupMatrix(const Vector3& from, const Vector3& to)
{
    // The rotation axis is normal to both directions. When they are parallel or opposite the cross
    // product is near zero, and a vector built by swapping components of from is used as the axis
    // instead.
    Vector3 k = from.crossProduct(to);
    k.normalise();
    if (k.squaredLength() <= 0.001f) {
        if (std::fabs(from.x) <= 0.001f)
            k = Vector3(0.0f, from.z, from.y);
        else
            k = Vector3(from.y, from.x, 0.0f);
    }
    // Rounding can push the cosine of equal directions just past 1; acos would give NaN.
    float cosAngle = from.normalisedCopy().dotProduct(to.normalisedCopy());
    cosAngle = std::max(-1.0f, std::min(1.0f, cosAngle));
    float angle = std::acos(cosAngle);
    fromAngleAxis(k, angle);
}

} // namespace zqmesh
