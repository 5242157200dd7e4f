/*
 * Defines small float vector types with component-wise arithmetic, dot and cross products and
 * in-place normalisation. It also defines a Ray that evaluates origin + direction * t, and a
 * std::hash so Vector3 can key unordered containers. Equality is exact, with no tolerance, and the
 * hash agrees with it by folding -0 onto +0; a NaN component never compares equal, even to itself.
 */
#ifndef ZQMESH_VECTOR_H
#define ZQMESH_VECTOR_H

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>

namespace zqmesh {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    Vector2() = default;
    Vector2(float ax, float ay) : x(ax), y(ay) {}

    Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
    Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
    Vector2 operator-() const { return Vector2(-x, -y); }
    Vector2 operator*(float s) const { return Vector2(x * s, y * s); }
    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }
    float dotProduct(const Vector2& o) const { return x * o.x + y * o.y; }
    float length() const { return std::sqrt(x * x + y * y); }
    float normalise()
    {
        float len = length();
        // A zero vector is left unchanged and 0 returned, so no division by zero occurs.
        if (len > 0.0f) {
            float inv = 1.0f / len;
            x *= inv;
            y *= inv;
        }
        return len;
    }

    static const Vector2 zero;
    static const Vector2 unitX;
    static const Vector2 unitY;
    static const Vector2 negativeUnitX;
    static const Vector2 negativeUnitY;
    static const Vector2 unitScale;
};

// Exactly three floats: arrays of Vector3 are read and written as packed float triples.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    // Index 0, 1, 2 maps to x, y, z through the packed layout checked below; there is no range
    // check.
    float operator[](size_t i) const { return (&x)[i]; }
    float& operator[](size_t i) { return (&x)[i]; }

    Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
    Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator*(float s) const { return Vector3(x * s, y * s, z * s); }
    Vector3 operator/(float s) const { return Vector3(x / s, y / s, z / s); }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Exact comparison: results of separate float computations may differ in the last bit and
    // compare unequal.
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    float dotProduct(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Right-handed: unitX x unitY = unitZ.
    Vector3 crossProduct(const Vector3& o) const
    {
        return Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    float squaredLength() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(squaredLength()); }
    // Makes the vector unit length when it is not zero; returns the former length.
    float normalise()
    {
        float len = length();
        if (len > 0.0f) {
            float inv = 1.0f / len;
            x *= inv;
            y *= inv;
            z *= inv;
        }
        return len;
    }
    Vector3 normalisedCopy() const
    {
        Vector3 v = *this;
        v.normalise();
        return v;
    }

    static const Vector3 zero;
    static const Vector3 unitX;
    static const Vector3 unitY;
    static const Vector3 unitZ;
    static const Vector3 negativeUnitX;
    static const Vector3 negativeUnitY;
    static const Vector3 negativeUnitZ;
    static const Vector3 unitScale;
};

// Lets a scalar stand on the left, as in 2.0f * v.
inline Vector3 operator*(float s, const Vector3& v) { return v * s; }

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must be three packed floats");

struct Ray {
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d) {}
    // t measures distance along the ray only when direction is unit length.
    Vector3 getPoint(float t) const { return origin + direction * t; }
};

} // namespace zqmesh

namespace std {
template <> struct hash<zqmesh::Vector3> {
    size_t operator()(const zqmesh::Vector3& v) const noexcept
    {
        // Hash the bit patterns (with -0 folded onto +0, as they compare equal).
        auto bits = [](float f) {
            if (f == 0.0f) f = 0.0f;
            unsigned int u;
            static_assert(sizeof(u) == sizeof(f), "float size");
            // memcpy reads the float's bits without breaking aliasing rules.
            std::memcpy(&u, &f, sizeof(u));
            return static_cast<size_t>(u);
        };
        // Each component is mixed into the running value in turn, so (1,2,3) and (3,2,1) normally
        // hash differently.
        size_t h = bits(v.x) * 0x9E3779B97F4A7C15ull;
        h ^= bits(v.y) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h ^= bits(v.z) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        return h;
    }
};
} // namespace std

#endif
