/*
 * Implements the plane normal·p + d = 0: signed distance, side tests for points and boxes,
 * projection onto the plane, a sample point, scaling to a unit normal and line crossing. Distances
 * and projections are true lengths only once the normal is unit, so call normalise() first when
 * that matters.
 */
#include "Plane.h"

#include <cmath>

#include "AABB.h"
#include "Matrix3.h"

namespace zqmesh {

Plane::Plane() = default;

Plane::Plane(float a, float b, float c, float dd) : normal(a, b, c), d(dd) {}

Plane::Plane(const Vector3& n, float dd) : normal(n), d(dd) {}

Plane::Plane(const Vector3& n, const Vector3& point) { redefine(n, point); }

Plane::~Plane() = default;

void Plane::redefine(const Vector3& n, const Vector3& point)
{
    normal = n;
    // Chosen so that point has distance zero: normal (0,0,1) through (0,0,5) gives d = -5.
    d = -n.dotProduct(point);
}

float Plane::getDistance(const Vector3& p) const { return normal.dotProduct(p) + d; }

int Plane::getSide(const Vector3& p) const
{
    float dist = getDistance(p);
    if (dist > 0.0f) return 1;
    if (dist < 0.0f) return 2;
    return 0;
}

int Plane::getSide(const AABB& box) const { return getSide(box.getCenter(), box.getHalfSize()); }

int Plane::getSide(const Vector3& centre, const Vector3& halfSize) const
{
    float dist = getDistance(centre);
    // reach is the farthest any box corner can lie from the centre along the normal, so the box
    // crosses or touches the plane when |dist| <= reach.
    float reach = std::fabs(normal.x * halfSize.x) + std::fabs(normal.y * halfSize.y) +
                  std::fabs(normal.z * halfSize.z);
    if (dist < -reach) return 2;
    if (dist > reach) return 1;
    return 3;
}

Vector3 Plane::projectVector(const Vector3& v) const
{
    // Builds I - n nᵀ, which removes the normal component; exact only for a unit normal.
    Matrix3 xform;
    xform[0][0] = 1.0f - normal.x * normal.x;
    xform[0][1] = -normal.x * normal.y;
    xform[0][2] = -normal.x * normal.z;
    xform[1][0] = -normal.y * normal.x;
    xform[1][1] = 1.0f - normal.y * normal.y;
    xform[1][2] = -normal.y * normal.z;
    xform[2][0] = -normal.z * normal.x;
    xform[2][1] = -normal.z * normal.y;
    xform[2][2] = 1.0f - normal.z * normal.z;
    return xform * v;
}

Vector3 Plane::getPointOnPlane() const
{
    if (std::fabs(normal.x) > 0.001f) return Vector3(-(normal.y + normal.z + d) / normal.x, 1.0f, 1.0f);
    if (std::fabs(normal.y) > 0.001f) return Vector3(1.0f, -(normal.x + normal.z + d) / normal.y, 1.0f);
    return Vector3(1.0f, 1.0f, -(normal.x + normal.y + d) / normal.z);
}

float Plane::normalise()
{
    float len = normal.length();
    if (len > 0.0f) {
        float inv = 1.0f / len;
        normal *= inv;
        d *= inv;
    }
    return len;
}

std::pair<bool, Vector3> Plane::intersectWithLine(const Vector3& a, const Vector3& b) const
{
    Vector3 dir = b - a;
    dir.normalise();
    float denom = normal.dotProduct(dir);
    if (denom > -0.0001f && denom < 0.0001f) return std::make_pair(false, Vector3::zero);
    // t is the signed distance from a along the unit direction; the line is unbounded, so the
    // crossing may lie outside a..b.
    float t = -(normal.dotProduct(a) + d) / denom;
    return std::make_pair(true, a + dir * t);
}

} // namespace zqmesh
