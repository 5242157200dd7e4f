#ifndef GRAPH_TESTS_CUTTESTMESHES_H
#define GRAPH_TESTS_CUTTESTMESHES_H

// Closed meshes made in code for the plane-cut tests, and the checks that a
// cut half is sound: closed and consistently oriented, its volume and the
// area of what lies in a plane.

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "base/Mesh.h"

namespace cuttest {

typedef zqmesh::Vector3 V3;

inline void appendQuad(zqmesh::Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    m.m_indices.insert(m.m_indices.end(), {a, b, c, a, c, d});
}

// An axis-aligned box with outward faces.
inline zqmesh::Mesh box(const V3& lo, const V3& hi)
{
    zqmesh::Mesh m;
    for (int i = 0; i < 8; ++i)
        m.m_vertices.push_back(V3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
    appendQuad(m, 0, 2, 3, 1);  // bottom, -z
    appendQuad(m, 4, 5, 7, 6);  // top, +z
    appendQuad(m, 0, 1, 5, 4);  // -y
    appendQuad(m, 2, 6, 7, 3);  // +y
    appendQuad(m, 0, 4, 6, 2);  // -x
    appendQuad(m, 1, 3, 7, 5);  // +x
    return m;
}

// A closed tube along z (or a solid rod when inner is 0) over n segments.
inline zqmesh::Mesh tube(float outer, float inner, float height, int n, float cx = 0.0f,
                         float cy = 0.0f)
{
    zqmesh::Mesh m;
    const uint32_t un = static_cast<uint32_t>(n);
    auto ring = [&](float r, float z) {
        for (int k = 0; k < n; ++k) {
            const double a = 2.0 * M_PI * k / n;
            m.m_vertices.push_back(V3(cx + r * static_cast<float>(std::cos(a)),
                                      cy + r * static_cast<float>(std::sin(a)), z));
        }
    };
    ring(outer, 0.0f);   // 0
    ring(outer, height); // n
    for (uint32_t k = 0; k < un; ++k)
        appendQuad(m, k, (k + 1) % un, un + (k + 1) % un, un + k);
    if (inner > 0.0f) {
        ring(inner, 0.0f);    // 2n
        ring(inner, height);  // 3n
        for (uint32_t k = 0; k < un; ++k) {
            const uint32_t k1 = (k + 1) % un;
            appendQuad(m, 2 * un + k1, 2 * un + k, 3 * un + k, 3 * un + k1);  // inner wall, inward
            appendQuad(m, un + k, un + k1, 3 * un + k1, 3 * un + k);          // top ring
            appendQuad(m, k1, k, 2 * un + k, 2 * un + k1);                    // bottom ring
        }
    } else {
        m.m_vertices.push_back(V3(cx, cy, 0.0f));     // 2n
        m.m_vertices.push_back(V3(cx, cy, height));   // 2n + 1
        for (uint32_t k = 0; k < un; ++k) {
            const uint32_t k1 = (k + 1) % un;
            m.m_indices.insert(m.m_indices.end(), {2 * un, k1, k, 2 * un + 1, un + k, un + k1});
        }
    }
    return m;
}

inline zqmesh::Mesh merge(const zqmesh::Mesh& a, const zqmesh::Mesh& b)
{
    zqmesh::Mesh m = a;
    const uint32_t base = static_cast<uint32_t>(a.m_vertices.size());
    m.m_vertices.insert(m.m_vertices.end(), b.m_vertices.begin(), b.m_vertices.end());
    for (uint32_t i : b.m_indices)
        m.m_indices.push_back(base + i);
    return m;
}

// Every triangle with its own three vertices.
inline zqmesh::Mesh unweld(const zqmesh::Mesh& src)
{
    zqmesh::Mesh m;
    for (uint32_t i : src.m_indices) {
        m.m_indices.push_back(static_cast<uint32_t>(m.m_vertices.size()));
        m.m_vertices.push_back(src.m_vertices[i]);
    }
    return m;
}

// A box [-10, 10] x [-10, 10] x [0, 20] whose right half stands `gap` mm to
// the right: two open shells whose seam vertices are duplicated and moved apart.
inline zqmesh::Mesh crackedBox(float gap)
{
    zqmesh::Mesh left = box(V3(-10, -10, 0), V3(0, 10, 20));
    zqmesh::Mesh right = box(V3(gap, -10, 0), V3(10 + gap, 10, 20));
    // Drop the +x face of the left shell and the -x face of the right one.
    left.m_indices.resize(30);
    right.m_indices.erase(right.m_indices.begin() + 24, right.m_indices.begin() + 30);
    return merge(left, right);
}

// Every directed edge has exactly one reverse: closed and consistently oriented.
inline bool isClosedOriented(const zqmesh::Mesh& m)
{
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t f = 0; f + 2 < m.m_indices.size(); f += 3) {
        for (int e = 0; e < 3; ++e)
            ++edges[{m.m_indices[f + e], m.m_indices[f + (e + 1) % 3]}];
    }
    for (const auto& e : edges) {
        if (e.second != 1)
            return false;
        const auto r = edges.find({e.first.second, e.first.first});
        if (r == edges.end() || r->second != 1)
            return false;
    }
    return !edges.empty();
}

inline double volume(const zqmesh::Mesh& m)
{
    double v = 0.0;
    for (size_t f = 0; f + 2 < m.m_indices.size(); f += 3) {
        const V3& a = m.m_vertices[m.m_indices[f]];
        const V3& b = m.m_vertices[m.m_indices[f + 1]];
        const V3& c = m.m_vertices[m.m_indices[f + 2]];
        v += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
              double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
              double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) / 6.0;
    }
    return v;
}

// Area of the triangles whose three vertices lie within 1e-4 of the plane
// n·p = dist, with the sign of their facing along n.
inline double areaInPlane(const zqmesh::Mesh& m, const V3& n, float dist)
{
    double area = 0.0;
    for (size_t f = 0; f + 2 < m.m_indices.size(); f += 3) {
        const V3& a = m.m_vertices[m.m_indices[f]];
        const V3& b = m.m_vertices[m.m_indices[f + 1]];
        const V3& c = m.m_vertices[m.m_indices[f + 2]];
        if (std::fabs(a.dotProduct(n) - dist) > 1e-4f || std::fabs(b.dotProduct(n) - dist) > 1e-4f ||
            std::fabs(c.dotProduct(n) - dist) > 1e-4f)
            continue;
        area += 0.5 * (b - a).crossProduct(c - a).dotProduct(n);
    }
    return area;
}

inline double polygonArea(float r, int n)
{
    return 0.5 * n * double(r) * r * std::sin(2.0 * M_PI / n);
}

}  // namespace cuttest

#endif
