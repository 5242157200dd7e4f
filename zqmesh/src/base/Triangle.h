#ifndef ZQMESH_TRIANGLE_H
#define ZQMESH_TRIANGLE_H

#include "AABB.h"
#include "Vector.h"

namespace zqmesh {

class Matrix4;

class Triangle {
public:
    Vector3 normal;
    Vector3 vertices[3];

    Triangle();
    Triangle(const Vector3& p0, const Vector3& p1, const Vector3& p2);
    Triangle(const Vector3& n, const Vector3& p0, const Vector3& p1, const Vector3& p2);

    // Unit normal of (p1 - p0) x (p2 - p1); zero for a degenerate triangle.
    void calculateNormal();
    bool parallelXYPlane();
    bool intersectsXYPlane(float z);
    AABB getBoundingBox();
    Vector3 getVertex(int index);
    const Vector3& getVertex(int index) const;
    void setVertex(int index, const Vector3& v);
    void transform(const Matrix4& m);
};

} // namespace zqmesh

#endif
