#ifndef ZQREPAIR_AABB_H
#define ZQREPAIR_AABB_H

#include "Vector3.h"

namespace zqrepair {

// Axis-aligned box: minimum corner, then maximum corner. The default box sits at +FLT_MAX
// on both corners; `invalidAABB` (min +FLT_MAX, max -FLT_MAX) starts an accumulation.
class AABB {
public:
    static const AABB invalidAABB;

    AABB();
    AABB(const Vector3& min, const Vector3& max) : m_min(min), m_max(max) {}

    const Vector3& getMin() const { return m_min; }
    const Vector3& getMax() const { return m_max; }
    void setMin(const Vector3& v) { m_min = v; }
    void setMax(const Vector3& v) { m_max = v; }
    Vector3 getCenter() const { return (m_min + m_max) * 0.5f; }
    Vector3 getSize() const { return m_max - m_min; }
    void merge(const AABB& box);
    // True when this box lies inside `other` (closed); not an intersection test.
    bool overlap(const AABB& other) const;

private:
    Vector3 m_min;
    Vector3 m_max;
};

} // namespace zqrepair

#endif
