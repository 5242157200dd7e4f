/*
 * Runs a whole plane cut in order: split the mesh into two halves, build rim loops from the cut
 * segments, group the loops into parts, cap both halves with triangles, then add per-face normals
 * and refresh the boxes. Progress is reported after each stage through an optional callback,
 * mapped onto a range the caller chooses.
 */
#include "PlaneCut.h"

#include <cmath>

#include "PartPolys.h"
#include "PlaneSplit.h"
#include "Poly2Tri.h"
#include "Seg2Poly.h"
#include "base/Mesh.h"

namespace graph {

void PlaneCut::setCallBack(CallBack callBack, void* userData, int from, int to)
{
    m_callBack = callBack;
    m_userData = userData;
    m_progressFrom = from;
    m_progressTo = to;
}

// Maps fraction into [from, to], truncating. With from 10, to 60 and fraction 0.95, the report is
// 10 + 47 = 57.
void PlaneCut::callBack(float fraction)
{
    if (!m_callBack)
        return;
    const float span = static_cast<float>(m_progressTo - m_progressFrom) * fraction;
    m_callBack(m_progressFrom + static_cast<int>(span), m_userData);
}

void PlaneCut::cutMesh(const zqmesh::Mesh& mesh, const zqmesh::Vector3& point,
                       const zqmesh::Vector3& normal, zqmesh::Mesh& half1, zqmesh::Mesh& half2)
{
    cut_info_t info;
    PlaneSplit().splitMesh(mesh, point, normal, half1, half2, info);
    callBack(0.3f);

    cut_poly_data_t polyData;
    // Loops are built from the original mesh's adjacency and half1's welded indices, so this step
    // must come after the split and before capping.
    Seg2Poly().genPolys(mesh, half1, normal, info, polyData);
    // The segments are no longer needed once the loops exist.
    clearInfo(info);
    callBack(0.6f);

    std::vector<std::vector<int>> parts;
    PartPolys().genParts(polyData.polys, parts);
    callBack(0.8f);

    Poly2Tri().genTris(polyData, parts, half1, half2);
    callBack(0.95f);

    genNormels(half1);
    half1.updateBoundingBox();
    genNormels(half2);
    half2.updateBoundingBox();
    callBack(1.0f);
}

void PlaneCut::clearInfo(cut_info_t& info)
{
    // Fresh containers release memory that clear() would keep.
    info.faceSegMap = std::unordered_map<int, int>();
    info.segs = std::vector<cut_seg_t>();
}

// Appends one unit normal per triangle, (b - a) x (c - a); a degenerate triangle keeps its zero
// vector.
void PlaneCut::genNormels(zqmesh::Mesh& mesh)
{
    const size_t faces = mesh.m_indices.size() / 3;
    mesh.m_normals.reserve(mesh.m_normals.size() + faces);
    for (size_t f = 0; f < faces; ++f) {
        const zqmesh::Vector3& a = mesh.m_vertices[mesh.m_indices[3 * f]];
        const zqmesh::Vector3& b = mesh.m_vertices[mesh.m_indices[3 * f + 1]];
        const zqmesh::Vector3& c = mesh.m_vertices[mesh.m_indices[3 * f + 2]];
        zqmesh::Vector3 n = (b - a).crossProduct(c - a);
        const float len = n.length();
        if (len > 0.0f)
            n = n / len;
        mesh.m_normals.push_back(n);
    }
}

}  // namespace graph
