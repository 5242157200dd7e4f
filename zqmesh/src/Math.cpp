#include "Math.h"

#include <cassert>
#include <cmath>

namespace zqmesh {

namespace {

// The "C" locale's white space, fixed here so that reading never depends on the process locale.
inline bool isBlank(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

inline Vector2 unitOrSelf(Vector2 v)
{
    v.normalise();
    return v;
}

// Foot of the perpendicular from the centre onto the edge start + s*edge, when the circle
// reaches the edge's interior. `toCentre` is centre - start.
inline bool circleCrossesEdge(const Vector2& start, const Vector2& edge, const Vector2& toCentre,
                              float radius, Vector2& contact)
{
    const float k = toCentre.dotProduct(edge);
    const float len2 = edge.dotProduct(edge);
    if (k > 0.0f && len2 > k
        && (toCentre.dotProduct(toCentre) - radius * radius) * len2 <= k * k) {
        const Vector2 dir = unitOrSelf(edge);
        contact = start + dir * toCentre.dotProduct(dir);
        return true;
    }
    return false;
}

} // namespace

Vector3 Math::calculateFaceNormal(const Vector3& a, const Vector3& b, const Vector3& c)
{
    Vector3 n = (b - a).crossProduct(c - b);
    const float len = n.length();
    if (len > 0.0f)
        n = n * (1.0f / len);
    return n;
}

std::pair<bool, float> Math::intersects(const Ray& ray, const AABB& box)
{
    const Vector3& o = ray.origin;
    const Vector3& d = ray.direction;
    const Vector3& lo = box.min;
    const Vector3& hi = box.max;

    if (o.x > lo.x && o.x < hi.x && o.y > lo.y && o.y < hi.y && o.z > lo.z && o.z < hi.z)
        return {true, 0.0f};

    bool hit = false;
    float best = 0.0f;
    auto tryFace = [&](size_t axis, float face) {
        const float t = (face - o[axis]) / d[axis];
        if (!(t >= 0.0f))
            return;
        const Vector3 p = o + d * t;
        const size_t a1 = (axis + 1) % 3;
        const size_t a2 = (axis + 2) % 3;
        if (p[a1] >= lo[a1] && p[a1] <= hi[a1] && p[a2] >= lo[a2] && p[a2] <= hi[a2]) {
            if (!hit || t < best) {
                hit = true;
                best = t;
            }
        }
    };
    for (size_t axis = 0; axis < 3; ++axis) {
        if (o[axis] <= lo[axis] && d[axis] > 0.0f)
            tryFace(axis, lo[axis]);
        if (o[axis] >= hi[axis] && d[axis] < 0.0f)
            tryFace(axis, hi[axis]);
    }
    return {hit, best};
}

std::pair<bool, float> Math::intersects(const Ray& ray, const Vector3& centre, float radius)
{
    const Vector3 v = centre - ray.origin;
    const Vector3& d = ray.direction;
    if (d.crossProduct(v).squaredLength() - radius * radius > 0.001f)
        return {false, 0.0f};
    return {true, v.dotProduct(d) / d.dotProduct(d)};
}

std::pair<bool, float> Math::intersects(const Ray& ray, const Triangle& triangle)
{
    return intersects(ray, triangle.vertices[0], triangle.vertices[1], triangle.vertices[2]);
}

std::pair<bool, float> Math::intersects(const Ray& ray, const Vector3& a, const Vector3& b,
                                        const Vector3& c)
{
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    const Vector3 p = ray.direction.crossProduct(e2);
    float det = e1.dotProduct(p);
    Vector3 s;
    if (det > 0.0f) {
        s = ray.origin - a;
    } else {
        s = a - ray.origin;
        det = -det;
    }
    if (det < 0.000001f)
        return {false, 0.0f};

    const float u = s.dotProduct(p);
    if (u < 0.0f || u > det)
        return {false, 0.0f};

    const Vector3 q = s.crossProduct(e1);
    const float w = ray.direction.dotProduct(q);
    if (w < 0.0f || u + w > det)
        return {false, 0.0f};

    return {true, e2.dotProduct(q) / det};
}

std::pair<bool, Vector3> Math::intersects(const Vector2& centre, float radius, const Vector3& a,
                                          const Vector3& b, const Vector3& c)
{
    const std::pair<bool, Vector2> flat =
        intersects(centre, radius, Vector2(a.x, a.y), Vector2(b.x, b.y), Vector2(c.x, c.y));
    if (!flat.first)
        return {false, Vector3(0.0f, 0.0f, 0.0f)};

    const Vector2& at = flat.second;
    float z;
    if (std::fabs(b.z - a.z) <= 0.001f && std::fabs(c.z - a.z) <= 0.001f) {
        z = a.z;
    } else {
        const Vector3* high = a.z > b.z ? &a : &b;
        if (c.z > high->z)
            high = &c;
        const Vector3* low = a.z < b.z ? &a : &b;
        if (c.z < low->z)
            low = &c;
        const Vector2 lowXY(low->x, low->y);
        const float span = (Vector2(high->x, high->y) - lowXY).length();
        if (span > 0.0f) {
            z = low->z + (at - lowXY).length() * (high->z - low->z) / span;
        } else {
            // The lowest and highest corners stand on one vertical line, so the triangle is a
            // vertical wall and the height at (x, y) is a whole range: take its top.
            z = high->z;
        }
    }
    return {true, Vector3(at.x, at.y, z)};
}

std::pair<bool, Vector2> Math::intersects(const Vector2& centre, float radius, const Vector2& a,
                                          const Vector2& b, const Vector2& c)
{
    const float r2 = radius * radius;
    const Vector2 d1 = centre - a;
    const Vector2 d2 = centre - b;
    const Vector2 d3 = centre - c;

    if (d1.dotProduct(d1) - r2 <= 0.0f)
        return {true, a};
    if (d2.dotProduct(d2) - r2 <= 0.0f)
        return {true, b};
    if (d3.dotProduct(d3) - r2 <= 0.0f)
        return {true, c};

    const Vector2 e1 = b - a;
    const Vector2 e2 = c - b;
    const Vector2 e3 = a - c;
    if (e1.y * d1.x - e1.x * d1.y <= 0.0f && e2.y * d2.x - e2.x * d2.y <= 0.0f
        && e3.y * d3.x - e3.x * d3.y <= 0.0f)
        return {true, centre};

    Vector2 contact;
    if (circleCrossesEdge(a, e1, d1, radius, contact))
        return {true, contact};
    if (circleCrossesEdge(b, e2, d2, radius, contact))
        return {true, contact};
    if (circleCrossesEdge(c, e3, d3, radius, contact))
        return {true, contact};
    return {false, Vector2()};
}

std::pair<bool, Vector2> Math::intersects(const Vector2& centre, float radius, const Vector2& a,
                                          const Vector2& b)
{
    const float r2 = radius * radius;
    const Vector2 toA = centre - a;
    if (toA.dotProduct(toA) - r2 <= 0.0f)
        return {true, a};
    const Vector2 toB = centre - b;
    if (toB.dotProduct(toB) - r2 <= 0.0f)
        return {true, b};

    Vector2 contact;
    if (circleCrossesEdge(a, b - a, toA, radius, contact))
        return {true, contact};
    return {false, Vector2()};
}

bool Math::isPointInCircle(const Vector2& centre, float radius, const Vector2& point)
{
    const Vector2 d = centre - point;
    return radius * radius >= d.dotProduct(d);
}

void Math::decomposeMatrix(const Matrix4& m, Vector3& position, Vector3& scale,
                           Vector3& rotation)
{
    Matrix3 orientation = Matrix3::identity;
    m.decomposition(position, scale, orientation);
    Vector3 axis(0.0f, 0.0f, 0.0f);
    float angle = 0.0f;
    orientation.toAngleAxis(axis, angle);
    rotation = axis * (angle * rad2Deg);
}

void Math::split(std::vector<Vector2>& points, const Vector2& from, const Vector2& to, float sep)
{
    assert(sep > 0.0f);
    points.clear();

    Vector2 dir = to - from;
    const float length2 = dir.dotProduct(dir);
    if (length2 < sep * sep || !std::isfinite(length2))
        return;
    const float length = dir.normalise();
    // Accumulating in float stalls after at most about 2^25 steps, so never reserve more.
    const float steps = length / sep;
    points.reserve(steps < 33554432.0f ? static_cast<size_t>(steps) + 1 : 33554433);

    // The distance is accumulated by addition so that a length that is a whole multiple of sep
    // ends exactly on `to`. Stop if sep no longer moves the distance (huge length, tiny sep):
    // the loop would otherwise never end.
    for (float dist = sep; dist * dist <= length2; ) {
        points.push_back(from + dir * dist);
        const float next = dist + sep;
        if (next == dist)
            break;
        dist = next;
    }
}

namespace {

// A number as atof reads it, from its first byte (the blanks before it skipped): the value,
// the byte after it, whether it had a digit before its exponent, and its exponent as written
// (held at 1000 once past either end of atof's) with whether digits followed the 'e'. One
// scan serves atof and the whole-word check of the mesh readers.
struct ScannedNumber {
    float value = 0.0f;
    const unsigned char* end = nullptr;
    bool digits = false;
    bool exponentDigits = true;
    int writtenExponent = 0;
};

inline __attribute__((always_inline)) ScannedNumber scanNumber(const unsigned char* p)
{
    ScannedNumber n;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }

