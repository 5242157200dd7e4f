#ifndef GRAPH_PLANESPLIT_H
#define GRAPH_PLANESPLIT_H

#include <cstdint>
#include <vector>

#include "CutTypes.h"
#include "base/Vector.h"

namespace zqmesh {
class Mesh;
}

namespace graph {

// Splits a mesh by a plane into two open halves: the first on the side the
// normal points to (and on the plane), the second on the other side. Each
// half is welded by exact position; the rim pieces go to a cut_info_t.
class PlaneSplit {
public:
    void splitMesh(const zqmesh::Mesh& mesh, const zqmesh::Vector3& point,
                   const zqmesh::Vector3& normal, zqmesh::Mesh& half1, zqmesh::Mesh& half2,
                   cut_info_t& info);

    void getProjections(const zqmesh::Mesh& mesh, const zqmesh::Vector3& point,
                        const zqmesh::Vector3& normal);
    void intersectFaces(const zqmesh::Mesh& mesh);
    // p0 is the vertex alone on its side.
    void intersectFace(const zqmesh::Vector3& p0, const zqmesh::Vector3& p1,
                       const zqmesh::Vector3& p2, float d0, float d1, float d2, int faceIndex);

    static void addFace(std::vector<uint32_t>& faces, VertexMap& map, const zqmesh::Vector3& a,
                        const zqmesh::Vector3& b, const zqmesh::Vector3& c, int& indexB,
                        int& indexC);
    static void addFace(std::vector<uint32_t>& faces, VertexMap& map, const zqmesh::Vector3& a,
                        const zqmesh::Vector3& b, const zqmesh::Vector3& c);
    static void getVertexs(const VertexMap& map, zqmesh::Mesh& mesh);
    void clear();

private:
    std::vector<float> m_projections;
    std::vector<uint32_t> m_faces1;
    std::vector<uint32_t> m_faces2;
    VertexMap m_vertexMap1;
    VertexMap m_vertexMap2;
    cut_info_t* m_info = nullptr;
};

}  // namespace graph

#endif
