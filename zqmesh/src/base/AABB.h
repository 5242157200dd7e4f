#ifndef ZQMESH_AABB_H
#define ZQMESH_AABB_H

#include "Vector.h"

namespace zqmesh {

// Axis-aligned box: six floats, no emptiness flag. Accumulations start from AABB::invalid.
class AABB {
public:
    Vector3 min;
    Vector3 max;

    AABB();
    AABB(const Vector3& minCorner, const Vector3& maxCorner);
    AABB(const AABB& other) = default;
    AABB& operator=(const AABB& other);

    Vector3 getCenter() const;
    Vector3 getSize() const;
    Vector3 getHalfSize() const;
    void merge(const Vector3& p);
    void merge(const AABB& b);
    // Containment: true when this box lies inside `other`, faces included.
    bool overlap(const AABB& other);
    // Overlap of the x-y footprints; z is ignored and touching counts.
    bool intersect(const AABB& other) const;
    void translate(const Vector3& v);
    // Scales the box about its own centre.
    void extend(const Vector3& s);
    // Gap between the x-y footprints: the larger of the axis gaps, 0 when they overlap.
    float space(const AABB& other) const;

    static const AABB zero;
    static const AABB invalid;
};

} // namespace zqmesh

#endif
