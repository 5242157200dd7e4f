#ifndef ZQREPAIR_MATH_H
#define ZQREPAIR_MATH_H

#include <utility>

#include "AABB.h"
#include "Matrix3.h"
#include "Matrix4.h"
#include "Ray.h"
#include "Triangle.h"
#include "Vector3.h"

namespace zqrepair {

// The repair library's static maths functions and constants (single precision).
class Math {
public:
    static const float PI;
    static const float TWO_PI;
    static const float HALF_PI;
    static const float dDeg2Rad;
    static const float dRad2Deg;
    static const float LOG2;

    // The sine and tangent tables behind SinTable; filled on first use.
    static int mTrigTableSize;
    static float mTrigTableFactor;
    static float* mSinTable;
    static float* mTanTable;

    static float ASin(float x);
    static float ACos(float x);
    static float InvSqrt(float x);
    static float SinTable(float x);
    static void RotateVector(const Vector3& v, float angleDeg, const Vector3& axis, Vector3& out);
    static int PointLineCompare(const Vector2& p0, const Vector2& dir, const Vector2& p);
    static bool FloatEqual(float a, float b);
    static float getCosValOfPnts(const Vector3& a, const Vector3& b, const Vector3& c);
    static float Distance3D(const Vector3& a, const Vector3& b);
    static float Distance2D(const Vector2& a, const Vector2& b);
    // (b - a) x (c - b), not normalised.
    static Vector3 calculateFaceNormal(const Vector3& a, const Vector3& b, const Vector3& c);
    static std::pair<bool, float> intersects(const Ray& ray, const AABB& box);
    // Both windings; the sign of t is not tested.
    static std::pair<bool, float> intersects(const Ray& ray, const Vector3& a, const Vector3& b,
                                             const Vector3& c);
    static std::pair<bool, float> intersects(const Ray& ray, const Triangle& tri);
    static void decomposeMatrix(const Matrix4& m, Vector3& position, Vector3& scale, Vector3& rotation);

private:
    static void buildTrigTables();
};

} // namespace zqrepair

#endif
