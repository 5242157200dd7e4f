#ifndef FUZZ_FUZZMESHCHECK_H
#define FUZZ_FUZZMESHCHECK_H

// Checks shared by the mesh readers' fuzz entries.
#include <cstdint>

#include "base/Mesh.h"

// What every mesh reader promises on success: whole triangles, one normal per triangle and
// every index inside the (so non-empty) vertex list.
inline bool fuzzMeshWellFormed(const zqmesh::Mesh& mesh)
{
    if (mesh.m_indices.empty() || mesh.m_indices.size() % 3 != 0 ||
        mesh.m_normals.size() != mesh.m_indices.size() / 3)
        return false;
    for (uint32_t index : mesh.m_indices)
        if (index >= mesh.m_vertices.size()) return false;
    return true;
}

// A mesh saved and loaded back by a format that keeps the vertex list as it is: the same
// number of vertices and the very same triangles.
inline bool fuzzSameTopology(const zqmesh::Mesh& mesh, const zqmesh::Mesh& back)
{
    return back.m_vertices.size() == mesh.m_vertices.size() && back.m_indices == mesh.m_indices;
}

#endif
