/*
 * Row-major 3x3 matrix arithmetic plus the factorisations used by the transform code. Products
 * treat vectors as columns, so A * B applies B first, while the free Vector3 * Matrix3 multiplies
 * a row vector. Inverse builds the adjugate and scales it only when the determinant passes the
 * tolerance. QDUDecomposition uses Gram-Schmidt to split a matrix into rotation, scales and
 * shears, and the angle-axis and Euler conversions work in radians.
 */
#include "Matrix3.h"

#include <cassert>
#include <cmath>

#include "Math.h"

namespace zqrepair {

const Matrix3 Matrix3::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0);
const Matrix3 Matrix3::identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
const float Matrix3::EPSILON = 1e-6f;

Matrix3::Matrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                 float m21, float m22)
{
    m[0][0] = m00; m[0][1] = m01; m[0][2] = m02;
    m[1][0] = m10; m[1][1] = m11; m[1][2] = m12;
    m[2][0] = m20; m[2][1] = m21; m[2][2] = m22;
}

Vector3 Matrix3::GetColumn(int iCol) const
{
    assert(iCol < 3);
    return {m[0][iCol], m[1][iCol], m[2][iCol]};
}

void Matrix3::SetColumn(int iCol, const Vector3& v)
{
    assert(iCol < 3);
    m[0][iCol] = v.x;
    m[1][iCol] = v.y;
    m[2][iCol] = v.z;
}

void Matrix3::FromAxes(const Vector3& x, const Vector3& y, const Vector3& z)
{
    SetColumn(0, x);
    SetColumn(1, y);
    SetColumn(2, z);
}

bool Matrix3::operator==(const Matrix3& o) const
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!(m[r][c] == o.m[r][c])) return false;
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
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix3 Matrix3::operator*(float s) const
{
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] * s;
    return r;
}

Vector3 operator*(const Vector3& v, const Matrix3& m)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

Matrix3 operator*(float s, const Matrix3& m) { return m * s; }

Matrix3 Matrix3::Transpose() const
{
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
    return r;
}

float Matrix3::Determinant() const
{
    const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const float c10 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const float c20 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    // Cofactor expansion along row 0; c10 and c20 are the cofactors of m[0][1] and m[0][2].
    return m[0][0] * c00 + m[0][1] * c10 + m[0][2] * c20;
}

