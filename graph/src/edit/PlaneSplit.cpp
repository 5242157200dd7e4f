/*
 * Splits a triangle mesh along a plane. Signed distances of all vertices are computed once. Each
 * face then goes whole to one half or, when it straddles the plane, is cut into one triangle on
 * one side and two on the other. Each half welds its vertices through its own map, and every
 * straddling face leaves one rim segment that records the crossing points' indices in both halves.
 * Members hold state only during splitMesh, which fills both halves and then resets them.
 */
#include "PlaneSplit.h"

#include "base/Mesh.h"

namespace graph {

namespace {

// The crossing point of an edge is always computed from its negative end, so
// the two triangles sharing the edge get bit-identical points.
zqmesh::Vector3 crossPoint(const zqmesh::Vector3& vn, float dn, const zqmesh::Vector3& vp,
                           float dp)
{
    // dn is below zero and dp is at or above it, so the divisor is never zero and t lies in (0,
    // 1]: dn -1 and dp 3 give t 0.25.
    const float t = dn / (dn - dp);
    return zqmesh::Vector3((vp.x - vn.x) * t + vn.x, (vp.y - vn.y) * t + vn.y,
                           (vp.z - vn.z) * t + vn.z);
}

int lookup(VertexMap& map, const zqmesh::Vector3& p)
{
    return map.findOrAdd(p);
}

}  // namespace

void PlaneSplit::splitMesh(const zqmesh::Mesh& mesh, const zqmesh::Vector3& point,
                           const zqmesh::Vector3& normal, zqmesh::Mesh& half1,
                           zqmesh::Mesh& half2, cut_info_t& info)
{
    // m_info is set only for this call; intersectFace appends to it.
    m_info = &info;
    m_faces1.clear();
    m_faces2.clear();
    // Either half may hold nearly every vertex.
    m_vertexMap1.reserve(mesh.m_vertices.size() + 16);
    m_vertexMap2.reserve(mesh.m_vertices.size() + 16);
    getProjections(mesh, point, normal);
    intersectFaces(mesh);
    half1.m_indices = std::move(m_faces1);
    half2.m_indices = std::move(m_faces2);
    // Moved-from vectors are in an unspecified state; fresh ones are empty for the next call.
    m_faces1 = std::vector<uint32_t>();
    m_faces2 = std::vector<uint32_t>();
    // Face indices came from the maps, so each half's vertex list must come from the same map, in
    // index order.
    getVertexs(m_vertexMap1, half1);
    getVertexs(m_vertexMap2, half2);
    clear();
    m_info = nullptr;
}

// Dot product of (p - o) with n, a distance scaled by |n|. Later steps use only signs and ratios,
// so n need not be unit length.
void PlaneSplit::getProjections(const zqmesh::Mesh& mesh, const zqmesh::Vector3& o,
                                const zqmesh::Vector3& n)
{
    m_projections.clear();
    m_projections.reserve(mesh.m_vertices.size());
    for (const zqmesh::Vector3& p : mesh.m_vertices)
        m_projections.push_back(((p.x - o.x) * n.x + (p.y - o.y) * n.y) + (p.z - o.z) * n.z);
}

void PlaneSplit::intersectFaces(const zqmesh::Mesh& mesh)
{
    const std::vector<zqmesh::Vector3>& v = mesh.m_vertices;
    const std::vector<uint32_t>& idx = mesh.m_indices;
    const size_t faces = idx.size() / 3;
    m_faces1.reserve(idx.size() / 2 + 16);
    m_faces2.reserve(idx.size() / 2 + 16);
    for (size_t f = 0; f < faces; ++f) {
        const uint32_t ia = idx[3 * f], ib = idx[3 * f + 1], ic = idx[3 * f + 2];
        if (ia >= v.size() || ib >= v.size() || ic >= v.size())
            continue;  // an index past the positions names no point
        const float d[3] = {m_projections[ia], m_projections[ib], m_projections[ic]};
        const zqmesh::Vector3* p[3] = {&v[ia], &v[ib], &v[ic]};
        // A vertex exactly on the plane counts as on the first side.
        const bool first[3] = {d[0] >= 0.0f, d[1] >= 0.0f, d[2] >= 0.0f};
        const int count = int(first[0]) + int(first[1]) + int(first[2]);
        if (count == 3) {
            addFace(m_faces1, m_vertexMap1, *p[0], *p[1], *p[2]);
        } else if (count == 0) {
            addFace(m_faces2, m_vertexMap2, *p[0], *p[1], *p[2]);
        } else {
            // The lone vertex: the only one on the first side, or the only one on the second.
            const bool loneFirst = count == 1;
            int l = 0;
            while (first[l] != loneFirst)
                ++l;
            // Example: d {-1, 2, 3} gives count 2, so the lone vertex is 0, on the second side. It
            // is passed as 0, 2, 1, and intersectFace's labels turn the order back, keeping the
            // face's winding in both halves.
            const int nx = (l + 1) % 3, pr = (l + 2) % 3;
            if (loneFirst)
                intersectFace(*p[l], *p[nx], *p[pr], d[l], d[nx], d[pr], static_cast<int>(f));
            else
                intersectFace(*p[l], *p[pr], *p[nx], d[l], d[pr], d[nx], static_cast<int>(f));
        }
    }
}

void PlaneSplit::intersectFace(const zqmesh::Vector3& p0, const zqmesh::Vector3& p1,
                               const zqmesh::Vector3& p2, float d0, float d1, float d2,
                               int faceIndex)
{
    cut_seg_t seg;
    seg.faceIndex = faceIndex;
    // Either branch emits the triangle at the lone vertex and splits the rest, a quad, into two
    // triangles, all wound like the input face. start1/end1 index the two crossing points in half1
    // and start2/end2 the same points in half2, so a rim loop maps across the halves.
    if (d0 >= 0.0f) {
        // L = p0 on the first side, N = p1, R = p2.
        const zqmesh::Vector3 xn = crossPoint(p1, d1, p0, d0);
        const zqmesh::Vector3 xr = crossPoint(p2, d2, p0, d0);
        addFace(m_faces1, m_vertexMap1, p0, xn, xr, seg.start1, seg.end1);
        int a = 0, b = 0;
        addFace(m_faces2, m_vertexMap2, p2, xr, xn, a, b);
        seg.end2 = a;
        seg.start2 = b;
        addFace(m_faces2, m_vertexMap2, xn, p1, p2);
    } else {
        // L = p0 on the second side, R = p1, N = p2.
        const zqmesh::Vector3 xr = crossPoint(p0, d0, p1, d1);
        const zqmesh::Vector3 xn = crossPoint(p0, d0, p2, d2);
        int a = 0, b = 0;
        addFace(m_faces2, m_vertexMap2, p0, xn, xr, a, b);
        seg.end2 = a;
        seg.start2 = b;
        addFace(m_faces1, m_vertexMap1, p1, xr, xn, seg.start1, seg.end1);
        addFace(m_faces1, m_vertexMap1, xn, p2, p1);
    }
    // Each face is cut at most once, so faceIndex keys stay unique.
    m_info->faceSegMap.emplace(faceIndex, static_cast<int>(m_info->segs.size()));
    m_info->segs.push_back(seg);
}

// Sets b's and c's indices even when the triangle is dropped because two corners welded to one
// index; the segment is then still recorded.
void PlaneSplit::addFace(std::vector<uint32_t>& faces, VertexMap& map, const zqmesh::Vector3& a,
                         const zqmesh::Vector3& b, const zqmesh::Vector3& c, int& indexB,
                         int& indexC)
{
    const int ia = lookup(map, a);
    indexB = lookup(map, b);
    indexC = lookup(map, c);
    if (ia == indexB || ia == indexC || indexB == indexC)
        return;
    faces.push_back(static_cast<uint32_t>(ia));
    faces.push_back(static_cast<uint32_t>(indexB));
    faces.push_back(static_cast<uint32_t>(indexC));
}

void PlaneSplit::addFace(std::vector<uint32_t>& faces, VertexMap& map, const zqmesh::Vector3& a,
                         const zqmesh::Vector3& b, const zqmesh::Vector3& c)
{
    int ib = 0, ic = 0;
    addFace(faces, map, a, b, c, ib, ic);
}

void PlaneSplit::getVertexs(const VertexMap& map, zqmesh::Mesh& mesh)
{
    mesh.m_vertices = map.points();
}

void PlaneSplit::clear()
{
    m_projections = std::vector<float>();
    m_vertexMap1.clear();
    m_vertexMap2.clear();
}

}  // namespace graph
