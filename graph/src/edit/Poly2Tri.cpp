/*
 * Caps the cut with triangles, one part at a time. triangulate gathers a part's loops, without
 * their closing repeats, into one coordinate list with contour ends and passes it to the
 * tessellator. Created points are merged with known ones or appended to both halves. insertIndexs
 * then maps the triangles back to each half's vertex indices. The member buffers carry this state
 * across the three steps for one part.
 */
#include "Poly2Tri.h"

#include "base/Mesh.h"

namespace graph {

namespace {
const unsigned int kWindingOdd = 100130;  // GLU_TESS_WINDING_ODD
}

Poly2Tri::Poly2Tri() : m_tess(kWindingOdd)
{
}

void Poly2Tri::genTris(const cut_poly_data_t& polyData, const std::vector<std::vector<int>>& parts,
                       zqmesh::Mesh& half1, zqmesh::Mesh& half2)
{
    for (const std::vector<int>& part : parts) {
        // insertIndexs must follow each triangulate, because the next part overwrites m_tris and
        // the index lists.
        triangulate(polyData.polys, part, half1, half2);
        insertIndexs(half1, half2);
    }
}

void Poly2Tri::triangulate(const std::vector<cut_poly_t>& polys, const std::vector<int>& part,
                           zqmesh::Mesh& half1, zqmesh::Mesh& half2)
{
    m_indices1.clear();
    m_indices2.clear();
    m_tris.clear();
    size_t total = 0;
    for (int p : part)
        total += polys[static_cast<size_t>(p)].indices1.size();
    m_indices1.reserve(total);
    m_indices2.reserve(total);
    m_coords.reserve(3 * total);
    for (int p : part) {
        const cut_poly_t& poly = polys[static_cast<size_t>(p)];
        // The last entry repeats the first and is skipped. indices1 and indices2 stay parallel,
        // giving each point's index in half1 and half2; positions come from half1 only.
        for (size_t k = 0; k + 1 < poly.indices1.size(); ++k) {
            m_indices1.push_back(poly.indices1[k]);
            m_indices2.push_back(poly.indices2[k]);
            const zqmesh::Vector3& v = half1.m_vertices[static_cast<size_t>(poly.indices1[k])];
            m_coords.push_back(v.x);
            m_coords.push_back(v.y);
            m_coords.push_back(v.z);
        }
        // Cumulative ends: an outer loop of 5 entries (4 points and the repeat) and a hole of 4
        // give 7 points and contour ends {4, 7}.
        m_contourEnds.push_back(static_cast<int>(m_indices1.size()));
    }
    std::vector<double> newVertices;
    if (!m_indices1.empty()) {
        // A tessellation error is not reported: whatever came out is used.
        m_tess.getIndex(m_coords.data(), m_indices1.size(), m_contourEnds, newVertices, m_tris);
    }
    if (!newVertices.empty())
        procNewVexs(half1, half2, newVertices);
    // m_coords is kept until here because procNewVexs reads the contour positions from it.
    m_coords.clear();
    m_contourEnds.clear();
}

void Poly2Tri::procNewVexs(zqmesh::Mesh& half1, zqmesh::Mesh& half2,
                           const std::vector<double>& newVertices)
{
    // Tessellator output numbers contour points 0 to count - 1 and created points from count on.
    // Each created point is matched by float position against contour points and earlier created
    // ones; a new point is appended to both halves. With count 7, a new point at k 0 becomes
    // number 7.
    const int count = static_cast<int>(m_indices1.size());
    PositionMap known;
    known.reserve(static_cast<size_t>(count) + newVertices.size() / 3);
    for (int i = 0; i < count; ++i) {
        const zqmesh::Vector3 p(static_cast<float>(m_coords[3 * static_cast<size_t>(i)]),
                                static_cast<float>(m_coords[3 * static_cast<size_t>(i) + 1]),
                                static_cast<float>(m_coords[3 * static_cast<size_t>(i) + 2]));
        known.emplace(p, i);
    }
    const size_t created = newVertices.size() / 3;
    std::vector<int> renumber(created, 0);
    for (size_t k = 0; k < created; ++k) {
        const zqmesh::Vector3 p(static_cast<float>(newVertices[3 * k]),
                                static_cast<float>(newVertices[3 * k + 1]),
                                static_cast<float>(newVertices[3 * k + 2]));
        const auto found = known.find(p);
        if (found != known.end()) {
            renumber[k] = found->second;
            continue;
        }
        const int number = static_cast<int>(m_indices1.size());
        m_indices1.push_back(static_cast<int>(half1.m_vertices.size()));
        m_indices2.push_back(static_cast<int>(half2.m_vertices.size()));
        half1.m_vertices.push_back(p);
        half2.m_vertices.push_back(p);
        known.emplace(p, number);
        renumber[k] = number;
    }
    // Only created-point numbers are remapped; contour numbers stay as they are.
    for (int& t : m_tris) {
        if (t >= count && static_cast<size_t>(t - count) < created)
            t = renumber[static_cast<size_t>(t - count)];
    }
}

void Poly2Tri::insertIndexs(zqmesh::Mesh& half1, zqmesh::Mesh& half2)
{
    // Only whole triangles of known vertices; the tessellator gives nothing else.
    const size_t n = m_tris.size() - m_tris.size() % 3;
    for (size_t i = 0; i < n; ++i) {
        if (m_tris[i] < 0 || static_cast<size_t>(m_tris[i]) >= m_indices1.size())
            return;
    }
    half2.m_indices.reserve(half2.m_indices.size() + n);
    half1.m_indices.reserve(half1.m_indices.size() + n);
    // half2 takes the triangles as given. half1 takes the whole list reversed, which flips each
    // triangle's winding: [0,1,2, 0,2,3] becomes [3,2,0, 2,1,0].
    for (size_t i = 0; i < n; ++i)
        half2.m_indices.push_back(static_cast<uint32_t>(m_indices2[static_cast<size_t>(m_tris[i])]));
    for (size_t i = 0; i < n; ++i)
        half1.m_indices.push_back(static_cast<uint32_t>(m_indices1[static_cast<size_t>(m_tris[n - 1 - i])]));
}

}  // namespace graph
