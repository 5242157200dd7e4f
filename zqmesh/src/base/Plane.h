#ifndef ZQMESH_PLANE_H
#define ZQMESH_PLANE_H

#include <utility>

#include "Vector.h"

namespace zqmesh {

class AABB;

// The points p with normal·p + d = 0; the normal is unit length only after normalise().
class Plane {
public:
    Vector3 normal;
    float d = 0.0f;

    Plane();
    Plane(float a, float b, float c, float dd);
    Plane(const Vector3& n, float dd);
    Plane(const Vector3& n, const Vector3& point);
    Plane(const Plane& other) : normal(other.normal), d(other.d) {}
    Plane& operator=(const Plane& other) = default;
    virtual ~Plane();

    void redefine(const Vector3& n, const Vector3& point);
    float getDistance(const Vector3& p) const;
    // 1 positive side, 2 negative side, 0 on the plane.
    int getSide(const Vector3& p) const;
    // 1 positive side, 2 negative side, 3 both sides or touching.
    int getSide(const AABB& box) const;
    int getSide(const Vector3& centre, const Vector3& halfSize) const;
    Vector3 projectVector(const Vector3& v) const;
    Vector3 getPointOnPlane() const;
    float normalise();
    std::pair<bool, Vector3> intersectWithLine(const Vector3& a, const Vector3& b) const;
};

} // namespace zqmesh

#endif
