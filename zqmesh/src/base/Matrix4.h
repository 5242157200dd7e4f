/*
 * Declares a 4x4 float matrix for transforming points. It offers matrix and Vector3 products,
 * transpose, determinant and inverse, and helpers that compose a transform from position, scale
 * and orientation and split it back. Only row access and translation lookup are defined here; both
 * read the array directly.
 */
#ifndef ZQMESH_MATRIX4_H
#define ZQMESH_MATRIX4_H

#include <cstddef>

#include "Matrix3.h"
#include "Vector.h"

namespace zqmesh {

// 4x4 matrix, row-major, multiplying column vectors from the left; translation in column 3.
class Matrix4 {
public:
    // Indexed m[row][column], so the translation sits in m[0][3], m[1][3] and m[2][3].
    float m[4][4];

    Matrix4();  // identity
    Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
            float m13, float m20, float m21, float m22, float m23, float m30, float m31,
            float m32, float m33);
    // Upper-left block from a 3x3 matrix, no translation.
    explicit Matrix4(const Matrix3& m3);

    // Returns a row pointer, so M[r][c] reads element (r, c); the row is not range checked.
    float* operator[](size_t row) { return m[row]; }
    const float* operator[](size_t row) const { return m[row]; }

    bool operator==(const Matrix4& o) const;
    bool operator!=(const Matrix4& o) const { return !(*this == o); }
    Matrix4 operator*(const Matrix4& o) const;
    // Point transform, always divided by the fourth component.
    Vector3 operator*(const Vector3& v) const;

    Matrix4 transpose() const;
    float determinant() const;
    Matrix4 inverse() const;
    bool isAffine() const;
    void extract3x3Matrix(Matrix3& m3) const;
    Matrix3 linear() const;
    Vector3 getTrans() const { return Vector3(m[0][3], m[1][3], m[2][3]); }
    void setTrans(const Vector3& v);
    void makeTrans(const Vector3& v);
    void makeTransform(const Vector3& position, const Vector3& scale, const Matrix3& orientation);
    void decomposition(Vector3& position, Vector3& scale, Matrix3& orientation) const;
    void lookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

    static Matrix4 translation(const Vector3& v);
    static Matrix4 scaling(const Vector3& s);

    static const Matrix4 zero;
    static const Matrix4 zeroAffine;
    static const Matrix4 identity;
    static const Matrix4 clipSpace2dToImageSpace;
};

} // namespace zqmesh

#endif