bool Matrix3::Inverse(Matrix3& out, float tolerance) const
{
    out.m[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    out.m[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    out.m[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    out.m[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    out.m[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    out.m[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    out.m[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    out.m[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    out.m[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    // out holds the adjugate, so row 0 dotted with its column 0 is the determinant. Example:
    // diag(2,4,5) gives adjugate diag(20,10,8), det 40 and inverse diag(0.5,0.25,0.2).
    const float det = m[0][0] * out.m[0][0] + m[0][1] * out.m[1][0] + m[0][2] * out.m[2][0];
    if (std::fabs(det) <= tolerance) return false;
    const float inv = 1.0f / det;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] *= inv;
    return true;
}

Matrix3 Matrix3::Inverse(float tolerance) const
{
    Matrix3 out = ZERO;
    // The result gives no sign of failure; a caller that must detect a singular matrix uses the
    // bool overload.
    Inverse(out, tolerance);
    return out;
}

void Matrix3::Orthonormalize()
{
    // Gram-Schmidt on the columns: c0 is normalised, c1 loses its c0 component and c2 its c0 and
    // c1 components, each then normalised.
    Vector3 c0 = GetColumn(0), c1 = GetColumn(1), c2 = GetColumn(2);
    c0 = c0 * Math::InvSqrt(c0.dotProduct(c0));
    c1 = c1 - c0 * c0.dotProduct(c1);
    c1 = c1 * Math::InvSqrt(c1.dotProduct(c1));
    c2 = c2 - c0 * c0.dotProduct(c2) - c1 * c1.dotProduct(c2);
    c2 = c2 * Math::InvSqrt(c2.dotProduct(c2));
    FromAxes(c0, c1, c2);
}

namespace {
// The Gram-Schmidt factor of QDU: a vanishing column stays vanishing instead of blowing up.
float qduFactor(float squared)
{
    // A squared length within 1e-4 of zero is returned as its own factor, so a near-zero column is
    // scaled down further instead of by a huge reciprocal root.
    return Math::FloatEqual(squared, 0.0f) ? squared : Math::InvSqrt(squared);
}
} // namespace

void Matrix3::QDUDecomposition(Matrix3& Q, Vector3& D, Vector3& U) const
{
    Vector3 c0 = GetColumn(0), c1 = GetColumn(1), c2 = GetColumn(2);
    Vector3 q0 = c0 * qduFactor(c0.dotProduct(c0));
    Vector3 q1 = c1 - q0 * q0.dotProduct(c1);
    q1 = q1 * qduFactor(q1.dotProduct(q1));
    Vector3 q2 = c2 - q0 * q0.dotProduct(c2) - q1 * q1.dotProduct(c2);
    q2 = q2 * qduFactor(q2.dotProduct(q2));
    Q.FromAxes(q0, q1, q2);
    // Negating a 3x3 matrix flips its determinant's sign, so Q becomes a proper rotation and any
    // reflection is carried by negative entries in D.
    if (Q.Determinant() < 0.0f) Q = -Q;
    // With Q orthonormal, Q^T * M is upper triangular: the diagonal gives the scales and the upper
    // terms over those scales the shears. Example: diag(2,3,4) gives Q = identity, D = (2,3,4), U
    // = (0,0,0).
    const Matrix3 R = Q.Transpose() * (*this);
    D = Vector3(R.m[0][0], R.m[1][1], R.m[2][2]);
    U = Vector3(R.m[0][1] / D.x, R.m[0][2] / D.x, R.m[1][2] / D.y);
}

void Matrix3::ToAngleAxis(Vector3& axis, float& angle) const
{
    const float trace = m[0][0] + m[1][1] + m[2][2];
    // A rotation's trace is 1 + 2 cos θ, so this recovers θ in [0, π]; ACos clamps rounding beyond
    // ±1.
    angle = Math::ACos((trace - 1.0f) * 0.5f);
    if (!(angle > 0.0f)) {
        axis = Vector3(1.0f, 0.0f, 0.0f);
        return;
    }
    if (angle < Math::PI) {
        // Below π the antisymmetric part is 2 sin θ times the axis. Example: 90° about z, rows
        // (0,-1,0), (1,0,0), (0,0,1), has trace 1, θ = π/2 and axis (0,0,2), normalised to
        // (0,0,1).
        axis = Vector3(m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1]);
        axis.normalise();
        return;
    }
    // At θ = π the antisymmetric part vanishes and the matrix is 2aaᵀ − I, so the largest diagonal
    // entry gives the best-conditioned component, e.g. m00 − m11 − m22 + 1 = 4x², and m01 = 2xy,
    // m02 = 2xz give the others.
    if (m[0][0] >= m[1][1]) {
        if (m[0][0] >= m[2][2]) {
            const float x = std::sqrt(m[0][0] - m[1][1] - m[2][2] + 1.0f) * 0.5f;
            const float h = 0.5f / x;
            axis = Vector3(x, m[0][1] * h, m[0][2] * h);
            return;
        }
    } else if (m[1][1] >= m[2][2]) {
        const float y = std::sqrt(m[1][1] - m[0][0] - m[2][2] + 1.0f) * 0.5f;
        const float h = 0.5f / y;
        axis = Vector3(m[0][1] * h, y, m[1][2] * h);
        return;
    }
    const float z = std::sqrt(m[2][2] - m[0][0] - m[1][1] + 1.0f) * 0.5f;
    const float h = 0.5f / z;
    axis = Vector3(m[0][2] * h, m[1][2] * h, z);
}

void Matrix3::FromAngleAxis(const Vector3& axis, float angle)
{
    // Rodrigues' formula for a unit axis and an angle in radians.
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    m[0][0] = x * x * t + c;     m[0][1] = x * y * t - z * s; m[0][2] = x * z * t + y * s;
    m[1][0] = x * y * t + z * s; m[1][1] = y * y * t + c;     m[1][2] = y * z * t - x * s;
    m[2][0] = x * z * t - y * s; m[2][1] = y * z * t + x * s; m[2][2] = z * z * t + c;
}

bool Matrix3::ToEulerAnglesXYZ(float& yaw, float& pitch, float& roll) const
{
    // The matrix is X(yaw) * Y(pitch) * Z(roll), whose m[0][2] is sin(pitch).
    pitch = std::asin(m[0][2]);
    if (pitch < Math::HALF_PI) {
        if (pitch > -Math::HALF_PI) {
            yaw = std::atan2(-m[1][2], m[2][2]);
            roll = std::atan2(-m[0][1], m[0][0]);
            return true;
        }
        // At pitch = ±π/2 yaw and roll act about the same axis, so roll is fixed at 0, yaw takes
        // the whole rotation and false reports it.
        roll = 0.0f;
        yaw = -std::atan2(m[1][0], m[1][1]);
        return false;
    }
    roll = 0.0f;
    yaw = std::atan2(m[1][0], m[1][1]);
    return false;
}

void Matrix3::FromEulerAnglesXYZ(float yaw, float pitch, float roll)
{
    // The product X * (Y * Z) applies roll first, then pitch, then yaw to a column vector,
    // matching ToEulerAnglesXYZ.
    float c = std::cos(yaw), s = std::sin(yaw);
    const Matrix3 X(1, 0, 0, 0, c, -s, 0, s, c);
    c = std::cos(pitch);
    s = std::sin(pitch);
    const Matrix3 Y(c, 0, s, 0, 1, 0, -s, 0, c);
    c = std::cos(roll);
    s = std::sin(roll);
    const Matrix3 Z(c, -s, 0, s, c, 0, 0, 0, 1);
    *this = X * (Y * Z);
}

} // namespace zqrepair
