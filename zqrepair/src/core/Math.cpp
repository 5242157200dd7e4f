/*
 * Scalar, vector and matrix helpers for the repair core, in single precision with fixed 1e-4
 * tolerances for comparisons. The sine and tangent tables are built lazily behind a once flag and
 * read through the class's static pointers, so SinTable passes through buildTrigTables before
 * indexing. The ray tests return a hit flag and a parameter t in multiples of the ray direction,
 * which is a distance only for a unit direction.
 */
#include "Math.h"

#include <cmath>
#include <mutex>

namespace zqrepair {

const float Math::PI = 3.14159265358979323846f;
const float Math::TWO_PI = 2.0f * 3.14159265358979323846f;
const float Math::HALF_PI = 0.5f * 3.14159265358979323846f;
const float Math::dDeg2Rad = 3.14159265358979323846f / 180.0f;
const float Math::dRad2Deg = 180.0f / 3.14159265358979323846f;
const float Math::LOG2 = 0.69314718055994530942f;

int Math::mTrigTableSize = 0;
float Math::mTrigTableFactor = 0.0f;
float* Math::mSinTable = nullptr;
float* Math::mTanTable = nullptr;

namespace {
constexpr int kTrigTableSize = 4096;
float g_sinTable[kTrigTableSize];
float g_tanTable[kTrigTableSize];
std::once_flag g_trigOnce;
} // namespace

// The tables start unfilled; the first lookup fills them once, so no lookup ever divides
// by a zero size or reads a null table.
void Math::buildTrigTables()
{
    // std::call_once lets only one thread fill the tables; concurrent callers of this function
    // wait until the fill has finished.
    std::call_once(g_trigOnce, [] {
        const float factor = kTrigTableSize / (2.0f * 3.14159265358979323846f);
        for (int i = 0; i < kTrigTableSize; ++i) {
            const double angle = 2.0 * 3.14159265358979323846 * i / kTrigTableSize;
            g_sinTable[i] = static_cast<float>(std::sin(angle));
            g_tanTable[i] = static_cast<float>(std::tan(angle));
        }
        mSinTable = g_sinTable;
        mTanTable = g_tanTable;
        mTrigTableFactor = factor;
        mTrigTableSize = kTrigTableSize;
    });
}

float Math::ASin(float x)
{
    // Inputs at or beyond ±1 are clamped to ±π/2 instead of reaching std::asin.
    if (-1.0f < x) {
        if (x < 1.0f) return std::asin(x);
        return HALF_PI;
    }
    return -HALF_PI;
}

float Math::ACos(float x)
{
    if (-1.0f < x) {
        if (x < 1.0f) return std::acos(x);
        return 0.0f;
    }
    return PI;
}

float Math::InvSqrt(float x) { return 1.0f / std::sqrt(x); }

float Math::SinTable(float x)
{
    buildTrigTables();
    if (!std::isfinite(x)) return std::sin(x);
    int index;
    if (x >= 0.0f) {
        // Scaling and truncating in double before the modulo keeps large angles from overflowing
        // an int, and the remainder lies in [0, 4096). Example: x = 7.0 scales to about 4563.3,
        // truncates to 4563 and wraps to entry 467.
        const double scaled = static_cast<double>(x) * mTrigTableFactor;
        index = static_cast<int>(std::fmod(std::trunc(scaled), static_cast<double>(mTrigTableSize)));
    } else {
        // Negative angles use the magnitude's step and count down from the last entry, so small
        // negative inputs land near the end of the table, where sine is negative.
        const double scaled = -static_cast<double>(x) * mTrigTableFactor;
        index = mTrigTableSize - 1 -
                static_cast<int>(std::fmod(std::trunc(scaled), static_cast<double>(mTrigTableSize)));
    }
    return mSinTable[index];
}

// Each axis component above 1e-4 in magnitude triggers a full rotation by the same angle about
// that coordinate axis, applied X, then Y, then Z; the axis is not normalised or combined.
// Example: axis (0,0,1), 90°, v = (1,0,0) gives about (0,1,0).
void Math::RotateVector(const Vector3& v, float angleDeg, const Vector3& axis, Vector3& out)
{
    const float rad = angleDeg * dDeg2Rad;
    const float c = std::cos(rad), s = std::sin(rad);
    out = v;
    if (std::fabs(axis.x) > 1e-4f) {
        const float y = c * out.y - s * out.z, z = c * out.z + s * out.y;
        out.y = y;
        out.z = z;
    }
    if (std::fabs(axis.y) > 1e-4f) {
        const float z = c * out.z - s * out.x, x = c * out.x + s * out.z;
        out.z = z;
        out.x = x;
    }
    if (std::fabs(axis.z) > 1e-4f) {
        const float x = c * out.x - s * out.y, y = c * out.y + s * out.x;
        out.x = x;
        out.y = y;
    }
}

int Math::PointLineCompare(const Vector2& p0, const Vector2& dir, const Vector2& p)
{
    // d is the z component of dir × (p - p0), positive when p lies left of the directed line.
    // Example: p0 = (0,0), dir = (1,0), p = (0,1) gives d = 1 and a result of -1.
    const float d = (p.y - p0.y) * dir.x - (p.x - p0.x) * dir.y;
    if (std::fabs(d) <= 1e-4f) return 0;
    return d > 1e-4f ? -1 : 1;
}

bool Math::FloatEqual(float a, float b) { return std::fabs(b - a) <= 1e-4f; }

float Math::getCosValOfPnts(const Vector3& a, const Vector3& b, const Vector3& c)
{
    // A point coinciding with vertex b leaves no direction to normalise, so the cosine is reported
    // as 0, the same as a right angle.
    if (a == b || c == b) return 0.0f;
    Vector3 u = a - b, w = c - b;
    u.normalise();
    w.normalise();
    return u.dotProduct(w);
}

float Math::Distance3D(const Vector3& a, const Vector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    const double sum = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy +
                       static_cast<double>(dz) * dz;
    return static_cast<float>(std::sqrt(sum));
}

float Math::Distance2D(const Vector2& a, const Vector2& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

Vector3 Math::calculateFaceNormal(const Vector3& a, const Vector3& b, const Vector3& c)
{
    return (b - a).crossProduct(c - b);
}

std::pair<bool, float> Math::intersects(const Ray& ray, const AABB& box)
{
    const Vector3& o = ray.origin;
    const Vector3& d = ray.direction;
    const Vector3& mn = box.getMin();
    const Vector3& mx = box.getMax();
    // Only an origin strictly inside counts as a hit at t = 0; one lying on a face falls through
    // to the face tests.
    if (o.x > mn.x && o.y > mn.y && o.z > mn.z && o.x < mx.x && o.y < mx.y && o.z < mx.z)
        return {true, 0.0f};
    bool hit = false;
    float best = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            const float plane = side == 0 ? mn[axis] : mx[axis];
            // A face is tested only when the origin is on or outside it and the direction points
            // inwards, so a zero direction component never reaches the division.
            const bool facing = side == 0 ? (o[axis] <= plane && d[axis] > 0.0f)
                                          : (o[axis] >= plane && d[axis] < 0.0f);
            if (!facing) continue;
            const float t = (plane - o[axis]) / d[axis];
            if (!(t >= 0.0f)) continue;
            const Vector3 p = o + d * t;
            // The hit point must lie within the face's extent on the other two axes; the smallest
            // t over the six faces wins.
            if (p[a1] >= mn[a1] && p[a1] <= mx[a1] && p[a2] >= mn[a2] && p[a2] <= mx[a2] &&
                (!hit || t < best)) {
                hit = true;
                best = t;
            }
        }
    }
    return {hit, best};
}

