#ifndef ZQREPAIR_VECTOR3_H
#define ZQREPAIR_VECTOR3_H

#include <cstddef>

namespace zqrepair {

// Two floats; the repair library's own 2D point (screen points of the vertex pick).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
    Vector2() = default;
    Vector2(float ax, float ay) : x(ax), y(ay) {}
};

// Three floats, a value type of the repair library's own (never mixed with the mesh
// library's vector of the same name).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const Vector3 ZERO;

    Vector3() = default;
    Vector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    float operator[](size_t i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](size_t i) { return i == 0 ? x : (i == 1 ? y : z); }

    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    float dotProduct(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector3 crossProduct(const Vector3& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float length() const;
    float squaredLength() const { return x * x + y * y + z * z; }

    // Scales to unit length (a zero vector stays zero), then snaps every component within
    // 1e-4 of zero to exactly zero, so faces parallel to an axis plane get exact axis
    // normals, which the folded-edge test compares against 1. Returns the old length.
    float normalise();
};

inline Vector3 operator*(float s, const Vector3& v) { return v * s; }

} // namespace zqrepair

#endif
