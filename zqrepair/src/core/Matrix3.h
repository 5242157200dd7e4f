/*
 * Row-major 3x3 single-precision matrix with the arithmetic and rotation conversions used by the
 * transform code.
 */
#ifndef ZQREPAIR_MATRIX3_H
#define ZQREPAIR_MATRIX3_H

#include "Vector3.h"

namespace zqrepair {

// Row-major 3x3 matrix, m[row][col], multiplying column vectors.
class Matrix3 {
public:
    static const Matrix3 ZERO;
    static const Matrix3 identity;
    // 1e-6, the same value as the Inverse default tolerance.
    static const float EPSILON;

    // Default construction leaves every entry zero, so a new matrix equals ZERO, not identity.
    float m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

    Matrix3() = default;
    Matrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
            float m22);

    // Indexing returns a row pointer, so M[r][c] reads m[r][c] with no bounds check.
    float* operator[](int row) { return m[row]; }
    const float* operator[](int row) const { return m[row]; }

    Vector3 GetColumn(int iCol) const;
    void SetColumn(int iCol, const Vector3& v);
    void FromAxes(const Vector3& x, const Vector3& y, const Vector3& z);

    bool operator==(const Matrix3& o) const;
    bool operator!=(const Matrix3& o) const { return !(*this == o); }
    Matrix3 operator+(const Matrix3& o) const;
    Matrix3 operator-(const Matrix3& o) const;
    Matrix3 operator-() const;
    Matrix3 operator*(const Matrix3& o) const;
    Vector3 operator*(const Vector3& v) const;
    Matrix3 operator*(float s) const;

    Matrix3 Transpose() const;
    float Determinant() const;
    // out receives the adjugate; false (out keeps the adjugate) when |det| <= tolerance.
    bool Inverse(Matrix3& out, float tolerance = 1e-6f) const;
    Matrix3 Inverse(float tolerance = 1e-6f) const;
    void Orthonormalize();
    void QDUDecomposition(Matrix3& Q, Vector3& D, Vector3& U) const;
    void ToAngleAxis(Vector3& axis, float& angle) const;
    void FromAngleAxis(const Vector3& axis, float angle);
    bool ToEulerAnglesXYZ(float& yaw, float& pitch, float& roll) const;
    void FromEulerAnglesXYZ(float yaw, float pitch, float roll);
};

// Multiplies v as a row vector, the same as m.Transpose() * v.
Vector3 operator*(const Vector3& v, const Matrix3& m);
Matrix3 operator*(float s, const Matrix3& m);

} // namespace zqrepair

#endif
