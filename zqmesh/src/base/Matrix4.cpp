/*
 * Implements a row-major 4x4 float matrix with the translation in the last column and a projective
 * fourth row. It offers products, a cofactor determinant and inverse, and builders for
 * translation, scaling, position-scale-orientation placement and look-at views. decomposition
 * undoes makeTransform through Matrix3::qduDecomposition. Transforming a point divides by the w
 * from the fourth row.
 */
#include "Matrix4.h"

#include <cassert>
#include <cstring>

namespace zqmesh {

const Matrix4 Matrix4::zero(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
const Matrix4 Matrix4::zeroAffine(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
const Matrix4 Matrix4::identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
// Maps clip x and y from -1..1 to 0..1 with y flipped: x' = 0.5x + 0.5 and y' = -0.5y + 0.5, so
// clip (-1, 1) lands at (0, 0).
const Matrix4 Matrix4::clipSpace2dToImageSpace(0.5f, 0, 0, 0.5f, 0, -0.5f, 0, 0.5f, 0, 0, 1, 0, 0,
                                               0, 0, 1);

namespace {
// Written out rather than copied from Matrix4::identity, so that matrices built during static
// initialisation of other files do not depend on the order of initialisation.
void setIdentity(float (&a)[4][4])
{
    std::memset(a, 0, sizeof(a));
    a[0][0] = a[1][1] = a[2][2] = a[3][3] = 1.0f;
}
} // namespace

Matrix4::Matrix4() { setIdentity(m); }

Matrix4::Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                 float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                 float m32, float m33)
{
    m[0][0] = m00; m[0][1] = m01; m[0][2] = m02; m[0][3] = m03;
    m[1][0] = m10; m[1][1] = m11; m[1][2] = m12; m[1][3] = m13;
    m[2][0] = m20; m[2][1] = m21; m[2][2] = m22; m[2][3] = m23;
    m[3][0] = m30; m[3][1] = m31; m[3][2] = m32; m[3][3] = m33;
}

// Takes the upper-left 3x3 from m3 and the rest from the identity, so there is no translation and
// w stays 1.
Matrix4::Matrix4(const Matrix3& m3)
{
    setIdentity(m);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = m3.m[i][j];
}

bool Matrix4::operator==(const Matrix4& o) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != o.m[r][c]) return false;
    return true;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const
{
    Matrix4 r = zero;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] +
                        m[i][3] * o.m[3][j];
    return r;
}

Vector3 Matrix4::operator*(const Vector3& v) const
{
    // For affine matrices the denominator is 1; otherwise the result is the projected point
    // divided by w.
    float w = 1.0f / (m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3]);
    return Vector3((m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3]) * w,
                   (m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3]) * w,
                   (m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3]) * w);
}

Matrix4 Matrix4::transpose() const
{
    Matrix4 r = zero;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    return r;
}

namespace {
// Determinant of the 3x3 minor left after removing row `row` and column `col`.
float minor3(const float (&a)[4][4], int row, int col)
{
    float s[3][3];
    // si and sj advance only past the kept rows and columns; removing row 0 and column 0 leaves
    // rows 1..3 and columns 1..3.
    for (int i = 0, si = 0; i < 4; ++i) {
        if (i == row) continue;
        for (int j = 0, sj = 0; j < 4; ++j) {
            if (j == col) continue;
            s[si][sj++] = a[i][j];
        }
        ++si;
    }
    return s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) -
           s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
           s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
}
} // namespace

float Matrix4::determinant() const
{
    // Laplace expansion along the first row with alternating signs.
    return m[0][0] * minor3(m, 0, 0) - m[0][1] * minor3(m, 0, 1) + m[0][2] * minor3(m, 0, 2) -
           m[0][3] * minor3(m, 0, 3);
}

