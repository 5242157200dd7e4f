#ifndef ZQREPAIR_TRIANGLE_H
#define ZQREPAIR_TRIANGLE_H

#include "AABB.h"
#include "Vector3.h"

namespace zqrepair {

// A normal and three corners.
class Triangle {
public:
    Triangle() = default;
    // normal = normalise((b - a) x (c - b))
    Triangle(const Vector3& a, const Vector3& b, const Vector3& c);
    Triangle(const Vector3& normal, const Vector3& a, const Vector3& b, const Vector3& c)
        : m_normal(normal), m_a(a), m_b(b), m_c(c) {}

    float calculateNormal();
    const Vector3& getNormal() const { return m_normal; }
    void setNormal(const Vector3& n) { m_normal = n; }
    const Vector3& getVertex(int nIndex) const;
    void setVertex(int nIndex, const Vector3& v, bool updateNormal);
    // Grown from (1e8, 1e8, 1e8) / (-1e8, -1e8, -1e8), not from the float limits.
    AABB getAxisAlignedBox() const;

private:
    Vector3 m_normal;
    Vector3 m_a;
    Vector3 m_b;
    Vector3 m_c;
};

} // namespace zqrepair

#endif
