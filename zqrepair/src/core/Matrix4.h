#ifndef ZQREPAIR_MATRIX4_H
#define ZQREPAIR_MATRIX4_H

#include "Matrix3.h"
#include "Vector3.h"

namespace zqrepair {

// Row-major 4x4 matrix, m[row][col], translation in the fourth column; points are mapped
// as column vectors (x, y, z, 1) with division by the fourth component.
class Matrix4 {
public:
    static const Matrix4 ZERO;
    static const Matrix4 ZEROAFFINE;
    static const Matrix4 identity;

    float m[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};

    Matrix4() = default;
    Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
            float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33);

    float* operator[](int row) { return m[row]; }
    const float* operator[](int row) const { return m[row]; }

    Matrix4 operator*(const Matrix4& o) const;
    Matrix4 operator*(float s) const;
    // The point (v, 1) mapped and divided by its fourth component.
    Vector3 operator*(const Vector3& v) const;
    bool operator==(const Matrix4& o) const;

    Matrix4 transpose() const;
    Matrix3 linear() const;
    Matrix4 adjoint() const;
    float determinant() const;
    Matrix4 inverse() const;
    Matrix4 inverseAffine() const;
    bool isAffine() const;
    void decomposition(Vector3& position, Vector3& scale, Matrix3& orientation) const;
    void makeTransform(const Vector3& position, const Vector3& scale, const Matrix3& orientation);
    static Matrix4 lookAt(const Vector3& eye, const Vector3& target, const Vector3& up);
};

} // namespace zqrepair

#endif