Matrix4 Matrix4::inverse() const
{
    Matrix4 adj = zero;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The sign (-1)^(i+j) makes a cofactor, and storing it at [j][i] transposes it into
            // the adjugate. The determinant is then the first row dotted with the adjugate's first
            // column.
            float cof = minor3(m, i, j);
            if ((i + j) & 1) cof = -cof;
            adj.m[j][i] = cof;
        }
    float det = m[0][0] * adj.m[0][0] + m[0][1] * adj.m[1][0] + m[0][2] * adj.m[2][0] +
                m[0][3] * adj.m[3][0];
    float inv = 1.0f / det;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) adj.m[i][j] *= inv;
    return adj;
}

bool Matrix4::isAffine() const
{
    // Exact comparisons: any non-zero value in the fourth row, however tiny, makes the matrix
    // non-affine.
    return m[3][0] == 0.0f && m[3][1] == 0.0f && m[3][2] == 0.0f && m[3][3] == 1.0f;
}

void Matrix4::extract3x3Matrix(Matrix3& m3) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m3.m[i][j] = m[i][j];
}

Matrix3 Matrix4::linear() const
{
    Matrix3 r;
    extract3x3Matrix(r);
    return r;
}

void Matrix4::setTrans(const Vector3& v)
{
    m[0][3] = v.x;
    m[1][3] = v.y;
    m[2][3] = v.z;
}

// Resets to the identity first, so any earlier rotation or scale is lost; setTrans alone keeps
// them.
void Matrix4::makeTrans(const Vector3& v)
{
    *this = identity;
    setTrans(v);
}

Matrix4 Matrix4::translation(const Vector3& v)
{
    Matrix4 r;
    r.makeTrans(v);
    return r;
}

Matrix4 Matrix4::scaling(const Vector3& s)
{
    Matrix4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

void Matrix4::makeTransform(const Vector3& position, const Vector3& scale,
                            const Matrix3& orientation)
{
    for (int i = 0; i < 3; ++i) {
        // Column j of the orientation is scaled by scale[j], giving R·S. Identity orientation with
        // scale (2, 3, 4) gives the diagonal 2, 3, 4.
        for (int j = 0; j < 3; ++j) m[i][j] = orientation.m[i][j] * scale[j];
        m[i][3] = position[i];
    }
    m[3][0] = m[3][1] = m[3][2] = 0.0f;
    m[3][3] = 1.0f;
}

void Matrix4::decomposition(Vector3& position, Vector3& scale, Matrix3& orientation) const
{
    // The shear from the split is dropped, so a sheared matrix does not come back whole through
    // makeTransform.
    assert(isAffine());
    Matrix3 m3;
    extract3x3Matrix(m3);
    Vector3 shear;
    m3.qduDecomposition(orientation, scale, shear);
    position = getTrans();
}

void Matrix4::lookAt(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    // The camera z axis points from target toward eye. The rows hold the camera axes, and the last
    // column holds -axis·eye, which sends the eye to the origin. Eye (0, 0, 5), target at the
    // origin and up (0, 1, 0) give the identity axes and a translation of (0, 0, -5).
    Vector3 zAxis = eye - target;
    zAxis.normalise();
    Vector3 xAxis = up.crossProduct(zAxis);
    xAxis.normalise();
    Vector3 yAxis = zAxis.crossProduct(xAxis);
    m[0][0] = xAxis.x; m[0][1] = xAxis.y; m[0][2] = xAxis.z; m[0][3] = -xAxis.dotProduct(eye);
    m[1][0] = yAxis.x; m[1][1] = yAxis.y; m[1][2] = yAxis.z; m[1][3] = -yAxis.dotProduct(eye);
    m[2][0] = zAxis.x; m[2][1] = zAxis.y; m[2][2] = zAxis.z; m[2][3] = -zAxis.dotProduct(eye);
    m[3][0] = 0.0f; m[3][1] = 0.0f; m[3][2] = 0.0f; m[3][3] = 1.0f;
}

} // namespace zqmesh
