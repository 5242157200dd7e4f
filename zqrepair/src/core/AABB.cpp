/*
 * Defines the accumulation start and the default box with both corners at +FLT_MAX, a per-axis
 * merge that only widens, and the containment test named overlap.
 */
#include "AABB.h"

#include <cfloat>

namespace zqrepair {

const AABB AABB::invalidAABB(Vector3(FLT_MAX, FLT_MAX, FLT_MAX), Vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX));

AABB::AABB() : m_min(FLT_MAX, FLT_MAX, FLT_MAX), m_max(FLT_MAX, FLT_MAX, FLT_MAX) {}

void AABB::merge(const AABB& box)
{
    for (int i = 0; i < 3; ++i) {
        if (box.m_max[i] > m_max[i]) m_max[i] = box.m_max[i];
        if (box.m_min[i] < m_min[i]) m_min[i] = box.m_min[i];
    }
}

// Example: (0,0,0)-(1,1,1) against (-1,-1,-1)-(2,2,2) gives true, and false with the two boxes
// swapped.
bool AABB::overlap(const AABB& other) const
{
    for (int i = 0; i < 3; ++i) {
        if (other.m_min[i] > m_min[i]) return false;
        if (m_max[i] > other.m_max[i]) return false;
    }
    return true;
}

} // namespace zqrepair