    float value = 0.0f;
    while (isDigit(*p)) {
        value = value * 10.0f + static_cast<float>(*p - '0');
        n.digits = true;
        ++p;
    }

    if (*p == '.') {
        ++p;
        float f = 0.1f;
        while (isDigit(*p)) {
            value += static_cast<float>(*p - '0') * f;
            f *= 0.1f;
            n.digits = true;
            ++p;
        }
    }

    if (*p == 'e' || *p == 'E') {
        ++p;
        // The exponent is read like atoi() (blanks, sign, digits) and then kept as a signed
        // 8-bit number. Unsigned arithmetic wraps without overflow and leaves the same low
        // eight bits as the exact value, however long the digit run.
        while (isBlank(*p))
            ++p;
        bool expNegative = false;
        if (*p == '+' || *p == '-') {
            expNegative = *p == '-';
            ++p;
        }
        n.exponentDigits = isDigit(*p);
        unsigned int e = 0;
        int written = 0;
        while (isDigit(*p)) {
            e = e * 10u + static_cast<unsigned int>(*p - '0');
            if (written < 1000)
                written = written * 10 + (*p - '0');
            ++p;
        }
        n.writtenExponent = expNegative ? -written : written;
        if (expNegative)
            e = 0u - e;
        int exponent = static_cast<int>(e & 0xFFu);
        if (exponent > 127)
            exponent -= 256;

        for (int i = 0; i < exponent; ++i)
            value *= 10.0f;
        for (int i = 0; i > exponent; --i)
            value *= 0.1f;
    }

    n.value = negative ? -value : value;
    n.end = p;
    return n;
}

} // namespace

float Math::atof(const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (isBlank(*p))
        ++p;
    return scanNumber(p).value;
}

Math::WordNumber Math::readWordNumber(const char* word, float& value)
{
    const ScannedNumber n = scanNumber(reinterpret_cast<const unsigned char*>(word));
    if (!n.digits || !n.exponentDigits || *n.end != '\0')
        return WordNumber::NotANumber;
    // atof keeps eight bits of the exponent: beyond them it would misread the number.
    if (n.writtenExponent < -128 || n.writtenExponent > 127 || !std::isfinite(n.value))
        return WordNumber::OutOfRange;
    value = n.value;
    return WordNumber::Number;
}

} // namespace zqmesh
