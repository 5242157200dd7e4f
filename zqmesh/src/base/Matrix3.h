/*
 * Declares the 3x3 float matrix used for rotations and for the linear part of Matrix4 placements,
 * with free operators for a row vector or a scalar on the left.
 */
#ifndef ZQMESH_MATRIX3_H
#define ZQMESH_MATRIX3_H

#include <cstddef>

#include "Vector.h"

namespace zqmesh {

// 3x3 matrix, row-major, multiplying column vectors from the left.
class Matrix3 {
public:
    // Indexed m[row][col]; operator[] returns a row pointer, so a[r][c] reads the same element.
    float m[3][3];

    Matrix3();  // identity
    Matrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
            float m21, float m22);

    float* operator[](size_t row) { return m[row]; }
    const float* operator[](size_t row) const { return m[row]; }

    Vector3 getColumn(size_t col) const;
    void setColumn(size_t col, const Vector3& v);
    void fromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis);

    bool operator==(const Matrix3& o) const;
    bool operator!=(const Matrix3& o) const { return !(*this == o); }
    Matrix3 operator+(const Matrix3& o) const;
    Matrix3 operator-(const Matrix3& o) const;
    Matrix3 operator-() const;
    Matrix3 operator*(const Matrix3& o) const;
    Vector3 operator*(const Vector3& v) const;
    Matrix3 operator*(float s) const;

    Matrix3 transpose() const;
    float determinant() const;
    // False when |determinant| is at or below tolerance.
    bool inverse(Matrix3& out, float tolerance) const;
    Matrix3 inverse(float tolerance) const;
    void orthonormalize();
    // Splits the matrix into a rotation q, a diagonal scale d and three upper shear terms u, so
    // that it equals q·D·U.
    void qduDecomposition(Matrix3& q, Vector3& d, Vector3& u) const;
    void toAngleAxis(Vector3& axis, float& angle) const;
    void fromAngleAxis(const Vector3& axis, float angle);
    // False at gimbal lock, where z is forced to 0.
    bool toEulerAnglesXYZ(float& xAngle, float& yAngle, float& zAngle) const;
    void fromEulerAnglesXYZ(float xAngle, float yAngle, float zAngle);
    bool hasScale() const;
    // Sets this matrix to a rotation turning direction from toward direction to.
    void makeupMatrix(const Vector3& from, const Vector3& to);

    static const Matrix3 zero;
    static const Matrix3 identity;
};

Vector3 operator*(const Vector3& v, const Matrix3& m);
Matrix3 operator*(float s, const Matrix3& m);

} // namespace zqmesh

#endif