std::pair<bool, float> Math::intersects(const Ray& ray, const Vector3& a, const Vector3& b,
                                        const Vector3& c)
{
    const Vector3 e1 = b - a, e2 = c - a;
    const Vector3 p = ray.direction.crossProduct(e2);
    float det = e1.dotProduct(p);
    Vector3 t;
    // Flipping both the offset and det makes det positive for either winding, so u and v are
    // checked against det without dividing until the end.
    if (det > 0.0f) {
        t = ray.origin - a;
    } else {
        t = a - ray.origin;
        det = -det;
    }
    if (!(det >= 1e-4f)) return {false, 0.0f};
    const float u = t.dotProduct(p);
    // u and v are barycentric weights still multiplied by det; the hit is inside when u, v ≥ 0 and
    // u + v ≤ det.
    if (u < 0.0f || u > det) return {false, 0.0f};
    const Vector3 q = t.crossProduct(e1);
    const float v = ray.direction.dotProduct(q);
    if (v < 0.0f || u + v > det) return {false, 0.0f};
    return {true, e2.dotProduct(q) / det};
}

std::pair<bool, float> Math::intersects(const Ray& ray, const Triangle& tri)
{
    return intersects(ray, tri.getVertex(0), tri.getVertex(1), tri.getVertex(2));
}

void Math::decomposeMatrix(const Matrix4& m, Vector3& position, Vector3& scale, Vector3& rotation)
{
    Matrix3 r = Matrix3::identity;
    m.decomposition(position, scale, r);
    Vector3 axis;
    float angle = 0.0f;
    r.ToAngleAxis(axis, angle);
    // A zero angle gives the zero vector, since ToAngleAxis then reports axis (1,0,0) with angle
    // 0.
    rotation = axis * (angle * dRad2Deg);
}

} // namespace zqrepair
