/*
 * A triangle keeps its three corners and a unit normal. The constructor and setVertex recompute
 * the normal from the corners, while the four-argument constructor and setNormal take it as given.
 * getAxisAlignedBox bounds the corners.
 */
#include "Triangle.h"

#include <cassert>
#include <initializer_list>

namespace zqrepair {

Triangle::Triangle(const Vector3& a, const Vector3& b, const Vector3& c) : m_a(a), m_b(b), m_c(c)
{
    calculateNormal();
}

float Triangle::calculateNormal()
{
    // (b - a) x (c - b) equals (b - a) x (c - a), so its length is twice the area. That
    // pre-normalisation length is what calculateNormal returns.
    m_normal = (m_b - m_a).crossProduct(m_c - m_b);
    return m_normal.normalise();
}

const Vector3& Triangle::getVertex(int nIndex) const
{
    assert(nIndex < 3 && nIndex >= 0);
    return nIndex == 0 ? m_a : (nIndex == 1 ? m_b : m_c);
}

void Triangle::setVertex(int nIndex, const Vector3& v, bool updateNormal)
{
    assert(nIndex < 3 && nIndex >= 0);
    (nIndex == 0 ? m_a : (nIndex == 1 ? m_b : m_c)) = v;
    // When updateNormal is false, the stored normal may no longer match the corners until
    // calculateNormal runs.
    if (updateNormal) calculateNormal();
}

AABB Triangle::getAxisAlignedBox() const
{
    Vector3 mn(1e8f, 1e8f, 1e8f);
    Vector3 mx(-1e8f, -1e8f, -1e8f);
    for (const Vector3* p : {&m_a, &m_b, &m_c}) {
        for (int i = 0; i < 3; ++i) {
            if ((*p)[i] < mn[i]) mn[i] = (*p)[i];
            if ((*p)[i] > mx[i]) mx[i] = (*p)[i];
        }
    }
    return AABB(mn, mx);
}

} // namespace zqrepair
