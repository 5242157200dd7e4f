/*
 * Implements an axis-aligned box as two corner vectors. The merges grow it from points or other
 * boxes. intersect and space look only at the x-y footprint, while overlap tests containment on
 * all three axes.
 */
#include "AABB.h"

#include <algorithm>
#include <cfloat>

namespace zqmesh {

const AABB AABB::zero;
// min lies above max on every axis, so the first merged point sets both corners to itself.
const AABB AABB::invalid(Vector3(FLT_MAX, FLT_MAX, FLT_MAX), Vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX));

AABB::AABB() = default;

AABB::AABB(const Vector3& minCorner, const Vector3& maxCorner) : min(minCorner), max(maxCorner) {}

AABB& AABB::operator=(const AABB& other)
{
    min = other.min;
    max = other.max;
    return *this;
}

Vector3 AABB::getCenter() const { return (min + max) * 0.5f; }

Vector3 AABB::getSize() const { return max - min; }

Vector3 AABB::getHalfSize() const { return (max - min) * 0.5f; }

void AABB::merge(const Vector3& p)
{
    for (size_t i = 0; i < 3; ++i) {
        if (p[i] < min[i]) min[i] = p[i];
        if (p[i] > max[i]) max[i] = p[i];
    }
}

void AABB::merge(const AABB& b)
{
    for (size_t i = 0; i < 3; ++i) {
        if (b.max[i] > max[i]) max[i] = b.max[i];
        if (b.min[i] < min[i]) min[i] = b.min[i];
    }
}

bool AABB::overlap(const AABB& other)
{
    for (size_t i = 0; i < 3; ++i) {
        if (!(other.min[i] <= min[i] && max[i] <= other.max[i])) return false;
    }
    return true;
}

bool AABB::intersect(const AABB& other) const
{
    if (other.min.x > max.x || other.min.y > max.y) return false;
    if (min.x > other.max.x || min.y > other.max.y) return false;
    return true;
}

void AABB::translate(const Vector3& v)
{
    min += v;
    max += v;
}

void AABB::extend(const Vector3& s)
{
    Vector3 centre = getCenter();
    for (size_t i = 0; i < 3; ++i) {
        // Scaling the corners about the origin also moves the centre; the translate below moves it
        // back. For min 2, max 4 and s 2 the corners become 4..8, centre 6, then shift by -3 to
        // 1..5.
        min[i] *= s[i];
        max[i] *= s[i];
    }
    translate(centre - getCenter());
}

float AABB::space(const AABB& other) const
{
    float gap = 0.0f;
    // Each term is positive only when the boxes are apart on that axis: this x 0..1 and other x
    // 3..4 give 2.
    gap = std::max(gap, min.x - other.max.x);
    gap = std::max(gap, other.min.x - max.x);
    gap = std::max(gap, min.y - other.max.y);
    gap = std::max(gap, other.min.y - max.y);
    return gap;
}

} // namespace zqmesh
