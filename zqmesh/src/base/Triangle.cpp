/*
 * Implements a triangle that keeps its own normal. The three-point constructor, setVertex and
 * transform recompute it from the corners, while the four-argument constructor takes the given
 * normal as is. The XY-plane tests support slicing at a height.
 */
#include "Triangle.h"

#include <cassert>
#include <cmath>

#include "Matrix4.h"

namespace zqmesh {

Triangle::Triangle() = default;

Triangle::Triangle(const Vector3& p0, const Vector3& p1, const Vector3& p2) : vertices{p0, p1, p2}
{
    calculateNormal();
}

Triangle::Triangle(const Vector3& n, const Vector3& p0, const Vector3& p1, const Vector3& p2)
    : normal(n), vertices{p0, p1, p2}
{
}

void Triangle::calculateNormal()
{
    Vector3 u = vertices[1] - vertices[0];
    Vector3 w = vertices[2] - vertices[1];
    normal = u.crossProduct(w);
    normal.normalise();
}

bool Triangle::parallelXYPlane()
{
    return std::fabs(vertices[1].z - vertices[0].z) <= 0.001f &&
           std::fabs(vertices[2].z - vertices[0].z) <= 0.001f;
}

bool Triangle::intersectsXYPlane(float z)
{
    if (parallelXYPlane()) return false;
    AABB box = getBoundingBox();
    // Half-open in z: a triangle spanning z 0 to 2 crosses z = 0 and 1.9 but not 2.
    return box.min.z <= z && z < box.max.z;
}

AABB Triangle::getBoundingBox()
{
    AABB box = AABB::invalid;
    for (const Vector3& v : vertices) box.merge(v);
    return box;
}

Vector3 Triangle::getVertex(int index)
{
    assert(index < 3 && index >=0);
    return vertices[index];
}

const Vector3& Triangle::getVertex(int index) const
{
    assert(index < 3 && index >=0);
    return vertices[index];
}

void Triangle::setVertex(int index, const Vector3& v)
{
    assert(index < 3 && index >= 0);
    vertices[index] = v;
    calculateNormal();
}

void Triangle::transform(const Matrix4& m)
{
    // The normal is rebuilt from the moved corners in their order, so under a reflection it
    // follows the winding instead of being mirrored.
    for (Vector3& v : vertices) v = m * v;
    calculateNormal();
}

} // namespace zqmesh
